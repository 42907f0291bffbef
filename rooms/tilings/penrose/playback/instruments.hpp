#pragma once
// Songs, instruments and tours of the Penrose room. A tour walks the elements of one ring
// around one star, played by one instrument clip whose length sets the pace; a sound set
// (song) holds instruments by name, each with one clip per ring. The ring values run B, C,
// D, A (A is 3, not 0): every place that turns a ring into a letter or back uses RingOf and
// LetterOf here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/fields.hpp"

namespace engine {
class AudioClip;
}

namespace museum::RizezOvorido {

class RizezOvoridoInstrument {
public:
    enum class Ring : std::int32_t { B = 0, C = 1, D = 2, A = 3 };

    // 5 for rings C and A, 10 for B, D and any value outside the enumeration.
    static int RingSize(Ring ring);
    // The ring's letter, '?' outside the enumeration.
    static char LetterOf(Ring ring);
    // The ring of a letter A to D; false for any other.
    static bool RingOf(char letter, Ring& ring);
};

// The ring's name ("A"), or its number outside the enumeration.
std::string EnumName(RizezOvoridoInstrument::Ring ring);

struct RizezOvoridoSongInstrument {
    std::string instrumentName = "Instrument";
    std::shared_ptr<engine::AudioClip> clipA, clipB, clipC, clipD;
    float volume = 1;         // 0 to 1
    float spatialBlend = 1;   // 0 plain, 1 fully positioned

    // The clip of that ring; none for a missing clip or a value outside the enumeration.
    std::shared_ptr<engine::AudioClip> ClipFor(RizezOvoridoInstrument::Ring ring) const;
};

struct RizezOvoridoSong {
    std::string songName = "Song";
    std::vector<RizezOvoridoSongInstrument> instruments;
};

struct RizezOvoridoTour {
    std::string tourName = "Tour";
    int starIndex = 1;   // 0 (the centre) to 5
    RizezOvoridoInstrument::Ring ring = RizezOvoridoInstrument::Ring::B;
    std::vector<std::string> elementIds;   // canonical identifiers in playing order

    // "star3/D"
    std::string ToString() const;
    ZELM_FIELDS(tourName, starIndex, ring, elementIds)
};

}  // namespace museum::RizezOvorido
