// The physics world: registration, synchronisation with the transforms, the step and its
// reports. Bullet does the broad phase, the contacts and the rigid-body dynamics.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine::physics_detail {

namespace {

// Set by the World constructor and cleared by the destructor of that same world. A second world
// takes the pointer over, and destroying the older one then leaves it alone.
World* g_world = nullptr;

// A contact that Bullet drops for this many steps in a row has ended (a body rolling over
// a curved surface can lose its point for a step).
constexpr int kContactGraceSteps = 2;

// Gives a sphere its scale: (1, -3, 2) yields 3, so the ball covers the most stretched axis and a
// mirrored scale cannot make the radius negative.
float maxAbs(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Which pairs the simulation looks at: never triggers (they are tested on their own),
// never two objects that do not move by themselves, never layers that ignore each other.
struct PairFilter final : btOverlapFilterCallback {
    World* w;
    explicit PairFilter(World* world) : w(world) {}
    // Bullet asks this when two boxes start to overlap and keeps the answer with the pair, so a
    // later change of layers needs refreshPairs. An object without an ObjectInfo is refused, as
    // the tests below have nothing to read.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = static_cast<ObjectInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) return false;
        bool dyn0 = i0->body && i0->body->dynamic();
        bool dyn1 = i1->body && i1->body->dynamic();
        if (!dyn0 && !dyn1) return false;
        int l0 = 0, l1 = 0;
        // A Bullet object stands for one collider or for a whole body, depending on which pointer
        // its ObjectInfo holds. A body is judged by the layer of its own object, so children on
        // other layers do not count separately here.
        for (auto [info, layer] : {std::pair{i0, &l0}, std::pair{i1, &l1}}) {
            if (info->collider) {
                if (info->collider->isTrigger()) return false;
                if (info->collider->isController() &&
                    !static_cast<CharacterController*>(info->collider->owner)->detectCollisions)
                    return false;
                *layer = info->collider->layer();
            } else {
                *layer = info->body->owner->gameObject()->layer();
            }
        }
        return w->layersCollide(l0, l1);
    }
};

// Friction and bounce of a contact: the mean of both sides.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    // Bullet would multiply the two values; this puts the mean in their place, so 0.2 against 0.6
    // gives 0.4. It runs only for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which
    // placeStandalone and rebuildBody both set.
    cp.m_combinedFriction = 0.5f * (a->getCollisionObject()->getFriction() + b->getCollisionObject()->getFriction());
    cp.m_combinedRestitution =
        0.5f * (a->getCollisionObject()->getRestitution() + b->getCollisionObject()->getRestitution());
    return true;
}

}  // namespace

// Null before the first world is built and after the current one is destroyed, so callers have to
// test it.
World* current() { return g_world; }

// ------------------------------------------------------------------ records

bool ColliderState::isTrigger() const { return kind != Kind::Controller && owner->isTrigger(); }
// Decides whether a pair can report triggers at all: TriggerProbe drops a pair when neither side
// is a mover. movedByCode_ is set by syncCollider and not reset in this file, so one move is
// enough for good.
bool ColliderState::isMover() const { return body != nullptr || kind == Kind::Controller || owner->movedByCode_; }
int ColliderState::layer() const { return owner->gameObject()->layer(); }
GameObject* ColliderState::gameObject() const { return owner->gameObject(); }

World::World() {
    // The filter has to be in the pair cache before the first object is added, because pairs are
    // made, and the filter asked, from then on.
    filter = std::make_unique<PairFilter>(this);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(bt(gravity));
    // Bullet then refreshes only the boxes of active objects during a step. Code that moves a
    // resting object must therefore call updateSingleAabb itself, or the broad phase goes on
    // looking at the old place.
    world->setForceUpdateAllAabbs(false);
    // This callback is a global of Bullet, shared by all worlds in the process.
    gContactAddedCallback = &combineMaterials;
    g_world = this;
}

World::~World() {
    if (g_world == this) g_world = nullptr;
    // Components can outlive the world. Each record leaves Bullet first, since Bullet keeps raw
    // pointers, and then the component's state_ is cleared so that it does not point at a deleted
    // record.
    for (auto* cs : colliders) {
        removeStandalone(*cs);
        cs->owner->state_ = nullptr;
        delete cs;
    }
    for (auto* bs : bodies) {
        removeBodyFromWorld(*bs);
        bs->owner->state_ = nullptr;
        delete bs;
    }
    colliders.clear();
    bodies.clear();
}

void World::setIgnore(int a, int b, bool ignore) {
    // Layers are bit numbers in 32-bit rows, so a value outside 0 to 31 would make the shift
    // undefined; such a call changes nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 sets bit 5 in row 3
        // and bit 3 in row 5, so the answer does not depend on which side is asked first.
        ignoreMatrix[a] |= 1u << b;
        ignoreMatrix[b] |= 1u << a;
    } else {
        ignoreMatrix[a] &= ~(1u << b);
        ignoreMatrix[b] &= ~(1u << a);
    }
    refreshPairs();
}

// The pair cache keeps pairs made under the old matrix: rebuild the bodies' pairs.
void World::refreshPairs() {
    // PairFilter accepts a pair only with a dynamic body in it, so static colliders need no
    // refresh of their own. Triggers read the matrix afresh in each probe.
    for (auto* bs : bodies)
        if (bs->inWorld) world->refreshBroadphaseProxy(bs->body.get());
    for (auto* cs : colliders)
        if (cs->inWorld && cs->isController()) world->refreshBroadphaseProxy(cs->object.get());
}

// ------------------------------------------------------------------ registration

void World::addCollider(Collider* c, Kind kind) {
    // Registering twice is harmless. Nothing is built here: the record is queued, and the next
    // sync finds its body, builds its shape and places it.
    if (c->state_) return;
    auto* cs = new ColliderState;
    cs->owner = c;
    cs->transform = c->transform();
    cs->kind = kind;
    cs->index = colliders.size();
    cs->info.collider = cs;
    c->state_ = cs;
    colliders.push_back(cs);
    attachQueue.push_back(cs);
    // Without this flag sync could return early, because a new collider need not change any
    // transform.
    structureDirty = true;
}

