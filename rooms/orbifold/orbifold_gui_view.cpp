// The panel's view: the angle and projection sliders serve the projector in the cube layout
// and the ring in the ring layout, each layout keeping its own slider settings; automatic
// rotation of the cube, the ring's turning, the layout switches and the L key; and the
// neighbour-count sliders that keep each other in order.
#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"

namespace museum {

namespace {

// Speeds are signed and grow by kAutoRotFactor with further presses one way: 1, 1.2, 1.44 and so
// on, until the sixteenth press is cut to kAutoRotMax.
constexpr float kAutoRotStart = 1;    // degrees a second after the first press
constexpr float kAutoRotFactor = 1.2f;
constexpr float kAutoRotMax = 15;

// Null unless the ring is the layout now shown, which is how the handlers below choose between the
// ring and the cube's projector.
RingRadialLayout* ActiveRing() {
    LayoutManager* lm = LayoutManager::Instance;
    return lm && lm->IsRing() ? dynamic_cast<RingRadialLayout*>(lm->Active()) : nullptr;
}

// The manager's ring whether or not it is the active layout. OnLayoutChangedAnglesSync needs this
// when the manager already reports the cube but the ring's last angles must still be read.
RingRadialLayout* RingSlot(const LayoutManager* lm) {
    return lm ? dynamic_cast<RingRadialLayout*>(lm->ringLayout.get()) : nullptr;
}


// Held within 0..360.
float Wrap360(float x) {
    // Rounding down, not towards zero, brings negatives into range: -30 gives -30 + 360 = 330. The
    // clamp then holds any rounding error at the ends.
    float w = x - 360.0f * std::floor(x / 360.0f);
    return std::clamp(w, 0.0f, 360.0f);
}

// Pressing against the current direction does not brake step by step but starts afresh at 1: -5
// becomes 1, while 10 becomes 12 and 14 becomes 15. SpeedDown mirrors this.
float SpeedUp(float s) { return s <= 0 ? kAutoRotStart : std::min(std::abs(s) * kAutoRotFactor, kAutoRotMax); }
float SpeedDown(float s) { return s >= 0 ? -kAutoRotStart : -std::min(std::abs(s) * kAutoRotFactor, kAutoRotMax); }

// The layout manager for a request: the scene's, or a new one.
LayoutManager* RequestManager() { return LayoutManager::Instance ? LayoutManager::Instance : LayoutManager::GetOrCreate(); }

}  // namespace

// Without a layout manager the answer is false, so the panel behaves as in the cube layout.
bool OrbifoldGUI::IsRingActive() const { return LayoutManager::Instance && LayoutManager::Instance->IsRing(); }

// ---- angle and projection sliders ------------------------------------------------------------

void OrbifoldGUI::OnAngleSliderChanged(int axis, float v) {
    const std::array<const Text*, 3> texts{&txtAngleXW, &txtAngleYW, &txtAngleZW};
    if (axis < 0 || axis > 2) return;
    // The text is set before the sync check, so it also follows the values restored on a layout
    // switch. The layout itself is then left alone, because OnLayoutChangedAnglesSync writes all
    // three angles together afterwards.
    SetText(texts[axis]->get(), engine::Format("{0:F0}°", v));
    if (_syncingAnglesForLayoutSwitch) return;
    if (RingRadialLayout* ring = ActiveRing()) {
        // A rotation still running would carry the ring away from the angle just chosen. The other
        // two axes are read back from the ring so that only this one changes.
        ring->StopAllWorldRotations();
        engine::Vector3 e = ring->WorldRotation();
        e[axis] = v;
        ring->SetWorldRotationDegrees(e);
    } else if (OrbifoldProjector* p = orbifoldProjector.get()) {
        (axis == 0 ? p->angleXW : axis == 1 ? p->angleYW : p->angleZW) = v;
    }
}

// One slider with two meanings: the spin of the ring (0..1) or the projection factor of the cube
// (2..30). While the range is being exchanged, only the text follows.
void OrbifoldGUI::OnProjectionFactorChanged(float v) {
    if (!_syncingProjFactorForLayoutSwitch) {
        if (RingRadialLayout* ring = ActiveRing()) ring->SetInternalSpinFromSlider(v);
        else if (OrbifoldProjector* p = orbifoldProjector.get()) p->projectionFactor = v;
    }
    SetText(txtProjectionFactor.get(), engine::Format("{0:F2}", v));
}

void OrbifoldGUI::OnResetProjectionFactor() {
    // The reset goes through the slider, so the handle moves too. Each value lies inside the range
    // its layout gives the slider: 0 in 0..1, 10 in 2..30.
    if (engine::ui::Slider* s = sldProjectionFactor.get()) s->setValue(IsRingActive() ? 0.0f : 10.0f);
}

// ---- rotation buttons ------------------------------------------------------------------------

void OrbifoldGUI::OnRotXWPlus() {
    // In the ring layout the press belongs to the ring alone, and the cube's speed and pause flag
    // stay as they were. The other X and Y buttons work the same way.
    if (RingRadialLayout* ring = ActiveRing()) return ring->AccelWorldRotationX(+1);
    _autoRotPaused = false;
    _autoRotXSpeed = SpeedUp(_autoRotXSpeed);
}

void OrbifoldGUI::OnRotXWMinus() {
    if (RingRadialLayout* ring = ActiveRing()) return ring->AccelWorldRotationX(-1);
    _autoRotPaused = false;
    _autoRotXSpeed = SpeedDown(_autoRotXSpeed);
}

void OrbifoldGUI::OnRotYWPlus() {
    if (RingRadialLayout* ring = ActiveRing()) return ring->AccelWorldRotationY(+1);
    _autoRotPaused = false;
    _autoRotYSpeed = SpeedUp(_autoRotYSpeed);
}

void OrbifoldGUI::OnRotYWMinus() {
    if (RingRadialLayout* ring = ActiveRing()) return ring->AccelWorldRotationY(-1);
    _autoRotPaused = false;
    _autoRotYSpeed = SpeedDown(_autoRotYSpeed);
}

// The cube's automatic rotation has only X and Y speeds, so outside the ring layout the Z buttons
// do nothing.
void OrbifoldGUI::OnRotZWPlus() {
    if (RingRadialLayout* ring = ActiveRing()) ring->AccelWorldRotationZ(+1);
}

void OrbifoldGUI::OnRotZWMinus() {
    if (RingRadialLayout* ring = ActiveRing()) ring->AccelWorldRotationZ(-1);
}

void OrbifoldGUI::OnRotPause() {
    if (RingRadialLayout* ring = ActiveRing()) return ring->StopAllWorldRotations();
    // A second press only lifts the pause. The speeds were set to 0 by the first, so the cube
    // stays still until a rotation button is pressed.
    if (_autoRotPaused) {
        _autoRotPaused = false;
        return;
    }
    _autoRotPaused = true;
    _autoRotXSpeed = _autoRotYSpeed = 0;
    OrbifoldProjector* p = orbifoldProjector ? orbifoldProjector.get() : OrbifoldProjector::Instance;
    // Automatic rotation turns the projector without moving the sliders, so the angles are cleared
    // here directly and not left to the sliders. The ZW angle is kept.
    if (p) p->angleXW = p->angleYW = 0;
    // The listeners run also for a slider already at 0, so the texts drop the turned angle.
    for (int axis : {0, 1}) {
        engine::ui::Slider* s = (axis == 0 ? sldAngleXW : sldAngleYW).get();
        if (!s) continue;
        if (s->value() != 0) s->setValue(0);
        else OnAngleSliderChanged(axis, 0);
    }
}

// ---- the per-frame step ----------------------------------------------------------------------

void OrbifoldGUI::Update() {
    // The key comes before the dimming, so a transition that it starts at once is shown on the
    // button in the same frame.
    HandleLayoutKey();
    UpdateLayoutToggleDimming();
    UpdateAutoRotation(engine::Time::deltaTime());
}

void OrbifoldGUI::HandleLayoutKey() {
    engine::Keyboard* kb = engine::Keyboard::current();
    if (kb && kb->wasPressedThisFrame(engine::Key::L)) OnLayoutToggleClicked();
}

void OrbifoldGUI::UpdateLayoutToggleDimming() {
    const bool dimmed = LayoutManager::Instance && LayoutManager::Instance->IsTransitioning();
    // The button is touched only when a transition begins or ends, not on every frame.
    if (dimmed == _layoutBtnDimmed) return;
    _layoutBtnDimmed = dimmed;
    if (engine::ui::Button* b = btnLayoutToggle.get()) {
        TintButton(b, dimmed ? _layoutBtnDimmedColor : _layoutBtnNormalColor);
        // This blocks only the mouse path. The L key calls OnLayoutToggleClicked directly, which
        // therefore checks for a transition itself.
        b->setInteractable(!dimmed);
    }
}

void OrbifoldGUI::UpdateAutoRotation(float dt) {
    if (_autoRotPaused || (_autoRotXSpeed == 0 && _autoRotYSpeed == 0)) return;
    OrbifoldProjector* p = orbifoldProjector ? orbifoldProjector.get() : OrbifoldProjector::Instance;
    if (!p) return;
    auto turn = [dt](float& angle, float speed, engine::ui::TextBase* text) {
        // Shifting by 180 around the wrap keeps the angle within -180..180. At 179.9 with speed 15
        // and dt 0.02 the sum is 360.2, which wraps to 0.2 and ends as -179.8.
        angle = Wrap360(angle + dt * speed + 180.0f) - 180.0f;
        SetText(text, engine::Format("{0:F1}°", angle));
    };
    if (_autoRotXSpeed != 0) turn(p->angleXW, _autoRotXSpeed, txtAngleXW.get());
    if (_autoRotYSpeed != 0) turn(p->angleYW, _autoRotYSpeed, txtAngleYW.get());
}

// ---- layout requests and their buttons -------------------------------------------------------

void OrbifoldGUI::OnLayoutToggleClicked() {
    LayoutManager* lm = RequestManager();
    // A request made during a transition is dropped, not kept for later. The cube and ring buttons
    // follow the same rule.
    if (!lm || lm->IsTransitioning()) return;
    lm->ToggleLayout();
    RefreshLayoutToggleLabel();
}

void OrbifoldGUI::OnLayoutCubeClicked() {
    LayoutManager* lm = RequestManager();
    if (!lm || lm->IsTransitioning()) return;
    lm->SwitchTo(LayoutManager::LayoutType::Cube);
    RefreshLayoutToggleLabel();
}

void OrbifoldGUI::OnLayoutRingClicked() {
    LayoutManager* lm = RequestManager();
    if (!lm || lm->IsTransitioning()) return;
    lm->SwitchTo(LayoutManager::LayoutType::RingRadial);
    RefreshLayoutToggleLabel();
}

void OrbifoldGUI::RefreshLayoutToggleLabel() {
    // The label names the layout a press would lead to, not the one shown.
    SetText(txtLayoutToggle.get(), IsRingActive() ? "Switch to Cube" : "Switch to Ring");
}

void OrbifoldGUI::RefreshLayoutModeButtons() {
    const bool ring = IsRingActive();
    // The button of the current layout has the normal colour but cannot be pressed, while the
    // dimmed one can. This is the reverse of the toggle button, where dimmed means blocked.
    engine::ui::Button* active = ring ? btnLayoutRing.get() : btnLayoutCube.get();
    engine::ui::Button* other = ring ? btnLayoutCube.get() : btnLayoutRing.get();
    if (active) {
        TintButton(active, _layoutBtnNormalColor);
        active->setInteractable(false);
    }
    if (other) {
        TintButton(other, _layoutBtnDimmedColor);
        other->setInteractable(true);
    }
}

// ---- per-layout slider settings --------------------------------------------------------------

void OrbifoldGUI::OnLayoutChangedSliderSync() {
    engine::ui::Slider* s = sldProjectionFactor.get();
    if (!LayoutManager::Instance || !s) return;
    const bool ring = IsRingActive();
    // Acts only on a real change of layout. Storing again for the same layout is not needed, and
    // the flag tells which layout the slider's value still belongs to.
    if (ring == _lastSeenIsRingForSlider) return;
    // Changing the range can move the value and call the listener. The flag keeps such in-between
    // values from reaching the projector or the ring.
    _syncingProjFactorForLayoutSwitch = true;
    (_lastSeenIsRingForSlider ? _lastRingProjFactor : _lastCubeProjFactor) = s->value();
    _lastSeenIsRingForSlider = ring;
    // Range first, so the stored value is not clamped by the old range.
    if (ring) {
        // The minimum goes first here and the maximum first in the other branch, so the minimum
        // never exceeds the maximum on the way between 2..30 and 0..1.
        s->setMinValue(0);
        s->setMaxValue(1);
        s->setValue(_lastRingProjFactor);
    } else {
        s->setMaxValue(30);
        s->setMinValue(2);
        s->setValue(_lastCubeProjFactor);
    }
    _syncingProjFactorForLayoutSwitch = false;
    // With the flag down again, one call hands the final value to the layout now active.
    OnProjectionFactorChanged(s->value());
}

void OrbifoldGUI::OnLayoutChangedAnglesSync() {
    LayoutManager* lm = LayoutManager::Instance;
    if (!lm) return;
    const bool ring = IsRingActive();
    if (ring == _lastSeenIsRingForAngles) return;
    if (_lastSeenIsRingForAngles) {
        // The outgoing angles are read from the layout itself and not from the sliders, which do
        // not follow its rotation.
        if (RingRadialLayout* r = RingSlot(lm)) _lastRingAngles = r->WorldRotation();
    } else if (OrbifoldProjector* p = orbifoldProjector.get()) {
        _lastCubeAngles = {p->angleXW, p->angleYW, p->angleZW};
    }
    const engine::Vector3 e = ring ? _lastRingAngles : _lastCubeAngles;
    _lastSeenIsRingForAngles = ring;
    _syncingAnglesForLayoutSwitch = true;
    if (engine::ui::Slider* s = sldAngleXW.get()) s->setValue(e.x);
    if (engine::ui::Slider* s = sldAngleYW.get()) s->setValue(e.y);
    if (engine::ui::Slider* s = sldAngleZW.get()) s->setValue(e.z);
    _syncingAnglesForLayoutSwitch = false;
    if (ring) {
        // The whole vector is applied at once from the stored values, so it arrives even if a
        // slider is missing.
        if (RingRadialLayout* r = RingSlot(lm)) r->SetWorldRotationDegrees(e);
    } else if (OrbifoldProjector* p = orbifoldProjector.get()) {
        p->angleXW = e.x;
        p->angleYW = e.y;
        p->angleZW = e.z;
    }
}

// ---- neighbour-count sliders -----------------------------------------------------------------

void OrbifoldGUI::OnNCNTetraChanged(float v) {
    // Once the panel runs. At start the tetrahedron slider gets its value before the pyramid
    // slider has its range, and pushing that one (still 0..1) would pull this count to 1.
    if (_started) {
        // Keeps label <= tetrahedron <= pyramid by moving the neighbours. Lowering this slider to
        // 3 with the label at 5 pulls the label down to 3.
        if (engine::ui::Slider* label = sldNCNLabel.get(); label && v < label->value()) label->setValue(v);
        if (engine::ui::Slider* pyra = sldNCNPyra.get(); pyra && v > pyra->value()) pyra->setValue(v);
    }
    if (OrbifoldRenderer* r = Renderer()) r->SetNCNTetra(static_cast<int>(v));
    SetText(txtNCNTetra.get(), engine::Format("{0:F0}", v));
}

void OrbifoldGUI::OnNCNPyraChanged(float v) {
    if (engine::ui::Slider* tetra = sldNCNTetra.get()) {
        // The tetrahedron slider is pulled down before its maximum is lowered. With it at 5, a
        // pyramid count of 3 sets it to 3 and then caps it at 3; a later rise of the pyramid count
        // lifts the cap again.
        if (v < tetra->value()) tetra->setValue(v);
        tetra->setMaxValue(v);
    }
    if (OrbifoldRenderer* r = Renderer()) r->SetNCNPyra(static_cast<int>(v));
    SetText(txtNCNPyra.get(), engine::Format("{0:F0}", v));
}

}  // namespace museum
