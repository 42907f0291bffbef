/*
 * Connects three small panel widgets to the autopilot's settings: a row of rate buttons, a rate
 * label and a row of redundancy buttons. Clicks write to the shared manager or the target, and the
 * colours and text are redrawn from the value read back or sent with a change event. The rate
 * widgets attach when enabled and detach when disabled. The redundancy group instead attaches in
 * Awake and lets go of its target in OnDestroy.
 */
#include "services/autopilot/autopilot_buttons.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"

namespace museum {

namespace {

void Tint(engine::ui::Button* button, const engine::Color& c) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = c;
}

}  // namespace

// ---------------------------------------------------------------- rate buttons

void RateButtonGroup::Set(AutopilotRate r) {
    // No colour changes here; the buttons are repainted by Refresh, which listens to
    // OnRateChanged.
    if (AutopilotManager* m = AutopilotManager::Instance()) m->SetRate(r);
}

void RateButtonGroup::SetButtonColor(engine::ui::Button* button, bool active) {
    Tint(button, active ? colorActive : colorInactive);
}

void RateButtonGroup::Refresh(AutopilotRate rate) {
    // The numbers rely on the order of AutopilotRate's values, as ToLabel does, so reordering the
    // enum would light the wrong button. A value outside 0 to 3 lights none.
    int r = static_cast<int>(rate);
    SetButtonColor(btnOncePerLoop.get(), r == 0);
    SetButtonColor(btnOncePerBar.get(), r == 1);
    SetButtonColor(btnTwicePerBar.get(), r == 2);
    SetButtonColor(btnThreePerLoop.get(), r == 3);
}

void RateButtonGroup::OnEnable() {
    // The buttons are wired even without a manager, because Set looks it up at each click.
    auto wire = [this](engine::ui::Button* b, AutopilotRate r) {
        if (b) b->onClick.AddListener([this, r] { Set(r); });
    };
    wire(btnOncePerLoop.get(), AutopilotRate::OncePerLoop);
    wire(btnOncePerBar.get(), AutopilotRate::OncePerBar);
    wire(btnTwicePerBar.get(), AutopilotRate::TwicePerBar);
    wire(btnThreePerLoop.get(), AutopilotRate::ThreePerLoop);
    if (AutopilotManager* m = AutopilotManager::Instance()) {
        m->OnRateChanged.add(this, &RateButtonGroup::Refresh);
        _manager = m;
        // The event reports later changes, so the present rate has to be painted once by hand.
        Refresh(m->ActiveRate());
    }
}

// Since OnEnable adds the click listeners each time, leaving them in place would make one click
// call Set several times after the panel is hidden and shown again.
void RateButtonGroup::OnDisable() {
    // Every listener added by code goes, not only ours; those set in the scene stay.
    for (engine::ui::Button* b : {btnOncePerLoop.get(), btnOncePerBar.get(), btnThreePerLoop.get(), btnTwicePerBar.get()})
        if (b) b->onClick.RemoveAllListeners();
    if (AutopilotManager* m = _manager.get()) m->OnRateChanged.remove(this, &RateButtonGroup::Refresh);
    _manager = nullptr;
}

// ---------------------------------------------------------------- rate label

std::string RateDisplay::ToLabel(AutopilotRate r) {
    switch (static_cast<int>(r)) {
        case 0: return "1/loop";
        case 1: return "1/bar";
        case 2: return "2/bar";
        case 3: return "3/loop";
        // A rate without a label shows a question mark instead of a wrong text.
        default: return "?";
    }
}

void RateDisplay::UpdateDisplay(AutopilotRate r) {
    if (engine::ui::TextBase* t = txtRate.get()) t->text = ToLabel(r);
}

void RateDisplay::OnEnable() {
    if (AutopilotManager* m = AutopilotManager::Instance()) {
        m->OnRateChanged.add(this, &RateDisplay::UpdateDisplay);
        _manager = m;
        UpdateDisplay(m->ActiveRate());
    }
}

void RateDisplay::OnDisable() {
    // Uses the manager remembered in OnEnable, so the listener is taken from the object that
    // received it.
    if (AutopilotManager* m = _manager.get()) m->OnRateChanged.remove(this, &RateDisplay::UpdateDisplay);
    _manager = nullptr;
}

// ---------------------------------------------------------------- redundancy buttons

void RedundancyFilterButtonGroup::Awake() {
    engine::Component* t = target.get();
    // The target is held as a plain component, so the interface has to be found at run time. A
    // component without it leaves _target null, and the clicks then just repaint the row.
    _target = dynamic_cast<IRedundancyTarget*>(t);
    if (t && !_target)
        engine::Debug::LogWarning(
            "[RedundancyFilterButtonGroup] " + t->gameObject()->name() + " does not implement IRedundancyTarget", this);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A button's position is its limit: the first sets 0, the third 2. The lambda copies the
        // value, so every button keeps its own, and reordering the list changes what the buttons
        // mean.
        int value = static_cast<int>(i);
        if (engine::ui::Button* b = buttons[i].get()) b->onClick.AddListener([this, value] { SetValue(value); });
    }
    if (IRedundancyTarget* tt = _target.get())
        tt->OnRedundancyChanged().add(this, &RedundancyFilterButtonGroup::RefreshHighlight);
}

void RedundancyFilterButtonGroup::OnEnable() {
    if (_target) RefreshHighlight();
}

void RedundancyFilterButtonGroup::Start() {
    // Every scene starts without a limit, whatever the panel held before.
    if (IRedundancyTarget* t = _target.get()) t->SetRedundancyMax(k_NoLimit);
    RefreshHighlight();
}

void RedundancyFilterButtonGroup::OnDestroy() {
    if (IRedundancyTarget* t = _target.get()) t->OnRedundancyChanged().remove(this, &RedundancyFilterButtonGroup::RefreshHighlight);
}

void RedundancyFilterButtonGroup::SetValue(int value) {
    if (IRedundancyTarget* t = _target.get()) t->SetRedundancyMax(value);
    // Repaints directly as well, so the highlight is right even if the target raises no event.
    RefreshHighlight();
}

void RedundancyFilterButtonGroup::RefreshHighlight() {
    IRedundancyTarget* t = _target.get();
    // Without a target the row shows the no-limit state, the same one Start sets.
    int current = t ? t->RedundancyMax() : k_NoLimit;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        Tint(buttons[i].get(), static_cast<int>(i) == current ? colorActive : colorInactive);
}

}  // namespace museum