void World::removeCollider(Collider* c) {
    ColliderState* cs = c->state_;
    if (!cs) return;
    // Must run before the body link is cut below, since the exit reports name the rigid body on
    // each side. For a collider being destroyed the pairs are dropped without reports.
    dropPairsOf(*cs, !c->isDestroying());
    if (mouseOver.get() == c) mouseOver = nullptr;
    if (mousePressed.get() == c) mousePressed = nullptr;
    if (cs->body) {
        std::erase(cs->body->members, cs);
        // A childIndex of 0 or more means that the body's compound points at this collider's
        // shape. The body leaves the world before the shape is freed with the record, and the next
        // sync rebuilds it without this child.
        if (cs->childIndex >= 0) {
            removeBodyFromWorld(*cs->body);
            cs->body->dirty = true;
        }
        cs->body = nullptr;
    }
    removeStandalone(*cs);
    std::erase(attachQueue, cs);
    // Removal in constant time: the last record moves into the gap and takes over its index.
    // Removing index 1 of 4 moves record 3 to place 1, so the order of the list is not kept. It
    // also works when the record is itself the last.
    colliders.back()->index = cs->index;
    colliders[cs->index] = colliders.back();
    colliders.pop_back();
    c->state_ = nullptr;
    delete cs;
    structureDirty = true;
}

void World::addBody(Rigidbody* rb) {
    if (rb->state_) return;
    auto* bs = new BodyState;
    bs->owner = rb;
    bs->index = bodies.size();
    bs->info.body = bs;
    rb->state_ = bs;
    bodies.push_back(bs);
    // Colliders below it may now belong to it.
    for (auto* c : rb->gameObject()->GetComponentsInChildren<Collider>(false))
        if (c->state_ && !c->state_->attachDirty) {
            // The flag marks a record that is already queued, so it does not enter the queue
            // twice. A collider that belonged to a body further up is queued too, as the new body
            // may be nearer.
            c->state_->attachDirty = true;
            attachQueue.push_back(c->state_);
        }
    structureDirty = true;
}

void World::removeBody(Rigidbody* rb) {
    BodyState* bs = rb->state_;
    if (!bs) return;
    // Saved while the record still exists. If the component registers again, rebuildBody has no
    // Bullet body to ask and starts from these two fields.
    rb->velocity_ = rb->velocity();
    rb->angularVelocity_ = rb->angularVelocity();
    for (auto* cs : bs->members) {
        // The link must go before the record is deleted. If resolveAttachment then finds no other
        // body, it sees no change and returns early, so the shapeDirty set here is what gets the
        // collider rebuilt and placed on its own.
        cs->body = nullptr;
        cs->childIndex = -1;
        cs->shapeDirty = true;   // a body's hull becomes a plain mesh again
        if (!cs->attachDirty) {
            cs->attachDirty = true;
            attachQueue.push_back(cs);
        }
    }
    // Takes the Bullet body out while its record is still whole; the delete below frees both the
    // body and its compound.
    removeBodyFromWorld(*bs);
    bodies.back()->index = bs->index;
    bodies[bs->index] = bodies.back();
    bodies.pop_back();
    rb->state_ = nullptr;
    delete bs;
    structureDirty = true;
}

// Only notes the change; the shape is built in the next sync, so several changes in between cost
// one rebuild. structureDirty is needed because a new size moves no transform.
void World::markShapeDirty(ColliderState& cs) {
    cs.shapeDirty = true;
    structureDirty = true;
}

// ------------------------------------------------------------------ synchronisation

void World::sync() {
    // The change count covers all transforms, so an idle scene costs one comparison. Otherwise the
    // order matters: attachments first, as they decide who owns a shape, then colliders, then
    // bodies, whose compounds use the colliders' finished shapes and poses.
    std::uint64_t epoch = Transform::changeCount();
    if (!structureDirty && epoch == lastEpoch) return;
    structureDirty = false;
    if (!attachQueue.empty()) {
        // Taken out before the walk, so the loop does not run over the member queue and anything
        // queued later waits for the next sync.
        auto q = std::move(attachQueue);
        attachQueue.clear();
        for (auto* cs : q) resolveAttachment(*cs);
    }
    // Only colliders whose transform's pose moved (or whose shape changed) are looked at.
    for (auto* cs : colliders)
        if (!cs->synced || cs->shapeDirty || cs->transform->poseStamp() != cs->poseStamp) syncCollider(*cs);
    for (auto* bs : bodies) syncBody(*bs);
    // Many colliders added one by one leave a lopsided tree: rebuild it once they are in.
    if (insertsSinceOptimize > 64 && insertsSinceOptimize * 8 > colliders.size()) broadphase.optimize();
    // The count thus covers what was added since the last full sync. With 1000 colliders the
    // rebuild above needs at least 126 insertions, because 125 * 8 is not above 1000.
    insertsSinceOptimize = 0;
    lastEpoch = Transform::changeCount();
}

// Walks from the collider's own object up through its parents and takes the first Rigidbody that
// has a record; one without a record is passed over. Controllers never join a body.
void World::resolveAttachment(ColliderState& cs) {
    cs.attachDirty = false;
    BodyState* found = nullptr;
    if (!cs.isController())
        for (const Transform* t = cs.owner->transform(); t && !found; t = t->parent())
            for (auto& comp : t->gameObject()->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_) {
                    found = rb->state_;
                    break;
                }
    // An unchanged owner ends it here, which spares the compound a rebuild.
    if (found == cs.body) return;
    if (cs.body) {
        std::erase(cs.body->members, &cs);
        if (cs.childIndex >= 0) {
            removeBodyFromWorld(*cs.body);
            cs.body->dirty = true;
        }
    }
    cs.body = found;
    cs.childIndex = -1;
    // A mesh inside a body needs a hull and a mesh on its own a triangle tree, so a change of
    // owner can change the kind of shape.
    cs.shapeDirty = true;
    if (found) {
        found->members.push_back(&cs);
        // A trigger is listed as a member but keeps its own Bullet object, because collectTriggers
        // probes it separately. A solid collider gives up its object and becomes a child of the
        // compound.
        if (!cs.isTrigger()) {
            removeStandalone(cs);
            found->dirty = true;
        }
    }
}

