#pragma once
// Inside the physics system: the Bullet world and our records of colliders and bodies.
// Only the physics sources include this header; nothing of Bullet is seen outside.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;

enum class Kind { Sphere, Box, Capsule, Mesh, Controller };

// Stored in each Bullet object's user pointer.
struct ObjectInfo {
    ColliderState* collider = nullptr;   // a collider with an object of its own
    BodyState* body = nullptr;           // a rigid body (its colliders are compound children)
};

// Triangles of a mesh collider as Bullet reads them (the arrays stay with the record).
// A triangle mesh's tree whose vertices may move under it (the triangles staying): the tree
// refits its boxes to them, and the shape takes their box as it is known.
class RefittableMeshShape final : public btBvhTriangleMeshShape {
public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;
    void refit(const btVector3& lo, const btVector3& hi) {
        getOptimizedBvh()->refit(getMeshInterface(), lo, hi);
        const btVector3 margin(getMargin(), getMargin(), getMargin());
        m_localAabbMin = lo - margin;
        m_localAabbMax = hi + margin;
    }
};

struct MeshData {
    std::shared_ptr<const MeshCollider::Geometry> geometry;
    std::vector<int> triangles;   // only valid ones
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<RefittableMeshShape> bvh;
};

struct ColliderState {
    Collider* owner = nullptr;
    const Transform* transform = nullptr;   // the owner's, for the quick test of a sync
    std::uint64_t poseStamp = 0;            // the transform's pose stamp when last synced
    Kind kind = Kind::Sphere;
    std::size_t index = 0;              // in World::colliders

    BodyState* body = nullptr;          // the body it belongs to, triggers included
    int childIndex = -1;                // >= 0: a child of the body's compound shape
    bool attachDirty = true;
    bool shapeDirty = true;
    bool synced = false;

    Matrix4x4 lastMatrix{1.0f};
    Vector3 scale{1, 1, 1};

    // World pose of the shape's centre and its world-scale dimensions.
    Vector3 pos{0, 0, 0};
    Quaternion rot{1, 0, 0, 0};
    float radius = 0;
    float halfSegment = 0;              // capsules: half the distance between the end centres
    int axis = 1;
    Vector3 halfExtents{0, 0, 0};
    Matrix4x4 worldToLocal{1.0f};       // meshes: world to the object's own frame (scale included)
    bool invertible = true;

    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionObject> object;   // only with childIndex < 0
    bool inWorld = false;
    ObjectInfo info;

    bool isTrigger() const;
    bool isController() const { return kind == Kind::Controller; }
    bool isMover() const;
    int layer() const;
    GameObject* gameObject() const;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::size_t index = 0;
    std::vector<ColliderState*> members;   // every collider that belongs to it
    std::vector<ColliderState*> children;  // the compound's children, by child index
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::unique_ptr<btRigidBody> body;
    bool dirty = true;
    bool childPosesDirty = false;
    bool inWorld = false;
    Matrix4x4 lastMatrix{1.0f};
    bool hasTarget = false;
    Vector3 targetPos{0, 0, 0};
    Quaternion targetRot{1, 0, 0, 0};
    Vector3 preVelocity{0, 0, 0};
    ObjectInfo info;

    bool dynamic() const { return !owner->isKinematic(); }
};

struct RayQuery {
    Vector3 origin{0, 0, 0};
    Vector3 dir{0, 0, 1};       // unit
    float maxDistance = 0;
    int layerMask = ~0;
    bool hitTriggers = false;
};

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vector3 normal{0, 0, 0};
    Vector3 point{0, 0, 0};
};

// One report to send after a step.
struct PendingEvent {
    enum Type { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit } type;
    Ref<Collider> self;
    Ref<Collider> other;
    Collision collision;     // collision reports only
};

using Pair = std::pair<ColliderState*, ColliderState*>;   // ordered by address

struct World {
    World();
    ~World();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<ColliderState*> colliders;
    std::vector<BodyState*> bodies;
    std::vector<ColliderState*> attachQueue;
    bool structureDirty = true;
    std::size_t insertsSinceOptimize = 0;
    std::uint64_t lastEpoch = ~std::uint64_t(0);

    Vector3 gravity{0, -9.81f, 0};
    std::uint32_t ignoreMatrix[32] = {};

    std::vector<Pair> triggerPairs;     // sorted
    std::map<Pair, int> contactPairs;   // steps each has been missing
    std::vector<PendingEvent> pendingExits;
    // Kept from step to step, so that a step whose events repeat allocates nothing.
    std::vector<Pair> triggersNow;
    std::vector<PendingEvent> stepEvents;

    // Mouse state.
    Ref<Collider> mouseOver, mousePressed;

    // Registration.
    void addCollider(Collider* c, Kind kind);
    void removeCollider(Collider* c);
    void addBody(Rigidbody* rb);
    void removeBody(Rigidbody* rb);
    void markShapeDirty(ColliderState& cs);

    bool layersCollide(int a, int b) const { return !(ignoreMatrix[a & 31] & (1u << (b & 31))); }
    void setIgnore(int a, int b, bool ignore);

    // Bring everything to the transforms.
    void sync();
    void syncCollider(ColliderState& cs);
    void syncBody(BodyState& bs);
    void resolveAttachment(ColliderState& cs);
    void buildShape(ColliderState& cs);
    bool refitMesh(ColliderState& cs, const MeshCollider& mc);
    void computePose(ColliderState& cs);
    void placeStandalone(ColliderState& cs);
    void removeStandalone(ColliderState& cs);
    void rebuildBody(BodyState& bs);
    void removeBodyFromWorld(BodyState& bs);
    void wakeTouching(btCollisionObject* obj);
    void refreshPairs();

    // The step.
    void step(float dt);
    void collectContacts(std::vector<PendingEvent>& out);
    void collectTriggers(std::vector<PendingEvent>& out);
    void dispatch(std::vector<PendingEvent>& events);
    void dropPairsOf(ColliderState& cs, bool sendExits);

    // Queries.
    bool rayCollider(const ColliderState& cs, const RayQuery& q, RaycastHit& hit) const;
    void raycast(const RayQuery& q, bool all, std::vector<RaycastHit>& out);
    ColliderState* colliderOf(const btCollisionObject* obj, int childIndex) const;

    // Mouse reports, at the start of each frame.
    void mouseStep();

    // Character controllers.
    SweepHit sweep(ColliderState& cc, const Vector3& from, const Vector3& delta);
    Vector3 depenetrate(ColliderState& cc, Vector3 p);
    bool controllerIgnores(const ColliderState& cc, const ColliderState& other) const;
};

World* current();   // the world of the installed system, or null

inline btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion gl(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform bt(const Vector3& p, const Quaternion& q) { return btTransform(bt(q), bt(p)); }

}  // namespace engine::physics_detail
