#pragma once
// What the physics system tells components. A component that wants trigger and contact
// reports also derives from PhysicsEvents; one that wants mouse presses on its object's
// colliders derives from MouseEvents:
//
//   class Door : public engine::Component, public engine::PhysicsEvents {
//       void OnTriggerEnter(engine::Collider* other) override { ... }
//   };
//
// Reports go to every such component on the collider's object and, when the collider
// belongs to a rigid body on another object, on the body's object too; disabled components
// get them as well (so a report can enable its receiver). They run inside the physics step,
// after the simulation. Trigger reports need one side that moves: a rigid body, a character
// controller, or a collider whose transform code has moved after it was first enabled. A collider
// that is disabled or deactivated while inside a trigger gets its exit in the next step; a
// destroyed one gets none.
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};     // from the other collider towards this one
    float separation = 0.0f;     // negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact as seen by one of its two sides: the fields name the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity{0, 0, 0};   // the other side's velocity minus this one's, before the step
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
};

class PhysicsEvents {
public:
    virtual ~PhysicsEvents() = default;
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}     // every physics step while inside
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
};

// The left mouse button through the main camera on the object's colliders (enabled
// components only; the ray goes up to the camera's far plane on its culling mask and passes
// through triggers). Sent at the start of the frame, before Update.
class MouseEvents {
public:
    virtual ~MouseEvents() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}          // each frame the pointer is over the collider
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}          // each frame while the button pressed here is held
    virtual void OnMouseUp() {}            // where the button was pressed, wherever it is released
    virtual void OnMouseUpAsButton() {}    // released over the same collider it was pressed on
};

}  // namespace engine
