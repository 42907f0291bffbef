/*
 * Translates ring values into sizes, letters and clips and back, and builds the short texts that
 * logs and keys use for rings and tours. The letter switches are the single place where the B, C,
 * D, A order of the values is undone.
 */
#include "rooms/tilings/penrose/playback/instruments.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/base/format.hpp"
#include "rooms/tilings/penrose/playback/tour_key.hpp"

namespace museum::RizezOvorido {

using Ring = RizezOvoridoInstrument::Ring;

int RizezOvoridoInstrument::RingSize(Ring ring) { return ring == Ring::C || ring == Ring::A ? 5 : 10; }

char RizezOvoridoInstrument::LetterOf(Ring ring) {
    switch (ring) {
        case Ring::A: return 'A';
        case Ring::B: return 'B';
        case Ring::C: return 'C';
        case Ring::D: return 'D';
    }
    return '?';
}

bool RizezOvoridoInstrument::RingOf(char letter, Ring& ring) {
    switch (letter) {
        case 'A': ring = Ring::A; return true;
        case 'B': ring = Ring::B; return true;
        case 'C': ring = Ring::C; return true;
        case 'D': ring = Ring::D; return true;
        default: return false;
    }
}

// Ring::A gives "A" although its value is 3, and a cast value of 7 gives "7", so the '?' of
// LetterOf does not reach the text.
std::string EnumName(Ring ring) {
    const char letter = RizezOvoridoInstrument::LetterOf(ring);
    return letter == '?' ? std::to_string(static_cast<int>(ring)) : std::string(1, letter);
}

std::shared_ptr<engine::AudioClip> RizezOvoridoSongInstrument::ClipFor(Ring ring) const {
    switch (ring) {
        case Ring::A: return clipA;
        case Ring::B: return clipB;
        case Ring::C: return clipC;
        case Ring::D: return clipD;
    }
    return nullptr;
}

std::string RizezOvoridoTour::ToString() const { return engine::Format("star{0}/{1}", starIndex, ring); }

// Star 0 or less reads "centre/B", unlike RizezOvoridoTour::ToString, which writes "star0/B" for
// the same tour.
std::string TourKey::ToString() const {
    return star <= 0 ? "centre/" + EnumName(ring) : engine::Format("star{0}/{1}", star, ring);
}

}  // namespace museum::RizezOvorido
