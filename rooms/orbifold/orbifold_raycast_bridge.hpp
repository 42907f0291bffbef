#pragma once
// Casts the pointer ray at the chord figures each frame and tells the interaction manager
// which chord the pointer enters and leaves, and where the trigger goes down and up.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/xr/rig.hpp"

namespace museum {

class OrbifoldRaycastBridge : public engine::Component {
public:
    float maxDistance = 50.0f;
    int chordLayer = 0;  // layer mask
    engine::Ref<engine::Transform> rayOrigin;

    int LastHitChordId() const { return _lastHitChordId; }
    bool TriggerHeld() const { return _triggerHeld; }

    static bool GetTriggerDown();
    engine::Transform* ResolveLaserOrigin();
    engine::xr::XRRayInteractor* GetLaser();

    void Update() override;

private:
    int _lastHitChordId = -1;
    bool _triggerHeld = false;
    engine::Ref<engine::xr::XRRayInteractor> _laser;
    int _nextLaserSearchFrame = 0;
};

}  // namespace museum
