/*
 * Checks how the hub is put together and how it behaves while running: its doors and signs, the
 * visitor's rig, the manager's log and the state that outlives a scene. Most tests start the full
 * build list through the fixture, step a frame so that start-up code has run, and then look
 * objects up by name. Small components defined here join the running scene to walk the rig, count
 * door entries or stand in for a tab strip. Results kept in static fields outlast a scene, so
 * tests reset such a field where they need to see it change. The last test runs the application as
 * a process and reads its output instead.
 */
#include <cmath>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/hub/game_manager_main.hpp"
#include "frame/doors/doors.hpp"
#include "frame/doors/room_sign.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "frame/locomotion/loco_main_mini.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/player_rig.hpp"
#include "hub_fixture.hpp"
#include "support/run_zelm.hpp"
#include "rooms/planets/song_manager.hpp"

using namespace engine;
using namespace museum;
using hubtest::HubFixture;

// The cases pin the naming rules. A leading number and its dot go, and a space comes before a
// capital or digit that follows a small letter, so "4Planet4D" becomes "Planet 4D" with no gap
// inside "4D". In a run of capitals the split falls before the one that starts a word, as in
// "PELVO Pi". A name made only of digits stays whole.
TEST(HubSigns, RoomNamesFromSceneNames) {
    struct Case { const char* scene; const char* sign; };
    for (auto c : {Case{"1Orbifold", "Orbifold"}, Case{"3ChordGraph", "Chord Graph"}, Case{"6.Theater", "Theater"},
                   Case{"4Planet4D", "Planet 4D"}, Case{"PELVOPi", "PELVO Pi"},
                   Case{"OmbrixRizezOvorido", "Ombrix Rizez Ovorido"}, Case{"12Ent", "Ent"}, Case{"42", "42"}})
        EXPECT_EQ(RoomSignName(c.scene), c.sign) << c.scene;
}

TEST_F(HubFixture, EveryRoomOfTheBuildListHasADoorWithItsSign) {
    startMuseum();
    loop.step();
    const int scenes = SceneManager::sceneCountInBuildSettings();
    ASSERT_GE(scenes, 20);
    std::set<float> angles;
    for (int i = 1; i < scenes; ++i) {
        GameObject* door = GameObject::Find(HubDoorName(i));
        ASSERT_NE(door, nullptr) << i;
        Transform* t = door->transform();
        auto* sign = t->Find("TxtAbove")->gameObject()->GetComponent<TextMesh>();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->text(), RoomSignName(SceneManager::SceneNameAtBuildIndex(i)));
        EXPECT_NE(t->Find("ScreenCube"), nullptr);
        EXPECT_NE(t->Find("InLight")->gameObject()->GetComponent<Light>(), nullptr);
        auto* trigger = t->Find("DoorTrigger")->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        // The way back stands in the hall, in front of its door, above the floor.
        Vector3 back = t->Find("ReturnPosition")->position();
        // The height is dropped so that the distance from the centre is measured along the floor
        // alone.
        Vector3 flat = back - kHubCentre;
        flat.y = 0;
        EXPECT_LT(glm::length(flat), kHubRadius - 1.5f) << i;
        EXPECT_GT(back.y, kHubFloorY);
        // Each door adds its bearing from the centre in radians, rounded to hundredths. Bearings
        // of 1.571 and 1.574 both become 1.57, which leaves the set smaller than the number of
        // doors and fails the size check below.
        angles.insert(std::round(std::atan2(flat.x, flat.z) * 100) / 100);
    }
    EXPECT_EQ(angles.size(), static_cast<std::size_t>(scenes - 1)) << "two doors share a place";
}

