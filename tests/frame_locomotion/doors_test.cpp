/*
 * Drives the doors, lifts, walls and teleporting spheres mostly by calling their trigger handlers
 * directly, in place of the physics, and then stepping the loop. The handlers start or change a
 * state, and the frames that follow carry it out, so most checks come after a fixed time. Some
 * results go into statics, such as Vodavi::pathAccelerator and the LiftStatus flags, which other
 * components can read without a reference.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "frame/doors/doors.hpp"
#include "frame/doors/lift.hpp"
#include "frame/doors/path_accelerator.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/records/vodavi.hpp"

using namespace engine;
using namespace museum;

// A goal is a factor on the speed in force, not a new speed: 1 × 3 gives 3, then 3 × 0.5 gives
// 1.5. Had the second one replaced the value, the result would be 0.5.
TEST(PathAccelerators, TwoInTurnMultiplyTheirGoals) {
    TestLoop loop;
    PathAccelerator* a = nullptr;
    PathAccelerator* b = nullptr;
    Collider* rider = nullptr;
    loop.start({{"S", [&](Scene&) {
                     a = GameObject::Create("A")->AddComponent<PathAccelerator>();
                     a->goalSpeed = 3;
                     b = GameObject::Create("B")->AddComponent<PathAccelerator>();
                     b->goalSpeed = 0.5f;
                     GameObject* r = GameObject::Create("Rider");
                     r->setTag("Player");
                     rider = r->AddComponent<SphereCollider>();
                 }}});
    loop.step();
    GameObject* untagged = GameObject::Create("Other");
    // A collider without the Player tag must leave the speed at 1, even after ten frames.
    a->OnTriggerEnter(untagged->AddComponent<SphereCollider>());
    loop.step(10);
    EXPECT_FLOAT_EQ(Vodavi::pathAccelerator, 1);
    a->OnTriggerEnter(rider);
    loop.step(60);
    EXPECT_GT(Vodavi::pathAccelerator, 1.5f);
    EXPECT_LT(Vodavi::pathAccelerator, 2.5f);   // eased, half way
    // Together with the 60 frames before, this outlasts the easing, which must end exactly on its
    // goal. The second accelerator starts from that finished value.
    loop.runFor(1.5);
    EXPECT_FLOAT_EQ(Vodavi::pathAccelerator, 3);
    b->OnTriggerEnter(rider);
    loop.runFor(2.5);
    EXPECT_FLOAT_EQ(Vodavi::pathAccelerator, 1.5f);
}

TEST(CollideWalls, PushTheVisitorEveryHalfSecondUntilOut) {
    TestLoop loop;
    CollideWall* wall = nullptr;
    GameObject* visitor = nullptr;
    loop.start({{"S", [&](Scene&) {
                     wall = GameObject::Create("Wall")->AddComponent<CollideWall>();
                     wall->kickMeX = 2;
                     visitor = GameObject::Create("Visitor");
                     // The collider is on a child while the character controller is on the root.
                     // The push has to go from the collider it was given up to the root, or only
                     // the body would move.
                     GameObject::Create("Body", visitor->transform())->AddComponent<CapsuleCollider>();
                     visitor->AddComponent<CharacterController>();
                 }}});
    loop.step();
    Collider* body = visitor->transform()->Find("Body")->gameObject()->GetComponent<Collider>();
    // Stays inside for a second (60 frames): pushed at 0, 0.5 and 1 s, the root moved.
    for (int i = 0; i <= 60; ++i) {
        wall->OnTriggerStay(body);
        loop.step();
    }
    EXPECT_NEAR(visitor->transform()->position().x, 6, 1e-4f);
    // The controller has to be enabled again after the push, or the visitor could no longer walk.
    EXPECT_TRUE(visitor->GetComponent<CharacterController>()->enabled());
    EXPECT_NE(Vodavi::debAddTxt[3].find("Coll Wall/Body"), std::string::npos) << Vodavi::debAddTxt[3];
}

// Follows liftProgress through its states: 0 waiting, 1 boarded, 2 rising, 3 the kick at the top,
// 4 waiting there, and back to 0. The two button flags are set as opposites by hand, as entering
// and leaving the button would do.
TEST(Lifts, RiseWhenBoardedKickAtTheTopAndDropWhenTheButtonIsFree) {
    TestLoop loop;
    LiftUp* lift = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* cage = GameObject::Create("Cage");
                     // This height of 2 is also where the plateau is expected at the end, although
                     // the plateau itself is created at the origin.
                     cage->transform()->setPosition({0, 2, 0});
                     cage->AddComponent<BoxCollider>()->setIsTrigger(true);
                     lift = GameObject::Create("Lift")->AddComponent<LiftUp>();
                     lift->debugForceMode = true;
                     lift->cage = cage;
                     lift->plateau = GameObject::Create("Moving Plateau");
                     lift->kickSphere = GameObject::Create("KickSphere");
                 }}});
    loop.step(2);
    EXPECT_EQ(lift->liftProgress, 0);
    EXPECT_FLOAT_EQ(lift->yMax, 14);
    EXPECT_FALSE(lift->cage->activeSelf());
    lift->buttonCollIn = true;
    lift->buttonCollOut = false;
    loop.step(2);
    EXPECT_EQ(lift->liftProgress, 1);
    EXPECT_TRUE(lift->cage->activeSelf());
    // Rising begins when the button is released, not when it is pressed: state 1 lasts as long as
    // the visitor stands on it.
    lift->buttonCollIn = false;
    lift->buttonCollOut = true;
    loop.step(30);   // 0.5 s at 8 m/s
    EXPECT_EQ(lift->liftProgress, 2);
    // One of the 30 frames goes to the change of state, so 29 frames at 8 m/s lift it by about
    // 3.87, to 5.87. The tolerance of 0.2 is a little more than one frame of travel, 8 / 60 =
    // 0.13.
    EXPECT_NEAR(lift->plateau->transform()->position().y, 2 + 8 * 29 / 60.0f, 0.2f);
    // From 2 to 14 at 8 m/s takes 1.5 s, about 90 frames, so 200 leaves ample room without letting
    // a stuck lift run on for ever.
    ASSERT_TRUE(loop.runUntil([&] { return lift->liftProgress == 3; }, 200));
    // No player with a rigid body here: the kick is skipped, the lift arrives all the same.
    ASSERT_TRUE(loop.runUntil([&] { return lift->liftProgress != 3; }, 200));
    EXPECT_GT(lift->kickSphere->transform()->localScale().x, 7.5f);
    loop.step(2);   // state 4 with nothing on the button: back down
    EXPECT_EQ(lift->liftProgress, 0);
    loop.step(2);
    EXPECT_FLOAT_EQ(lift->plateau->transform()->position().y, 2);
}

// Both flags are kept as exact opposites: entering sets In and clears Out, leaving does the
// reverse. At rest Out is already true, so a lift sees a free button before anyone has touched it.
TEST(Lifts, CallButtonSharesItsStateThroughTheStatics) {
    TestLoop loop;
    CollideLiftButton* button = nullptr;
    loop.start({{"S", [&](Scene&) { button = GameObject::Create("Button")->AddComponent<CollideLiftButton>(); }}});
    loop.step();
    EXPECT_FALSE(LiftStatus::buttonCollIn);
    EXPECT_TRUE(LiftStatus::buttonCollOut);
    Collider* c = GameObject::Create("Foot")->AddComponent<SphereCollider>();
    button->OnTriggerEnter(c);
    EXPECT_TRUE(LiftStatus::buttonCollIn);
    EXPECT_FALSE(LiftStatus::buttonCollOut);
    button->OnTriggerExit(c);
    EXPECT_FALSE(LiftStatus::buttonCollIn);
    EXPECT_TRUE(LiftStatus::buttonCollOut);
}

TEST(MagicSpheres, TeleportOnlyThePlayerAndCarryOnWithoutTheirMarker) {
    TestLoop loop;
    MagicSphereTouch* sphere = nullptr;
    GameObject* player = nullptr;
    GameObject* target = nullptr;
    loop.start({{"S", [&](Scene&) {
                     player = GameObject::Create("PlayerController");
                     player->AddComponent<CharacterController>();
                     // The sphere is touched by a child of the player, not by the player object
                     // itself, so the handler has to recognise the player through its hierarchy.
                     GameObject::Create("Hand", player->transform())->AddComponent<SphereCollider>();
                     target = GameObject::Create("Target");
                     target->transform()->setPosition({5, 1, 5});
                     sphere = GameObject::Create("Magic")->AddComponent<MagicSphereTouch>();
                     sphere->playerController = player;
                 }}});
    loop.step();
    Collider* hand = player->transform()->Find("Hand")->gameObject()->GetComponent<Collider>();
    sphere->OnTriggerEnter(hand);   // no marker: nothing moves, nothing breaks
    EXPECT_EQ(player->transform()->position(), Vector3(0, 0, 0));
    sphere->dummyGoTo = target->transform();
    // The marker is set by now, so it is the stranger, who is not part of the player, that keeps
    // the player in place.
    sphere->OnTriggerEnter(GameObject::Create("Stranger")->AddComponent<SphereCollider>());
    EXPECT_EQ(player->transform()->position(), Vector3(0, 0, 0));
    sphere->OnTriggerEnter(hand);
    EXPECT_EQ(player->transform()->position(), Vector3(5, 1, 5));
    // The teleport must leave the character controller enabled, otherwise the player would arrive
    // unable to move.
    EXPECT_TRUE(player->GetComponent<CharacterController>()->enabled());
}
