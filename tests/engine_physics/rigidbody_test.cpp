/*
 * Runs bodies through fixed steps and checks where they end up and what they hear on the way.
 * Static colliders are boxes, spheres, capsules or meshes without a body, and a ball is a sphere
 * collider with a Rigidbody added. Tests let the loop run for a time or until a body sleeps, then
 * compare positions and velocities with values worked out by hand. Gravity and the layer matrix
 * are set through Physics and not on a body, so a test that changes them puts them back.
 */
#include <functional>

#include "physics_fixture.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// Returns the body, not the collider; the sphere is reached through the body's game object.
Rigidbody* ball(const std::string& name, const Vector3& pos, float radius = 0.25f) {
    auto* s = sphere(name, pos, radius);
    return s->gameObject()->AddComponent<Rigidbody>();
}

}  // namespace

using Bodies = PhysicsTest;

TEST_F(Bodies, ABallRollsDownARampIntoATriggerAtItsFootAndComesToRest) {
    // The middle is at -0.5 and the height is 1, so the top is at y = 0. The ramp's low end comes
    // down almost to it, near x = 4.7.
    box("Floor", {0, -0.5f, 0}, {40, 1, 20});
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform()->setPosition({0, 1.75f, 0});
    ramp->transform()->setRotation(AngleAxis(-20, {0, 0, 1}));   // falls towards +x
    ramp->AddComponent<BoxCollider>()->setSize({10, 0.2f, 4});
    box("Stop", {9, 1, 0}, {1, 2, 20});
    auto* pit = sphere("Pit", {6, 0.5f, 0}, 0.75f);
    // A trigger reports the ball without stopping it, so the ball rolls on towards the stop.
    pit->setIsTrigger(true);
    auto* heard = pit->gameObject()->AddComponent<Listener>();

    Rigidbody* rb = ball("Ball", {-4, 4.0f, 0});
    // The two drags take speed from the ball on the level floor, which helps it settle and fall
    // asleep.
    rb->setAngularDrag(1.0f);
    rb->setDrag(0.3f);
    loop.runFor(1.0);
    EXPECT_GT(rb->velocity().x, 0.5f);   // rolling down, not sliding off sideways
    EXPECT_NEAR(rb->transform()->position().z, 0.0f, 0.01f);

    ASSERT_TRUE(loop.runUntil([&] { return heard->enters > 0; }, 50 * 10));
    EXPECT_EQ(heard->lastOther, "Ball");

    ASSERT_TRUE(loop.runUntil([&] { return rb->IsSleeping(); }, 50 * 30));
    Vector3 p = rb->transform()->position();
    // The ball rests on the floor at y = 0, so its centre is one radius up.
    EXPECT_NEAR(p.y, 0.25f, 0.02f);
    EXPECT_GT(p.x, 4.0f);
    EXPECT_LT(p.x, 8.5f);
    // Still one: the ball did not leave the trigger and roll back into it after meeting the stop.
    EXPECT_EQ(heard->enters, 1);
    // A rested body stays where it is, and wakes when pushed.
    loop.step(20);
    // Compared exactly, not within a tolerance, because a sleeping body must not drift at all.
    EXPECT_EQ(rb->transform()->position(), p);
    // VelocityChange leaves the mass out and gives 2 units per second along z, so five steps, 0.1
    // s, carry the ball up to 0.2; the bound of 0.1 leaves room for drag and friction.
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    loop.step(5);
    EXPECT_GT(rb->transform()->position().z, 0.1f);
}

