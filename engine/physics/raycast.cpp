// Rays: Bullet's broad phase finds the candidates; the shapes are tested here exactly
// (spheres, boxes and capsules in closed form, meshes triangle by triangle or through
// their bounding-volume tree).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine::physics_detail {

namespace {

// Meshes up to this many triangles are tested one triangle after another.
constexpr std::size_t kBruteForceTriangles = 64;

// Solves |oc + d*t| = r for the nearer root. The quadratic's leading coefficient is taken as 1, so
// d must be a unit vector, and t is then a distance. With o = (0,0,-5), d = (0,0,1), c at zero and
// r = 1: cc = 24, b = -5, disc = 1 and t = 5 - 1 = 4. An origin exactly on the surface and heading
// inward gives t = 0, which counts as a hit.
bool raySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 oc = o - c;
    float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0) return false;   // starts inside
    float b = glm::dot(oc, d);
    if (b > 0) return false;    // points away
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Treats the capsule as a cylinder side around the segment p0-p1 plus a sphere at each end, and
// keeps the nearest hit. Needs a unit d, as raySphere does. A zero-length segment skips the side
// and becomes a plain sphere.
bool rayCapsule(const Vector3& o, const Vector3& d, const Vector3& p0, const Vector3& p1, float r, float& t,
                Vector3& normal) {
    Vector3 ba = p1 - p0, oa = o - p0;
    float baba = glm::dot(ba, ba);
    // Inside: the origin lies within r of the segment.
    float s = baba > 0 ? std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f) : 0.0f;
    Vector3 closest = p0 + ba * s;
    if (glm::dot(o - closest, o - closest) < r * r) return false;
    bool found = false;
    float best = 0;
    if (baba > 1e-12f) {
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
        float a = baba - bard * bard;
        // a / baba is the squared sine of the angle between ray and axis. Close to zero the ray
        // runs along the axis and the division by a below would blow up; such a ray can only enter
        // through an end sphere, so the side is skipped.
        if (a > 1e-9f * baba) {
            float b = baba * rdoa - baoa * bard;
            float c = baba * oaoa - baoa * baoa - r * r * baba;
            float h = b * b - a * c;
            if (h >= 0) {
                float tc = (-b - std::sqrt(h)) / a;
                // y is the hit's position along the axis multiplied by baba, so 0 to baba spans
                // the segment without a division. For p0 = (0,-1,0), p1 = (0,1,0), r = 0.5, o =
                // (-5,0,0), d = (1,0,0): a = 4, b = -20, c = 99, h = 4, tc = 4.5 and y = 2, inside
                // 0 to 4.
                float y = baoa + tc * bard;
                if (tc >= 0 && y > 0 && y < baba) {
                    found = true;
                    best = tc;
                }
            }
        }
    }
    // An end sphere's surface that lies within the cylinder is no part of the capsule, but a ray
    // reaching it from outside has crossed the side first, so taking the smaller distance discards
    // it.
    for (const Vector3& end : {p0, p1}) {
        float ts;
        if (raySphere(o, d, end, r, ts) && (!found || ts < best)) {
            found = true;
            best = ts;
        }
    }
    if (!found) return false;
    t = best;
    Vector3 p = o + d * t;
    // The normal points from the nearest point of the segment to the hit, which covers side and
    // ends alike. With a zero radius the two points can coincide; the normal then faces back along
    // the ray.
    float sp = baba > 0 ? std::clamp(glm::dot(p - p0, ba) / baba, 0.0f, 1.0f) : 0.0f;
    Vector3 n = p - (p0 + ba * sp);
    float len = glm::length(n);
    normal = len > 0 ? n / len : -d;
    return true;
}

// Slab test in the box's own frame: centred on the origin, faces at -h and +h. The ray is inside
// the box while it is between all three pairs of planes, so the hit is the latest entry, provided
// it comes before the earliest exit. For h = (1,1,1), o = (-5,0,0), d = (1,0,0), the x planes give
// 4 and 6, so t = 4 and the normal is (-1,0,0).
bool rayBox(const Vector3& o, const Vector3& d, const Vector3& h, float& t, Vector3& normal) {
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
    float tmin = -INFINITY, tmax = INFINITY;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes never crosses them: it either misses outright or
        // is unconstrained on this axis. Skipping the division also avoids 0 times infinity, which
        // would be NaN.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        float s = -1;
        // Travelling toward negative coordinates, the ray meets the +h face first, so the times
        // swap and the normal's sign becomes positive.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin means the box was entered behind the origin, so it lies behind the ray or
    // the ray starts on a face and leaves.
    if (axis < 0 || tmin < 0) return false;
    t = tmin;
    normal = Vector3(0);
    normal[axis] = sign;
    return true;
}

