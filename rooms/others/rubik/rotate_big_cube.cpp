/*
 * Turns right-button mouse gestures into turns of the whole cube. A finished swipe turns only the
 * target; the cube itself then moves with the mouse while the button is held, and otherwise eases
 * toward the target. The swipe is handled first, so easing in the same frame already sees the new
 * goal.
 */
#include "rooms/others/rubik/rotate_big_cube.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "rooms/others/rubik/pivot_rotation.hpp"

namespace museum {

using namespace engine;

SwipeClass ClassifySwipe(Vector2 s) {
    // On a unit vector, |y| below 0.5 means within 30 degrees of horizontal. The diagonal tests
    // below overlap this band, so it must come first: (0.95, 0.31) is a RightSwipe although it
    // would also pass as UpRightSwipe.
    if (s.x < 0 && s.y > -0.5f && s.y < 0.5f) return SwipeClass::LeftSwipe;
    if (s.x > 0 && s.y > -0.5f && s.y < 0.5f) return SwipeClass::RightSwipe;
    if (s.y > 0 && s.x < 0) return SwipeClass::UpLeftSwipe;
    if (s.y > 0 && s.x > 0) return SwipeClass::UpRightSwipe;
    if (s.y < 0 && s.x < 0) return SwipeClass::DownLeftSwipe;
    if (s.y < 0 && s.x > 0) return SwipeClass::DownRightSwipe;
    return SwipeClass::None;
}

Vector3 SwipeTurn(SwipeClass c) {
    switch (c) {
        case SwipeClass::LeftSwipe: return {0, 90, 0};
        case SwipeClass::RightSwipe: return {0, -90, 0};
        case SwipeClass::UpLeftSwipe: return {90, 0, 0};
        case SwipeClass::UpRightSwipe: return {0, 0, -90};
        case SwipeClass::DownLeftSwipe: return {0, 0, 90};
        case SwipeClass::DownRightSwipe: return {-90, 0, 0};
        case SwipeClass::None: break;
    }
    return {0, 0, 0};
}

void RotateBigCube::Update() {
    Swipe();
    Drag();
}

void RotateBigCube::Swipe() {
    Mouse* mouse = Mouse::current();
    if (!mouse) return;
    if (mouse->wasPressedThisFrame(MouseButton::Right)) firstPressPos = mouse->position();
    if (!mouse->wasReleasedThisFrame(MouseButton::Right)) return;
    secondPressPos = mouse->position();
    const Vector2 d = secondPressPos - firstPressPos;
    const float length = glm::length(d);
    // A click without movement has length 0, and dividing by it would give NaN; the zero vector
    // classes as None instead.
    currentSwipe = length > 1e-5f ? d / length : Vector2{0, 0};
    lastSwipe_ = ClassifySwipe(currentSwipe);
    if (lastSwipe_ != SwipeClass::None && target) target->transform()->Rotate(SwipeTurn(lastSwipe_), Space::World);
}

void RotateBigCube::Drag() {
    Mouse* mouse = Mouse::current();
    const Vector3 now = mouse ? Vector3(mouse->position(), 0) : Vector3{0, 0, 0};
    Transform* t = transform();
    if (mouse && mouse->isPressed(MouseButton::Right)) {
        // The previous position is refreshed with the button up too, so a drag starts from the
        // last frame's position. Moving 20 units right gives a delta of 2, a turn of -2 about
        // world y, the same sense as RightSwipe.
        mouseDelta = (now - previousMousePosition) * 0.1f;
        t->setRotation(Euler(mouseDelta.y, -mouseDelta.x, 0) * t->rotation());
    } else if (target) {
        const Quaternion goal = target->transform()->rotation();
        if (TurnAngle(t->rotation(), goal) > 0) t->setRotation(TurnToward(t->rotation(), goal, speed * Time::deltaTime()));
    }
    previousMousePosition = now;
}

}  // namespace museum
