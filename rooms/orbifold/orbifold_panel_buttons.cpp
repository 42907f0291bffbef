/*
 * Connects the buttons of the Orbifold panel to the panel object and the navigator. The filter and
 * scale buttons start switched off in Awake, then take over the state of an already started panel
 * in Start and attach their click listeners. A click is passed on to the panel with the button
 * itself, and SetOn changes the stored state and the colours together. The piano buttons bypass
 * the panel and ask the navigator for a move.
 */
#include "rooms/orbifold/orbifold_panel_buttons.hpp"

#include <cctype>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"

namespace Orbifold {

namespace {

// Takes the object's own button and image, shows the image, and gives the button the
// shared hover colour (its other colours stay).
void WakeButton(engine::Component& self, engine::Ref<engine::ui::Button>& button,
                engine::Ref<engine::ui::Image>& bg) {
    button = self.GetComponent<engine::ui::Button>();
    bg = self.GetComponent<engine::ui::Image>();
    if (bg) bg->setEnabled(true);
    if (button) button->colors.highlightedColor = kFilterColHighlight;
}

void ShowState(engine::ui::Button* button, engine::ui::Image* bg, bool on) {
    const engine::Color c = on ? kFilterColOn : kFilterColOff;
    if (button) button->colors.normalColor = c;
    if (bg) bg->color = c;
}

// Searches the scene on each call and gives null when there is no panel, so callers must check the
// result.
museum::OrbifoldGUI* FindPanel() { return engine::FindObjectOfType<museum::OrbifoldGUI>(); }

}  // namespace

// ---- ChordFilterItem ----

void ChordFilterItem::Awake() {
    WakeButton(*this, _button, _bg);
    SetOn(false);
}

void ChordFilterItem::Start() {
    // An item that wakes after the panel started (its page shown later) takes the panel's state.
    if (museum::OrbifoldGUI* gui = FindPanel(); gui && gui->_started) SetOn(gui->_selectedFilters.count(chordType) > 0);
    // The listener holds an engine reference and tests it, so a click that comes after the item is
    // gone does nothing.
    if (_button) _button->onClick.AddListener([self = engine::Ref<ChordFilterItem>(this)] {
        if (self) self->OnClick();
    });
}

void ChordFilterItem::SetOn(bool on) {
    _isOn = on;
    ShowState(_button.get(), _bg.get(), on);
}

void ChordFilterItem::OnClick() {
    // The item does not switch itself here; it only reports the click to the panel.
    if (museum::OrbifoldGUI* gui = FindPanel()) gui->OnFilterItemToggled(this);
}

// ---- ChordFilterGroup ----

void ChordFilterGroup::Start() {
    // Emptied first so that a repeated call would not list items twice. Until this has run the
    // list is empty, and SelectAll and SelectNone do nothing.
    _items.clear();
    for (ChordFilterItem* item : GetComponentsInChildren<ChordFilterItem>(true)) _items.emplace_back(item);
    _gui = FindPanel();
}

void ChordFilterGroup::SelectAll() {
    for (auto& item : _items) {
        // Items already on are skipped, so the panel hears only of real changes.
        if (!item || item->IsOn()) continue;
        item->SetOn(true);
        // Unlike a single click, this passes the new state explicitly, after the item has already
        // been switched.
        if (_gui) _gui->OnFilterItemToggled(item.get(), true);
    }
}

void ChordFilterGroup::SelectNone() {
    for (auto& item : _items) {
        if (!item || !item->IsOn()) continue;
        item->SetOn(false);
        if (_gui) _gui->OnFilterItemToggled(item.get(), false);
    }
}

// ---- ScaleTypeButton ----

void ScaleTypeButton::Awake() {
    WakeButton(*this, _button, _bg);
    if (_bg) _bg->color = ColOff;
    SetOn(false);
    engine::Debug::Log(std::string("[ScaleTypeButton] Awake: ") + museum::OrbifoldGUI::ScaleTypeName(scaleType) +
                       " interactable=" + (_button && _button->interactable() ? "True" : "False"));
}

void ScaleTypeButton::Start() {
    museum::OrbifoldGUI* gui = FindPanel();
    engine::Debug::Log(std::string("[ScaleTypeButton] Start: ") + museum::OrbifoldGUI::ScaleTypeName(scaleType) +
                       " | gui found: " + (gui ? "True" : "False"));
    // A button that wakes after the panel started (its page shown later) shows the panel's type.
    if (gui && gui->_started) SetOn(!gui->_customMode && gui->_currentScaleType == scaleType);
    if (_button) _button->onClick.AddListener([self = engine::Ref<ScaleTypeButton>(this)] {
        if (self) self->OnClick();
    });
}

void ScaleTypeButton::SetOn(bool on) {
    _isOn = on;
    ShowState(_button.get(), _bg.get(), on);
}

void ScaleTypeButton::OnClick() {
    engine::Debug::Log(std::string("[ScaleTypeButton] Clicked: ") + museum::OrbifoldGUI::ScaleTypeName(scaleType));
    if (museum::OrbifoldGUI* gui = FindPanel()) {
        gui->OnScaleTypeSelected(this);
    } else {
        engine::Debug::LogWarning("[ScaleTypeButton] OrbifoldGUI not found on click");
    }
}

// ---- PianoVoiceButton ----

int PianoVoiceButton::VoiceFromParentName(const std::string& parentName) {
    // Only the last character counts, and names number the voices from 1: a name ending in 3 gives
    // voice 2, one ending in 12 gives voice 1. An empty name or one without a final digit gives
    // voice 0.
    if (parentName.empty()) return 0;
    // std::isdigit is undefined for negative values, which a plain char can hold, hence the
    // unsigned type.
    const unsigned char last = static_cast<unsigned char>(parentName.back());
    return std::isdigit(last) ? (last - '0') - 1 : 0;
}

int PianoVoiceButton::DeltaFromName(const std::string& name) {
    // A minus sign anywhere in the name means a semitone down; any other name means up.
    return name.find('-') != std::string::npos ? -1 : 1;
}

void PianoVoiceButton::Start() {
    const engine::Transform* parent = transform()->parent();
    // Voice and direction come from the object names once, here, so renaming the objects later has
    // no effect.
    _voice = parent ? VoiceFromParentName(parent->gameObject()->name()) : 0;
    _delta = DeltaFromName(gameObject()->name());
    if (auto* button = GetComponent<engine::ui::Button>())
        button->onClick.AddListener([self = engine::Ref<PianoVoiceButton>(this)] {
            if (self) self->OnClick();
        });
}

void PianoVoiceButton::OnClick() {
    // A voice outside 0..3 (a parent named with 0 or 5 to 9) is refused by the navigator.
    if (museum::OrbifoldNavigator* nav = museum::OrbifoldNavigator::Instance) nav->TryMove(_voice, _delta);
}

}  // namespace Orbifold
