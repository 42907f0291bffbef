/*
 * Checks the OVR-named classes that stand in front of the engine's rig and input. The first two
 * tests build a scene and follow the anchors of OVRCameraRig, first driven by the mouse and then
 * by scripted headset poses. The last one calls OVRInput directly after setting controller state
 * and compares which hand answers. Frames matter for the rig, which moves its anchors during a
 * step, and for press edges, while held buttons and axes are read without one.
 */
#include <gtest/gtest.h>

#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/rig/ovr_shim.hpp"
#include "frame/rig/player_rig.hpp"

using namespace engine;
using namespace museum;
namespace SI = engine::ScriptedInput;

namespace {
// Euler angles are compared here as a range from -180 to 180: a stored 350 gives -10. Without
// this, an upward pitch such as -80 would read as 280.
float SignedPitch(const Transform* t) {
    float p = t->localEulerAngles().x;
    return p > 180 ? p - 360 : p;
}
}  // namespace

TEST(OVRCameraRig, AnchorsAreFoundOrMadeUnderTheTrackingSpaceAndTheMouseLooksAround) {
    TestLoop loop;
    InputDevices::Install();
    // The eye anchor sits directly under the rig and has a height of its own, so the test can tell
    // an anchor that was taken over from one newly made.
    loop.start({{"S", [](Scene&) {
                     GameObject* rig = GameObject::Create("Rig");
                     GameObject* eye = GameObject::Create("CenterEyeAnchor", rig->transform());
                     eye->transform()->setLocalPosition({0, 1.5f, 0});
                     rig->AddComponent<OVRCameraRig>();
                 }}});
    OVRCameraRig* rig = OVRCameraRig::FindOrCreate();
    ASSERT_EQ(rig->gameObject()->name(), "Rig");
    for (Transform* anchor : {rig->CenterEyeAnchor(), rig->LeftHandAnchor(), rig->RightHandAnchor()}) {
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->parent(), rig->TrackingSpace());
    }
    EXPECT_EQ(rig->TrackingSpace()->parent(), rig->transform());
    EXPECT_EQ(rig->CenterEyeAnchor()->localPosition(), Vector3(0, 1.5f, 0));   // the scene's anchor, kept
    // One child means the eye was moved under the tracking space and no second one was left beside
    // it.
    EXPECT_EQ(rig->transform()->childCount(), 1);

    // Mouse up 10 px: the pitch goes down by 2 degrees; a still mouse keeps it.
    struct Row {
        Vector2 delta;
        float pitch;
    };
    // The pitch carries over from row to row, so their order matters. One pixel is 0.2 degrees and
    // the limits are -80 and 80: 1000 px stops at -80, -2000 px at 80, and the last 350 px take 70
    // off, leaving 10.
    const Row rows[] = {{{0, 10}, -2}, {{0, 40}, -10}, {{0, 0}, -10}, {{0, 1000}, -80},
                        {{0, 5}, -80}, {{0, -2000}, 80}, {{0, -50}, 80}, {{0, 350}, 10}};
    for (const Row& r : rows) {
        SI::MouseDelta(r.delta);
        loop.step();
        EXPECT_NEAR(SignedPitch(rig->CenterEyeAnchor()), r.pitch, 1e-3f) << r.delta.y;
    }
    // Sideways movement turns the tracking space and not the eye, so the pitch of 10 from the last
    // row must stay.
    SI::MouseDelta({45, 0});   // 4.5 * 2 degrees about the tracking space's own up axis
    loop.step();
    EXPECT_NEAR(rig->TrackingSpace()->localEulerAngles().y, 9.0f, 1e-3f);
    EXPECT_NEAR(SignedPitch(rig->CenterEyeAnchor()), 10.0f, 1e-3f);

    // A rig made on demand when the scene has none.
    SceneManager::LoadScene(0);
    loop.step();
    // The reload brings back the scene's rig. Destroying it at once makes the next call find none,
    // and the new rig is recognized by its default name.
    DestroyImmediate(OVRCameraRig::FindOrCreate()->gameObject());
    OVRCameraRig* made = OVRCameraRig::FindOrCreate();
    EXPECT_EQ(made->gameObject()->name(), "OVRCameraRig");
    EXPECT_NE(made->CenterEyeAnchor(), nullptr);
}