// Fills in the world-space numbers that buildShape and the placing code use. The centre goes
// through the full matrix, while sizes use the magnitudes of cs.scale, so that must be up to date
// before the call.
void World::computePose(ColliderState& cs) {
    const Transform* tr = cs.owner->transform();
    const Matrix4x4& m = tr->localToWorldMatrix();
    Vector3 s = cs.scale;
    Vector3 as{std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    cs.rot = tr->rotation();
    auto point = [&](const Vector3& local) { return Vector3(m * Vector4(local, 1.0f)); };
    switch (cs.kind) {
        case Kind::Sphere: {
            auto* c = static_cast<SphereCollider*>(cs.owner);
            cs.pos = point(c->center());
            cs.radius = std::abs(c->radius()) * maxAbs(s);
            break;
        }
        case Kind::Box: {
            auto* c = static_cast<BoxCollider*>(cs.owner);
            cs.pos = point(c->center());
            Vector3 sz = c->size();
            // Half the scaled size: a size of (2, 2, 2) under a scale of (1, -3, 1) gives (1, 3,
            // 1).
            cs.halfExtents = Vector3(std::abs(sz.x), std::abs(sz.y), std::abs(sz.z)) * as * 0.5f;
            break;
        }
        case Kind::Capsule: {
            auto* c = static_cast<CapsuleCollider*>(cs.owner);
            cs.pos = point(c->center());
            cs.axis = c->direction();
            // The height stretches along the capsule's axis, the radius with the larger of the
            // other two. Axis 1, height 2, radius 0.5 and scale (2, 3, 1) give a radius of 1 and a
            // half segment of 2 * 3 / 2 - 1 = 2. The height includes the caps, so one shorter than
            // the diameter ends up as a sphere.
            float along = as[cs.axis];
            float across = std::max(as[(cs.axis + 1) % 3], as[(cs.axis + 2) % 3]);
            cs.radius = std::abs(c->radius()) * across;
            cs.halfSegment = std::max(0.0f, std::abs(c->height()) * along * 0.5f - cs.radius);
            break;
        }
        case Kind::Controller: {
            auto* c = static_cast<CharacterController*>(cs.owner);
            cs.pos = point(c->center());
            // A controller stays upright whatever its transform's rotation: identity rotation,
            // with the y axis as its length.
            cs.rot = Quaternion(1, 0, 0, 0);
            cs.axis = 1;
            cs.radius = std::abs(c->radius()) * std::max(as.x, as.z);
            cs.halfSegment = std::max(0.0f, std::abs(c->height()) * as.y * 0.5f - cs.radius);
            break;
        }
        case Kind::Mesh: {
            cs.pos = Vector3(m[3]);
            float det = glm::determinant(glm::mat3(m));
            // A scale of 0 on one axis makes the determinant 0, and inverting would fill the
            // matrix with infinities. The identity stands in then, so readers of worldToLocal have
            // to look at invertible first.
            cs.invertible = std::abs(det) > 1e-12f;
            cs.worldToLocal = cs.invertible ? glm::inverse(m) : Matrix4x4(1.0f);
            break;
        }
    }
}

void World::buildShape(ColliderState& cs) {
    cs.shapeDirty = false;
    std::unique_ptr<btCollisionShape> shape;
    switch (cs.kind) {
        case Kind::Sphere:
            // The lower bound keeps a zero radius or scale from giving Bullet a degenerate shape.
            // Box and capsule have the same bound.
            shape = std::make_unique<btSphereShape>(std::max(cs.radius, 1e-5f));
            break;
        case Kind::Box: {
            Vector3 h = glm::max(cs.halfExtents, Vector3(1e-5f));
            auto box = std::make_unique<btBoxShape>(bt(h));
            // Bullet counts the margin as part of a box's half extents, so a thin box needs less
            // than the usual 0.04: a smallest half extent of 0.02 gets 0.005.
            box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
            shape = std::move(box);
            break;
        }
        case Kind::Capsule:
        case Kind::Controller: {
            // Bullet measures a capsule between the centres of its caps, so the length is twice
            // the half segment, without the radius.
            float r = std::max(cs.radius, 1e-5f), len = 2 * cs.halfSegment;
            if (cs.axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, len);
            else if (cs.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, len);
            else shape = std::make_unique<btCapsuleShape>(r, len);
            break;
        }
        case Kind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(cs.owner);
            if (refitMesh(cs, *mc)) return;
            // Geometry is compared by pointer. A change of scale or owner keeps the same geometry
            // and reuses its triangle list and tree, which are the costly part.
            if (!cs.mesh || cs.mesh->geometry != mc->geometry_) {
                auto md = std::make_shared<MeshData>();
                md->geometry = mc->geometry_;
                const auto& g = *md->geometry;
                int n = static_cast<int>(g.vertices.size());
                // Indices left over after the last full triple are ignored: 7 indices make 2
                // triangles. Triangles with an index outside the vertices are dropped, because
                // Bullet reads vertices without checking.
                for (std::size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
                    int a = g.triangles[i], b = g.triangles[i + 1], c = g.triangles[i + 2];
                    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                    md->triangles.insert(md->triangles.end(), {a, b, c});
                }
                if (!md->triangles.empty()) {
                    btIndexedMesh im;
                    im.m_numTriangles = static_cast<int>(md->triangles.size() / 3);
                    // Bullet keeps these raw pointers instead of copying the data. MeshData owns
                    // the triangle list and shares the geometry, so both live as long as the tree;
                    // the list must not grow afterwards, as that could move it.
                    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(md->triangles.data());
                    im.m_triangleIndexStride = 3 * sizeof(int);
                    im.m_numVertices = n;
                    im.m_vertexBase = reinterpret_cast<const unsigned char*>(g.vertices.data());
                    im.m_vertexStride = sizeof(Vector3);
                    im.m_indexType = PHY_INTEGER;
                    im.m_vertexType = PHY_FLOAT;
                    md->array = std::make_unique<btTriangleIndexVertexArray>();
                    md->array->addIndexedMesh(im, PHY_INTEGER);
                    md->bvh = std::make_unique<RefittableMeshShape>(md->array.get(), true, true);
                }
                cs.mesh = std::move(md);
            }
            // A mesh with no usable triangle leaves the shape null, and placeStandalone then takes
            // the collider out of the world.
            if (!cs.mesh->bvh) break;
            // Bullet's triangle trees are meant for geometry that stays put, so a solid mesh on a
            // body becomes its convex hull, which fills any hollows. A trigger on a body keeps its
            // triangles unless it is marked convex.
            if (mc->convex() || (cs.body && !cs.isTrigger())) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounding box, which is then computed once after the
                // last point instead of once per vertex.
                for (const auto& v : cs.mesh->geometry->vertices) hull->addPoint(bt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(bt(cs.scale));
                shape = std::move(hull);
            } else {
                shape = std::make_unique<btScaledBvhTriangleMeshShape>(cs.mesh->bvh.get(), bt(cs.scale));
            }
            break;
        }
    }
    if (cs.childIndex >= 0 && cs.body) {
        // The compound still points at the old shape: out of the world until it is rebuilt.
        removeBodyFromWorld(*cs.body);
        // The body is still to come in the same sync, and syncBody then rebuilds it with the new
        // shape.
        cs.body->dirty = true;
    }
    // The Bullet object (or compound) must let go of the old shape before it is freed.
    bool wasInWorld = cs.inWorld;
    if (cs.object) {
        if (wasInWorld) {
            world->removeCollisionObject(cs.object.get());
            cs.inWorld = false;
        }
        // The object itself is kept; placeStandalone gives it the new shape and adds it to the
        // world again.
        cs.object->setCollisionShape(nullptr);
    }
    cs.shape = std::move(shape);
}

