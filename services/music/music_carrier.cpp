#include "services/music/music_carrier.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "services/music/back_loop_manager.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/music_director.hpp"
#include "services/music/music_state.hpp"

namespace museum {

namespace {
constexpr const char* k_BackLoopResources[] = {
    "Audio/BackLoops/BackLoop_01",
    "Audio/BackLoops/BackLoop_02",
    "Audio/BackLoops/BackLoop_03",
};
}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> LoadBackLoopClips() {
    std::vector<std::shared_ptr<engine::AudioClip>> clips{nullptr};
    for (const char* path : k_BackLoopResources) {
        auto clip = engine::AudioClip::LoadResource(path);
        if (!clip) engine::Debug::Log(std::string("[BackLoopManager] Loop clip not found: ") + path + ".");
        clips.push_back(std::move(clip));
    }
    return clips;
}

engine::GameObject* CreateMusicCarrier(std::vector<std::shared_ptr<engine::AudioClip>> backLoops) {
    auto* go = engine::GameObject::Create("BackLoopManager");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 0.0f;
    auto* director = go->AddComponent<MusicDirector>();
    director->_musicState = MusicState::Shared();
    auto* player = go->AddComponent<BackLoopManager>();
    player->backLoops = std::move(backLoops);
    engine::DontDestroyOnLoad(go);
    return go;
}

void PlaceMusicClock() { engine::GameObject::Create("MusicClock")->AddComponent<MusicClock>(); }

}  // namespace museum
