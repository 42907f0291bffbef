#pragma once
// Physics queries and settings: rays against colliders, world gravity and the layer
// collision matrix. The simulation itself is a system of the frame loop, made on first
// use (EnsurePhysics); colliders, rigid bodies and character controllers register with it
// when they are enabled.
//
// Rays:
// - A ray with a zero-length direction, a negative maximum distance or a non-finite
//   origin hits nothing. The direction need not be unit length.
// - A ray never hits a disabled collider, a collider on an inactive object, or a
//   collider whose layer is not in the mask (layer 2, "Ignore Raycast", is left out of
//   the default mask).
// - Triggers: rays pass through trigger colliders unless the call asks for them with
//   QueryTriggerInteraction::Collide. RaycastAll always passes through them.
// - A ray that starts inside a sphere, box or capsule does not hit it; mesh colliders
//   are two-sided, so a ray from inside a mesh hits the face it leaves through.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/base/math.hpp"
#include "engine/core/tags.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};     // unit, facing the ray's origin side
    float distance = 0.0f;
    int triangleIndex = -1;      // for mesh colliders, else -1

    Rigidbody* rigidbody() const;
    Transform* transform() const;
    GameObject* gameObject() const;
};

class PhysicsSystem;

// The physics system of the engine: added to Engine on the first call, then returned.
PhysicsSystem& EnsurePhysics();

namespace Physics {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr int kMaxRaycastHits = 64;

// The nearest hit along the ray within maxDistance, or false.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = LayerMask::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             int layerMask = LayerMask::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
// Every collider along the ray (one hit each, the nearest point on it), nearest first,
// at most kMaxRaycastHits; triggers are passed through.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                                   int layerMask = LayerMask::DefaultRaycastLayers);
inline bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                    int layerMask = LayerMask::DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}
inline std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                          int layerMask = LayerMask::DefaultRaycastLayers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}
// Every collider along the ray, nearest first, into `results`: returns how many were written
// (at most its size; the farther ones are left out). Triggers are hit only when asked for.
// Allocates nothing once the first calls have sized the engine's own scratch list.
int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Infinity,
                    int layerMask = LayerMask::DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// World gravity in m/s², (0, -9.81, 0) at start; a change reaches every body at once.
Vector3 gravity();
void setGravity(const Vector3& g);

// The layer collision matrix: contacts, triggers and character controller moves between
// two layers that ignore each other do not happen. Every pair collides at start.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// Brings every collider and body to its transform now (done by itself before each step,
// query and controller move).
void SyncTransforms();

}  // namespace Physics

}  // namespace engine