// A standalone mesh collider whose vertices moved while its triangles stayed (a shape
// rewritten in place, as the tiling's tiles are on every change of projection) keeps its
// tree and its place in the world: the tree takes the new vertices and refits its boxes,
// which costs a fraction of building it again.
bool World::refitMesh(ColliderState& cs, const MeshCollider& mc) {
    // A false result sends buildShape down its normal path. Unchanged geometry also returns false,
    // since then only the scale or the kind of shape can differ and there is nothing to refit.
    if (!cs.mesh || !cs.mesh->bvh || !cs.shape || cs.mesh->geometry == mc.geometry_) return false;
    if (mc.convex() || cs.body || cs.childIndex >= 0 || cs.shape->getShapeType() != SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return false;
    const MeshCollider::Geometry& g = *mc.geometry_;
    MeshData& md = *cs.mesh;
    // The comparison is with the filtered triangle list. A mesh that had triangles dropped or
    // indices left over therefore does not match and is built anew.
    if (g.vertices.size() != md.geometry->vertices.size() || g.triangles != md.triangles) return false;
    // Storing the new geometry can free the old one, so the vertex pointer given to Bullet has to
    // be moved along with it, before anything reads the tree.
    md.geometry = mc.geometry_;
    md.array->getIndexedMeshArray()[0].m_vertexBase = reinterpret_cast<const unsigned char*>(g.vertices.data());
    // The box of the vertices the triangles use, as the tree measures it.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i : md.triangles) {
        lo = glm::min(lo, g.vertices[static_cast<std::size_t>(i)]);
        hi = glm::max(hi, g.vertices[static_cast<std::size_t>(i)]);
    }
    md.bvh->refit(bt(lo), bt(hi));
    // The scale may have changed in the same sync, and a true result skips the code in buildShape
    // that would have applied it.
    static_cast<btScaledBvhTriangleMeshShape*>(cs.shape.get())->setLocalScaling(bt(cs.scale));
    return true;
}

