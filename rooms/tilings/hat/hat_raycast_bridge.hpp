#pragma once
// Points at the hat's kites and sides: the right-hand laser in VR (its trigger clicks), the
// mouse through the main camera in flat mode (the left button clicks). The levels lie on top
// of each other and the sides on the kites, so one ray meets several targets: the one meant is
// chosen by `Resolve` (the top level when the levels share one plane, else the nearest hit's
// level; on that level a side before a kite). The target under the pointer gets enter and exit
// through the click targets' shared events, and a press clicks once, on its first frame with a
// target; a press that starts over empty space clicks the first piece it is swept onto. A
// pointer over a panel points at nothing and drops the press.
//
// In the phone edition's scene the bridge does nothing each frame: taps come through
// `TryClickAt`, which works whether or not a bridge runs. Rays leave out layer 2 (labels).
#include <string>

#include "engine/base/geometry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/xr/rig.hpp"
#include "rooms/tilings/hat/hat_click_target.hpp"

namespace engine {
class Camera;
}

namespace museum::RizezOvorido {

class HatFactor;

class HatRaycastBridge : public engine::Component {
public:
    static constexpr int RayHitCapacity = 64;   // hits beyond these are not seen
    static constexpr float TapDistance = 200;
    static constexpr int EveryLayerButIgnore = ~(1 << 2);

    float maxDistance = 80;
    int clickLayer = EveryLayerButIgnore;
    engine::Ref<engine::Transform> rayOrigin;   // VR: explicit laser origin; empty = the right-hand laser

    // The one target the ray means on `hat`, or none; `point` is its hit point ((0, 0, 0) without one).
    static HatClickTarget* Resolve(const HatFactor* hat, const engine::Ray& ray, float maxDistance, int clickLayer,
                                   engine::Vector3& point);
    // A tap: clicks the target the ray means on the shown hat; false without a hat or a target.
    static bool TryClickAt(const engine::Ray& ray);
    // The camera in use: the rig's user camera, else the main camera, else the screen camera
    // of the greatest depth; none when no camera is active and enabled.
    static engine::Camera* UsedCamera();

    HatClickTarget* Hovered() const { return hovered_.get(); }
    bool Held() const { return held_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Forget();

    engine::Ref<HatClickTarget> hovered_;
    bool held_ = false;
    engine::Ref<engine::xr::XRRayInteractor> laser_;
    int nextLaserSearchFrame_ = 0;
    bool phoneScene_ = false;
};

}  // namespace museum::RizezOvorido
