#include "frame/hub/hub_scene.hpp"

#include "engine/core/engine.hpp"

namespace museum {

void BuildHubScene(engine::Scene&) {
    // The persistent carriers, the rig and the room come with their subsystems.
}

}  // namespace museum
