#pragma once
// Stops the manual's narration in the tiling edition when the Info tab is closed (a narration
// controller's object stops being active in the hierarchy: the controllers sit on that tab's
// panel), when the Penrose recorded work or a hat demo starts, when quitting begins (the quit dialog's Yes)
// and when the application quits. At most one stop a frame, with the reason that applied last
// in that order. The controllers and players are collected once, at start. It adds itself to
// the edition's scene at run time when none exists in any loaded scene.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "services/manual/manual_audio_controller.hpp"

namespace museum {

class OmbrixNarrationGuard : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;

    static void Bootstrap();
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static void EnsureFor(engine::Scene& scene);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void StopAll(const std::string& reason);
    bool AnyPenrosePlaying() const;
    bool AnyHatPlaying() const;

    static inline engine::ListenerId hook_ = 0;
    std::vector<engine::Ref<ZelM::Manual::ManualAudioController>> _narrations;
    std::vector<bool> _narrationWasActive;
    std::vector<engine::Ref<RizezOvorido::RizezOvoridoWorkPlayer>> _penroseDemos;
    std::vector<engine::Ref<RizezOvorido::HatWorkPlayer>> _hatDemos;
    bool _penroseWasPlaying = false;
    bool _hatWasPlaying = false;
    bool _quitSeen = false;
};

}  // namespace museum