void World::placeStandalone(ColliderState& cs) {
    if (!cs.shape) {
        removeStandalone(cs);
        return;
    }
    if (!cs.object) {
        cs.object = std::make_unique<btCollisionObject>();
        // This pointer leads from a Bullet object back to the record; PairFilter, colliderOf and
        // TriggerProbe all depend on it.
        cs.object->setUserPointer(&cs.info);
    }
    auto* o = cs.object.get();
    o->setCollisionShape(cs.shape.get());
    o->setWorldTransform(bt(cs.pos, cs.rot));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setFriction(cs.owner->friction());
    o->setRestitution(cs.owner->bounciness());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (cs.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT;
    else if (cs.isController()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    // Bullet skips a pair when both sides rest. A controller stays active so that sleeping bodies
    // it touches are still looked at, while fixed colliders and triggers rest and cost the step
    // little.
    if (cs.isController()) o->forceActivationState(DISABLE_DEACTIVATION);
    else o->forceActivationState(ISLAND_SLEEPING);
    // A new object gets its box when it is added. One that is already in the world needs its box
    // refreshed here, since resting objects are passed over by the step.
    if (!cs.inWorld) {
        world->addCollisionObject(o);
        cs.inWorld = true;
        ++insertsSinceOptimize;
    } else {
        world->updateSingleAabb(o);
    }
}

void World::removeStandalone(ColliderState& cs) {
    if (cs.object && cs.inWorld) {
        // A body asleep on this collider would otherwise hang in the air once it is gone. The
        // waking has to come first, because removal also discards the contact records used to find
        // the neighbours.
        wakeTouching(cs.object.get());
        world->removeCollisionObject(cs.object.get());
    }
    cs.inWorld = false;
}

void World::wakeTouching(btCollisionObject* obj) {
    // Goes through all contact manifolds of the world, so each call costs as much as there are
    // touching pairs, not just those of this object.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        auto* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj) other = m->getBody1();
        else if (m->getBody1() == obj) other = m->getBody0();
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void World::syncCollider(ColliderState& cs) {
    const Transform* tr = cs.transform;
    const Matrix4x4& m = tr->localToWorldMatrix();
    cs.poseStamp = tr->poseStamp();
    // The stamp is only a hint: it can change while the matrix ends up the same. Comparing
    // matrices keeps such a collider from being marked as moved.
    bool poseChanged = !cs.synced || m != cs.lastMatrix;
    if (poseChanged) {
        // The first placing is not a move, and a collider on a body moves with the body. Only a
        // later change on a collider without a body counts as moved by code.
        if (cs.synced && !cs.body) cs.owner->movedByCode_ = true;
        cs.lastMatrix = m;
        cs.synced = true;
        Vector3 s = tr->lossyScale();
        // Scale is baked into the shape, so it needs a new one; a plain move or turn only needs a
        // new transform.
        if (s != cs.scale) {
            cs.scale = s;
            cs.shapeDirty = true;
        }
        computePose(cs);
    }
    if (cs.shapeDirty) {
        // A shape can be dirty under an unmoved transform, so the dimensions are read again before
        // buildShape uses them.
        computePose(cs);
        buildShape(cs);
        if (cs.childIndex < 0 && !(cs.body && !cs.isTrigger())) placeStandalone(cs);
    } else if (poseChanged) {
        // A child of a compound has no object of its own to move. The body is only told to check
        // its children, and syncBody finds out whether this one really moved relative to it.
        if (cs.childIndex >= 0 && cs.body) {
            cs.body->childPosesDirty = true;
        } else if (cs.inWorld) {
            cs.object->setWorldTransform(bt(cs.pos, cs.rot));
            world->updateSingleAabb(cs.object.get());
        } else if (!(cs.body && !cs.isTrigger())) {
            placeStandalone(cs);
        }
    }
}

namespace {
btTransform relativePose(const Transform* body, const ColliderState& cs) {
    Quaternion inv = glm::inverse(body->rotation());
    // Expresses the collider's world pose in the body's frame: with an unturned body at (0, 1, 0),
    // a collider at (0, 3, 0) lands at (0, 2, 0). The body's scale is left out because it is
    // already in the shape and in cs.pos.
    return bt(inv * (cs.pos - body->position()), inv * cs.rot);
}
}  // namespace

void World::removeBodyFromWorld(BodyState& bs) {
    if (bs.body && bs.inWorld) {
        // As in removeStandalone, neighbours are woken while their contacts with this body still
        // exist.
        wakeTouching(bs.body.get());
        world->removeRigidBody(bs.body.get());
    }
    bs.inWorld = false;
}

// Makes a fresh Bullet body from the component's settings and its members' shapes, and carries
// motion and sleep over from the old one. The members must have been synced before, because their
// shapes and poses are used as they stand.
void World::rebuildBody(BodyState& bs) {
    bs.dirty = false;
    bs.childPosesDirty = false;
    Rigidbody* rb = bs.owner;
    Vector3 v = rb->velocity_, w = rb->angularVelocity_;
    if (bs.body) {
        v = gl(bs.body->getLinearVelocity());
        w = gl(bs.body->getAngularVelocity());
    }
    bool wasSleeping = bs.body && bs.body->getActivationState() == ISLAND_SLEEPING;
    // Out of the world first, then the body, then the compound it points at, so that nothing
    // refers to a freed object.
    removeBodyFromWorld(bs);
    bs.body.reset();
    bs.compound.reset();

    const Transform* tr = rb->transform();
    bs.children.clear();
    for (auto* cs : bs.members) {
        // childIndex is the position both in children and in the compound; colliderOf relies on
        // the two lists matching. Triggers and members without a shape keep -1.
        cs->childIndex = -1;
        if (cs->isTrigger() || !cs->shape) continue;
        cs->childIndex = static_cast<int>(bs.children.size());
        bs.children.push_back(cs);
    }
    btCollisionShape* shape = nullptr;
    float friction = 0, bounce = 0;
    if (!bs.children.empty()) {
        // The compound gets a tree over its children only with more than 8 of them; for a few,
        // testing each one is enough.
        bs.compound = std::make_unique<btCompoundShape>(bs.children.size() > 8);
        for (auto* cs : bs.children) {
            bs.compound->addChildShape(relativePose(tr, *cs), cs->shape.get());
            friction += cs->owner->friction();
            bounce += cs->owner->bounciness();
        }
        friction /= static_cast<float>(bs.children.size());
        bounce /= static_cast<float>(bs.children.size());
        shape = bs.compound.get();
    } else {
        if (!bs.emptyShape) bs.emptyShape = std::make_unique<btEmptyShape>();
        shape = bs.emptyShape.get();
    }

    bool kinematic = rb->isKinematic();
    // Mass 0 tells Bullet that a body cannot be pushed, which suits a kinematic one. A dynamic
    // body is held above 0 so that it does not turn into a fixed one.
    float mass = kinematic ? 0.0f : std::max(rb->mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // A single child gives the inertia of its real shape, while Bullet works out a compound's
        // from its bounding box. Without children a tenth of the mass is used, so 2 gives 0.2 per
        // axis: Bullet takes 0 to mean that the body cannot turn.
        if (bs.children.size() == 1) bs.children[0]->shape->calculateLocalInertia(mass, inertia);
        else if (bs.children.size() > 1) bs.compound->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(mass, mass, mass) * 0.1f;
    }
    // No motion state is given, so poses pass through the world transform directly: syncBody and
    // step write it, and step reads it back.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bt(tr->position(), tr->rotation());
    info.m_friction = friction;
    info.m_restitution = bounce;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    bs.body = std::make_unique<btRigidBody>(info);
    auto* b = bs.body.get();
    b->setUserPointer(&bs.info);
    b->setInterpolationWorldTransform(info.m_startWorldTransform);
    int flags = b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (bs.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->setCollisionFlags(flags);
    // Bullet multiplies velocity by (1 - damping) to the power dt, so this form makes speed fall
    // as exp(-drag * t). A drag of 1 gives about 0.632, leaving 37 percent after a second; a drag
    // of 10 meets the cap of 0.999.
    b->setDamping(std::clamp(1.0f - std::exp(-rb->drag()), 0.0f, 0.999f),
                  std::clamp(1.0f - std::exp(-rb->angularDrag()), 0.0f, 0.999f));
    if (rb->freezeRotation()) b->setAngularFactor(0.0f);
    if (!rb->useGravity()) b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(b);
    bs.inWorld = true;
    // Adding a body can give it the world's gravity, so its own value is set afterwards.
    b->setGravity(rb->useGravity() ? bt(gravity) : btVector3(0, 0, 0));
    if (kinematic) {
        // Has to follow the adding, since Bullet puts a body of mass 0 to sleep when it enters the
        // world.
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setLinearVelocity(bt(v));
        b->setAngularVelocity(bt(w));
        // Small fast bodies are swept so that they do not pass through thin walls.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        // Half the thickness of the thinnest side. A cube of 0.2 has 0.1 here, so it is swept once
        // it moves more than 0.05 in a step, with a sphere of radius 0.04 that fits inside it.
        float smallest = std::min({ext.x(), ext.y(), ext.z()});
        if (!bs.children.empty() && smallest > 0) {
            b->setCcdMotionThreshold(smallest * 0.5f);
            b->setCcdSweptSphereRadius(smallest * 0.4f);
        }
        // A rebuild alone need not wake a resting body, but one with any velocity left has to stay
        // awake to use it.
        if (wasSleeping && v == Vector3(0) && w == Vector3(0)) b->setActivationState(ISLAND_SLEEPING);
    }
    // Records the pose just used, so the next syncBody does not take it for a move.
    bs.lastMatrix = tr->localToWorldMatrix();
}

void World::syncBody(BodyState& bs) {
    const Transform* tr = bs.owner->transform();
    if (bs.dirty) {
        rebuildBody(bs);
        return;
    }
    auto* b = bs.body.get();
    if (bs.childPosesDirty) {
        bs.childPosesDirty = false;
        bool changed = false;
        for (auto* cs : bs.children) {
            btTransform rel = relativePose(tr, *cs);
            const btTransform& cur = bs.compound->getChildTransform(cs->childIndex);
            // Moving the whole body marks its children too, though their relative poses differ
            // only by rounding. The tolerances, about 1e-6 in distance, keep that from waking the
            // body after each step. The outer abs on the dot product is needed because q and -q
            // are the same rotation.
            if ((rel.getOrigin() - cur.getOrigin()).length2() > 1e-12f ||
                std::abs(std::abs(rel.getRotation().dot(cur.getRotation())) - 1.0f) > 1e-7f) {
                // Passing false leaves the compound's box alone until all children are updated; it
                // is then recomputed once.
                bs.compound->updateChildTransform(cs->childIndex, rel, false);
                changed = true;
            }
        }
        if (changed) {
            bs.compound->recalculateLocalAabb();
            world->updateSingleAabb(b);
            b->activate(true);
        }
    }
    const Matrix4x4& m = tr->localToWorldMatrix();
    // step stores the matrix it wrote itself, so a difference here means that other code moved the
    // transform.
    if (m != bs.lastMatrix) {
        bs.lastMatrix = m;
        btTransform t = bt(tr->position(), tr->rotation());
        if (bs.owner->isKinematic()) {
            // A kinematic body is not moved yet; the target waits for step, where the move becomes
            // motion. A dynamic body is placed at once, with both transforms set, and woken so
            // that it reacts to its new surroundings.
            bs.hasTarget = true;
            bs.targetPos = tr->position();
            bs.targetRot = tr->rotation();
        } else {
            b->setWorldTransform(t);
            b->setInterpolationWorldTransform(t);
            b->activate(true);
            world->updateSingleAabb(b);
        }
    }
}

// ------------------------------------------------------------------ the step

void World::step(float dt) {
    // Brings in what code changed since the last step. Then come kinematic targets, the
    // simulation, writing poses back, a second sync, and finally the reports, so handlers see
    // transforms that match the simulation.
    sync();
    for (auto* bs : bodies) {
        if (!bs->body) continue;
        // Taken before the solver runs, because afterwards the speed of an impact is already gone
        // from the body. Reports use it for relativeVelocity.
        bs->preVelocity = gl(bs->body->getLinearVelocity());
        if (bs->hasTarget && bs->owner->isKinematic()) {
            // Only the world transform changes. Bullet compares it with the interpolation
            // transform of the previous pose to get the body's velocity: 0.1 units in a step of
            // 0.02 gives 5 per second, which pushes what it touches.
            bs->body->setWorldTransform(bt(bs->targetPos, bs->targetRot));
            bs->body->activate(true);
        }
    }
    // With 0 substeps Bullet advances exactly once by dt, with no leftover time or interpolation.
    // The fixed step is the caller's business.
    world->stepSimulation(dt, 0, dt);

    // Bodies write their poses back.
    for (auto* bs : bodies) {
        if (!bs->body) continue;
        Transform* tr = bs->owner->transform();
        bool write = false;
        if (bs->owner->isKinematic()) {
            write = bs->hasTarget;
            bs->hasTarget = false;
        } else {
            // A sleeping body has not moved, so its transform is left untouched and causes no work
            // in the next sync.
            write = bs->body->isActive();
        }
        if (!write) continue;
        const btTransform& t = bs->body->getWorldTransform();
        tr->setPositionAndRotation(gl(t.getOrigin()), glm::normalize(gl(t.getRotation())));
        // Keeps syncBody from reading this write as a move by other code, which would wake the
        // body and set its transform again.
        bs->lastMatrix = tr->localToWorldMatrix();
    }
    // Triggers on bodies have Bullet objects of their own, which must follow the new poses before
    // collectTriggers probes them.
    sync();

    std::vector<PendingEvent>& events = stepEvents;
    events.clear();
    // Exits kept from removed colliders go first. The swap leaves pendingExits empty, so exits
    // caused by handlers during dispatch are collected there for the next step.
    events.swap(pendingExits);
    collectContacts(events);
    collectTriggers(events);
    dispatch(events);
}

ColliderState* World::colliderOf(const btCollisionObject* obj, int childIndex) const {
    auto* info = static_cast<ObjectInfo*>(obj->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    auto& ch = info->body->children;
    // The child number comes from the contact point. A number outside the list falls back to the
    // first child, and a body without children gives null.
    if (childIndex >= 0 && childIndex < static_cast<int>(ch.size())) return ch[childIndex];
    return ch.empty() ? nullptr : ch[0];
}

namespace {
Vector3 velocityOf(const ColliderState* cs) {
    // Anything without a body counts as standing still, including a controller or a collider moved
    // by code.
    if (!cs->body || !cs->body->body) return Vector3(0);
    return cs->body->preVelocity;
}
Rigidbody* rigidbodyOf(const ColliderState* cs) { return cs->body ? cs->body->owner : nullptr; }
}  // namespace

void World::collectContacts(std::vector<PendingEvent>& out) {
    struct Found {
        std::vector<ContactPoint> points;   // as seen from pair.first
    };
    std::map<Pair, Found> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        auto* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Every point Bullet keeps counts: they go once the sides part beyond its margin.
            ColliderState* a = colliderOf(m->getBody0(), p.m_index0);
            ColliderState* b = colliderOf(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            ContactPoint cp;
            cp.separation = p.getDistance();
            // The normal points from b towards a; the point lies on b.
            Vector3 n = gl(p.m_normalWorldOnB);
            Vector3 pt = gl(p.getPositionWorldOnB());
            // Bullet may give the two sides in either order. Putting the lower address first makes
            // one key per pair, so points from several manifolds gather in one report.
            Pair key = a < b ? Pair{a, b} : Pair{b, a};
            // Stored normals point towards key.first. If that is b, Bullet's normal, which points
            // towards a, has to be turned round.
            if (key.first != a) n = -n;
            cp.point = pt;
            cp.normal = n;
            cp.thisCollider = key.first->owner;
            cp.otherCollider = key.second->owner;
            now[key].points.push_back(cp);
        }
    }
    auto makeCollision = [](ColliderState* self, ColliderState* other, const std::vector<ContactPoint>& pts,
                            bool flip) {
        Collision c;
        c.collider = other->owner;
        c.rigidbody = rigidbodyOf(other);
        // For a ball falling at (0, -5, 0) onto a fixed floor, the floor's report holds (0, -5, 0)
        // and the ball's holds (0, 5, 0).
        c.relativeVelocity = velocityOf(other) - velocityOf(self);
        c.contacts = pts;
        if (flip)
            for (auto& cp : c.contacts) {
                // Points are stored as key.first sees them; the other side gets a copy with
                // normals and colliders exchanged.
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
        return c;
    };
    auto emit = [&](PendingEvent::Type t, const Pair& key, const std::vector<ContactPoint>& pts) {
        out.push_back({t, key.first->owner, key.second->owner, makeCollision(key.first, key.second, pts, false)});
        out.push_back({t, key.second->owner, key.first->owner, makeCollision(key.second, key.first, pts, true)});
    };
    // contactPairs still holds the earlier steps here, so a known pair stays and an unknown one
    // enters. It must not be updated before this loop.
    for (auto& [key, found] : now)
        emit(contactPairs.count(key) ? PendingEvent::CollisionStay : PendingEvent::CollisionEnter, key, found.points);
    // A pair missing for one step counts 1 and gets neither a stay nor an exit; missing a second
    // time it reaches 2 and exits. If it returns in between, the count goes back to 0 and it
    // reports a stay, not a new enter.
    for (auto it = contactPairs.begin(); it != contactPairs.end();) {
        if (now.count(it->first)) {
            it->second = 0;
            ++it;
        } else if (++it->second >= kContactGraceSteps) {
            emit(PendingEvent::CollisionExit, it->first, {});
            it = contactPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Adds only new pairs; for known ones emplace does nothing, and their counts were already
    // reset above.
    for (auto& [key, found] : now) contactPairs.emplace(key, 0);
}

namespace {
struct TriggerProbe final : btCollisionWorld::ContactResultCallback {
    World* w;
    ColliderState* self;
    std::vector<Pair>* found;
    TriggerProbe(World* world, ColliderState* s, std::vector<Pair>* f) : w(world), self(s), found(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The probe tests the trigger's own object against the world, so it would meet itself.
        if (obj == self->object.get()) return false;
        auto* info = static_cast<ObjectInfo*>(obj->getUserPointer());
        if (!info) return false;
        if (info->collider) {
            if (!self->isMover() && !info->collider->isMover()) return false;
            // A trigger does not report other parts of the body it belongs to; the test for body
            // objects below keeps the same rule.
            if (info->collider->body && info->collider->body == self->body) return false;
            return w->layersCollide(self->layer(), info->collider->layer());
        }
        if (info->body == self->body) return false;
        return true;   // a body moves; layers are checked per collider below
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also makes points for shapes that are near but still apart. Beyond 1e-4 they do
        // not count as inside.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may hand over the two objects in either order, and the child number has to be
        // taken from the same side as the other object.
        bool selfFirst = w0->getCollisionObject() == self->object.get();
        ColliderState* other = selfFirst ? w->colliderOf(w1->getCollisionObject(), i1)
                                         : w->colliderOf(w0->getCollisionObject(), i0);
        if (!other || other == self) return 0;
        // Needed for bodies, which needsCollision lets through as a whole: each child can be on a
        // layer of its own.
        if (!w->layersCollide(self->layer(), other->layer())) return 0;
        found->push_back(self < other ? Pair{self, other} : Pair{other, self});
        return 0;
    }
};
}  // namespace

void World::collectTriggers(std::vector<PendingEvent>& out) {
    std::vector<Pair>& now = triggersNow;
    now.clear();
    for (auto* cs : colliders) {
        if (!cs->isTrigger() || !cs->inWorld) continue;
        TriggerProbe probe(this, cs, &now);
        world->contactTest(cs->object.get(), probe);
    }
    // Two overlapping triggers find each other from both sides, and each contact point adds the
    // pair again. Sorting brings the copies together for unique and is also what the binary
    // searches below need.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    auto emit = [&](PendingEvent::Type t, const Pair& key) {
        out.push_back({t, key.first->owner, key.second->owner, {}});
        out.push_back({t, key.second->owner, key.first->owner, {}});
    };
    auto in = [](const std::vector<Pair>& pairs, const Pair& key) {
        return std::binary_search(pairs.begin(), pairs.end(), key);
    };
    for (auto& key : now) emit(in(triggerPairs, key) ? PendingEvent::TriggerStay : PendingEvent::TriggerEnter, key);
    // The old list holds raw records. They are still valid, because removeCollider drops a
    // collider's pairs before deleting its record.
    for (auto& key : triggerPairs)
        if (!in(now, key)) emit(PendingEvent::TriggerExit, key);
    // The current pairs, still sorted, become the old ones for the next step; the former list is
    // reused for its capacity.
    triggerPairs.swap(now);
}

void World::dropPairsOf(ColliderState& cs, bool sendExits) {
    auto exit = [&](const Pair& key, PendingEvent::Type t) {
        // Pairs are erased even when no exits are wanted, because the record is about to be
        // deleted and must not remain in either list.
        if (!sendExits) return;
        Collision c1, c2;
        c1.collider = key.second->owner;
        c1.rigidbody = rigidbodyOf(key.second);
        c2.collider = key.first->owner;
        c2.rigidbody = rigidbodyOf(key.first);
        // The events name the components, not the records, so they can wait until the next step
        // after the record is gone.
        pendingExits.push_back({t, key.first->owner, key.second->owner, c1});
        pendingExits.push_back({t, key.second->owner, key.first->owner, c2});
    };
    auto involves = [&](const Pair& key) { return key.first == &cs || key.second == &cs; };
    std::erase_if(triggerPairs, [&](const Pair& key) {
        if (!involves(key)) return false;
        exit(key, PendingEvent::TriggerExit);
        return true;
    });
    for (auto it = contactPairs.begin(); it != contactPairs.end();) {
        if (!involves(it->first)) {
            ++it;
            continue;
        }
        exit(it->first, PendingEvent::CollisionExit);
        it = contactPairs.erase(it);
    }
}

namespace {
// Components that hear about a collider: those on its object and on its body's object.
void receiversOf(Collider* c, std::vector<Component*>& out) {
    out.clear();
    GameObject* go = c->gameObject();
    for (auto& comp : go->components()) out.push_back(comp.get());
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != go)
        for (auto& comp : rb->gameObject()->components()) out.push_back(comp.get());
}
}  // namespace

void World::dispatch(std::vector<PendingEvent>& events) {
    for (auto& e : events) {
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        // A report may have waited since an earlier step, and an earlier handler in this loop may
        // have destroyed a side. Such an event is skipped for both receivers and sides alike.
        if (!self || !other || self->isDestroying() || other->isDestroying()) continue;
        // Relies on the collision types coming after the trigger types in the enum.
        if (e.type >= PendingEvent::CollisionEnter) {
            e.collision.collider = other;
            for (auto& cp : e.collision.contacts) cp.thisCollider = self, cp.otherCollider = other;
        }
        static std::vector<Component*> receivers;   // refilled for each event
        receiversOf(self, receivers);
        ForEachInCopy(receivers, [&](Component* comp) {
            // Tested right before the call, since a receiver earlier in the list may have
            // destroyed this one. Being disabled does not matter here, unlike in sendMouse.
            if (!comp->alive() || comp->isDestroying()) return;
            auto* h = dynamic_cast<PhysicsEvents*>(comp);
            // The other collider is asked for again before each receiver, because the one before
            // may have destroyed it.
            if (!h || !e.other.get()) return;
            // Caught per receiver, so one failing handler does not keep the others, or the
            // remaining events, from running.
            try {
                switch (e.type) {
                    case PendingEvent::TriggerEnter: h->OnTriggerEnter(other); break;
                    case PendingEvent::TriggerStay: h->OnTriggerStay(other); break;
                    case PendingEvent::TriggerExit: h->OnTriggerExit(other); break;
                    case PendingEvent::CollisionEnter: h->OnCollisionEnter(e.collision); break;
                    case PendingEvent::CollisionStay: h->OnCollisionStay(e.collision); break;
                    case PendingEvent::CollisionExit: h->OnCollisionExit(e.collision); break;
                }
            } catch (const std::exception& ex) {
                Debug::LogException(std::string(ex.what()) + " (in " + comp->name() + " (" + comp->typeName() +
                                        ") physics report)",
                                    comp);
            }
        });
    }
}

namespace {
void sendMouse(Collider* c, void (MouseEvents::*fn)()) {
    // Null is allowed, so mouseStep can pass the old and new collider without testing them.
    if (!c || !c->alive()) return;
    // The handlers, listed before any runs (a handler may add or remove components).
    static std::vector<Component*> comps;
    comps.clear();
    for (auto& comp : c->gameObject()->components()) comps.push_back(comp.get());
    ForEachInCopy(comps, [fn](Component* comp) {
        if (!comp->alive() || comp->isDestroying() || !comp->isActiveAndEnabled()) return;
        auto* h = dynamic_cast<MouseEvents*>(comp);
        if (!h) return;
        try {
            (h->*fn)();
        } catch (const std::exception& ex) {
            Debug::LogException(std::string(ex.what()) + " (in " + comp->name() + " (" + comp->typeName() +
                                    ") mouse report)",
                                comp);
        }
    });
}
}  // namespace

// The left button through the main camera: what is under the pointer, pressed, dragged and
// released. Rays pass through triggers here as everywhere.
void World::mouseStep() {
    Mouse* mouse = Mouse::current();
    Camera* cam = Camera::main();
    Collider* over = nullptr;
    if (mouse && cam) {
        Ray ray = cam->ScreenPointToRay(mouse->position());
        RayQuery q;
        q.origin = ray.origin;
        q.dir = ray.direction;
        // The ray covers the depth between the two planes: near 0.3 and far 1000 give 999.7. If
        // the planes are swapped, the length is 0 instead of negative.
        q.maxDistance = std::max(0.0f, cam->farClipPlane - cam->nearClipPlane);
        q.layerMask = cam->cullingMask & LayerMask::DefaultRaycastLayers;
        static std::vector<RaycastHit> hits;   // kept with its capacity between frames
        hits.clear();
        // A usable direction has length 1, so this only leaves out a ray without a direction;
        // nothing is then under the pointer.
        if (glm::length(q.dir) > 0.5f) raycast(q, false, hits);
        if (!hits.empty()) over = hits.front().collider;
    }
    Collider* before = mouseOver.get();
    if (over != before) {
        // Stored before the handlers run, so they already find the new state. The old collider
        // hears its exit before the new one hears its enter.
        mouseOver = over;
        sendMouse(before, &MouseEvents::OnMouseExit);
        sendMouse(over, &MouseEvents::OnMouseEnter);
    }
    if (over) sendMouse(over, &MouseEvents::OnMouseOver);
    // Without a mouse the press is forgotten with no OnMouseUp. The exit was already sent above,
    // because nothing was under the pointer.
    if (!mouse) {
        mousePressed = nullptr;
        return;
    }
    bool down = mouse->wasPressedThisFrame(MouseButton::Left);
    bool up = mouse->wasReleasedThisFrame(MouseButton::Left);
    // Drag starts in the frame after the press and goes to the collider that was pressed, even
    // when the pointer has left it.
    if (Collider* pressed = mousePressed.get(); pressed && !down && mouse->isPressed(MouseButton::Left))
        sendMouse(pressed, &MouseEvents::OnMouseDrag);
    if (up) {
        Collider* pressed = mousePressed.get();
        // Cleared before the handlers run, so the press is over by the time they are called.
        mousePressed = nullptr;
        sendMouse(pressed, &MouseEvents::OnMouseUp);
        // mouseOver was updated by this frame's ray, so a release elsewhere gives only OnMouseUp.
        // It is read again here because that handler may have changed things.
        if (pressed && pressed == mouseOver.get()) sendMouse(pressed, &MouseEvents::OnMouseUpAsButton);
    }
    if (down && over) {
        mousePressed = over;
        sendMouse(over, &MouseEvents::OnMouseDown);
    }
}

}  // namespace engine::physics_detail

namespace engine {

using physics_detail::World;

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<World>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::onFixedStep(float dt) { world_->step(dt); }
void PhysicsSystem::onFrameStart() { world_->mouseStep(); }
void PhysicsSystem::onShutdown() {
    // With the lists empty, colliders removed during shutdown find no pairs to end and queue no
    // exits.
    world_->triggerPairs.clear();
    world_->contactPairs.clear();
    world_->pendingExits.clear();
}
int PhysicsSystem::colliderCount() const { return static_cast<int>(world_->colliders.size()); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(world_->bodies.size()); }

PhysicsSystem& EnsurePhysics() {
    Engine& e = Engine::instance();
    // An installed system is reused, so calling this repeatedly is cheap and there is one system
    // per engine. Building a new one also makes its world the one that current() returns.
    if (auto* s = e.system<PhysicsSystem>()) return *s;
    auto sys = std::make_unique<PhysicsSystem>();
    // Taken before the move, which leaves sys empty; the engine owns the system from then on.
    PhysicsSystem* raw = sys.get();
    e.addSystem(std::move(sys));
    return *raw;
}

}  // namespace engine
