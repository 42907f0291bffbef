#pragma once
// Makes the hat tiling's objects from its geometry, as a scene file would hold them: the root
// "HatRoot" with its controller and the shared level and instrument materials, and under it the
// five level groups "Level1" to "Level5", each with one kite per kite of the level, one side per
// side and its labels: every side's note name, side type and operation (one, two and three label
// steps inside its shape), every element's name at its centre, and the level's title above it.
// The root is left inactive: the room shows the Penrose tiling first.
#include <string>
#include <vector>

#include "rooms/tilings/hat/hat_clip_set.hpp"

namespace engine {
class GameObject;
}

namespace museum::RizezOvorido {

class TilingFactor;

struct HatTilingCounts {
    int kites = 0, segments = 0, labels = 0;
};

engine::GameObject* BuildHatTiling(TilingFactor* settings, HatTilingCounts* counts = nullptr);

// The synthesised samples of the hat's four instruments, "Audio/HatShepard/<Timbre>_NN" (NN =
// pitch class 00..11; the timbres Harp, Piano, Brevan and Organ), in the default sets' order and
// names. Only the files' headers are read here: a sample loads when a note first needs it. A
// missing file leaves its entry empty (the player then warns once and plays that note silent).
inline constexpr const char* kHatShepardClipFolder = "Audio/HatShepard";
std::string HatShepardClipResource(int set, int pitchClass);
std::vector<HatClipSet> LoadHatShepardSets();

}  // namespace museum::RizezOvorido