TEST(OVRCameraRig, WithTheHeadsetTheHandsFollowTheirPosesAndTheEyeTheCamera) {
    TestLoop loop;
    xr::ScriptedXR::Install(1);
    // The loader and the subsystems are started before the scene, so the rig finds a running
    // headset from its first frame.
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    auto [left, right] = xr::ScriptedXR::AddControllers();
    left->setPose(Vector3(-0.3f, 1.1f, 0.4f), Euler(0, 90, 0));
    right->setPose(std::nullopt, Euler(0, 10, 0));   // no position: the anchor stays
    loop.start({{"S", [](Scene&) {
                     // The player stands at (1, 0, 2) while the OVR rig is a separate object. The
                     // eye is therefore compared with the camera in world positions.
                     PlayerRig player = CreatePlayerRig({1, 0, 2});
                     (void)player;
                     GameObject::Create("OVR")->AddComponent<OVRCameraRig>();
                 }}});
    loop.step();
    OVRCameraRig* rig = OVRCameraRig::FindOrCreate();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(glm::distance(rig->LeftHandAnchor()->position(), Vector3(-0.3f, 1.1f, 0.4f)), 0, 1e-4f);
    EXPECT_NEAR(rig->LeftHandAnchor()->eulerAngles().y, 90, 1e-3f);
    // The right pose has a rotation but no position, so the anchor must not jump or take over a
    // stale value.
    EXPECT_EQ(rig->RightHandAnchor()->localPosition(), Vector3(0, 0, 0));
    EXPECT_NEAR(glm::distance(rig->CenterEyeAnchor()->position(), cam->transform()->position()), 0, 1e-4f);
    EXPECT_NEAR(cam->transform()->position().y, 1.36144f, 1e-4f);
}

TEST(OVRInput, FacadeForwardsAndSwapsForTheLeftHand) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    xr::ScriptedXR::SetDisplayRunning(true);
    auto [left, right] = xr::ScriptedXR::AddControllers();
    using B = OVRInput::Button;
    using R = OVRInput::RawButton;
    using C = OVRInput::Controller;

    // The raw stick directions of either stick read the right stick's, like the logical ones.
    xr::ScriptedXR::SetStick(right, "thumbstick", {0, 0.8f});
    // The sticks point in opposite directions, so each answer shows which one was read: up can
    // only come from the right stick.
    xr::ScriptedXR::SetStick(left, "thumbstick", {0, -0.8f});
    EXPECT_TRUE(OVRInput::Get(R::LThumbstickUp));
    EXPECT_TRUE(OVRInput::Get(R::RThumbstickUp));
    EXPECT_FALSE(OVRInput::Get(R::LThumbstickDown));
    EXPECT_TRUE(OVRInput::Get(B::PrimaryThumbstickUp));
    EXPECT_FALSE(OVRInput::Get(R(40)));

    // With the left controller named, primary means the left hand's controls.
    xr::ScriptedXR::SetButton(left, "primaryButton", true);
    xr::ScriptedXR::SetAxis(left, "trigger", 0.7f);
    // Naming LTouch turns One into Three, the left primary button. Without a controller One stays
    // with the right hand, where nothing is pressed.
    EXPECT_TRUE(OVRInput::Get(B::One, C::LTouch));
    EXPECT_FALSE(OVRInput::Get(B::One));
    EXPECT_TRUE(OVRInput::Get(R::X));
    EXPECT_TRUE(OVRInput::Get(B::PrimaryIndexTrigger, C::LTouch));
    EXPECT_FLOAT_EQ(OVRInput::Get(OVRInput::Axis1D::PrimaryIndexTrigger, C::LTouch), 0.7f);
    EXPECT_FLOAT_EQ(OVRInput::Get(OVRInput::Axis1D::SecondaryIndexTrigger), 0.7f);
    // The swap works both ways: secondary normally means the right stick, and with LTouch it gives
    // the left one.
    EXPECT_EQ(OVRInput::Get(OVRInput::Axis2D::SecondaryThumbstick, C::LTouch), Vector2(0, -0.8f));
    // Three already belongs to the left hand and stays as it is; RTouch swaps nothing.
    EXPECT_EQ(OVRInput::Map(B::Three, C::LTouch), B::Three);
    EXPECT_EQ(OVRInput::Map(B::One, C::RTouch), B::One);
    EXPECT_EQ(OVRInput::GetActiveController(), C::Touch);

    xr::ScriptedXR::SetButton(right, "secondaryButton", true);
    loop.step();
    // The raw and the logical name stand for the same control, so the first question must not use
    // up the edge for the second.
    EXPECT_TRUE(OVRInput::GetDown(R::B));
    EXPECT_TRUE(OVRInput::GetDown(B::Two));   // the same edge, asked twice in the frame

    EXPECT_TRUE(OVRManager::isHmdPresent());
    EXPECT_FALSE(OVRManager::Display::recenteredPose());
}