TEST_F(HubFixture, TheRigCarriesTheNamesTheFrameLooksUp) {
    startMuseum();
    loop.step();
    GameObject* rig = GameObject::Find("XR Origin (XR Rig)");
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponent<xr::XROrigin>(), nullptr);
    EXPECT_NE(rig->GetComponent<CharacterController>(), nullptr);
    EXPECT_EQ(Vodavi::root.get(), rig->transform());
    Transform* cam = rig->transform()->Find("Camera Offset/Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(Camera::main(), cam->gameObject()->GetComponent<Camera>());
    EXPECT_GT(cam->position().y, kHubFloorY + 1.0f);   // eye height comes from the settings
    // The laser is hidden; the kit's pointer on the right hand drives the panels, in flat mode too.
    GameObject* laser = GameObject::Find("Laser");
    EXPECT_EQ(laser, nullptr) << "an inactive object is not found by name";
    Transform* laserT = rig->transform()->Find("Camera Offset/Right Controller/Laser");
    ASSERT_NE(laserT, nullptr);
    EXPECT_FALSE(laserT->gameObject()->activeSelf());
    auto* pointer = rig->transform()->Find("Camera Offset/Right Controller")->gameObject()->GetComponent<ui::kit::VRPointer>();
    ASSERT_NE(pointer, nullptr);
    // The pointer has to refer to this rig's own beam, which lies under the laser object that was
    // just found inactive.
    EXPECT_EQ(pointer->laserObject.get(), laserT->Find("Beam")->gameObject());
    auto* actions = rig->GetComponent<xr::InputActionManager>();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->actionAssets.size(), 1u);
    EXPECT_NE(actions->actionAssets[0]->name().find("XRI"), std::string::npos);

    // Every room gets the same rig.
    for (int scene : {1, 2, 7}) {
        // The rig is looked up again after each load, since every room brings its own, and
        // Vodavi::root must have moved on to the new one.
        SceneManager::LoadScene(scene);
        loop.step();
        GameObject* r = GameObject::Find("XR Origin (XR Rig)");
        ASSERT_NE(r, nullptr) << scene;
        EXPECT_EQ(Vodavi::root.get(), r->transform()) << scene;
        EXPECT_NE(r->transform()->Find("Camera Offset/Main Camera"), nullptr) << scene;
        EXPECT_NE(r->GetComponentInChildren<ui::kit::VRPointer>(), nullptr) << scene;
        // A room still to come gives the visitor a floor to stand on.
        if (scene == 7) EXPECT_TRUE(Physics::Raycast(r->transform()->position() + Vector3{0, 0.5f, 0}, Vec3::down, 1.0f))
            << scene;
    }
}

namespace {

// Notes the controller walking into a door's volume.
struct DoorProbe : Component, PhysicsEvents {
    int enters = 0;
    void OnTriggerEnter(Collider* c) override {
        // Other colliders may touch the volume too; only one whose object carries a
        // CharacterController counts as the visitor.
        if (c->GetComponent<CharacterController>()) ++enters;
    }
};

// Walks the rig's controller towards a point with gravity, as the locomotion will.
struct WalkTo : Component {
    Vector3 target{0, 0, 0};
    float vy = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        const float dt = Time::deltaTime();
        Vector3 d = target - transform()->position();
        d.y = 0;
        const float len = glm::length(d);
        // Walks at 4 units a second along the floor. Within 0.05 units of the target it stands
        // still, which also keeps the division away from a zero length.
        Vector3 v = len > 0.05f ? d / len * 4.0f : Vector3{0, 0, 0};
        // On the ground the fall speed is put back to a slight downward push, which keeps the
        // controller against the floor. Without this, gravity would add up for as long as it
        // stands there.
        if (cc->isGrounded() && vy < 0) vy = -0.5f;
        vy += -9.81f * dt;
        // Move takes a distance, so the speed is multiplied by the frame time.
        cc->Move((v + Vector3{0, vy, 0}) * dt);
    }
};

}  // namespace

TEST_F(HubFixture, AVisitorDroppedAtTheSafeSpawnCanWalkThroughEveryDoor) {
    startMuseum();
    loop.step();
    GameObject* rig = GameObject::Find("XR Origin (XR Rig)");
    // The test's walker alone moves the rig, and the doors only count (they would load their room).
    rig->GetComponent<LocoMainMini_v3>()->setEnabled(false);
    auto* walk = rig->AddComponent<WalkTo>();
    const Vector3 spawn{VodaviPersistent::LocoMainX, VodaviPersistent::LocoMainY, VodaviPersistent::LocoMainZ};
    for (int i = 1; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        Transform* door = GameObject::Find(HubDoorName(i))->transform();
        // Removed at once, before the rig can reach the trigger, because a room change would
        // destroy the hub in the middle of the loop.
        DestroyImmediate(door->Find("DoorTrigger")->gameObject()->GetComponent<NewDoorScript>());
        auto* probe = door->Find("DoorTrigger")->gameObject()->AddComponent<DoorProbe>();
        rig->transform()->setPosition(spawn);
        // Each door starts from the same state: no fall speed left from the last walk, and a
        // target right at the spawn so that only gravity acts while the rig lands.
        walk->vy = 0;
        walk->target = spawn;
        loop.step(60);
        // The visitor lands on the floor under the spawn point.
        EXPECT_NEAR(rig->transform()->position().y, kHubFloorY, 0.05f) << i;
        walk->target = door->Find("DoorTrigger")->position();
        // The limit of 600 ends the wait when something blocks the way, and the message then tells
        // where the rig stopped.
        const bool reached = loop.runUntil([&] { return probe->enters > 0; }, 600);
        EXPECT_TRUE(reached) << "door " << i << " not reached, stopped at " << rig->transform()->position().x
                             << ", " << rig->transform()->position().z;
        DestroyImmediate(probe);
    }
}

