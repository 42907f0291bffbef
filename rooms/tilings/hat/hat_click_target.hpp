#pragma once
// What a click on the hat reaches: one kite or one side of a level, on the piece's object (a
// kite) or on its "Click" child (a side), found through the collider there. The pieces make
// and fill it when they are first rebuilt; it carries exactly one of the two. Its three events
// are shared by every target and live for the process: the hat's raycast bridge (or a tap on
// the phone) raises them, the hat player listens.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace museum::RizezOvorido {

class HatKite;
class HatSegment;

class HatClickTarget : public engine::Component {
public:
    engine::Ref<HatKite> kite;
    engine::Ref<HatSegment> segment;
    int level = 0;   // 1..5

    // The world point the ray hit goes with enter and click.
    static inline engine::Event<HatClickTarget*, engine::Vector3> Entered;
    static inline engine::Event<HatClickTarget*> Exited;
    static inline engine::Event<HatClickTarget*, engine::Vector3> Clicked;

    bool IsSegment() const { return segment.get() != nullptr; }

    void OnRaycastEnter(const engine::Vector3& point) {
        if (Entered) Entered(this, point);
    }
    void OnRaycastExit() {
        if (Exited) Exited(this);
    }
    void OnRaycastClick(const engine::Vector3& point) {
        if (Clicked) Clicked(this, point);
    }
};

}  // namespace museum::RizezOvorido
