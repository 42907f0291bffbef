// The room's manager: the recording mode, the H key and the ride button, the display mode's
// start-up, and the panel kept before the visitor's eyes in a headset.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "moebius_fixture.hpp"

namespace {

using namespace moebiustest;

void PressH(TestLoop& loop) {
    ScriptedInput::KeyDown(Key::H);
    loop.step();
    ScriptedInput::KeyUp(Key::H);
    loop.step();
}

TEST(MoebiusManager, TheRecordingModeStartsRidingWithTheLaserLineAndTheListedObjectsHiddenAndTheMenuFollowing) {
    // The room as built, its manager told to record before it starts.
    MoebiusRoomParts parts;
    MoebiusRoom room([&parts](Scene&) {
        parts = BuildMoebiusRoom();
        parts.manager->OnStripforRecording = true;
    });
    GammeManagerMoebius* m = parts.manager;
    EXPECT_TRUE(m->OnStrip());
    ASSERT_NE(m->laser(), nullptr);
    EXPECT_TRUE(m->laser()->activeSelf());
    EXPECT_FALSE(parts.rig.beam->enabled());
    ASSERT_FALSE(m->toHideForRecordingOnStrip.empty());
    for (const auto& go : m->toHideForRecordingOnStrip) EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_TRUE(parts.followMe->IsOn);
    // Riding from the first frame: the view is on the carrier.
    EXPECT_LT(Distance(parts.rig.cameraOffset->transform()->position(), parts.carrier->transform()->position()), 1e-4f);
    EXPECT_FALSE(parts.rig.controller->enabled());
}

TEST(MoebiusManager, HAndTheRideButtonSwitchRidingAndWalkingLogEachChangeAndRidingSwitchesTheFollowToggleOn) {
    MoebiusRoom room;
    LogCapture log;
    GammeManagerMoebius* m = room.manager();
    MyToggle* follow = m->followMeToggle.get();
    ASSERT_NE(follow, nullptr);
    ASSERT_FALSE(m->OnStrip());
    ASSERT_FALSE(follow->IsOn);
    // Walking starts flat: the cursor is free and the laser is on.
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);

    PressH(room.loop);
    EXPECT_TRUE(m->OnStrip());
    EXPECT_TRUE(follow->IsOn);
    EXPECT_EQ(log.count("[GammeManagerMoebius] onStrip: True"), 1);
    PressH(room.loop);
    EXPECT_FALSE(m->OnStrip());
    EXPECT_TRUE(follow->IsOn) << "leaving the strip leaves the toggle as it was";
    EXPECT_EQ(log.count("[GammeManagerMoebius] onStrip: False"), 1);

    // The menu's ride button does the same.
    GameObject* button = GameObject::FindIncludingInactive(kMoebiusRideButtonName);
    ASSERT_NE(button, nullptr);
    follow->SetOn(false, true);
    button->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_TRUE(m->OnStrip());
    EXPECT_TRUE(follow->IsOn);
    EXPECT_EQ(log.count("[GammeManagerMoebius] onStrip: True"), 2);
    room.loop.step();
    EXPECT_LT(Distance(room.draw()->playerTrackingSpace->transform()->position(),
                       room.draw()->dummyPos->transform()->position()),
              1e-4f);
}

// The room switches the laser on; its line is drawn from the hand only in a headset. In flat
// mode the mouse points, and the line from the resting hand would only cross the view.
bool LaserLineDrawn() {
    MoebiusRoom room;
    GameObject* laser = room.manager()->laser();
    EXPECT_TRUE(laser && laser->activeInHierarchy());
    auto* line = laser ? laser->GetComponentInChildren<LineRenderer>(true) : nullptr;
    EXPECT_TRUE(line);
    return line && line->enabled();
}

TEST(MoebiusManager, InFlatModeTheLaserItSwitchesOnDrawsNoLine) { EXPECT_FALSE(LaserLineDrawn()); }

TEST(MoebiusManager, InAHeadsetTheLaserItSwitchesOnDrawsItsLine) {
    xr::ScriptedXR::Install(1);
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    EXPECT_TRUE(LaserLineDrawn());
}

