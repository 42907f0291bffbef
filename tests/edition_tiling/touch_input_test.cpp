// The tiling edition's taps under scripted fingers and mouse on a 1280 × 720 screen: the hat
// before the Penrose tiling, the tap limits, the double tap's reset, the menu keeping taps
// away, and the back key with the quit dialog and the room's preset dialog.
#include <gtest/gtest.h>

#include "editions/tiling/ombrix_quit_dialog.hpp"
#include "editions/tiling/ombrix_touch_input.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/screen.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "support/screen_panel.hpp"
#include "tilings/hat_fixture.hpp"

using namespace museum;
using namespace museum::RizezOvorido;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace SI = engine::ScriptedInput;

namespace {

struct Edition {
    engine::LogCapture log;
    std::unique_ptr<hattest::HatScene> s;
    OmbrixOrbitCamera* orbit = nullptr;
    OmbrixTouchInput* touch = nullptr;
    RizezOvoridoClickTarget* penrose = nullptr;
    int penroseClicks = 0, hatClicks = 0;
    engine::ListenerId hatListener{};

    Edition() {
        engine::Screen::setSize(1280, 720);
        engine::InputDevices::Install();
        engine::ui::Install();
        s = std::make_unique<hattest::HatScene>(hattest::HatScene::Options{.sceneName = OmbrixTouchInput::SceneName});
        orbit = s->camera->gameObject()->AddComponent<OmbrixOrbitCamera>();
        touch = GameObject::Create("TouchInput")->AddComponent<OmbrixTouchInput>();
        // A Penrose element straight behind the first kite of level I, from where the camera looks.
        s->loop.step();
        GameObject* element = GameObject::Create("Fleur");
        element->transform()->setPosition(KiteCentre() + Vector3(0, 0, 5));
        element->AddComponent<engine::BoxCollider>()->setSize({6, 6, 1});
        penrose = element->AddComponent<RizezOvoridoClickTarget>();
        penrose->Clicked.add([this](RizezOvoridoClickTarget*) { ++penroseClicks; });
        hatListener = HatClickTarget::Clicked.add([this](HatClickTarget*, Vector3) { ++hatClicks; });
        s->loop.step();
    }
    ~Edition() { HatClickTarget::Clicked.remove(hatListener); }

    Vector3 KiteCentre() const { return s->Kite(1, 0)->WorldCentre(*s->hat); }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = s->camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector2 KiteOnScreen() const { return ScreenOf(KiteCentre()); }
    int Clicks() const { return penroseClicks + hatClicks; }
    // A press of one finger held `frames` frames at `at`, released at `to`.
    void Tap(Vector2 at, int frames = 1, Vector2 to = {-1, -1}, int finger = 1) {
        SI::TouchDown(finger, at);
        s->loop.step(frames);
        if (to.x >= 0) {
            SI::TouchMove(finger, to);
            s->loop.step();
        }
        SI::TouchUp(finger);
        s->loop.step();
    }
    void HideHat() {
        s->root->SetActive(false);
        s->loop.step();
    }
    // A screen-space panel over the left quarter of the screen, as the menu stands.
    void AddMenu() {
        AddScreenPanel({0, 0}, {0.25f, 1});
        s->loop.step();
    }
    // Moves the view away from its default, so that a reset shows.
    void MoveView() { orbit->SetPresetPose({30, 20, 40, 60, {2, 2, 0}}); }
    bool ViewIsDefault() const {
        const OmbrixOrbitCamera::PresetPose p = orbit->GetPresetPose(), d = orbit->GetDefaultPresetPose();
        return p.yaw == d.yaw && p.pitch == d.pitch && p.distance == d.distance && p.pan == d.pan;
    }
};

}  // namespace

TEST(OmbrixTouchInput, ATapOnAHatPieceClicksItAndNoPenroseElementBehindIt) {
    Edition e;
    ASSERT_EQ(e.orbit->Shown().distance, 26 * 1.22f);
    e.Tap(e.KiteOnScreen());
    EXPECT_EQ(e.hatClicks, 1);
    EXPECT_EQ(e.penroseClicks, 0);
    // With the hat hidden the same tap reaches the Penrose element.
    e.HideHat();
    e.Tap(e.ScreenOf(e.penrose->transform()->position()));
    EXPECT_EQ(e.hatClicks, 1);
    EXPECT_EQ(e.penroseClicks, 1);
    // The left mouse button taps in the same way.
    SI::MouseMove(e.ScreenOf(e.penrose->transform()->position()));
    SI::MouseDown(engine::MouseButton::Left);
    e.s->loop.step();
    SI::MouseUp(engine::MouseButton::Left);
    e.s->loop.step();
    EXPECT_EQ(e.penroseClicks, 2);
    // Neither component writes a log line.
    for (const auto& line : e.log.messages()) {
        EXPECT_EQ(line.find("OmbrixTouchInput"), std::string::npos) << line;
        EXPECT_EQ(line.find("OmbrixOrbitCamera"), std::string::npos) << line;
    }
}

