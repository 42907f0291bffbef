#pragma once
// Turning the whole cube. The cube follows the world orientation of `target`, easing toward
// it at `speed` degrees a second. A right-button swipe turns the target a quarter turn about
// a world axis chosen by the swipe's direction (the first matching class below); while the
// right button is held the cube turns freely with the mouse, and after the release it eases
// to the target again.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace museum {

enum class SwipeClass { None, LeftSwipe, RightSwipe, UpLeftSwipe, UpRightSwipe, DownLeftSwipe, DownRightSwipe };

// The class of a normalised swipe, tried in the order LeftSwipe, RightSwipe, UpLeftSwipe,
// UpRightSwipe, DownLeftSwipe, DownRightSwipe; None when none matches (straight up or down,
// or the zero vector).
SwipeClass ClassifySwipe(engine::Vector2 swipe);
// The turn of the target for a class, as world Euler angles in degrees.
engine::Vector3 SwipeTurn(SwipeClass c);

class RotateBigCube : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;   // the orientation the cube follows
    float speed = 30;                         // degrees per second

    void Update() override;

    SwipeClass lastSwipe() const { return lastSwipe_; }

private:
    void Swipe();
    void Drag();

    engine::Vector2 firstPressPos{0, 0}, secondPressPos{0, 0}, currentSwipe{0, 0};
    engine::Vector3 previousMousePosition{0, 0, 0};
    engine::Vector3 mouseDelta{0, 0, 0};
    SwipeClass lastSwipe_ = SwipeClass::None;
};

}  // namespace museum
