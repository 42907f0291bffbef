// The pi edition's touch viewer: orbit, pinch zoom, vertical pan and the double tap.
#include <cmath>

#include "edition_pi_fixture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace pieditiontest;

TEST_F(PiCameraTest, StartFacesThePivotAndCapturingThenApplyingLeavesTheCameraWhereItStood) {
    Start({3, 9, -7});
    const Vector3 at = camera()->position();
    EXPECT_LT(Distance(at, Vector3(3, 9, -7)), 1e-3f);
    EXPECT_LT(Distance(camera()->forward(), Normalized(Vector3(0, 5, 0) - at)), 1e-3f);
    EXPECT_NEAR(input->_pitch, std::asin(4 / Magnitude(Vector3(3, 4, -7))) * Mathf::Rad2Deg, 1e-3f);
    input->CaptureCurrentPoseAsSpherical();
    input->ApplyPose();
    EXPECT_LT(Distance(camera()->position(), at), 1e-3f);
    // On the pivot itself the camera backs off along its forward to the nearest distance.
    camera()->setPosition({0, 5, 0});
    input->CaptureCurrentPoseAsSpherical();
    EXPECT_EQ(input->_distance, 2);
}

TEST_F(PiCameraTest, DragsPinchesAndWheelNotchesFollowTheFormulasAndStopAtEachLimit) {
    Start();
    EXPECT_NEAR(input->_yaw, 0, 1e-3f);
    EXPECT_NEAR(input->_distance, 10, 1e-4f);
    Drag(1, {600, 300}, {640, 320});   // 0.25° a pixel
    EXPECT_NEAR(input->_yaw, 10, 1e-3f);
    EXPECT_NEAR(input->_pitch, 5, 1e-3f);
    Drag(1, {600, 0}, {600, 700});
    EXPECT_EQ(input->_pitch, 80);
    Drag(1, {600, 700}, {600, 0}, 8);
    EXPECT_EQ(input->_pitch, -80);

    // Wheel: two units a notch, out to 40 × 2 and in to 2; the frames stay not interacting.
    SI::MouseMove({100, 100});
    for (int i = 0; i < 40; ++i) {
        SI::Scroll(-1);
        loop.step();
        EXPECT_FALSE(input->UserIsInteracting);
    }
    EXPECT_EQ(input->_distance, 80);
    for (int i = 0; i < 45; ++i) {
        SI::Scroll(1);
        loop.step();
    }
    EXPECT_EQ(input->_distance, 2);

    // Pinch: spreading 100 px closer by 2; the first frame of a pinch only records.
    input->_distance = 20;
    SI::TouchDown(1, {500, 300});
    SI::TouchDown(2, {600, 300});
    loop.step();
    EXPECT_TRUE(input->UserIsInteracting);
    EXPECT_EQ(input->_distance, 20);
    SI::TouchMove(2, {700, 300});
    loop.step();
    EXPECT_NEAR(input->_distance, 18, 1e-4f);
    EXPECT_FALSE(input->_usePivotPos) << "no vertical movement, no pan";
    // Both fingers up by 100 px: the look-at point goes down by 8.
    SI::TouchMove(1, {500, 400});
    SI::TouchMove(2, {700, 400});
    loop.step();
    EXPECT_NEAR(input->Pivot().y, 5 - 8, 1e-4f);
    for (int i = 0; i < 20; ++i) {
        SI::TouchMove(1, {500, 400.0f + 100 * (i + 1)});
        SI::TouchMove(2, {700, 400.0f + 100 * (i + 1)});
        loop.step();
    }
    EXPECT_EQ(input->Pivot().y, -50);
    SI::TouchUp(1);
    SI::TouchUp(2);
    loop.step();
    // After the first pan the look-at height no longer follows the pivot object.
    pivot->setPosition({0, 30, 0});
    EXPECT_EQ(input->Pivot().y, -50);
    input->invertPan = true;
    input->PanVertical(1000);
    EXPECT_EQ(input->Pivot().y, 100);
    EXPECT_NEAR(camera()->position().y - 100, -std::sin(input->_pitch * Mathf::Deg2Rad) * -input->_distance, 1e-3f);

    // A left-button drag orbits like a finger and marks the frames as interacting.
    const float yaw = input->_yaw;
    SI::MouseMove({100, 100});
    loop.step();
    SI::MouseDown(MouseButton::Left);
    loop.step();
    SI::MouseMove({140, 100});
    loop.step();
    EXPECT_TRUE(input->UserIsInteracting);
    SI::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_NEAR(input->_yaw, yaw + 10, 1e-3f);
}

