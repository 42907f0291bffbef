#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "frame/build_list.hpp"
#include "frame/doors/ball_kill_floor.hpp"
#include "frame/doors/doors.hpp"
#include "frame/doors/lift.hpp"
#include "frame/doors/path_accelerator.hpp"
#include "frame/hub/hub_scene.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_ball_tag.hpp"

using namespace engine;
using namespace museum;

namespace {

GameObject* Rig() { return GameObject::Find("XR Origin (XR Rig)"); }

// Walks the rig into a trigger volume: it stands just outside, then steps in.
void StepInto(TestLoop& loop, Transform* volume) {
    Rig()->transform()->setPosition(volume->position() + Vector3{0, -1.0f, 0} - volume->forward() * 1.2f);
    loop.step();
    Rig()->transform()->setPosition(volume->position() + Vector3{0, -1.0f, 0});
    loop.step(2);
}

}  // namespace

TEST(Doors, ADoorStoresItsMarkerAndAVolumeBackToTheHubPlacesTheVisitorThere) {
    TestLoop loop;
    LogCapture log;
    loop.start(BuildList(), 0);
    loop.step(3);
    Transform* door = GameObject::Find(HubDoorName(3))->transform();
    const Vector3 marker = door->Find("ReturnPosition")->position();
    StepInto(loop, door->Find("DoorTrigger"));
    loop.step();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
    EXPECT_TRUE(log.contains("Exit from  0Main -> 3:3ChordGraph"));
    EXPECT_FLOAT_EQ(VodaviPersistent::LocoMainX, marker.x);
    EXPECT_FLOAT_EQ(VodaviPersistent::LocoMainY, marker.y);
    EXPECT_FLOAT_EQ(VodaviPersistent::LocoMainZ, marker.z);

    // In the room a plain volume back to the hub: the hub position stays the door's marker.
    // (A flying rig passes through volumes; here the visitor walks.)
    loop.step(3);
    FindObjectOfType<LocoPlanetAll_v3>()->canFly = false;
    GameObject* back = GameObject::Create("Back");
    back->transform()->setPosition(Rig()->transform()->position() + Vector3{0, 1, 3});
    back->AddComponent<BoxCollider>()->setIsTrigger(true);
    back->AddComponent<CollideGotoScene>()->gotoSceneNr = 0;
    StepInto(loop, back->transform());
    loop.step(3);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    const Vector3 p = Rig()->transform()->position();
    EXPECT_NEAR(p.x, marker.x, 0.05f);
    EXPECT_NEAR(p.z, marker.z, 0.05f);
    EXPECT_LE(p.y, marker.y + 0.01f);
}

TEST(Doors, ADoorWithoutItsMarkerStillLoadsItsRoomAndKeepsTheHubPosition) {
    TestLoop loop;
    LogCapture log;
    loop.start(BuildList(), 0);
    loop.step(3);
    VodaviPersistent::SetHubSafeSpawn();
    Transform* trigger = GameObject::Find(HubDoorName(2))->transform()->Find("DoorTrigger");
    trigger->gameObject()->GetComponent<NewDoorScript>()->ReturnPosition = nullptr;
    StepInto(loop, trigger);
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(VodaviPersistent::LocoMainX, VodaviPersistent::HubSafeSpawn.x);
    EXPECT_EQ(VodaviPersistent::LocoMainZ, VodaviPersistent::HubSafeSpawn.z);
    EXPECT_EQ(log.messages(LogType::Warning).size() > 0, true);
}

TEST(Doors, DoorLightsDimAsTheVisitorComesNear) {
    TestLoop loop;
    loop.start(BuildList(), 0);
    loop.step(3);
    Transform* trigger = GameObject::Find(HubDoorName(5))->transform()->Find("DoorTrigger");
    auto* door = trigger->gameObject()->GetComponent<NewDoorScript>();
    ASSERT_NE(door->inLight.get(), nullptr);
    loop.step();
    EXPECT_FLOAT_EQ(door->inLight->intensity, door->lightMax);   // far: capped at the squared 5 m
    EXPECT_FLOAT_EQ(door->inLight->range, door->rangeMax);
    // One metre in front of the volume (a squared distance of 1): a fifth of the light, the
    // range raised to its least.
    Rig()->transform()->setPosition(trigger->position() - trigger->forward() * 1.0f);
    Rig()->GetComponent<BaseVRLocomotion>()->setEnabled(false);
    Rig()->GetComponent<CharacterController>()->setEnabled(false);
    loop.step();
    EXPECT_NEAR(door->distToMe, 1.0f, 1e-3f);
    EXPECT_NEAR(door->inLight->intensity, 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(door->inLight->range, door->rangeMin);
    Vodavi::root = nullptr;   // no root: the light stays as it is
    Rig()->transform()->setPosition({10, 5, -7});
    loop.step();
    EXPECT_NEAR(door->inLight->intensity, 0.6f, 1e-3f);
}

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
    a->OnTriggerEnter(untagged->AddComponent<SphereCollider>());
    loop.step(10);
    EXPECT_FLOAT_EQ(Vodavi::pathAccelerator, 1);
    a->OnTriggerEnter(rider);
    loop.step(60);
    EXPECT_GT(Vodavi::pathAccelerator, 1.5f);
    EXPECT_LT(Vodavi::pathAccelerator, 2.5f);   // eased, half way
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
    EXPECT_TRUE(visitor->GetComponent<CharacterController>()->enabled());
    EXPECT_NE(Vodavi::debAddTxt[3].find("Coll Wall/Body"), std::string::npos) << Vodavi::debAddTxt[3];
}

