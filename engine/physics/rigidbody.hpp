#pragma once
// Rigid bodies: objects moved by the simulation. The body's shape is made of the colliders
// on its object and its children (down to another body); triggers among them move with it
// but push nothing. A body writes its pose to its transform after each physics step; code
// that sets the transform moves (teleports) the body.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace engine {

class PhysicsSystem;
namespace physics_detail { struct BodyState; struct World; }

enum class ForceMode {
    Force,           // mass × distance / time², applied over the next step
    Acceleration,    // distance / time², mass ignored
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    // Linear and angular drag, per second (0: none).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body is moved by code (transform or MovePosition) and pushes dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);

    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // A kinematic body glides there during the next step (and touches what lies between);
    // a dynamic one is put there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    friend struct physics_detail::BodyState;
    friend struct physics_detail::World;
    float mass_ = 1.0f, drag_ = 0.0f, angularDrag_ = 0.05f;
    bool useGravity_ = true, isKinematic_ = false, freezeRotation_ = false;
    // Velocities set before the body exists in the simulation.
    Vector3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
    physics_detail::BodyState* state_ = nullptr;
};

}  // namespace engine
