// Colliders and rigid bodies: their fields, and their registration with the physics world.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/render/mesh.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

using namespace physics_detail;

// ------------------------------------------------------------------ colliders

Collider::Collider(const Collider& o)
    : Component(o), isTrigger_(o.isTrigger_), friction_(o.friction_), bounciness_(o.bounciness_) {}

// A collider that is still registered leaves the world here, so the world does not keep a pointer
// to a destroyed object.
Collider::~Collider() {
    if (state_)
        if (World* w = current()) w->removeCollider(this);
}

// Picks the kind from the dynamic type and registers, creating the physics system if needed.
// Sphere is the fallback for a type that matches none of the tests.
void Collider::OnEnable() {
    Kind kind = Kind::Sphere;
    if (dynamic_cast<CharacterController*>(this)) kind = Kind::Controller;
    else if (dynamic_cast<BoxCollider*>(this)) kind = Kind::Box;
    else if (dynamic_cast<CapsuleCollider*>(this)) kind = Kind::Capsule;
    else if (dynamic_cast<MeshCollider*>(this)) kind = Kind::Mesh;
    EnsurePhysics().world().addCollider(this, kind);
}

// Uses current() rather than EnsurePhysics(), so disabling a collider never creates a physics
// system.
void Collider::OnDisable() {
    if (World* w = current()) w->removeCollider(this);
}

// Only marks the shape, so several setters called in a row do not each rebuild it. Without a state
// there is nothing registered to mark.
void Collider::shapeChanged() {
    if (state_)
        if (World* w = current()) w->markShapeDirty(*state_);
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // Joining or leaving a body's shape: register anew.
    if (state_)
        if (World* w = current()) {
            // The collider must be removed before it is added again. The kind is chosen by the
            // same tests as in OnEnable, so a new collider type has to be added in both places.
            w->removeCollider(this);
            w->addCollider(this, dynamic_cast<CharacterController*>(this) ? Kind::Controller
                                 : dynamic_cast<BoxCollider*>(this)         ? Kind::Box
                                 : dynamic_cast<CapsuleCollider*>(this)     ? Kind::Capsule
                                 : dynamic_cast<MeshCollider*>(this)        ? Kind::Mesh
                                                                            : Kind::Sphere);
        }
}

void Collider::setFriction(float f) {
    friction_ = std::max(0.0f, f);
    shapeChanged();
}
void Collider::setBounciness(float b) {
    // Bounciness is held between 0 and 1, whereas friction has only a lower bound of 0.
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    shapeChanged();
}

// Answers from the cached body while the attachment is up to date. When it is marked dirty, the
// hierarchy is searched instead, so the answer does not wait for the next synchronisation.
Rigidbody* Collider::attachedRigidbody() const {
    if (!state_) return nullptr;
    if (!state_->attachDirty) return state_->body ? state_->body->owner : nullptr;
    if (state_->kind == Kind::Controller) return nullptr;
    // The search starts at the collider's own object and goes up, so the nearest body wins. Bodies
    // without a state are passed over, since they are not registered.
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_) return rb;
    return nullptr;
}

void SphereCollider::setCenter(const Vector3& c) {
    center_ = c;
    shapeChanged();
}
void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
void BoxCollider::setCenter(const Vector3& c) {
    center_ = c;
    shapeChanged();
}
void BoxCollider::setSize(const Vector3& s) {
    size_ = s;
    shapeChanged();
}
void CapsuleCollider::setCenter(const Vector3& c) {
    center_ = c;
    shapeChanged();
}
void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    // An axis outside the range is clamped, so 5 becomes 2 and -1 becomes 0.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

// The mesh pointer is kept for sharedMesh(), while the collision shape works from the arrays
// handed to setGeometry.
void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_) setGeometry(mesh_->vertices(), mesh_->triangles());
    else setGeometry({}, {});
}

void MeshCollider::setGeometry(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // A fresh block replaces the old one instead of editing it, so whoever still shares the
    // previous geometry sees it unchanged. Clearing also stores an empty block, which lets
    // geometry() dereference the pointer without a test.
    auto g = std::make_shared<Geometry>();
    g->vertices = std::move(vertices);
    g->triangles = std::move(triangles);
    geometry_ = std::move(g);
    shapeChanged();
}
void MeshCollider::setConvex(bool on) {
    convex_ = on;
    shapeChanged();
}

void CharacterController::setCenter(const Vector3& c) {
    center_ = c;
    shapeChanged();
}
void CharacterController::setRadius(float r) {
    radius_ = std::max(0.0f, r);
    shapeChanged();
}
void CharacterController::setHeight(float h) {
    height_ = std::max(0.0f, h);
    shapeChanged();
}

