#pragma once
// The pointer ray of the room's bridges: from the right controller's laser while a headset
// display runs, else the mouse through the bridge's camera (or the bridge's own forward).
#include "engine/base/geometry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/xr/rig.hpp"

namespace museum::pointer {

inline constexpr int kLaserSearchInterval = 30;

// The remembered laser while it exists; else, at most every kLaserSearchInterval frames, the
// first right-handed active laser, or the last one found of any hand.
engine::xr::XRRayInteractor* FindLaser(engine::Ref<engine::xr::XRRayInteractor>& laser, int& nextSearchFrame);

// Whether the pointer's click button is held: the right trigger (the input layer's
// PrimaryIndexTrigger) in VR, else the left mouse button (not held without a mouse).
bool ClickHeld(bool vr);

// The ray of a bridge on `self`. `rayOrigin` is the scene's origin override (VR only).
engine::Ray PointerRay(const engine::Component& self, engine::Transform* rayOrigin,
                       engine::Ref<engine::xr::XRRayInteractor>& laser, int& nextSearchFrame);

}  // namespace museum::pointer
