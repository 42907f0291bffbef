#include "frame/hub/hub_scene.hpp"

#include "engine/core/engine.hpp"
#include "frame/logs/logger.hpp"
#include "frame/settings/zelm_settings.hpp"

namespace museum {

void BuildHubScene(engine::Scene&) {
    // The persistent carriers, the rig and the room come with their subsystems.
    // The log keeper and the settings store: the ones made at start-up stay, later ones leave again.
    engine::GameObject::Create("Logger")->AddComponent<Logger>();
    engine::GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
}

}  // namespace museum