// ------------------------------------------------------------------ rigid bodies

namespace {
// Gives the Bullet body only while it is in the world, else null. The methods below use it to
// choose between the simulated values and the stored fields.
btRigidBody* liveBody(const physics_detail::BodyState* s) { return s && s->inWorld ? s->body.get() : nullptr; }
// Marks the body and the world's structure dirty; the rebuilding itself is not done here.
void rebuild(Rigidbody* rb, physics_detail::BodyState* s) {
    (void)rb;
    if (s)
        if (World* w = current()) {
            s->dirty = true;
            w->structureDirty = true;
        }
}
}  // namespace

// Velocities are read through the accessors, so a copy of a simulated body starts with its present
// motion rather than the last values set by code.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      freezeRotation_(o.freezeRotation_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (state_)
        if (World* w = current()) w->removeBody(this);
}

void Rigidbody::OnEnable() { EnsurePhysics().world().addBody(this); }
void Rigidbody::OnDisable() {
    if (World* w = current()) w->removeBody(this);
}

void Rigidbody::setMass(float m) {
    // The lower bound keeps the mass above zero, because Bullet treats a body of zero mass as
    // static.
    mass_ = std::max(m, 1e-7f);
    if (auto* b = liveBody(state_); b && !isKinematic_) {
        // Inertia is proportional to mass for an unchanged shape, so it is scaled rather than
        // computed anew: going from mass 2 to 6 triples it. The world-space tensor has to be
        // refreshed afterwards.
        btVector3 inertia = b->getLocalInertia();
        float old = b->getMass() > 0 ? b->getMass() : 1.0f;
        b->setMassProps(mass_, inertia * (mass_ / old));
        b->updateInertiaTensor();
    }
}
// Bullet's damping is the share of velocity lost in one second, so the exponential turns drag into
// a decay that does not depend on the step length. A drag of 1 gives a damping of about 0.632.
// setDamping takes both values, so the angular one is read back and passed unchanged.
void Rigidbody::setDrag(float d) {
    drag_ = std::max(0.0f, d);
    if (auto* b = liveBody(state_))
        b->setDamping(std::clamp(1.0f - std::exp(-drag_), 0.0f, 0.999f), b->getAngularDamping());
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (auto* b = liveBody(state_))
        b->setDamping(b->getLinearDamping(), std::clamp(1.0f - std::exp(-angularDrag_), 0.0f, 0.999f));
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (auto* b = liveBody(state_)) {
        World* w = current();
        if (on) {
            // The flag decides whether Bullet applies the world's gravity to this body, and the
            // body also carries its own gravity vector, so both are changed together.
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(bt(w->gravity));
        } else {
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise stay where it is after gravity is switched.
        b->activate(true);
    }
}
void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    // The velocities are saved from the live body before the rebuild is requested. Becoming
    // kinematic then clears them, while becoming dynamic keeps them.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    isKinematic_ = on;
    if (on) velocity_ = angularVelocity_ = Vector3(0);
    rebuild(this, state_);
}
void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (auto* b = liveBody(state_)) {
        b->setAngularFactor(on ? 0.0f : 1.0f);
        // The zero angular factor stops new spin from forces; spin already present has to be
        // cleared separately.
        if (on) b->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vector3 Rigidbody::velocity() const {
    if (auto* b = liveBody(state_)) return gl(b->getLinearVelocity());
    return velocity_;
}
void Rigidbody::setVelocity(const Vector3& v) {
    // The value is stored even when no live body can take it. A kinematic body's Bullet velocity
    // is left alone, and a zero velocity does not wake a sleeping body.
    velocity_ = v;
    if (auto* b = liveBody(state_); b && !isKinematic_) {
        b->setLinearVelocity(bt(v));
        if (v != Vector3(0)) b->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    if (auto* b = liveBody(state_)) return gl(b->getAngularVelocity());
    return angularVelocity_;
}
void Rigidbody::setAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (auto* b = liveBody(state_); b && !isKinematic_) {
        // With rotation frozen the body receives zero, although the requested value stays in the
        // field.
        b->setAngularVelocity(bt(freezeRotation_ ? Vector3(0) : w));
        if (w != Vector3(0)) b->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    if (auto* b = liveBody(state_)) return gl(b->getWorldTransform().getOrigin());
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    if (auto* b = liveBody(state_)) return gl(b->getWorldTransform().getRotation());
    return transform()->rotation();
}

namespace {
// Force and mode as an impulse (at once) or a force (over the step).
void applyLinear(btRigidBody* b, const Vector3& f, ForceMode mode, float mass, const btVector3* rel) {
    btVector3 v = bt(f);
    // Bullet divides forces and impulses by the mass, so the two modes that ignore mass multiply
    // by it first. A VelocityChange of 2 on a mass of 5 becomes an impulse of 10, which changes
    // the velocity by 2. A null rel acts through the centre of mass and causes no spin.
    switch (mode) {
        case ForceMode::Force: rel ? b->applyForce(v, *rel) : b->applyCentralForce(v); break;
        case ForceMode::Acceleration: rel ? b->applyForce(v * mass, *rel) : b->applyCentralForce(v * mass); break;
        case ForceMode::Impulse: rel ? b->applyImpulse(v, *rel) : b->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange:
            rel ? b->applyImpulse(v * mass, *rel) : b->applyCentralImpulse(v * mass);
            break;
    }
}
}  // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Synchronising comes first, so that the body is looked up after pending changes have been
    // applied.
    if (World* w = current()) w->sync();
    auto* b = liveBody(state_);
    if (!b || isKinematic_) return;
    applyLinear(b, force, mode, mass_, nullptr);
    // Bullet does not move a sleeping body, so it is woken for the force to take effect.
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (World* w = current()) w->sync();
    auto* b = liveBody(state_);
    if (!b || isKinematic_) return;
    // Bullet expects the offset from the centre of mass in world axes: a point at (3,0,0) with the
    // centre at (1,0,0) gives (2,0,0).
    btVector3 rel = bt(worldPoint) - b->getCenterOfMassPosition();
    applyLinear(b, force, mode, mass_, &rel);
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (World* w = current()) w->sync();
    auto* b = liveBody(state_);
    if (!b || isKinematic_) return;
    btVector3 t = bt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass ignored: scale by the inertia about the axis.
            btVector3 w = b->getInvInertiaTensorWorld().inverse() * t;
            mode == ForceMode::Acceleration ? b->applyTorque(w) : b->applyTorqueImpulse(w);
            break;
        }
    }
    b->activate(true);
}

