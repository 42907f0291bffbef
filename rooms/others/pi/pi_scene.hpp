#pragma once
// The pi room, "13Pi": the tower of falling digits with its catching sphere, its galleries,
// the manager of the rain with the piano of the caught notes, and the room's menu with the
// rain, wind, mode and song controls and the recap panel.
#include "engine/core/scene.hpp"

namespace museum {

void BuildPiScene(engine::Scene& scene);

}  // namespace museum
