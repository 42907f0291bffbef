/*
 * Starts an empty scene for a test and makes sure physics is there before the test body runs. The
 * helpers then build into that live scene: they create a game object, place it, add a collider and
 * hand back a raw pointer, which the test goes on to adjust. A listener component put on one of
 * those objects records what physics reports to it, and the test reads the records after stepping
 * the loop.
 */
#pragma once
// A running empty scene and small helpers to place colliders in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/physics/rigidbody.hpp"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.start({{"Physics", [](Scene&) {}}});
        EnsurePhysics();
    }
    // A step is 0.02 s, so 50 steps make one second; step counts in the tests are chosen by this.
    TestLoop loop{1.0f / 50};
};

template <class T>
T* place(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setPosition(pos);
    return go->AddComponent<T>();
}

inline SphereCollider* sphere(const std::string& name, const Vector3& pos, float radius = 0.5f) {
    auto* s = place<SphereCollider>(name, pos);
    s->setRadius(radius);
    return s;
}

inline BoxCollider* box(const std::string& name, const Vector3& pos, const Vector3& size) {
    auto* b = place<BoxCollider>(name, pos);
    b->setSize(size);
    return b;
}

// Counts the reports a component hears, by kind and by the other collider's object name.
struct Listener : Component, PhysicsEvents {
    int enters = 0, stays = 0, exits = 0, collisionEnters = 0, collisionExits = 0;
    // Written by trigger enters and exits alone; a collision fills lastCollision instead.
    std::string lastOther;
    Collision lastCollision;
    void OnTriggerEnter(Collider* c) override { ++enters, lastOther = c->gameObject()->name(); }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider* c) override { ++exits, lastOther = c->gameObject()->name(); }
    void OnCollisionEnter(const Collision& c) override { ++collisionEnters, lastCollision = c; }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
};

// A triangular prism standing on the xz plane: 6 vertices, 8 triangles.
inline void prism(MeshCollider* mc, float size = 1.0f, float height = 1.0f) {
    std::vector<Vector3> v{{0, 0, 0}, {size, 0, 0}, {0, 0, size}, {0, height, 0}, {size, height, 0}, {0, height, size}};
    // Each triangle is wound so that (b - a) x (c - a) points out of the solid: 0, 3, 4 gives -z
    // for the face at z = 0.
    std::vector<int> t{0, 1, 2, 3, 5, 4, 0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 3, 2, 3, 0};
    mc->setGeometry(std::move(v), std::move(t));
}

}  // namespace physics_test