// Both faces count.
bool rayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, const Vector3& c, float& t,
                 Vector3& n) {
    // Möller-Trumbore: u and v are the hit's barycentric weights for b and c, so the point is in
    // the triangle when both are at least 0 and their sum is at most 1. d need not be a unit
    // vector; t counts multiples of d. n is neither normalised nor turned toward the ray, and a
    // near-zero det means a ray parallel to the plane or a degenerate triangle.
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 p = glm::cross(d, e2);
    float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-14f) return false;
    float inv = 1.0f / det;
    Vector3 s = o - a;
    float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vector3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = glm::dot(e2, q) * inv;
    n = glm::cross(e1, e2);
    return t >= 0;
}

// Keeps the nearest triangle that Bullet reports while walking the tree. Flags of 0 leave back
// faces in, matching rayTriangle.
struct MeshRay final : btTriangleRaycastCallback {
    bool hit = false;
    float fraction = 1;
    btVector3 normal;
    int triangle = -1;
    MeshRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, 0) {}
    btScalar reportHit(const btVector3& n, btScalar f, int, int tri) override {
        if (f < fraction || !hit) {
            hit = true;
            fraction = f;
            normal = n;
            triangle = tri;
        }
        // Bullet takes the returned value as its new hit fraction, so triangles farther away are
        // no longer reported.
        return f;
    }
};

}  // namespace

// Exact test of one collider against a world-space ray. q.dir must be a unit vector for distances
// to be right. hit is written only on success, and a ray starting inside a sphere, box or capsule
// does not hit it. Layers and triggers are not looked at here; RayCollector::test filters those.
bool World::rayCollider(const ColliderState& cs, const RayQuery& q, RaycastHit& hit) const {
    // A mesh may pass without a Bullet shape because its branch works from cs.mesh, which it
    // checks itself.
    if (!cs.shape && cs.kind != Kind::Mesh) return false;
    const Vector3& o = q.origin;
    const Vector3& d = q.dir;
    float t = 0;
    Vector3 n{0, 0, 0};
    int triangle = -1;
    switch (cs.kind) {
        case Kind::Sphere:
            if (!raySphere(o, d, cs.pos, cs.radius, t)) return false;
            n = cs.radius > 0 ? (o + d * t - cs.pos) / cs.radius : -d;
            break;
        case Kind::Box: {
            // A rotation keeps lengths, so the t found in the box's frame is also the world
            // distance; only the normal has to be rotated back.
            Quaternion inv = glm::inverse(cs.rot);
            Vector3 ln;
            if (!rayBox(inv * (o - cs.pos), inv * d, cs.halfExtents, t, ln)) return false;
            n = cs.rot * ln;
            break;
        }
        case Kind::Capsule:
        case Kind::Controller: {
            Vector3 axis{0, 0, 0};
            axis[cs.axis] = 1;
            axis = cs.rot * axis;
            if (!rayCapsule(o, d, cs.pos - axis * cs.halfSegment, cs.pos + axis * cs.halfSegment, cs.radius, t, n))
                return false;
            break;
        }
        case Kind::Mesh: {
            if (!cs.mesh || !cs.mesh->bvh || !cs.invertible) return false;
            Vector3 lo = Vector3(cs.worldToLocal * Vector4(o, 1.0f));
            // ld is deliberately left unnormalised: t then stays a world distance whatever the
            // scale. With a uniform scale of 2, ld has length 0.5, and a triangle 5 local units
            // away gives t = 10. Normalising it would break the comparisons with q.maxDistance.
            Vector3 ld = glm::mat3(cs.worldToLocal) * d;
            const auto& verts = cs.mesh->geometry->vertices;
            const auto& tris = cs.mesh->triangles;
            bool found = false;
            Vector3 ln{0, 0, 0};
            if (tris.size() / 3 <= kBruteForceTriangles) {
                for (std::size_t i = 0; i < tris.size(); i += 3) {
                    float ti;
                    Vector3 ni;
                    if (rayTriangle(lo, ld, verts[tris[i]], verts[tris[i + 1]], verts[tris[i + 2]], ti, ni) &&
                        ti <= q.maxDistance && (!found || ti < t)) {
                        found = true;
                        t = ti;
                        ln = ni;
                        triangle = static_cast<int>(i / 3);
                    }
                }
            } else {
                btVector3 from = bt(lo), to = bt(lo + ld * q.maxDistance);
                MeshRay cb(from, to);
                cs.mesh->bvh->performRaycast(&cb, from, to);
                if (cb.hit) {
                    found = true;
                    // The fraction runs along a segment covering q.maxDistance in world units:
                    // 0.25 of a 20-unit ray is a distance of 5.
                    t = cb.fraction * q.maxDistance;
                    ln = gl(cb.normal);
                    triangle = cb.triangle;
                }
            }
            if (!found) return false;
            // Normals transform by the inverse transpose of local-to-world, which is the transpose
            // of worldToLocal. This keeps them perpendicular to the surface under non-uniform
            // scale, but not unit length, hence the division below.
            n = glm::transpose(glm::mat3(cs.worldToLocal)) * ln;
            float len = glm::length(n);
            n = len > 0 ? n / len : -d;
            // Both faces can be hit, so the normal is turned to face the ray's origin.
            if (glm::dot(n, d) > 0) n = -n;
            break;
        }
    }
    // The closed-form tests know nothing of the ray's length, so it is applied here. A hit exactly
    // at the limit counts.
    if (t > q.maxDistance) return false;
    hit.collider = cs.owner;
    hit.distance = t;
    hit.point = o + d * t;
    hit.normal = n;
    hit.triangleIndex = triangle;
    return true;
}