TEST_F(HubFixture, HubManagerLogsTheDisplayStateTurnsTheSkyAndAsksForTheSongToStop) {
    LogCapture cap;
    // The flag is static and could still be set from an earlier test; clearing it shows that this
    // start raises it.
    VodaviPersistent::panic = false;
    startMuseum();
    loop.step();
    const char* lines[] = {"**Game Manager Main Start**", "XR Enabled: False", "XR Active: False", "XR Device: ",
                           "XR Manager is null", "Running on PC"};
    int at = 0;
    for (const char* l : lines) {
        // Each search begins after the previous match, so the lines must come in this order. A
        // missing line leaves `at` where it was, and the rest are still looked for.
        int i = cap.indexOf(l, at);
        EXPECT_GE(i, at) << l;
        if (i >= 0) at = i + 1;
    }
    EXPECT_TRUE(VodaviPersistent::panic);

    loop.step(59);
    auto sky = RenderSettings::skybox();
    ASSERT_TRUE(sky);
    EXPECT_NEAR(sky->GetFloat("_Rotation"), Time::time() * 0.4f, 1e-4);
    // The comparison above would also hold if both sides were zero. At 0.4 per second, passing
    // 0.35 needs at least 0.875 seconds of turning.
    EXPECT_GT(sky->GetFloat("_Rotation"), 0.35f);

    // The play control asks the planet rooms' song player to start over.
    auto* manager = FindObjectOfType<GameManagerMain>();
    ASSERT_NE(manager, nullptr);
    SongManager::startFromRemote = false;
    manager->PlayClicked();
    EXPECT_TRUE(SongManager::startFromRemote);
    EXPECT_TRUE(cap.contains("GMMain Play Clicked"));
}

namespace {
// Stands in for the menu's tab strip. It reports no tab until a test sets `selected`, which allows
// the empty case to be tried as well.
struct FakeTabs : Component, TabSelection {
    Ref<GameObject> selected;
    GameObject* SelectedTabObject() const override { return selected.get(); }
};
}  // namespace

TEST_F(HubFixture, SelectedTabNameFollowsTheTabStripWhenThereIsOne) {
    startMuseum();
    loop.step();
    auto* manager = FindObjectOfType<GameManagerMain>();
    EXPECT_EQ(manager->onGuiTab, "Intro");   // the hub menu's first tab
    manager->theGUI = nullptr;
    // A marker value no tab supplies: if it is still there after a frame, the manager left the
    // name alone.
    manager->onGuiTab = "before";
    loop.step();
    EXPECT_EQ(manager->onGuiTab, "before");   // no tab strip
    auto* tabs = GameObject::Create("Tabs")->AddComponent<FakeTabs>();
    manager->theGUI = tabs;
    loop.step();
    EXPECT_EQ(manager->onGuiTab, "before");   // nothing selected
    tabs->selected = GameObject::Create("IntroTab");
    loop.step();
    EXPECT_EQ(manager->onGuiTab, "IntroTab");
}

TEST_F(HubFixture, FirstStartIsRaisedOnlyByTheFirstHubVisit) {
    LogCapture cap;
    startMuseum();
    loop.step();
    EXPECT_TRUE(VodaviPersistent::firstStart);
    // Cleared by hand here, so a second raise on the way back to the hub would show.
    VodaviPersistent::firstStart = false;   // a door clears it
    SceneManager::LoadScene(1);
    loop.step();
    SceneManager::LoadScene(0);
    loop.step(2);
    EXPECT_FALSE(VodaviPersistent::firstStart);
    // The persistent object wakes once for the whole run, while the hub's manager is built again
    // and starts on both visits.
    EXPECT_EQ(cap.count("[VodaviPersistent] Awake"), 1);
    EXPECT_EQ(cap.count("**Game Manager Main Start**"), 2);
}

TEST(HubRun, AHeadlessRunLogsTheHubManagersStartLinesInOrder) {
    // Owns the run's data folder and deletes it when the test ends, so it has to outlive the
    // process started below.
    hubtest::DataFolder data;
    testsupport::ZelmRun r = testsupport::RunZelm("--headless --frames 3 --data " + data.path.string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::size_t at = 0;
    for (const char* l : {"**Game Manager Main Start**", "XR Enabled: False", "XR Active: False", "XR Device: ",
                          "XR Manager exists: False", "Running on PC"}) {
        std::size_t i = r.output.find(l, at);
        // Stops at the first missing line: adding 1 to npos would wrap round to 0 and restart the
        // search from the top, losing the check on order.
        ASSERT_NE(i, std::string::npos) << l << "\n" << r.output;
        at = i + 1;
    }
}
