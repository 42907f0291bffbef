/*
 * Each frame Update boils the devices down to one pointer sample (position, pressed, released,
 * second finger) and hands it to Process, which follows a single press from its start to its
 * release. A press that stays short and still goes on to Tap, which offers it to the hat, then to
 * a physics ray, and leaves it to EmptyTap when neither finds a target. An empty tap waiting for
 * its partner is remembered in _emptyTapTime, where minus infinity stands for none. The quit
 * dialog cuts in ahead of the pointer: while it is open, no press is followed.
 */
#include "editions/tiling/ombrix_touch_input.hpp"

#include <algorithm>

#include "editions/analytics/ombrix_session_analytics.hpp"
#include "editions/tiling/ombrix_quit_dialog.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace museum {

using RizezOvorido::OmbrixOrbitCamera;

namespace {

constexpr float QuitMinimumSeconds = 1;

}  // namespace

void OmbrixTouchInput::Awake() {
    // The object's own scene: while a scene is being loaded it is not yet the active one.
    const engine::Scene* scene = gameObject()->scene();
    if (!scene || scene->name() != SceneName) {
        setEnabled(false);
        return;
    }
    // Set only past the scene check, so a component that has switched itself off leaves the
    // camera's pointer as it was.
    OmbrixOrbitCamera::QuitDialogOpen = &OmbrixQuitDialog::IsOpen;
}

// The scene goes: a later scene starts with no dialog and no quitting flag.
void OmbrixTouchInput::OnDestroy() {
    OmbrixQuitDialog::ResetStatics();
    // Cleared only while it still holds this function, so a different one set meanwhile stays.
    if (OmbrixOrbitCamera::QuitDialogOpen == &OmbrixQuitDialog::IsOpen) OmbrixOrbitCamera::QuitDialogOpen = nullptr;
}

void OmbrixTouchInput::Update() {
    if (engine::Keyboard* keys = engine::Keyboard::current(); keys && keys->wasPressedThisFrame(engine::Key::Escape)) {
        if (OmbrixQuitDialog::IsOpen()) OmbrixQuitDialog::Cancel();   // refused once quitting has begun
        else if (RizezOvorido::RizezOvoridoPresetDialog::IsOpen()) RizezOvorido::RizezOvoridoPresetDialog::Close();
        else OmbrixQuitDialog::Show([this] { StartRoutine(Quit()); });
    }
    // Asked after the key has been handled, so what the key did to the dialog counts in this same
    // frame. Dropping the press here keeps a finger that was down when the dialog opened from
    // clicking the tiling after it closes.
    if (OmbrixQuitDialog::IsOpen()) {
        _tracking = false;
        ForgetTap();
        return;
    }
    engine::Touchscreen* ts = engine::Touchscreen::current();
    // The primary touch is the oldest finger on the screen; the list keeps the order of arrival.
    const engine::Touch* primary = ts && !ts->touches().empty() ? &ts->touches().front() : nullptr;
    const bool primaryHeld = primary && primary->isDown();
    const bool primaryReleased = primary && primary->phase == engine::TouchPhase::Ended;
    // A touch in its Ended phase still goes to Process, which needs that one sample to see the
    // release. Without a usable touch the mouse takes over.
    if (!primaryHeld && !primaryReleased) {
        if (primary && primary->phase == engine::TouchPhase::Canceled) _tracking = false;
        if (engine::Mouse* mouse = engine::Mouse::current())
            Process(mouse->position(), mouse->wasPressedThisFrame(engine::MouseButton::Left),
                    mouse->wasReleasedThisFrame(engine::MouseButton::Left), false);
        return;
    }
    const auto held =
        std::count_if(ts->touches().begin(), ts->touches().end(), [](const engine::Touch& t) { return t.isDown(); });
    Process(primary->position, primary->phase == engine::TouchPhase::Began, primaryReleased, held > 1);
}

void OmbrixTouchInput::Process(engine::Vector2 pos, bool pressed, bool released, bool secondFinger) {
    if (pressed) {
        // A press over the interface is never tracked, so its later release falls out at the check
        // below.
        _tracking = !IsOverUI(pos);
        if (!_tracking) ForgetTap();
        _startPos = pos;
        _startTime = engine::Time::unscaledTime();
    }
    if (!_tracking) return;
    // The distance is taken from the start point and tested on each sample: a finger that strays
    // 40 pixels and comes back has already lost its tap.
    if (secondFinger || engine::Distance(_startPos, pos) > tapMaxMovePixels) {
        _tracking = false;
        ForgetTap();
        return;
    }
    if (!released) return;
    _tracking = false;
    if (engine::Time::unscaledTime() - _startTime <= tapMaxSeconds) Tap(pos);
    else ForgetTap();
}

void OmbrixTouchInput::Tap(engine::Vector2 screenPos) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(screenPos);
    if (RizezOvorido::HatRaycastBridge::TryClickAt(ray)) {
        ForgetTap();
        return;
    }
    RizezOvorido::RizezOvoridoTilesController::SettleAllColliders();
    engine::RaycastHit hit;
    const int everyLayerButLabels = RizezOvorido::HatRaycastBridge::EveryLayerButIgnore;
    // A hit on a collider without a click target counts as empty space, just like no hit.
    if (engine::Physics::Raycast(ray, hit, rayLength, everyLayerButLabels) && hit.collider) {
        if (auto* target = hit.collider->GetComponent<RizezOvorido::RizezOvoridoClickTarget>()) {
            ForgetTap();
            target->OnRaycastClick();
            return;
        }
    }
    EmptyTap(screenPos);
}

void OmbrixTouchInput::EmptyTap(engine::Vector2 pos) {
    // The pause runs from the release of the first tap to the press of the second.
    if (_startTime - _emptyTapTime <= doubleTapMaxInterval && engine::Distance(_emptyTapPos, pos) <= doubleTapMaxMove) {
        // The pair is used up, so a third quick tap starts a new pair instead of resetting the
        // view again.
        ForgetTap();
        if (!_orbit) _orbit = engine::FindObjectOfType<OmbrixOrbitCamera>();
        if (_orbit) _orbit->ResetCamera();
        return;
    }
    // This tap becomes the first of a possible pair. Released at 2.0 s, it pairs with a press at
    // 2.25 s (0.25 is within 0.3), however late within the tap limit that press is let go.
    _emptyTapTime = engine::Time::unscaledTime();
    _emptyTapPos = pos;
}

// No quit sound on this path: the flush, then at least a second of real time, then the end.
engine::Routine OmbrixTouchInput::Quit() {
    const double t0 = engine::Time::realtimeSinceStartupAsDouble();
    if (Ombrix_SessionAnalytics* recorder = Ombrix_SessionAnalytics::Instance()) {
        engine::RoutineHandle flush = recorder->StartRoutine(recorder->FlushSessionRoutine());
        co_await flush;
    }
    // The flush counts towards the minimum: one that took 0.4 s leaves 0.6 s to wait, one of 1.5 s
    // leaves nothing.
    const double remaining = QuitMinimumSeconds - (engine::Time::realtimeSinceStartupAsDouble() - t0);
    if (remaining > 0) co_await engine::WaitForSecondsRealtime(remaining);
    engine::Application::Quit();
}

}  // namespace museum
