#include "frame/hub/hub_scene.hpp"

#include "engine/core/engine.hpp"
#include "frame/logs/logger.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

void BuildHubScene(engine::Scene&) {
    // The persistent carriers, the rig and the room come with their subsystems.
    // The log keeper and the settings store: the ones made at start-up stay, later ones leave again.
    engine::GameObject::Create("Logger")->AddComponent<Logger>();
    auto* store = engine::GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
    store->_mixer = engine::AudioMixer::Main();
    // The background loop and its director ride on an object that outlives the hub.
    CreateMusicCarrier(LoadBackLoopClips());
    PlaceMusicClock();
}

}  // namespace museum
