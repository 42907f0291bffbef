#pragma once
// Points at the tiling's click targets each frame: the right-hand laser in VR (its trigger
// clicks), the mouse through the main camera in flat mode (the left button clicks). The
// target under the pointer gets enter and exit (the old one's exit first, in the same
// frame), and a press clicks once, on its first frame with a target; a press that starts
// over empty space clicks the first tile it is swept onto. A pointer over a panel of the
// interface points at no tile. Rays leave out the ignore-raycast layer of the labels.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/xr/rig.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"

namespace museum::RizezOvorido {


class RizezOvoridoRaycastBridge : public engine::Component {
public:
    float maxDistance = 50;
    int clickLayer = ~(1 << 2);                 // every layer but 2
    engine::Ref<engine::Transform> rayOrigin;   // VR: explicit laser origin; empty = the right-hand laser

    RizezOvoridoClickTarget* LastHit() const { return lastHit_.get(); }
    bool TriggerHeld() const { return triggerHeld_; }

    void Update() override;

private:
    engine::Ref<RizezOvoridoClickTarget> lastHit_;
    bool triggerHeld_ = false;
    engine::Ref<engine::xr::XRRayInteractor> laser_;
    int nextLaserSearchFrame_ = 0;
};

}  // namespace museum::RizezOvorido
