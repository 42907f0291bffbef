#pragma once
// The character controller: an upright capsule moved by code with Move, which slides along
// what it meets, climbs steps up to stepOffset and slopes up to slopeLimit, and reports
// whether it stands on ground. It is a collider: triggers notice it and rays hit it.
#include <cstdint>

#include "engine/physics/collider.hpp"

namespace engine {

enum CollisionFlags : std::uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    // Steepest walkable slope, degrees.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    // Highest step climbed without a jump, metres.
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float h) { stepOffset_ = h < 0 ? 0 : h; }
    // Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float w) { skinWidth_ = w < 0.0001f ? 0.0001f : w; }
    float minMoveDistance = 0.0f;
    // Off: rigid bodies and other controllers pass through it (its own moves still collide).
    bool detectCollisions = true;

    // Moves by `motion` (world units) against the colliders around; returns where it touched.
    CollisionFlags Move(const Vector3& motion);
    // Move by speed × frame time, with gravity; returns whether it is grounded.
    bool SimpleMove(const Vector3& speed);
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The velocity of the last move.
    Vector3 velocity() const { return velocity_; }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f, height_ = 2.0f, slopeLimit_ = 45.0f, stepOffset_ = 0.3f, skinWidth_ = 0.01f;
    CollisionFlags flags_ = CollisionNone;
    Vector3 velocity_{0, 0, 0};
    float fallSpeed_ = 0.0f;
};

}  // namespace engine