TEST(OmbrixTouchInput, PressesHeldTooLongMovedTooFarWithASecondFingerOrBegunOnTheMenuClickNothing) {
    Edition e;
    e.HideHat();
    const Vector2 at = e.ScreenOf(e.penrose->transform()->position());
    e.Tap(at, 31);   // 31 frames: more than half a second
    e.Tap(at, 1, at + Vector2(31, 0));
    SI::TouchDown(1, at);
    e.s->loop.step();
    SI::TouchDown(2, at + Vector2(200, 0));
    e.s->loop.step();
    SI::TouchUp(1);
    SI::TouchUp(2);
    e.s->loop.step();
    EXPECT_EQ(e.Clicks(), 0);
    // Within the limits it clicks: 29 frames held, 30 pixels moved.
    e.Tap(at, 27, at + Vector2(30, 0));
    EXPECT_EQ(e.penroseClicks, 1);
    // A press that starts on the menu never reaches the tiling, even when let go over it.
    e.AddMenu();
    const OmbrixOrbitCamera::Pose before = e.orbit->Target();
    SI::TouchDown(1, {100, 360});
    e.s->loop.step();
    SI::TouchMove(1, at);
    e.s->loop.step();
    SI::TouchUp(1);
    e.s->loop.step();
    EXPECT_EQ(e.penroseClicks, 1);
    EXPECT_EQ(e.orbit->Target().pan, before.pan);
}

TEST(OmbrixTouchInput, TwoQuickNearTapsOnEmptySpaceResetTheViewAndSlowerFartherOrInterruptedOnesDoNot) {
    Edition e;
    e.HideHat();
    const Vector2 empty{1100, 150};
    const auto Reset = [&](auto&& taps) {
        e.s->loop.step(30);   // any pending first tap has run out
        e.MoveView();
        taps();
        return e.ViewIsDefault();
    };
    EXPECT_TRUE(Reset([&] {
        e.Tap(empty);
        e.Tap(empty + Vector2(40, 40));   // 56.6 px apart
    }));
    // A third tap right after counts as a new first one.
    EXPECT_FALSE(Reset([&] { e.Tap(empty); }));
    EXPECT_FALSE(Reset([&] {
        e.Tap(empty);
        e.Tap(empty + Vector2(61, 0));
    }));
    EXPECT_FALSE(Reset([&] {
        e.Tap(empty);
        e.s->loop.step(19);   // 20 frames from the release to the next press: a third of a second
        e.Tap(empty);
    }));
    EXPECT_TRUE(Reset([&] {
        e.Tap(empty);
        e.s->loop.step(16);   // 17 frames: 0.28 s
        e.Tap(empty);
    }));
    // A tap on the tiling, a long press, or one begun on the menu cancels the pending first tap.
    const Vector2 element = e.ScreenOf(e.penrose->transform()->position());
    EXPECT_FALSE(Reset([&] {
        e.Tap(empty);
        e.Tap(element);
        e.Tap(empty);
    }));
    EXPECT_FALSE(Reset([&] {
        e.Tap(empty);
        e.Tap(empty, 40);
        e.Tap(empty);
    }));
    e.AddMenu();
    EXPECT_FALSE(Reset([&] {
        e.Tap(empty);
        e.Tap({100, 360});
        e.Tap(empty);
    }));
}

TEST(OmbrixTouchInput, TheBackKeyOpensAndCancelsTheQuitDialogAndWithThePresetDialogOpenOnlyClosesThat) {
    Edition e;
    e.HideHat();
    const Vector2 at = e.ScreenOf(e.penrose->transform()->position());
    const auto Back = [&] {
        SI::KeyDown(engine::Key::Escape);
        e.s->loop.step();
        SI::KeyUp(engine::Key::Escape);
        e.s->loop.step();
    };
    Back();
    ASSERT_TRUE(OmbrixQuitDialog::IsOpen());
    // While it is open taps click nothing and the camera takes no gesture.
    const OmbrixOrbitCamera::Pose before = e.orbit->Target();
    e.Tap(at);
    SI::TouchDown(1, {900, 360});
    e.s->loop.step();
    for (float x : {950.0f, 1000.0f, 1100.0f}) {
        SI::TouchMove(1, {x, 360});
        e.s->loop.step();
    }
    SI::TouchUp(1);
    e.s->loop.step();
    EXPECT_EQ(e.penroseClicks, 0);
    EXPECT_EQ(e.orbit->Target().pan, before.pan);
    Back();
    EXPECT_FALSE(OmbrixQuitDialog::IsOpen());
    e.Tap(at);
    EXPECT_EQ(e.penroseClicks, 1);
    // The room's preset dialog open: the back key closes it and opens no quit dialog.
    GameObject* panel = AddScreenPanel({0, 0}, {0.25f, 1});
    e.s->loop.step();
    RizezOvoridoPresetDialog::Show(panel->GetComponent<engine::ui::Image>(), 2, [] {});
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    Back();
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    EXPECT_FALSE(OmbrixQuitDialog::IsOpen());
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST(OmbrixTouchInput, OutsideTheEditionsSceneTheTouchInputDisablesItself) {
    engine::Screen::setSize(1280, 720);
    engine::InputDevices::Install();
    hattest::HatScene s;
    auto* touch = GameObject::Create("TouchInput")->AddComponent<OmbrixTouchInput>();
    EXPECT_FALSE(touch->enabled());
    EXPECT_EQ(OmbrixOrbitCamera::QuitDialogOpen, nullptr);
}
