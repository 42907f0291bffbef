/*
 * Opens, closes and places the room menu from the headset's A button or the F1 key. A short press
 * toggles on release, while a long press fires during the hold and brings the menu back to its
 * default place. Both end in SetGUIOpen, which also informs the locomotion and restores the tab
 * and settings. While the menu is open and not attached, Update turns it towards the camera, and
 * on a computer the mouse wheel changes its distance.
 */
#include "frame/panels/gui_toggler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/panels/gui_text_reader.hpp"
#include "frame/panels/settings_panel.hpp"
#include "frame/panels/title_bar.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;
using ZELMInputSystem::ZELMInput;

namespace {
// The float sum of frame times may fall a hair short of the hold time.
bool heldLongEnough(float held) { return held + 1e-4f >= SimpleGUIToggler::k_LongPress; }
}  // namespace

void SimpleGUIToggler::Start() {
    // Looked up once: a theater presence that appears later does not switch off the input handling
    // in Update. The opening routine below runs either way.
    _theaterPresent = FindObjectOfType<TheaterPlayerPresence>(true) != nullptr;
    for (auto& o : laserVisuals)
        if (o) o->SetActive(true);
    for (auto& o : alwaysVisible)
        if (o) o->SetActive(true);
    if (mainGui) StartRoutine(opening());
}

Routine SimpleGUIToggler::opening() {
    co_await NextFrame();
    while (!Camera::main()) co_await NextFrame();
    // The placement turns the menu towards the main camera, so the routine waits until there is
    // one, then one frame more before reading its position.
    co_await NextFrame();
    if (!attached()) PlaceAtDummy();
    SetGUIOpen(true);
}

bool SimpleGUIToggler::attached() const { return mainGui && TitleBar::AttachedIn(mainGui.get()); }

void SimpleGUIToggler::Update() {
    if (_theaterPresent) return;
    if (xr::XRSettings::enabled()) {
        headsetInput();
    } else {
        keyboardInput();
        wheel();
    }
    if (mainGui && mainGui->activeSelf() && !attached()) FaceCamera();
}

// The A press counts while Back is up. Pressing Back during a hold ends it without toggling, and
// if A is still down when Back is released, a new hold starts from zero.
void SimpleGUIToggler::headsetInput() {
    const bool back = ZELMInput::Get(ZELMInputSystem::Button::Back);
    const bool a = ZELMInput::Get(ZELMInputSystem::Button::One);
    if (a && !back) {
        _aDown = true;
        _aHeld += Time::deltaTime();
        // Fires once per hold; _longFired also keeps the later release from toggling the menu
        // closed again.
        if (!_longFired && heldLongEnough(_aHeld)) {
            _longFired = true;
            Debug::Log("[GUI] Long-press A reset menu to default position", this);
            PlaceAtDummy();
            SetGUIOpen(true);
        }
    } else if (_aDown) {
        if (!_longFired && !back) ToggleGUI();
        _aDown = false;
        _aHeld = 0;
        _longFired = false;
    }
}

// Works as the A button does, without the Back rule, and the long press also detaches the menu and
// levels the view.
void SimpleGUIToggler::keyboardInput() {
    Keyboard* kb = Keyboard::current();
    if (!kb) return;
    if (kb->isPressed(Key::F1)) {
        _f1Down = true;
        _f1Held += Time::deltaTime();
        if (!_f1LongFired && heldLongEnough(_f1Held)) {
            _f1LongFired = true;
            Debug::Log("[GUI] Long-press F1 reset menu to default position", this);
            // Detached before the placement, because wheel and the facing step in Update leave an
            // attached menu alone.
            if (mainGui)
                if (TitleBar* bar = TitleBar::AttachedIn(mainGui.get())) bar->Detach();
            if (auto* loco = FindObjectOfType<BaseVRLocomotion>()) loco->RelevelPitch();
            PlaceAtDummy();
            SetGUIOpen(true);
        }
    } else if (_f1Down) {
        if (!_f1LongFired) ToggleGUI();
        _f1Down = false;
        _f1Held = 0;
        _f1LongFired = false;
    }
}

