#pragma once
#include "engine/core/scene.hpp"

namespace museum {

// Builds the hub, scene "0Main": the room every visit starts in, with a door to each room.
void BuildHubScene(engine::Scene& scene);

}  // namespace museum
