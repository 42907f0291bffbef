#pragma once
// Silences the background loop in the scenes where it must never sound and while a
// room's own music plays, and lets it play again afterwards. Sits on the hub's
// persistent object beside the loop player.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "frame/records/music_state.hpp"

namespace museum {

class MusicDirector : public engine::Component {
public:
    // Music State
    engine::Ref<MusicState> _musicState;
    // Scenes where back loop is always silent
    std::vector<std::string> _scenesWithNoBackLoop{"0Main", "6.Theater", "8Moebius"};

    static MusicDirector* Instance() { return _instance.get(); }
    bool SceneForcesSilence() const { return _sceneForcesSilence; }
    bool WasSuppressed() const { return _wasSupressed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // After the rooms' own steps, so that a room starting the loop in a silent scene is
    // cut in the same frame.
    int executionOrder() const override { return 1000; }

private:
    void CheckSceneSilence(const std::string& sceneName);
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

    static inline engine::Ref<MusicDirector> _instance;
    bool _wasSupressed = false;
    bool _sceneForcesSilence = false;
    engine::ListenerId _sceneLoadedListener = 0;
};

}  // namespace museum