void SimpleGUIToggler::wheel() {
    if (!mainGui || !mainGui->activeSelf() || attached()) return;
    Mouse* mouse = Mouse::current();
    Camera* cam = Camera::main();
    if (!mouse || !cam) return;
    // While a slider is selected the wheel does not move the menu, so one scroll can't act on
    // both.
    if (ui::EventSystem* es = ui::EventSystem::current())
        if (GameObject* sel = es->currentSelectedGameObject())
            if (sel->GetComponent<ui::Slider>()) return;
    const float scroll = mouse->scroll().y;
    if (std::abs(scroll) <= 0.01f) return;
    const Vector3 from = cam->transform()->position();
    Transform* t = mainGui->transform();
    const Vector3 d = t->position() - from;
    const float len = glm::length(d);
    // A menu at the camera's own position gives no direction to move along, and the division below
    // would be by zero.
    if (len < 1e-6f) return;
    // Scrolling up brings the menu nearer. From 2 units away, a scroll of 1 with a step of 0.1
    // gives 1.9, then the limits apply; scrollMinDistance must not exceed scrollMaxDistance. The
    // direction from the camera is kept.
    const float dist = std::clamp(len - scroll * scrollStepDistance, scrollMinDistance, scrollMaxDistance);
    t->setPosition(from + d / len * dist);
}

void SimpleGUIToggler::FaceCamera() {
    Camera* cam = Camera::main();
    if (!mainGui || !cam) return;
    Transform* t = mainGui->transform();
    Vector3 target = cam->transform()->position();
    // Taking the menu's own height keeps the look direction level, so the menu stays upright when
    // the visitor is taller or looks down on it.
    target.y = t->position().y;
    Vector3 look = target - t->position();
    // With the camera straight above or below, no level direction is left to normalize, so the
    // last rotation is kept.
    if (glm::length(look) < 1e-6f) return;
    // Looking at the camera, then half a turn about the vertical: the face is towards the visitor.
    const Quaternion toCamera = LookRotation(glm::normalize(look), Vec3::up);
    t->setRotation(toCamera * glm::angleAxis(Mathf::PI, Vec3::up));
}

// Without a default position the menu stays where it is and keeps its rotation.
void SimpleGUIToggler::PlaceAtDummy() {
    if (!mainGui || !dummyGuiPosition) return;
    mainGui->transform()->setPosition(dummyGuiPosition->position());
    FaceCamera();
}

// The one place that changes the open state, so the menu object, guiON and the locomotion agree.
// The tab and settings steps run on opening alone.
void SimpleGUIToggler::SetGUIOpen(bool open) {
    if (!mainGui) return;
    mainGui->SetActive(open);
    Vodavi::guiON = open;
    if (auto* loco = FindObjectOfType<BaseVRLocomotion>()) loco->SetMenuState(open);
    if (!open) return;
    // Searched under the menu first, then in the whole scene, since the reader may sit outside the
    // menu object. Inactive objects are included in both searches.
    GuiTextReader* reader = mainGui->GetComponentInChildren<GuiTextReader>(true);
    if (!reader) reader = FindObjectOfType<GuiTextReader>(true);
    if (reader) reader->EnsureAtLeastIntroVisible();
    SettingsPanel* settings = mainGui->GetComponentInChildren<SettingsPanel>(true);
    if (!settings) settings = FindObjectOfType<SettingsPanel>(true);
    if (settings) settings->RestoreFromPersistedState();
}

void SimpleGUIToggler::ToggleGUI() {
    if (!mainGui) return;
    const bool open = !mainGui->activeSelf();
    // Moved before it is shown, so it does not appear at its old place first; an attached menu
    // keeps its position.
    if (open && !attached()) PlaceAtDummy();
    SetGUIOpen(open);
}

}  // namespace museum
