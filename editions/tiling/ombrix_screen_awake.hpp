#pragma once
// Keeps the phone's screen on while anything of the tiling edition plays (the recorded work,
// a lit tour or a random chain, the hat's demo from its arming, a hat voice), checked at most every half second, and gives the
// screen timeout back to the device otherwise, on pause, on quit and when disabled. The
// players are collected once, at start: players made later are not watched. It adds itself to
// the edition's scene at run time when none exists in any loaded scene.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"

namespace museum {

class OmbrixScreenAwake : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;
    static constexpr float CheckInterval = 0.5f;

    static void Bootstrap();
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static void EnsureFor(engine::Scene& scene);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDisable() override;

private:
    bool AnythingPlaying() const;
    void SetKeptAwake(bool on);
    void Release();

    static inline engine::ListenerId hook_ = 0;
    std::vector<engine::Ref<RizezOvorido::RizezOvoridoWorkPlayer>> _penroseDemos;
    std::vector<engine::Ref<RizezOvorido::RizezOvoridoInstrumentsController>> _paths;
    std::vector<engine::Ref<RizezOvorido::HatWorkPlayer>> _hatDemos;
    std::vector<engine::Ref<RizezOvorido::HatPlayer>> _hatVoices;
    bool _active = false;
    bool _keptAwake = false;
    float _nextCheck = 0;
};

}  // namespace museum
