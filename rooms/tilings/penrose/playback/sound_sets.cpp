/*
 * Turns a fixed list of sets and instruments into songs by building a resource name for each ring,
 * looking for an audio file under it and attaching the clip. A name without a usable clip does not
 * stop the work: the ring's clip stays null and the name is gathered for a single warning at the
 * end. Users of the songs must therefore expect null clips.
 */
#include "rooms/tilings/penrose/playback/sound_sets.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"

namespace museum::RizezOvorido {

// Set "Dorvan", instrument "3" and ring C give "Audio/RizezOvorido/Dorvan_3_C". The clip files
// must follow this pattern exactly.
std::string SoundSetClipResource(const std::string& set, const std::string& instrument, char ringLetter) {
    return std::string(kSoundSetClipFolder) + "/" + set + "_" + instrument + "_" + ringLetter;
}

std::vector<RizezOvoridoSong> LoadSoundSets() {
    struct Set {
        const char* name;
        std::vector<std::string> instruments;
    };
    const Set sets[] = {{"Ormeline", {"Star0", "MandoTreb", "MandoBass"}}, {"Dorvan", {"0", "1", "2", "3", "4", "5"}}};
    std::vector<RizezOvoridoSong> songs;
    std::string missing;
    for (const Set& set : sets) {
        // The reference holds only until `songs` grows again, which happens no earlier than the
        // next turn of the loop. The same goes for `instrument` below.
        RizezOvoridoSong& song = songs.emplace_back();
        song.songName = set.name;
        for (const std::string& name : set.instruments) {
            RizezOvoridoSongInstrument& instrument = song.instruments.emplace_back();
            instrument.instrumentName = name;
            for (char letter : {'A', 'B', 'C', 'D'}) {
                const std::string resource = SoundSetClipResource(set.name, name, letter);
                std::shared_ptr<engine::AudioClip> clip;
                if (const std::optional<std::string> file = engine::Resources::Find(resource, {".wav", ".ogg", ".flac"})) {
                    engine::AudioClip::FileOptions options;
                    // Leaves the audio data to be loaded later, so that building the list does not
                    // wait for every clip.
                    options.preload = false;
                    clip = engine::AudioClip::LoadFromFile(*file, options);
                }
                // Catches both a file that was not found and one that gave no clip.
                if (!clip) missing += (missing.empty() ? "" : ", ") + resource;
                // B is only a starting value; RingOf writes the ring of the letter over it.
                RizezOvoridoInstrument::Ring ring = RizezOvoridoInstrument::Ring::B;
                RizezOvoridoInstrument::RingOf(letter, ring);
                switch (ring) {
                    case RizezOvoridoInstrument::Ring::A: instrument.clipA = clip; break;
                    case RizezOvoridoInstrument::Ring::B: instrument.clipB = clip; break;
                    case RizezOvoridoInstrument::Ring::C: instrument.clipC = clip; break;
                    case RizezOvoridoInstrument::Ring::D: instrument.clipD = clip; break;
                }
            }
        }
    }
    if (!missing.empty())
        engine::Debug::LogWarning("[RizezOvoridoSoundSets] Missing instrument clips (those rings play nothing): " + missing +
                                  ".");
    return songs;
}

}  // namespace museum::RizezOvorido