// A registered kinematic body gets a target instead of an immediate move; otherwise the transform
// is set directly.
void Rigidbody::MovePosition(const Vector3& p) {
    if (isKinematic_ && state_) {
        if (World* w = current()) w->sync();
        // Without an earlier target the rotation is filled from the transform, so only the
        // position changes. With one, its rotation is kept, which lets MovePosition and
        // MoveRotation be combined in either order.
        if (!state_->hasTarget) state_->targetRot = transform()->rotation();
        state_->hasTarget = true;
        state_->targetPos = p;
        return;
    }
    transform()->setPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (isKinematic_ && state_) {
        if (World* w = current()) w->sync();
        if (!state_->hasTarget) state_->targetPos = transform()->position();
        state_->hasTarget = true;
        // The target is normalised so that it is a pure rotation.
        state_->targetRot = glm::normalize(q);
        return;
    }
    transform()->setRotation(q);
}

bool Rigidbody::IsSleeping() const {
    auto* b = liveBody(state_);
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    if (World* w = current()) w->sync();
    if (auto* b = liveBody(state_); b && !isKinematic_) {
        // Motion is cleared before the state is set, so the body does not resume its old velocity
        // when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    if (World* w = current()) w->sync();
    if (auto* b = liveBody(state_)) b->activate(true);
}

// ------------------------------------------------------------------ settings

namespace Physics {

// Asking for gravity does not create the physics system; without a world the starting value is
// returned.
Vector3 gravity() {
    if (World* w = current()) return w->gravity;
    return {0, -9.81f, 0};
}
void setGravity(const Vector3& g) {
    World& w = EnsurePhysics().world();
    // The world keeps its own copy, which gravity() returns and setUseGravity hands to a body when
    // gravity is switched on.
    w.gravity = g;
    w.world->setGravity(bt(g));
    for (auto* bs : w.bodies)
        if (bs->body && bs->inWorld && bs->dynamic()) bs->body->activate(true);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers run from 0 to 31; a pair outside that range is ignored here, and reads as not ignored
    // in the getter below.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    EnsurePhysics().world().setIgnore(a, b, ignore);
}
bool GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    World* w = current();
    // Without a world the answer is false, which agrees with every pair colliding at the start.
    return w && !w->layersCollide(a, b);
}

}  // namespace Physics

}  // namespace engine
