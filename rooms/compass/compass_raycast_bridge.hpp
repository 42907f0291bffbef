#pragma once
// Turns the right-hand laser (while a headset runs) or the mouse through the main camera
// into hover and click events on the compass quarks, and publishes where the pointer is for
// the floating arrows. A press clicks the first quark the pointer reaches while it is held,
// once, until it is let go. A pointer on a menu panel reaches no quark. The newest bridge of
// a scene is the one others find.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/transform.hpp"
#include "engine/xr/rig.hpp"

namespace museum {

class CompassQuark;

class CompassRaycastBridge : public engine::Component {
public:
    static CompassRaycastBridge* Instance() { return _instance; }

    float maxDistance = 50;
    int compassLayer = engine::LayerMask::Everything;   // layer mask
    float previewFallbackDistance = 8;
    engine::Ref<engine::Transform> rayOrigin;

    engine::Vector3 PointerWorldPos() const { return _pointerWorldPos; }
    bool HasPointer() const { return _hasPointer; }
    CompassQuark* LastQuark() const { return _last.get(); }

    engine::Transform* ResolveLaserOrigin();
    engine::xr::XRRayInteractor* GetLaser();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline CompassRaycastBridge* _instance = nullptr;
    engine::Vector3 _pointerWorldPos{0, 0, 0};
    bool _hasPointer = false;
    engine::Ref<CompassQuark> _last;
    bool _triggerHeld = false;
    engine::Ref<engine::xr::XRRayInteractor> _laser;
    int _nextLaserSearchFrame = 0;
};

}  // namespace museum
