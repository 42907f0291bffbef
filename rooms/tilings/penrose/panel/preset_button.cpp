/*
 * Follows one pointer from press to release and turns it into a load or a save. OnPointerDown
 * records the press, Update drops it when it strays or opens the save dialog once it has been held
 * long enough, and the click after a release loads. _tapPossible outlives the release so that the
 * click can still read it, while Cancel clears it so that a held, strayed or abandoned press loads
 * nothing.
 */
#include "rooms/tilings/penrose/panel/preset_button.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/panels/panel_kit.hpp"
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
    // The input module keeps a pointer's record while the pointer is down (a finger's goes at
    // its release, after the release event has ended the follow).
    return _followed && _module ? _pointer : nullptr;
}

void RizezOvoridoPresetButton::OnPointerDown(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left) return;
    // A second finger on the button is ignored until the first press ends.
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
    _module = e.currentInputModule();
    _start = e.position;
    // Unscaled time, so the hold also completes while game time is slowed or stopped.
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
        // Cancelled before the dialog opens: the next frame must not open it again, and the coming
        // release must not load.
        Cancel();
        // The callback keeps the number and not this button, and looks the presets up again when
        // it runs.
        const int slot = presetIndex;
        RizezOvoridoPresetDialog::Show(this, slot, [slot] {
            if (RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance()) presets->Save(slot);
        });
    }
}

void RizezOvoridoPresetButton::OnPointerUp(engine::ui::PointerEventData& e) {
    if (!_followed || e.pointerId != _pointerId) return;
    // The pointer may have moved since the last Update, so the distance is tested once more.
    // _tapPossible otherwise stays set for the click.
    if (MovedTooFar(e.position)) _tapPossible = false;
    _followed = false;
    _pointer = nullptr;
}

void RizezOvoridoPresetButton::OnPointerExit(engine::ui::PointerEventData& e) {
    if (_followed && e.pointerId == _pointerId) Cancel();
}

void RizezOvoridoPresetButton::OnPointerClick(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left || !_tapPossible) return;
    _tapPossible = false;
    if (RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance()) presets->Load(presetIndex);
}

void RizezOvoridoPresetButton::OnDisable() { Cancel(); }

engine::GameObject* BuildPresetButtons(engine::Transform* page, float x, float y, float w) {
    constexpr float kGap = 8, kInset = 10;
    engine::GameObject* group = panelkit::MakeGroup("Presets", page, x, y, w, 90, "Presets (hold to store)");
    // Five buttons share what two insets and four gaps leave: for w = 485 that is (485 - 20 - 32)
    // / 5 = 86.6 each.
    const float bw = (w - 2 * kInset - 4 * kGap) / RizezOvoridoPresetFiles::SlotCount;
    for (int slot = 1; slot <= RizezOvoridoPresetFiles::SlotCount; ++slot) {
        engine::ui::Button* b = panelkit::MakeButton("Preset" + std::to_string(slot), group->transform(),
                                                     kInset + (slot - 1) * (bw + kGap), 36, bw, 40,
                                                     std::to_string(slot), 20);
        b->gameObject()->AddComponent<RizezOvoridoPresetButton>()->presetIndex = slot;
    }
    return group;
}

}  // namespace museum::RizezOvorido