// A ball dropped on each static kind of collider, and on another body, is stopped by it
// and hears about the contact.
TEST_F(Bodies, CollideWithEveryStaticKindAndWithEachOther) {
    // build returns the collider that the ball's report has to name. Each ground has its top at y
    // = 0 under the ball, so one drop height serves all rows.
    struct Case {
        const char* name;
        std::function<Collider*()> build;
    };
    std::vector<Case> cases{
        {"box", [] { return box("Ground", {0, -0.5f, 0}, {4, 1, 4}); }},
        {"sphere", [] { return sphere("Ground", {0, -2, 0}, 2.0f); }},
        {"capsule",
         [] {
             auto* c = place<CapsuleCollider>("Ground", {0, -0.5f, 0});
             c->setDirection(0);
             c->setHeight(6);
             return c;
         }},
        {"mesh",
         [] {
             auto* m = place<MeshCollider>("Ground", {-2, -1, -2});
             // Moved by (-2, -1, -2), the prism has its top face at y = 0, and the ball comes down
             // well inside that triangle.
             prism(m, 8, 1);
             return m;
         }},
        {"body", [] {
             auto* s = sphere("Ground", {0, -0.5f, 0}, 0.5f);
             auto* rb = s->gameObject()->AddComponent<Rigidbody>();
             rb->setUseGravity(false);
             // Without gravity it stays in place until it is struck, and the large mass keeps the
             // blow from moving it much.
             rb->setMass(1000);
             return s;
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* go : AllGameObjects(true)) DestroyImmediate(go);
        Collider* ground = c.build();
        // The ball falls 2 - 0.25 = 1.75 and lands after about 0.6 s at about 5.9 units per
        // second, hence the bound of 4 below. The small offset keeps it off the exact top of the
        // round grounds, so it may roll aside after landing.
        Rigidbody* rb = ball("Ball", {0.05f, 2, 0.05f});
        auto* heard = rb->gameObject()->AddComponent<Listener>();
        loop.runFor(1.0);
        ASSERT_EQ(heard->collisionEnters, 1);
        EXPECT_EQ(heard->lastCollision.collider, ground);
        EXPECT_GT(glm::length(heard->lastCollision.relativeVelocity), 4.0f);
        ASSERT_FALSE(heard->lastCollision.contacts.empty());
        EXPECT_GT(heard->lastCollision.contacts[0].normal.y, 0.5f);   // from the ground up into the ball
        EXPECT_GT(rb->transform()->position().y, -0.3f);             // did not pass through
    }
}

TEST_F(Bodies, GravityForcesKinematicMovesAndTheLayerMatrix) {
    Rigidbody* rb = ball("Ball", {0, 10, 0});
    loop.step(10);   // 0.2 s
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);

    // This is one setting for all bodies. With it at zero the ball keeps its speed, and with +5 it
    // gains 5 * 0.2 = 1 in ten steps.
    Physics::setGravity({0, 0, 0});
    Vector3 v = rb->velocity();
    loop.step(10);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-3f);
    Physics::setGravity({0, 5, 0});
    loop.step(10);
    EXPECT_NEAR(rb->velocity().y, v.y + 1.0f, 0.02f);
    Physics::setGravity({0, -9.81f, 0});

    // Own gravity off, then an impulse and a force.
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 0});
    rb->setMass(2);
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    // An impulse is divided by the mass, 4 / 2 = 2, and shows in the velocity at once, before any
    // step.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    rb->AddForce({0, 0, 100}, ForceMode::Force);
    // A force, unlike the impulse, acts over the step: 100 / 2 * 0.02 = 1.
    loop.step(1);
    EXPECT_NEAR(rb->velocity().z, 100.0f / 2 * 0.02f, 1e-3f);
    rb->setUseGravity(true);

    // A kinematic body ignores gravity and goes where it is sent.
    auto* lift = box("Lift", {5, 0, 0}, {2, 0.2f, 2})->gameObject()->AddComponent<Rigidbody>();
    lift->setIsKinematic(true);
    loop.step(5);
    EXPECT_EQ(lift->transform()->position(), Vector3(5, 0, 0));
    lift->MovePosition({5, 1, 0});
    // MovePosition is carried out by the step, and one step covers the whole way.
    loop.step(1);
    EXPECT_NEAR(lift->transform()->position().y, 1.0f, 1e-5f);

    // The layer matrix: a ball on a layer that ignores the floor's falls through it.
    auto* floor = box("Floor", {0, -0.5f, 20}, {4, 1, 4});
    floor->gameObject()->setLayer(9);
    Rigidbody* ghost = ball("Ghost", {0, 1, 20});
    ghost->gameObject()->setLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    loop.runFor(1.0);
    // Falling freely for a second takes the ball some 4.9 down from y = 1, far below the floor's
    // top at 0.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    Physics::IgnoreLayerCollision(8, 9, false);
    ghost->transform()->setPosition({0, 1, 20});
    // A new position does not clear the speed of the first fall, so that is set to zero as well.
    ghost->setVelocity({0, 0, 0});
    loop.runFor(1.0);
    EXPECT_NEAR(ghost->transform()->position().y, 0.25f, 0.02f);
}

TEST_F(Bodies, CodeMovesBodiesAndTheirChildrenAndRemovingTheGroundWakesThem) {
    auto* floor = box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    // A body whose shape is a child's box.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->setPosition({0, 0.5f, 0});
    GameObject* part = GameObject::Create("Part", crate->transform());
    part->transform()->setLocalPosition({0, 0, 0});
    part->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    ASSERT_TRUE(loop.runUntil([&] { return rb->IsSleeping(); }, 50 * 5));
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The collider is the child's, but the body and the transform reported are those of the parent
    // that carries the Rigidbody. Without a body, hit.transform() is the collider's own transform.
    EXPECT_EQ(hit.collider->gameObject(), part);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), crate->transform());

    // Teleported by its transform.
    crate->transform()->setPosition({1, 3, 0});
    loop.step(1);
    EXPECT_NEAR(crate->transform()->position().x, 1.0f, 1e-4f);
    // Below 3 after one step: the crate was asleep when it was moved, and gravity acts on it
    // again.
    EXPECT_LT(crate->transform()->position().y, 3.0f);
    // The crate must be asleep again here, or finding it awake after the floor goes would prove
    // nothing.
    ASSERT_TRUE(loop.runUntil([&] { return rb->IsSleeping(); }, 50 * 5));

    floor->setEnabled(false);
    loop.step(1);
    EXPECT_FALSE(rb->IsSleeping());
    loop.runFor(0.5);
    // Half a second of falling is about 1.2, enough to bring the crate from 0.5 to below 0.
    EXPECT_LT(crate->transform()->position().y, 0.0f);
}
