#pragma once
// The scene of a room that is not built yet: its floor, board and way back, the visitor's
// rig walking the floor, the room menu and the music clock.
#include "engine/core/scene.hpp"

namespace museum {

void BuildEmptyScene(engine::Scene& scene);

}  // namespace museum
