#pragma once
// Casts the pointer ray at the ring widget's balls each frame and reports hover enter, hover
// exit and click by pitch class. The click fires when the button goes down over a ball; the
// button must be let go before the next click.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/xr/rig.hpp"
#include "frame/widgets/mini_ostrel.hpp"

namespace Orbifold {

class OstrelRaycastBridge : public engine::Component {
public:
    engine::Ref<MiniOstrel> miniOstrel;
    float maxDistance = 50.0f;
    int ostrelLayer = 0;  // layer mask
    engine::Ref<engine::Transform> rayOrigin;

    // The pitch class of a ball from its name ("Ball_7", "GrayBall_11"), −1 for anything else.
    static int PitchClassFromBallName(std::string_view name);

    int LastHitPc() const { return _lastHitPc; }
    bool GetTriggerDown() const;
    engine::xr::XRRayInteractor* GetLaser();

    void Update() override;

private:
    int _lastHitPc = -1;
    bool _triggerHeld = false;
    engine::Ref<engine::xr::XRRayInteractor> _laser;
    int _nextLaserSearchFrame = 0;
};

}  // namespace Orbifold