namespace {
// Receives the broad phase's candidates and runs the exact test on each. With all set, every hit
// goes to out in no particular order; otherwise only the nearest is kept in best, and
// World::raycast appends it. q and out are references and must outlive the collector.
struct RayCollector final : btBroadphaseRayCallback {
    const World* w;
    const RayQuery& q;
    bool all;
    std::vector<RaycastHit>& out;
    bool any = false;
    RaycastHit best;

    RayCollector(const World* world, const RayQuery& query, bool a, std::vector<RaycastHit>& o)
        : w(world), q(query), all(a), out(o) {
        // Bullet's tree traversal reads these base-class members for its box tests, so they must
        // be filled before rayTest. A zero direction component gets a very large inverse in place
        // of a division by zero.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = q.dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / q.dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = q.maxDistance;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<ObjectInfo*>(obj->getUserPointer());
        if (!info) return true;
        // An object stands either for a single collider or for a body, whose child colliders are
        // then tested one by one so that the hit names the exact collider.
        if (info->collider) test(*info->collider);
        else if (info->body)
            for (auto* cs : info->body->children) test(*cs);
        return true;
    }
    void test(const ColliderState& cs) {
        // Bit n of the mask admits layer n: layer 3 needs bit value 8. The & 31 keeps the shift
        // within the width of an int.
        if (!(q.layerMask & (1 << (cs.layer() & 31)))) return;
        if (cs.isTrigger() && !q.hitTriggers) return;
        RayQuery local = q;
        // In nearest mode the ray shrinks to the best hit so far, so farther colliders fail early.
        // One at an equal distance still passes rayCollider, but the strict comparison below keeps
        // the first found.
        if (!all && any) local.maxDistance = best.distance;
        RaycastHit h;
        if (!w->rayCollider(cs, local, h)) return;
        if (all) out.push_back(h);
        else if (!any || h.distance < best.distance) {
            best = h;
            any = true;
        }
    }
};

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Checks the arguments and turns them into a query; false when the ray can hit nothing.
bool makeQuery(const Vector3& origin, const Vector3& direction, float maxDistance, RayQuery& q) {
    // An infinite maxDistance is accepted; World::raycast cuts it to a finite length.
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return false;
    q.origin = origin;
    // The direction's length does not scale the ray: (0,0,5) with maxDistance 10 still reaches 10
    // units.
    q.dir = direction / len;
    q.maxDistance = maxDistance;
    return true;
}
}  // namespace

