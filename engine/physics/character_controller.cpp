// The character controller's moves: a capsule swept through the world in three phases
// (step up, slide along, settle down), pushed out of anything it starts inside.
#include "engine/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

namespace physics_detail {

// Tells whether the controller passes through another collider: itself, triggers, colliders on
// child transforms, and layers set to ignore each other. The detectCollisions flag tested is the
// other controller's, so a controller with it off is still stopped in its own moves. The cast
// relies on isController() having been tested just before it.
bool World::controllerIgnores(const ColliderState& cc, const ColliderState& other) const {
    if (&other == &cc || other.isTrigger()) return true;
    if (other.owner->transform()->IsChildOf(cc.owner->transform())) return true;
    if (other.isController() && !static_cast<CharacterController*>(other.owner)->detectCollisions) return true;
    return !layersCollide(cc.layer(), other.layer());
}

namespace {

// Whether a Bullet object is something the controller stands against.
bool blocks(const World* w, const ColliderState& cc, const btCollisionObject* obj) {
    auto* info = static_cast<ObjectInfo*>(obj->getUserPointer());
    if (!info || obj == cc.object.get()) return false;
    if (info->collider) return !w->controllerIgnores(cc, *info->collider);
    // A body blocks as soon as one of its colliders is not ignored; a body without colliders
    // blocks nothing.
    for (auto* child : info->body->children)
        if (!w->controllerIgnores(cc, *child)) return true;
    return false;
}

// Keeps the nearest hit of a sweep, with blocks() deciding which objects are tested at all. The
// motion is stored so that each hit can be judged against its direction.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    const World* w;
    const ColliderState& cc;
    btVector3 motion;
    SweepCallback(const World* world, const ColliderState& c, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), w(world), cc(c), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(w, cc, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    // Returning the current closest fraction drops this hit and lets the search go on. With motion
    // (0,-1,0), a floor normal (0,1,0) gives -1 and is kept, while a wall normal (1,0,0) gives 0
    // and is dropped, so a capsule touching a wall can still fall along it.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface that does not face the motion does not stop it.
        if (n.dot(motion) >= -1e-6f * motion.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Remembers only the deepest overlap. Contact distances are negative when shapes overlap, so
// starting at 0 leaves out pairs that are merely close.
struct PenetrationProbe final : btCollisionWorld::ContactResultCallback {
    const World* w;
    const ColliderState& cc;
    float deepest = 0;
    btVector3 push{0, 0, 0};
    PenetrationProbe(const World* world, const ColliderState& c) : w(world), cc(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(w, cc, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal points from the second object towards the first.
            push = w0->getCollisionObject() == cc.object.get() ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

}  // namespace

SweepHit World::sweep(ColliderState& cc, const Vector3& from, const Vector3& delta) {
    SweepHit out;
    float len = glm::length(delta);
    // A near-zero sweep ends here, which also keeps the divisions by len below valid.
    if (len < 1e-7f || !cc.shape) return out;
    auto* shape = static_cast<btConvexShape*>(cc.shape.get());
    // Both ends use the identity rotation, so the capsule stays upright however its object is
    // turned.
    btTransform a(btQuaternion::getIdentity(), bt(from)), b(btQuaternion::getIdentity(), bt(from + delta));
    SweepCallback cb(this, cc, a.getOrigin(), b.getOrigin());
    world->convexSweepTest(shape, a, b, cb, 0.0f);
    if (!cb.hasHit()) return out;
    out.hit = true;
    // Bullet reports a fraction of the path: 0.25 of a sweep 2 long is a distance of 0.5.
    out.distance = cb.m_closestHitFraction * len;
    Vector3 n = gl(cb.m_hitNormalWorld);
    float nl = glm::length(n);
    out.normal = nl > 0 ? n / nl : -delta / len;
    out.point = gl(cb.m_hitPointWorld);
    return out;
}

// Pushes p out of overlaps, one deepest contact at a time. It takes up to four passes, because
// leaving one collider can press the capsule into another.
Vector3 World::depenetrate(ColliderState& cc, Vector3 p) {
    if (!cc.object || !cc.inWorld) return p;
    for (int i = 0; i < 4; ++i) {
        // contactTest reads the object's own transform, so the object must be placed at p before
        // each probe.
        cc.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(p)));
        PenetrationProbe probe(this, cc);
        world->contactTest(cc.object.get(), probe);
        if (probe.deepest > -1e-4f) break;
        // The small extra clears the surface: a depth of 0.05 moves p by 0.0501.
        p += gl(probe.push) * (-probe.deepest + 1e-4f);
    }
    return p;
}

}  // namespace physics_detail

using namespace physics_detail;

CollisionFlags CharacterController::Move(const Vector3& motion) {
    World* w = current();
    if (!w || !state_ || !isActiveAndEnabled()) return CollisionNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return flags_;
    if (glm::length(motion) < minMoveDistance) return flags_;
    // Pending transform and shape changes are applied before cs.shape and cs.pos are read.
    w->sync();
    ColliderState& cs = *state_;
    if (!cs.shape) return CollisionNone;

    const Vector3 up{0, 1, 0};
    const float skin = skinWidth_;
    // A surface is walkable when its unit normal's y reaches this cosine: a 45 degree limit gives
    // about 0.707.
    const float cosLimit = std::cos(std::clamp(slopeLimit_, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const bool wasGrounded = isGrounded();
    int flags = CollisionNone;

    // The position before depenetration is kept, so the push out of overlaps counts in the final
    // displacement and velocity.
    Vector3 base = cs.pos;
    Vector3 p = w->depenetrate(cs, base);

    // Slides p along `move`, turning the rest of the motion along each surface met.
    auto slide = [&](Vector3 move, bool settling) {
        const Vector3 original = move;
        for (int iter = 0; iter < 4; ++iter) {
            float len = glm::length(move);
            if (len < 1e-6f) break;
            Vector3 dir = move / len;
            // The sweep looks one skin width further than the move, and the travel then stops that
            // much short. For a move of 1 with skin 0.01, a hit at 0.5 gives a travel of 0.49; a
            // hit nearer than the skin gives 0.
            SweepHit h = w->sweep(cs, p, dir * (len + skin));
            if (!h.hit) {
                p += move;
                break;
            }
            float travel = std::clamp(h.distance - skin, 0.0f, len);
            p += dir * travel;
            Vector3 n = h.normal;
            bool walkable = n.y >= cosLimit - 1e-4f;
            if (walkable) flags |= CollisionBelow;
            else if (n.y < -0.7f) flags |= CollisionAbove;
            else flags |= CollisionSides;
            if (settling && walkable) break;   // standing on ground
            Vector3 rest = move - dir * travel;
            if (!walkable && n.y > 0 && !settling) {
                // Too steep to climb: a wall for the horizontal motion.
                Vector3 flat{n.x, 0, n.z};
                float fl = glm::length(flat);
                if (fl > 1e-6f) n = flat / fl;
            }
            // Removes the part of the motion that goes into the surface: (1,-1,0) on a normal of
            // (0,1,0) leaves (1,0,0).
            rest -= n * glm::dot(rest, n);
            // Stops once the deflected motion no longer advances along the original one, as in a
            // tight corner, rather than sliding backwards.
            if (glm::dot(rest, original) <= 0) break;
            move = rest;
        }
    };

    Vector3 horizontal{motion.x, 0, motion.z};
    float climb = 0;
    if (stepOffset_ > 0 && glm::length(horizontal) > 1e-6f && (wasGrounded || motion.y <= 0)) {
        SweepHit h = w->sweep(cs, p, up * (stepOffset_ + skin));
        // A ceiling limits the lift: a hit at 0.2 with skin 0.01 allows a climb of 0.19.
        climb = h.hit ? std::clamp(h.distance - skin, 0.0f, stepOffset_) : stepOffset_;
        p += up * climb;
    }
    // Only upward motion joins this phase; downward motion waits for settling.
    slide(horizontal + up * std::max(motion.y, 0.0f), false);
    // Settling takes back the lift as well as the requested fall: a climb of 0.3 and motion.y of
    // -0.1 sweep down 0.4.
    float down = climb + std::max(-motion.y, 0.0f);
    if (down > 0) slide(-up * down, true);

    Vector3 moved = p - base;
    Transform* tr = transform();
    tr->setPosition(tr->position() + moved);
    w->syncCollider(cs);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? moved / dt : Vector3(0);
    flags_ = static_cast<CollisionFlags>(flags);
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime();
    // Gravity is added again right after this reset, so a grounded controller still presses down a
    // little each frame and finds the ground again. At -9.81 and a frame of 0.02 s, the fall speed
    // is -0.1962 and the drop about 0.0039. The y of speed is not used.
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x, 0, speed.z) * dt + Vector3(0, fallSpeed_ * dt, 0));
    return isGrounded();
}

}  // namespace engine
