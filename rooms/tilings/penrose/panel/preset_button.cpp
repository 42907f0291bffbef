#include "rooms/tilings/penrose/panel/preset_button.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"

namespace museum::RizezOvorido {

void RizezOvoridoPresetButton::Awake() { _button = GetComponent<engine::ui::Selectable>(); }

void RizezOvoridoPresetButton::Cancel() {
    _followed = false;
    _pointer = nullptr;
    _tapPossible = false;
}

bool RizezOvoridoPresetButton::MovedTooFar(engine::Vector2 position) const {
    if (RizezOvoridoPresets::InVR()) return false;
    return engine::Distance(position, _start) > moveTolerancePixels;
}

engine::ui::PointerEventData* RizezOvoridoPresetButton::FollowedPointer() const {
    auto* es = engine::ui::EventSystem::current();
    auto* module = es ? dynamic_cast<engine::ui::PointerInputModule*>(es->currentInputModule()) : nullptr;
    if (!module) return _pointer;
    engine::ui::PointerEventData* data = module->GetLastPointerEventData(_pointerId);
    return data == _pointer ? data : nullptr;
}

void RizezOvoridoPresetButton::OnPointerDown(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left) return;
    if (_followed) return;
    if (_button && !_button->IsInteractable()) return;
    if (!RizezOvoridoPresets::Instance()) {
        if (!_warned) engine::Debug::LogWarning(MissingPresetsWarning);
        _warned = true;
        return;
    }
    _followed = true;
    _pointer = &e;
    _pointerId = e.pointerId;
    _start = e.position;
    _downAt = engine::Time::unscaledTime();
    _tapPossible = true;
}

void RizezOvoridoPresetButton::Update() {
    if (!_followed) return;
    engine::ui::PointerEventData* pointer = FollowedPointer();
    if (!pointer) {
        Cancel();
        return;
    }
    if (MovedTooFar(pointer->position)) {
        Cancel();
        return;
    }
    if (engine::Time::unscaledTime() - _downAt >= longPressSeconds) {
        Cancel();
        const int slot = presetIndex;
        RizezOvoridoPresetDialog::Show(this, slot, [slot] {
            if (RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance()) presets->Save(slot);
        });
    }
}

void RizezOvoridoPresetButton::OnPointerUp(engine::ui::PointerEventData& e) {
    if (!_followed || &e != _pointer) return;
    if (MovedTooFar(e.position)) _tapPossible = false;
    _followed = false;
    _pointer = nullptr;
}

void RizezOvoridoPresetButton::OnPointerExit(engine::ui::PointerEventData& e) {
    if (_followed && &e == _pointer) Cancel();
}

void RizezOvoridoPresetButton::OnPointerClick(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left || !_tapPossible) return;
    _tapPossible = false;
    if (RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance()) presets->Load(presetIndex);
}

void RizezOvoridoPresetButton::OnDisable() { Cancel(); }

}  // namespace museum::RizezOvorido
