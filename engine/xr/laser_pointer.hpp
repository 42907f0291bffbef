#pragma once
// The panel kit's pointer: a component on a hand (or on the head, for gaze) whose world
// pose is where a pointer ray starts. It shows its laser object while it points with a
// hand and its gaze object while it points with the eye. It announces itself to the input
// module that casts the rays: when it starts or is enabled, and it withdraws when it is
// disabled or destroyed.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace engine::xr {

enum class PointerKind { RightHand, LeftHand, Eye };

class LaserPointer : public Component {
public:
    PointerKind kind = PointerKind::RightHand;
    Ref<GameObject> laser;   // shown for the two hands
    Ref<GameObject> gaze;    // shown for the eye

    // The pointer that announced itself last and has not withdrawn, or null.
    static LaserPointer* Current();
    // Raised when a pointer announces itself (start, enable) and when it withdraws
    // (disable, destroy); the input module keeps its pointer by them.
    static Event<LaserPointer*>& Registered();
    static Event<LaserPointer*>& Unregistered();

    // Shows the laser or the gaze object for the present kind.
    void ApplyKind();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void announce();
    void withdraw();
};

}  // namespace engine::xr