TEST(MoebiusManager, StartingBeforeTheDisplayModeIsKnownForcesFlatMode) {
    // No detector has settled yet when the manager alone starts.
    ZELMInputSystem::ZELMInput::SetForcePC(false);
    TestLoop loop;
    loop.start({{"bare", [](Scene&) { GameObject::Create("M")->AddComponent<GammeManagerMoebius>(); }}});
    loop.step(2);
    EXPECT_TRUE(ZELMInputSystem::ZELMInput::ForcePC());
    EXPECT_FALSE(VRModeDetector::IsVRInitialized());
    // With nothing set, switching and the panel step do nothing harmful.
    GammeManagerMoebius* m = FindObjectOfType<GammeManagerMoebius>();
    m->ToggleStrip();
    loop.step();
    EXPECT_TRUE(m->OnStrip());
    loop.shutdown();
    ZELMInputSystem::ZELMInput::SetForcePC(false);
}

// A camera and a panel alone with the manager, so that nothing else moves the panel.
struct PanelScene {
    TestLoop loop;
    Ref<Camera> camera;
    Ref<GameObject> panel;
    Ref<GammeManagerMoebius> manager;
    explicit PanelScene(bool headset) {
        if (headset) xr::ScriptedXR::SetDisplayRunning(true);
        loop.start({{"panel", [this](Scene&) {
                         GameObject* eye = GameObject::Create("Main Camera");
                         eye->setTag("MainCamera");
                         eye->transform()->setPosition({3, 1.7f, -2});
                         camera = eye->AddComponent<Camera>();
                         panel = GameObject::Create("RoomMenu");
                         panel->transform()->setPosition({50, 50, 50});
                         manager = GameObject::Create("GammeManagerMoebius")->AddComponent<GammeManagerMoebius>();
                         manager->guiTop = panel;
                     }}});
        loop.step();
    }
    ~PanelScene() {
        loop.shutdown();
        xr::Reset();
    }
    void Look(const Vector3& euler) {
        camera->transform()->setEulerAngles(euler);
        loop.step();
    }
};

TEST(MoebiusManager, InAHeadsetThePanelStaysItsDistanceAheadOnTheHorizontalAndAlongTheViewWhenLookingStraightDown) {
    PanelScene s(true);
    ASSERT_TRUE(VRModeDetector::IsVRInitialized());
    const float distance = s.manager->guiFollowDistance;
    ASSERT_EQ(distance, 2);
    Transform* eye = s.camera->transform();
    Transform* panel = s.panel->transform();
    for (Vector3 euler : {Vector3{0, 0, 0}, Vector3{30, 45, 0}, Vector3{-60, 200, 10}, Vector3{84, 90, 0}}) {
        s.Look(euler);
        Vector3 d = eye->forward();
        d.y = 0;
        d = glm::normalize(d);
        const Vector3 want = eye->position() + d * distance;
        EXPECT_LT(Distance(panel->position(), want), 1e-4f) << euler.x << " " << euler.y;
        EXPECT_NEAR(panel->position().y, eye->position().y, 1e-4f);
        EXPECT_LT(Distance(panel->forward(), d), 1e-4f);
    }
    // Straight down the level direction vanishes: the panel lies along the view itself.
    for (float pitch : {90.0f, -90.0f, 87.0f}) {
        s.Look({pitch, 30, 0});
        const Vector3 forward = eye->forward();
        ASSERT_LT(forward.x * forward.x + forward.z * forward.z, 0.01f);
        EXPECT_LT(Distance(panel->position(), eye->position() + forward * distance), 1e-4f) << pitch;
        const Quaternion q = panel->rotation();
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    }
}

TEST(MoebiusManager, InFlatModeThePanelIsNotMoved) {
    PanelScene s(false);
    ASSERT_FALSE(VRModeDetector::IsVRInitialized());
    s.Look({10, 70, 0});
    s.Look({0, 0, 0});
    EXPECT_EQ(s.panel->transform()->position(), Vector3(50, 50, 50));
}

}  // namespace
