#include <gtest/gtest.h>

#include "app/build_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "frame/doors/doors.hpp"
#include "frame/doors/lift.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/hub/hub_scene.hpp"

// The hub's doors and lift with the museum's build list: walking into a room and back.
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
    Transform* door = GameObject::Find(HubDoorName(2))->transform();
    const Vector3 marker = door->Find("ReturnPosition")->position();
    StepInto(loop, door->Find("DoorTrigger"));
    loop.step();
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_TRUE(log.contains("Exit from  0Main -> 2:2Tonnetz"));
    EXPECT_FLOAT_EQ(VodaviPersistent::LocoMainX, marker.x);
    EXPECT_FLOAT_EQ(VodaviPersistent::LocoMainY, marker.y);
    EXPECT_FLOAT_EQ(VodaviPersistent::LocoMainZ, marker.z);

    // In the room a plain volume back to the hub: the hub position stays the door's marker.
    // (A flying rig passes through volumes; here the visitor walks.)
    loop.step(3);
    if (auto* loco = FindObjectOfType<LocoPlanetAll_v3>()) loco->canFly = false;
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
