#pragma once
// The room's two sound sets, made of the clips that tools/clips synthesises at build time
// ("Audio/RizezOvorido/<Set>_<Instrument>_<Ring>"): "Ormeline", plucked strings, with the
// instruments "Star0", "MandoTreb" and "MandoBass"; and "Dorvan", struck bars, with the
// instruments "0" to "5". The clips are found here and loaded later (one a frame by the
// instruments controller, or when a tour first needs one); a clip that is missing leaves its
// ring without a clip, and one warning names every missing clip.
#include <string>
#include <vector>

#include "rooms/tilings/penrose/playback/instruments.hpp"

namespace museum::RizezOvorido {

inline constexpr const char* kSoundSetClipFolder = "Audio/RizezOvorido";

// "Audio/RizezOvorido/Ormeline_Star0_A"
std::string SoundSetClipResource(const std::string& set, const std::string& instrument, char ringLetter);
// "Ormeline" then "Dorvan", each with its instruments in order and one clip per ring.
std::vector<RizezOvoridoSong> LoadSoundSets();

}  // namespace museum::RizezOvorido