TEST_F(PiCameraTest, TwoQuickNearTapsMakeADoubleTapAndAThirdStartsANewPair) {
    Start();
    int doubles = 0;
    input->DoubleTapped.add([&] { ++doubles; });
    Tap({300, 300});
    Tap({340, 320});
    EXPECT_EQ(doubles, 1);
    Tap({340, 320});
    EXPECT_EQ(doubles, 1) << "a third quick tap starts a new pair";
    Tap({340, 320});
    EXPECT_EQ(doubles, 2);
    // Too far apart, too slow, or a tap that travelled: no double tap.
    Tap({300, 300});
    Tap({400, 300});
    EXPECT_EQ(doubles, 2);
    loop.runFor(1);
    Tap({400, 300});
    loop.runFor(0.4);
    Tap({400, 300});
    EXPECT_EQ(doubles, 2);
    loop.runFor(1);
    Drag(1, {400, 300}, {480, 300});
    Tap({480, 300});
    EXPECT_EQ(doubles, 2) << "a drag is no tap";
    // Ending a pinch one finger after the other leaves a drag that taps when lifted still.
    loop.runFor(1);
    Tap({600, 300});
    SI::TouchDown(1, {600, 300});
    SI::TouchDown(2, {700, 300});
    loop.step();
    SI::TouchUp(2);
    loop.step();
    SI::TouchUp(1);
    loop.step();
    EXPECT_EQ(doubles, 3);
    // A mouse click is a tap as well.
    loop.runFor(1);
    for (int i = 0; i < 2; ++i) {
        SI::MouseMove({200, 200});
        SI::MouseDown(MouseButton::Left);
        loop.step();
        SI::MouseUp(MouseButton::Left);
        loop.step();
    }
    EXPECT_EQ(doubles, 4);
}

TEST_F(PiCameraTest, ADoubleTapWithNobodyListeningResetsTheViewAroundThePannedPivot) {
    Start();
    Drag(1, {600, 300}, {700, 340});
    input->Zoom(7);
    input->PanVertical(-3);
    loop.runFor(1);
    Tap({300, 300});
    Tap({300, 300});
    EXPECT_NEAR(input->_yaw, 0, 1e-3f);
    EXPECT_NEAR(input->_pitch, 0, 1e-3f);
    EXPECT_NEAR(input->_distance, 10, 1e-3f);
    EXPECT_LT(Distance(camera()->position(), Vector3(0, 2, -10)), 1e-3f);
}

TEST_F(PiCameraTest, ATouchThatStartsOverTheInterfaceNeitherOrbitsNorTaps) {
    Start({0, 5, -10}, {0, 5, 0}, [] {
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<ui::EventSystem>();
        es->AddComponent<ui::StandaloneInputModule>();
        GameObject* cv = ui::CreateUIObject("Canvas");
        cv->AddComponent<ui::Canvas>();
        cv->AddComponent<ui::GraphicRaycaster>();
        GameObject* panel = ui::CreateUIObject("Panel", cv->transform());
        ui::RectTransform::Of(panel)->setSizeDelta({200, 200});
        panel->AddComponent<ui::Image>();
    });
    loop.step();
    ASSERT_TRUE(Apk_PiTouchInput::IsPointerOverUI({640, 360}));
    ASSERT_FALSE(Apk_PiTouchInput::IsPointerOverUI({100, 100}));
    int doubles = 0;
    input->DoubleTapped.add([&] { ++doubles; });
    Drag(1, {640, 360}, {700, 400});
    EXPECT_NEAR(input->_yaw, 0, 1e-4f);
    Tap({640, 360});
    Tap({640, 360});
    EXPECT_EQ(doubles, 0);
    SI::MouseMove({640, 360});
    SI::Scroll(-1);
    loop.step();
    EXPECT_NEAR(input->_distance, 10, 1e-4f) << "the wheel over the interface";
}