TEST(Lifts, RiseWhenBoardedKickAtTheTopAndDropWhenTheButtonIsFree) {
    TestLoop loop;
    LiftUp* lift = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* cage = GameObject::Create("Cage");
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
    lift->buttonCollIn = false;
    lift->buttonCollOut = true;
    loop.step(30);   // 0.5 s at 8 m/s
    EXPECT_EQ(lift->liftProgress, 2);
    EXPECT_NEAR(lift->plateau->transform()->position().y, 2 + 8 * 29 / 60.0f, 0.2f);
    ASSERT_TRUE(loop.runUntil([&] { return lift->liftProgress == 3; }, 200));
    // No player with a rigid body here: the kick is skipped, the lift arrives all the same.
    ASSERT_TRUE(loop.runUntil([&] { return lift->liftProgress != 3; }, 200));
    EXPECT_GT(lift->kickSphere->transform()->localScale().x, 7.5f);
    loop.step(2);   // state 4 with nothing on the button: back down
    EXPECT_EQ(lift->liftProgress, 0);
    loop.step(2);
    EXPECT_FLOAT_EQ(lift->plateau->transform()->position().y, 2);
}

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

TEST(PiBalls, DespawnOnceByHeightOrLifetimeAndReportWhetherCaught) {
    TestLoop loop;
    GameManagerPI* pi = nullptr;
    loop.start({{"S", [&](Scene&) { pi = GameObject::Create("GameManagerPI")->AddComponent<GameManagerPI>(); }}});
    loop.step();
    // Without a lifetime a ball lives until it falls below -300 m.
    GameObject* plain = pi->SpawnBall('3', {0, 0, 0});
    plain->GetComponent<Rigidbody>()->setUseGravity(false);
    loop.runFor(3);
    ASSERT_EQ(pi->spawnedBalls.size(), 1u);
    plain->transform()->setPosition({0, -300.5f, 0});
    loop.step(2);
    EXPECT_TRUE(pi->spawnedBalls.empty());
    EXPECT_EQ(FindObjectsOfType<BallKillFloor>().size(), 0u);

    // The phone edition: digit balls live ballLifetime seconds and count as played or missed.
    pi->phoneEdition = true;
    pi->ballLifetime = 1;
    pi->waitingCount = 1;
    GameObject* caught = pi->SpawnBall('1', {0, 0, 0});
    GameObject* missed = pi->SpawnBall('4', {2, 0, 0});
    for (GameObject* b : {caught, missed}) b->GetComponent<Rigidbody>()->setUseGravity(false);
    caught->GetComponent<PiBallTag>()->captured = true;
    loop.runFor(1.2);
    EXPECT_EQ(pi->playedCount, 1);
    EXPECT_EQ(pi->missedCount, 1);
    EXPECT_EQ(pi->waitingCount, 0);
    EXPECT_TRUE(pi->spawnedBalls.empty());
    // A ball despawned by hand once more reports nothing new.
    GameObject* again = pi->SpawnBall('5', {0, 0, 0});
    auto* kill = again->GetComponent<BallKillFloor>();
    kill->Despawn();
    kill->Despawn();
    EXPECT_EQ(pi->missedCount, 2);
    EXPECT_EQ(pi->waitingCount, 0) << "never below 0";
}

TEST(MagicSpheres, TeleportOnlyThePlayerAndCarryOnWithoutTheirMarker) {
    TestLoop loop;
    MagicSphereTouch* sphere = nullptr;
    GameObject* player = nullptr;
    GameObject* target = nullptr;
    loop.start({{"S", [&](Scene&) {
                     player = GameObject::Create("PlayerController");
                     player->AddComponent<CharacterController>();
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
    sphere->OnTriggerEnter(GameObject::Create("Stranger")->AddComponent<SphereCollider>());
    EXPECT_EQ(player->transform()->position(), Vector3(0, 0, 0));
    sphere->OnTriggerEnter(hand);
    EXPECT_EQ(player->transform()->position(), Vector3(5, 1, 5));
    EXPECT_TRUE(player->GetComponent<CharacterController>()->enabled());
}

TEST(Lifts, TheHubLiftCarriesTheVisitorUpTwelveMetres) {
    TestLoop loop;
    loop.start(BuildList(), 0);
    loop.step(3);
    auto* lift = FindObjectOfType<LiftUp>();
    ASSERT_NE(lift, nullptr);
    Transform* plateau = lift->plateau->transform();
    Transform* button = plateau->Find("Button in Lift");
    const Vector3 top = plateau->position() + Vector3{0, 0.06f, 0};
    // Onto the button: the cage closes.
    Rig()->transform()->setPosition({button->position().x, top.y, button->position().z});
    ASSERT_TRUE(loop.runUntil([&] { return lift->liftProgress == 1; }, 30));
    // Off the button, still on the plateau: it rises with the visitor on it.
    const Vector3 corner = plateau->position() - (button->position() - plateau->position()) * Vector3{1, 0, 1};
    Rig()->transform()->setPosition({corner.x, top.y, corner.z});
    ASSERT_TRUE(loop.runUntil([&] { return lift->liftProgress == 3; }, 300));
    EXPECT_GT(Rig()->transform()->position().y, kHubFloorY + 11.5f);
}
