#include "frame/hub/hub_scene.hpp"

#include "engine/core/engine.hpp"
#include "frame/logs/logger.hpp"

namespace museum {

void BuildHubScene(engine::Scene&) {
    // The persistent carriers, the rig and the room come with their subsystems.
    // The log keeper: the one made at start-up stays, a later one leaves again.
    engine::GameObject::Create("Logger")->AddComponent<Logger>();
}

}  // namespace museum
