/*
 * Decides whether the background loop sounds, from two inputs: the scene's name, looked up in a
 * list of silent scenes, and the suppression flag of the music state. A scene load settles the
 * loop once; after that Update acts on changes of the flag, using _wasSupressed as its memory. In
 * a silent scene the flag is not consulted, and Update stops the loop whenever it finds it
 * playing.
 */
#include "services/music/music_director.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "services/music/back_loop_manager.hpp"

namespace museum {

void MusicDirector::Awake() {
    // A second instance removes its whole game object and returns before touching _instance, so
    // the first one stays registered.
    if (auto* live = _instance.get(); live && live != this && !live->isDestroying()) {
        engine::Debug::Log("[MusicDirector] Duplicate instance destroyed.", this);
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::Debug::Log("[MusicDirector] Initialized \u2014 persistent singleton.", this);
    if (!_musicState) engine::Debug::LogWarning("[MusicDirector] _musicState is not assigned in Inspector.", this);
    // The scene already active is looked up here, without waiting for a load event.
    CheckSceneSilence(engine::SceneManager::GetActiveScene().name());
}

void MusicDirector::OnEnable() {
    // A listener id of 0 means not subscribed, so enabling twice adds one listener.
    if (isDestroying() || _sceneLoadedListener) return;
    _sceneLoadedListener = engine::SceneManager::sceneLoaded().add(
        [this](engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
}

void MusicDirector::OnDisable() {
    if (_sceneLoadedListener) engine::SceneManager::sceneLoaded().remove(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

void MusicDirector::OnDestroy() {
    // The listener captures this, so it must be gone before the object is.
    OnDisable();
    if (_instance.get() == this) _instance = nullptr;
}

void MusicDirector::CheckSceneSilence(const std::string& sceneName) {
    _sceneForcesSilence =
        std::find(_scenesWithNoBackLoop.begin(), _scenesWithNoBackLoop.end(), sceneName) != _scenesWithNoBackLoop.end();
}

void MusicDirector::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    CheckSceneSilence(scene.name());
    BackLoopManager* player = BackLoopManager::Instance();
    if (!player) return;
    if (_sceneForcesSilence) {
        player->StopLoop();
        _wasSupressed = true;
    } else if (MusicState* state = _musicState.get()) {
        // Storing the flag here keeps Update from repeating the same change.
        _wasSupressed = state->backLoopSuppressed();
        if (!_wasSupressed) player->PlayLoop();
    } else {
        _wasSupressed = false;
        player->PlayLoop();
    }
}

void MusicDirector::Update() {
    BackLoopManager* player = BackLoopManager::Instance();
    if (!player) return;
    if (_sceneForcesSilence) {
        if (player->IsPlaying()) player->StopLoop();
        return;
    }
    MusicState* state = _musicState.get();
    if (!state) return;
    bool suppressed = state->backLoopSuppressed();
    if (suppressed == _wasSupressed) return;
    _wasSupressed = suppressed;
    if (!suppressed) {
        engine::Debug::Log("[MusicDirector] backLoopSuppressed cleared \u2192 PlayLoop.", this);
        player->PlayLoop();
    } else {
        engine::Debug::Log("[MusicDirector] backLoopSuppressed \u2192 StopLoop (hard cut).", this);
        player->StopLoop();
    }
}

}  // namespace museum
