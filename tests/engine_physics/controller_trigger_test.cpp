#include <functional>

#include "engine/core/time.hpp"
#include "physics_fixture.hpp"

using namespace engine;
using namespace physics_test;

namespace {

int g_steps = 0;
struct StepCounter : Component {
    void FixedUpdate() override { ++g_steps; }
};

// Walks at a constant speed with gravity, as the locomotion does.
struct Walker : Component {
    Vector3 speed{0, 0, 0};
    float vy = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        float dt = Time::deltaTime();
        if (cc->isGrounded() && vy < 0) vy = -0.5f;
        vy += -9.81f * dt;
        cc->Move((speed + Vector3(0, vy, 0)) * dt);
    }
};

// Records the steps at which trigger reports arrive.
struct TriggerLog : Component, PhysicsEvents {
    int enters = 0, stays = 0, exits = 0, enterStep = -1, exitStep = -1;
    std::string other;
    void OnTriggerEnter(Collider* c) override {
        ++enters;
        enterStep = g_steps;
        other = c->gameObject()->name();
    }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider*) override {
        ++exits;
        exitStep = g_steps;
    }
};

CharacterController* visitor(const Vector3& feet) {
    GameObject* go = GameObject::Create("Visitor");
    go->transform()->setPosition(feet);
    auto* cc = go->AddComponent<CharacterController>();
    cc->setCenter({0, 1, 0});   // feet at the transform
    go->AddComponent<Walker>();
    return cc;
}

void floorAt(float y) { box("Floor", {0, y - 0.5f, 0}, {60, 1, 60}); }

}  // namespace

using Controller = PhysicsTest;

TEST_F(Controller, LandsOnTheFloorAndStopsAtAWall) {
    floorAt(0);
    box("Wall", {3, 1, 0}, {1, 4, 20});
    auto* cc = visitor({0, 2, 0});
    EXPECT_FALSE(cc->isGrounded());
    loop.runFor(1.5);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0.0f, cc->skinWidth() + 0.005f);

    cc->GetComponent<Walker>()->speed = {2, 0, 0};
    loop.runFor(2.0);
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 2.5f - 0.5f - cc->skinWidth(), 0.005f);
    EXPECT_NEAR(p.y, 0.0f, cc->skinWidth() + 0.005f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & CollisionSides);

    // Walking along the wall at an angle slides along it.
    cc->GetComponent<Walker>()->speed = {2, 0, 2};
    loop.runFor(1.0);
    EXPECT_NEAR(cc->transform()->position().x, p.x, 0.005f);
    EXPECT_GT(cc->transform()->position().z, 1.5f);
}

// What stops the visitor and what it climbs: steps under stepOffset, slopes under slopeLimit.
TEST_F(Controller, ClimbsLowStepsAndGentleSlopesOnly) {
    struct Case {
        const char* name;
        std::function<void()> build;
        bool passes;
    };
    auto ramp = [](float degrees) {
        GameObject* go = GameObject::Create("Ramp");
        // Its low edge meets the floor at x = 2; it rises towards +x.
        float half = 3.0f;
        float rad = degrees * Mathf::Deg2Rad;
        go->transform()->setPosition({2 + half * std::cos(rad), half * std::sin(rad) - 0.05f, 0});
        go->transform()->setRotation(AngleAxis(degrees, {0, 0, 1}));
        go->AddComponent<BoxCollider>()->setSize({2 * half, 0.1f, 10});
    };
    std::vector<Case> cases{
        {"step of 0.2 m", [] { box("Step", {4, 0.1f, 0}, {4, 0.2f, 10}); }, true},
        {"step of 0.5 m", [] { box("Step", {4, 0.25f, 0}, {4, 0.5f, 10}); }, false},
        {"slope of 25 degrees", [&] { ramp(25); }, true},
        {"slope of 60 degrees", [&] { ramp(60); }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* go : AllGameObjects(true)) DestroyImmediate(go);
        floorAt(0);
        c.build();
        auto* cc = visitor({0, 0.02f, 0});
        cc->GetComponent<Walker>()->speed = {2, 0, 0};
        loop.runFor(2.0);
        float x = cc->transform()->position().x;
        if (c.passes) EXPECT_GT(x, 3.0f);
        else EXPECT_LT(x, 2.0f);
    }
}

TEST_F(Controller, WalkingThroughATriggerBoxReportsEnterOnceStayEachStepExitOnce) {
    GameObject::Create("Clock")->AddComponent<StepCounter>();
    floorAt(0);
    auto* door = box("Door", {0, 1, 5}, {2, 2, 1});
    door->setIsTrigger(true);
    auto* log = door->gameObject()->AddComponent<TriggerLog>();
    auto* cc = visitor({0, 0.02f, 0});
    auto* mine = cc->gameObject()->AddComponent<TriggerLog>();

    // The door stops nothing.
    cc->GetComponent<Walker>()->speed = {0, 0, 2};
    loop.runFor(5.0);
    EXPECT_GT(cc->transform()->position().z, 8.0f);

    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->other, "Visitor");
    EXPECT_GT(log->exitStep, log->enterStep + 10);
    EXPECT_EQ(log->stays, log->exitStep - log->enterStep - 1);
    // The visitor's side hears the same.
    EXPECT_EQ(mine->enters, 1);
    EXPECT_EQ(mine->exits, 1);
    EXPECT_EQ(mine->other, "Door");
}

using Triggers = PhysicsTest;

// A probe without a body, moved by setting its transform, as the rooms move theirs.
TEST_F(Triggers, CollidersMovedByCodeEnterAndLeaveStillOnesDoNot) {
    GameObject::Create("Clock")->AddComponent<StepCounter>();
    auto* voice = sphere("Voice", {0, 0, 0}, 1.0f);
    voice->setIsTrigger(true);
    auto* log = voice->gameObject()->AddComponent<TriggerLog>();
    box("Wall touching it", {1.2f, 0, 0}, {1, 1, 1});   // never moves: never reported
    auto* probe = sphere("Probe", {0, 0, 5}, 0.2f);
    loop.step(5);
    EXPECT_EQ(log->enters, 0);

    probe->transform()->setPosition({0, 0, 0.5f});
    loop.step(3);
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->other, "Probe");
    EXPECT_GE(log->stays, 1);

    // Layers that ignore each other do not meet in triggers either.
    probe->gameObject()->setLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    loop.step(2);
    EXPECT_EQ(log->exits, 1);
    Physics::IgnoreLayerCollision(0, 9, false);
    loop.step(2);
    EXPECT_EQ(log->enters, 2);

    // Disabled inside: its exit comes in the next step. Destroyed inside: no exit.
    probe->setEnabled(false);
    loop.step(1);
    EXPECT_EQ(log->exits, 2);
    probe->setEnabled(true);
    loop.step(2);
    EXPECT_EQ(log->enters, 3);
    DestroyImmediate(probe->gameObject());
    loop.step(2);
    EXPECT_EQ(log->exits, 2);
}
