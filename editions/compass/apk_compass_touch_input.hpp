#pragma once
// The compass edition's fingers on the quarks: the quark under the primary touch is hovered,
// and each touch clicks at most one quark, the first it meets; a touch that has been over the
// panel clicks none until it lifts. The mouse is not read here (the edition's program makes its
// left button a finger).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/tags.hpp"
#include "rooms/compass/compass_quark.hpp"

namespace museum {

class Apk_CompassTouchInput : public engine::Component {
public:
    float maxDistance = 200;
    int compassLayer = engine::LayerMask::Everything;   // layer mask

    CompassQuark* hovered() const { return _lastHit.get(); }
    bool clickHeld() const { return _clickHeld; }

    void Update() override;

private:
    void UpdateHover(CompassQuark* q);

    engine::Ref<CompassQuark> _lastHit;
    bool _clickHeld = false;
};

}  // namespace museum