// Brings the world up to date, shortens the ray, then lets RayCollector gather hits. Hits are
// appended to out, so callers clear it first, and with all set they also do the sorting.
void World::raycast(const RayQuery& query, bool all, std::vector<RaycastHit>& out) {
    sync();
    RayQuery q = query;
    // The ray ends where it leaves the space that holds every collider, so that an
    // unlimited ray keeps its precision.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float t0 = 0, t1 = q.maxDistance;
    for (int i = 0; i < 3; ++i) {
        // The margin of 1 keeps colliders at the very edge within reach. If the padded space spans
        // -11 to 11 on x and the ray runs along +x from -20, ta = 9 and tb = 31, so an endless ray
        // ends at 31. Only the end moves: distances are still measured from the caller's origin.
        float a = lo[i] - 1.0f, b = hi[i] + 1.0f;
        if (std::abs(q.dir[i]) < 1e-12f) {
            if (q.origin[i] < a || q.origin[i] > b) return;
            continue;
        }
        float ta = (a - q.origin[i]) / q.dir[i], tb = (b - q.origin[i]) / q.dir[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    q.maxDistance = std::min(q.maxDistance, t1);
    RayCollector cb(this, q, all, out);
    broadphase.rayTest(bt(q.origin), bt(q.origin + q.dir * q.maxDistance), cb);
    if (!all && cb.any) out.push_back(cb.best);
    // A ray has to reach the broad phase's boxes, which are refreshed with each pose.
}

}  // namespace engine::physics_detail

namespace engine {

using namespace physics_detail;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// Prefers the body's transform, while gameObject() below returns the collider's own object. For a
// collider on a child of a body the two therefore belong to different objects.
Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    return collider ? collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// Unlike RaycastHit::gameObject(), this prefers the body's object and falls back to the
// collider's.
GameObject* Collision::gameObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

namespace Physics {

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    World* w = current();
    RayQuery q;
    if (!w || !makeQuery(origin, direction, maxDistance, q)) return false;
    q.layerMask = layerMask;
    q.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    // One list for every call on the main thread, kept with its capacity between calls.
    static std::vector<RaycastHit> out;
    out.clear();
    w->raycast(q, false, out);
    if (out.empty()) return false;
    // hit is assigned only here, so on a miss the caller's value stays as it was.
    hit = out.front();
    return true;
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    World* w = current();
    RayQuery q;
    if (!w || !makeQuery(origin, direction, maxDistance, q)) return out;
    // There is no trigger parameter, so q.hitTriggers keeps the default from RayQuery.
    q.layerMask = layerMask;
    w->raycast(q, true, out);
    // Sorting has to come before the cut, so that the hits dropped beyond kMaxRaycastHits are the
    // farthest.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    if (out.size() > static_cast<std::size_t>(kMaxRaycastHits)) out.resize(kMaxRaycastHits);
    return out;
}

int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) {
    // One list for every call on the main thread, kept with its capacity between calls.
    static std::vector<RaycastHit> scratch;
    scratch.clear();
    World* w = current();
    RayQuery q;
    if (results.empty() || !w || !makeQuery(ray.origin, ray.direction, maxDistance, q)) return 0;
    q.layerMask = layerMask;
    q.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    w->raycast(q, true, scratch);
    // All hits are collected first, then the n nearest are put in order. With 10 hits and room for
    // 4, the caller gets the 4 nearest and a return value of 4; entries past the returned count
    // are left untouched.
    const std::size_t n = std::min(scratch.size(), results.size());
    std::partial_sort(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), scratch.end(),
                      [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    std::copy_n(scratch.begin(), n, results.begin());
    return static_cast<int>(n);
}

void SyncTransforms() {
    if (World* w = current()) w->sync();
}

}  // namespace Physics

// Tests this collider alone by going straight to rayCollider, so no layer mask or trigger setting
// applies.
bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
    World* w = current();
    RayQuery q;
    if (!w || !state_ || !makeQuery(origin, direction, maxDistance, q)) return false;
    w->sync();
    // state_ is checked again because it is dereferenced after sync(), which runs between the two
    // checks.
    if (!state_) return false;
    return w->rayCollider(*state_, q, hit);
}

}  // namespace engine
