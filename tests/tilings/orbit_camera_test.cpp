// The phone edition's orbit camera under scripted fingers, mouse and wheel on a 1280 × 720
// screen: default views, the dead zone, the pinch, the cylinder and sphere limits, the views
// kept per mode, the interface and the quit dialog keeping gestures away, and the smoothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "hat_fixture.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"
#include "support/screen_panel.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace SI = engine::ScriptedInput;

namespace {

constexpr float ScreenHeight = 720;

struct OrbitScene {
    engine::TestLoop loop{1.0f / 60};
    TilingFactor* settings = nullptr;
    OmbrixOrbitCamera* orbit = nullptr;
    engine::Camera* camera = nullptr;

    explicit OrbitScene(float fov = 60, bool withPanel = false) {
        engine::Screen::setSize(1280, 720);
        engine::InputDevices::Install();
        engine::ui::Install();
        loop.start({{OmbrixOrbitCamera::EditionSceneName, [&, fov, withPanel](engine::Scene&) {
                         settings = GameObject::Create("PenroseTilesRoot")->AddComponent<TilingFactor>();
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         camera = cam->AddComponent<engine::Camera>();
                         camera->fieldOfView = fov;
                         orbit = cam->AddComponent<OmbrixOrbitCamera>();
                         if (withPanel) AddPanel();
                     }}});
        loop.step();
    }
    // A screen-space panel over the left quarter of the screen.
    static void AddPanel() { AddScreenPanel({0, 0}, {0.25f, 1}); }
    const OmbrixOrbitCamera::Pose& target() const { return orbit->Target(); }
    // Moves one finger from `from` through the points given, one frame each, and lifts it.
    void Drag(int finger, Vector2 from, std::initializer_list<Vector2> through) {
        SI::TouchDown(finger, from);
        loop.step();
        for (Vector2 p : through) {
            SI::TouchMove(finger, p);
            loop.step();
        }
        SI::TouchUp(finger);
        loop.step();
    }
    // Holds a mouse button from `from` through the points given, one frame each, and lets it go.
    void MouseDrag(engine::MouseButton button, Vector2 from, std::initializer_list<Vector2> through) {
        SI::MouseMove(from);
        SI::MouseDown(button);
        loop.step();
        for (Vector2 p : through) {
            SI::MouseMove(p);
            loop.step();
        }
        SI::MouseUp(button);
        loop.step();
    }
    // World units per pixel at the target distance, as the pan uses it.
    float UnitsPerPixel() const {
        return target().distance * 2 * std::tan(glm::radians(camera->fieldOfView) / 2) / ScreenHeight;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(EditionOrbitCamera, TheVerticalPlaneStartsLowerByAShareOfTheVisibleHeightAndFartherWhileTheHatIsShown) {
    hattest::HatScene s({.sceneName = OmbrixOrbitCamera::EditionSceneName});
    s.camera->fieldOfView = 50;
    auto* orbit = s.camera->gameObject()->AddComponent<OmbrixOrbitCamera>();
    s.loop.step();
    ExpectNear(orbit->GetDefaultPresetPose().pan, {0, -4.437f, 0});
    EXPECT_NEAR(orbit->GetDefaultPresetPose().distance, 31.72f, 1e-4f);
    s.root->SetActive(false);   // the Penrose tiling shown instead
    ExpectNear(orbit->GetDefaultPresetPose().pan, {0, -3.637f, 0});
    // A reset jumps there at once, without smoothing.
    orbit->SetPresetPose({40, 20, 10, 60, {3, 3, 0}});
    orbit->ResetCamera();
    ExpectNear(orbit->Shown().pan, {0, -3.637f, 0});
    EXPECT_EQ(orbit->Shown().distance, 26);
    ExpectNear(orbit->transform()->position(), {0, -3.637f, -26});
    EXPECT_EQ(s.camera->fieldOfView, 50);
    // Inside the sphere the hat widens the reset's field of view instead.
    s.root->SetActive(true);
    s.settings->projectionMode = ProjectionMode::Sphere;
    orbit->ResetCamera();
    EXPECT_NEAR(orbit->Shown().fov, 73.2f, 1e-4f);
    EXPECT_NEAR(s.camera->fieldOfView, 73.2f, 1e-4f);
}

TEST(EditionOrbitCamera, AFingerPansTheVerticalPlaneOnlyByTheMovementBeyondTheDeadZone) {
    OrbitScene s;
    const Vector3 start = s.target().pan;
    const float k = s.UnitsPerPixel();
    SI::TouchDown(1, {640, 360});
    s.loop.step();
    SI::TouchMove(1, {665, 360});   // inside the 30 px dead zone
    s.loop.step();
    ExpectNear(s.target().pan, start);
    SI::TouchMove(1, {680, 360});   // leaves it: still no move
    s.loop.step();
    ExpectNear(s.target().pan, start);
    SI::TouchMove(1, {740, 380});   // 60 right and 20 up beyond it
    s.loop.step();
    // The model follows the finger: the orbit target moves the other way.
    ExpectNear(s.target().pan, start - Vector3(60 * k, 20 * k, 0));
    // The shown pose settles toward the target, and gets there.
    EXPECT_GT(s.orbit->Shown().pan.x, s.target().pan.x);
    SI::TouchUp(1);
    s.loop.step(120);
    ExpectNear(s.orbit->Shown().pan, s.target().pan);
    // A long drag stops at the largest pan.
    s.Drag(1, {640, 360}, {{700, 360}, {1270, 360}, {1270, 700}});
    s.Drag(1, {640, 360}, {{700, 360}, {1270, 360}, {1270, 700}});
    EXPECT_NEAR(glm::length(s.target().pan), 15, 1e-4f);
}

TEST(EditionOrbitCamera, APinchSetsTheDistanceByTheSpreadsRatioAfterThePairsFirstFrameAndAZeroSpreadChangesNothing) {
    OrbitScene s;
    const float d0 = s.target().distance;
    SI::TouchDown(1, {540, 360});
    SI::TouchDown(2, {740, 360});   // 200 px apart
    s.loop.step();
    EXPECT_EQ(s.target().distance, d0);
    EXPECT_EQ(s.target().yaw, 0);
    SI::TouchMove(1, {515, 360});
    SI::TouchMove(2, {765, 360});   // 250 px, the midpoint kept
    s.loop.step();
    EXPECT_NEAR(s.target().distance, d0 * 200 / 250, 1e-4f);
    EXPECT_EQ(s.target().yaw, 0);
    // Moving together turns: 0.2° a pixel.
    SI::TouchMove(1, {565, 360});
    SI::TouchMove(2, {815, 360});
    s.loop.step();
    EXPECT_NEAR(s.target().yaw, 10, 1e-4f);
    // Both fingers on one point: no zoom, no division by zero.
    SI::TouchMove(1, {600, 300});
    SI::TouchMove(2, {600, 300});
    s.loop.step();
    const float d1 = s.target().distance;
    SI::TouchMove(1, {600, 301});
    s.loop.step();
    EXPECT_EQ(s.target().distance, d1);
    EXPECT_TRUE(std::isfinite(s.target().distance));
    // The finger left after a pinch does not pan until every finger is up.
    SI::TouchUp(2);
    s.loop.step();
    const Vector3 pan = s.target().pan;
    for (float x : {650.0f, 700.0f, 800.0f, 900.0f}) {
        SI::TouchMove(1, {x, 301});
        s.loop.step();
    }
    ExpectNear(s.target().pan, pan);
    SI::TouchUp(1);
    s.loop.step();
    s.Drag(1, {600, 300}, {{640, 300}, {700, 300}});
    EXPECT_LT(s.target().pan.x, pan.x);
}

TEST(EditionOrbitCamera, OnTheCylinderASidewaysDragMovesNothingAndVerticalPansStopAtTheLimit) {
    OrbitScene s;
    s.settings->projectionMode = ProjectionMode::Cylinder;
    s.loop.step();
    EXPECT_EQ(s.target().distance, 24);
    s.Drag(1, {300, 360}, {{340, 360}, {900, 360}, {1200, 360}});
    ExpectNear(s.target().pan, {0, 0, 0});
    s.Drag(1, {640, 100}, {{640, 140}, {640, 200}});
    EXPECT_NEAR(s.target().pan.y, -60 * s.UnitsPerPixel(), 1e-4f);
    for (int i = 0; i < 3; ++i) s.Drag(1, {640, 10}, {{640, 50}, {640, 710}});
    EXPECT_EQ(s.target().pan.y, -15);
    for (int i = 0; i < 6; ++i) s.Drag(1, {640, 710}, {{640, 670}, {640, 10}});
    EXPECT_EQ(s.target().pan.y, 15);
}

TEST(EditionOrbitCamera, APanWithTheViewAlongThePlaneStaysFiniteAndInThePlane) {
    OrbitScene s;
    s.settings->projectionMode = ProjectionMode::Plane;
    s.loop.step();
    s.orbit->SetPresetPose({0, 0, 26, 60, {}});   // looking along the horizontal plane
    s.Drag(1, {640, 300}, {{640, 340}, {640, 400}});
    const Vector3 pan = s.target().pan;
    EXPECT_TRUE(std::isfinite(pan.x) && std::isfinite(pan.y) && std::isfinite(pan.z));
    EXPECT_EQ(pan.y, 0);
    // k × 60 up, slid along the view: 4 times as far (1 / 0.25), into the plane, toward the viewer.
    EXPECT_NEAR(pan.z, 60 * s.UnitsPerPixel() / OmbrixOrbitCamera::MinViewToPlane, 1e-3f);
}

TEST(EditionOrbitCamera, InsideTheSphereWheelNotchesStepTheFieldOfViewAndADragTurnsTheOtherWay) {
    OrbitScene s;
    // Outside: a drag to the right turns right; the wheel steps the distance by 2.
    s.orbit->SetPresetPose({0, 0, 26, 60, {}});
    SI::MouseMove({900, 360});
    SI::Scroll(3);   // one step a frame, whatever the wheel's magnitude
    s.loop.step();
    EXPECT_EQ(s.target().distance, 24);
    s.MouseDrag(engine::MouseButton::Right, {900, 360}, {{950, 360}});
    EXPECT_NEAR(s.target().yaw, 10, 1e-4f);

    s.settings->projectionMode = ProjectionMode::Sphere;
    s.loop.step();
    EXPECT_EQ(s.target().fov, 60);
    EXPECT_EQ(s.target().pitch, -70);
    for (int i = 0; i < 3; ++i) {
        SI::Scroll(1);
        s.loop.step();
    }
    EXPECT_EQ(s.target().fov, 45);
    for (int i = 0; i < 10; ++i) {
        SI::Scroll(1);
        s.loop.step();
    }
    EXPECT_EQ(s.target().fov, 30);
    for (int i = 0; i < 20; ++i) {
        SI::Scroll(-0.5f);
        s.loop.step();
    }
    EXPECT_EQ(s.target().fov, 90);
    EXPECT_EQ(s.target().distance, 20);   // the wheel leaves the distance alone inside
    // A finger past the dead zone looks around: to the right turns left, up looks up.
    s.Drag(1, {600, 360}, {{640, 360}, {690, 360}, {690, 410}});
    EXPECT_NEAR(s.target().yaw, -10, 1e-4f);
    EXPECT_NEAR(s.target().pitch, -70 + 10, 1e-4f);
    // The eye stays inside the sphere, below its centre, whatever the turn.
    s.loop.step(60);
    const Vector3 eye = s.orbit->transform()->position();
    ExpectNear(eye, {0, -6.22f - 0.3f, 0});
    EXPECT_NEAR(s.camera->fieldOfView, 90, 1e-3f);
}

TEST(EditionOrbitCamera, TheSpheresEyeStaysPutAsTheModelScalesOrFollowsTheCentreWhenToldTo) {
    OrbitScene s;
    s.settings->projectionMode = ProjectionMode::Sphere;
    s.settings->sphereScale = 1.5f;
    s.loop.step();
    // R = 9.33; h = clamp(9.33 − 0.3 − 6.22, ±0.85 R) = 2.81; the eye at h − R below the root.
    ExpectNear(s.orbit->transform()->position(), {0, 2.81f - 9.33f, 0});
    s.orbit->sphereEyeStaysPut = false;
    s.loop.step();
    ExpectNear(s.orbit->transform()->position(), {0, -0.45f - 9.33f, 0});
    s.settings->sphereScale = 0.1f;   // the eye stays within 85 % of the radius
    s.orbit->sphereEyeStaysPut = true;
    s.loop.step();
    ExpectNear(s.orbit->transform()->position(), {0, -0.622f * 0.85f - 0.622f, 0});
}

TEST(EditionOrbitCamera, EachModeKeepsItsOwnViewAcrossModeChanges) {
    OrbitScene s;
    s.Drag(1, {640, 360}, {{680, 360}, {740, 360}});
    s.orbit->SetPresetPose({15, 10, 30, 60, s.target().pan});
    const OmbrixOrbitCamera::Pose vertical = s.target();
    s.settings->projectionMode = ProjectionMode::Plane;
    s.loop.step();
    EXPECT_EQ(s.target().pitch, 60);
    s.Drag(1, {640, 360}, {{680, 360}, {800, 360}});
    const Vector3 planePan = s.target().pan;
    s.settings->projectionMode = ProjectionMode::Sphere;
    s.loop.step();
    SI::MouseMove({900, 360});
    SI::Scroll(1);
    s.loop.step();
    s.settings->projectionMode = ProjectionMode::PlaneVertical;
    s.loop.step();
    // Back at once, without smoothing, exactly as left.
    EXPECT_EQ(s.orbit->Shown().yaw, vertical.yaw);
    EXPECT_EQ(s.orbit->Shown().distance, vertical.distance);
    ExpectNear(s.orbit->Shown().pan, vertical.pan, 0);
    s.settings->projectionMode = ProjectionMode::Plane;
    s.loop.step();
    ExpectNear(s.target().pan, planePan, 0);
    s.settings->projectionMode = ProjectionMode::Sphere;
    s.loop.step();
    EXPECT_EQ(s.target().fov, 55);
}

TEST(EditionOrbitCamera, TouchesBegunOverThePanelAndGesturesWhileTheQuitDialogIsOpenMoveNothing) {
    OrbitScene s(60, true);
    const OmbrixOrbitCamera::Pose start = s.target();
    // Begun over the panel: judged by where it began, even when it leaves the panel.
    s.Drag(1, {100, 360}, {{300, 360}, {700, 360}, {900, 400}});
    ExpectNear(s.target().pan, start.pan, 0);
    // One finger on the panel, one on the tiling: the free one pans alone.
    SI::TouchDown(1, {100, 360});
    SI::TouchDown(2, {640, 360});
    s.loop.step();
    SI::TouchMove(1, {500, 360});
    SI::TouchMove(2, {700, 360});
    s.loop.step();
    SI::TouchMove(2, {760, 360});
    s.loop.step();
    EXPECT_EQ(s.target().distance, start.distance);
    EXPECT_LT(s.target().pan.x, start.pan.x);
    SI::TouchUp(1);
    SI::TouchUp(2);
    s.loop.step();
    // The wheel and the right button over the panel do nothing.
    SI::MouseMove({100, 360});
    SI::Scroll(1);
    s.loop.step();
    s.MouseDrag(engine::MouseButton::Right, {100, 360}, {{900, 360}});
    EXPECT_EQ(s.target().distance, start.distance);
    EXPECT_EQ(s.target().yaw, 0);

    // While the quit dialog is open nothing moves; after it closes, a finger held through it
    // pans only once every finger has been lifted.
    static bool open = false;
    OmbrixOrbitCamera::QuitDialogOpen = [] { return open; };
    const OmbrixOrbitCamera::Pose before = s.target();
    open = true;
    SI::TouchDown(1, {640, 360});
    s.loop.step();
    SI::TouchMove(1, {700, 360});
    s.loop.step();
    SI::MouseMove({800, 360});
    SI::Scroll(1);
    s.loop.step();
    open = false;
    for (float x : {760.0f, 820.0f, 900.0f}) {
        SI::TouchMove(1, {x, 360});
        s.loop.step();
    }
    ExpectNear(s.target().pan, before.pan, 0);
    EXPECT_EQ(s.target().distance, before.distance);
    SI::TouchUp(1);
    s.loop.step();
    s.Drag(1, {640, 360}, {{680, 360}, {740, 360}});
    EXPECT_LT(s.target().pan.x, before.pan.x);
    OmbrixOrbitCamera::QuitDialogOpen = nullptr;
}

TEST(EditionOrbitCamera, TheLeftButtonPansPastTheDeadZoneAndAPressOverThePanelDoesNothingWhileHeld) {
    OrbitScene s(60, true);
    const Vector3 start = s.target().pan;
    const float k = s.UnitsPerPixel();
    s.MouseDrag(engine::MouseButton::Left, {640, 360}, {{660, 360}, {680, 360}, {720, 360}});
    ExpectNear(s.target().pan, start - Vector3(40 * k, 0, 0));
    s.MouseDrag(engine::MouseButton::Left, {100, 360}, {{300, 360}, {600, 360}, {900, 360}});
    ExpectNear(s.target().pan, start - Vector3(40 * k, 0, 0));
}
