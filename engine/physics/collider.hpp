#pragma once
// Colliders: the shapes that rays, triggers, rigid bodies and character controllers meet.
// A collider takes part while it is enabled and its object is active; it follows its
// transform (position, rotation and scale) whenever code moves it. Shapes are given in the
// object's own frame; a collider on a child of a rigid body is part of that body.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

class Mesh;
class Rigidbody;
class PhysicsSystem;
namespace physics_detail { struct ColliderState; struct World; }

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    // A trigger reports what enters, stays in and leaves it and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);

    // Surface of contacts with rigid bodies.
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The rigid body this collider belongs to (on its object or a parent), or none.
    Rigidbody* attachedRigidbody() const;

    // This collider alone against a ray (triggers and the layer take no part here).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Physics::Infinity) const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::Infinity) const {
        return Raycast(ray.origin, ray.direction, hit, maxDistance);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A change of shape: rebuilt at the next synchronisation.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    friend class CharacterController;
    friend struct physics_detail::ColliderState;
    friend struct physics_detail::World;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool movedByCode_ = false;   // its transform was moved after it first took part
    physics_detail::ColliderState* state_ = nullptr;
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void setSize(const Vector3& s);

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    // Full height, ends included (never less than the diameter).
    float height() const { return height_; }
    void setHeight(float h);
    // Axis of the capsule in the object's frame: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles in the object's frame. A mesh collider reads its triangles when they are set
// (from a mesh or as arrays); after changing the mesh, set it again. A convex mesh collider
// uses the hull of the vertices; one that is part of a rigid body is always convex.
class MeshCollider : public Collider {
public:
    // Reads the mesh's vertices and the triangles of all its sub-meshes now; null clears.
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }

    struct Geometry {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;   // three indices a triangle; out-of-range ones are dropped
    };

    void setGeometry(std::vector<Vector3> vertices, std::vector<int> triangles);
    const Geometry& geometry() const { return *geometry_; }
    void clearGeometry() { setGeometry({}, {}); }

    bool convex() const { return convex_; }
    void setConvex(bool on);

private:
    friend struct physics_detail::ColliderState;
    friend struct physics_detail::World;
    std::shared_ptr<const Geometry> geometry_ = std::make_shared<Geometry>();
    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
