#pragma once
// The pi room, "13Pi": the tower of falling digits, its galleries, the manager of the rain
// and the room's menu with the rain, wind, mode and song controls.
#include "engine/core/scene.hpp"

namespace museum {

void BuildPiScene(engine::Scene& scene);

}  // namespace museum
