/*
 * Joins the panel and the room's record in a loop: a handler writes a static field of the record
 * or hands a name to its dispatchers, and the next Update reads the record back into sections,
 * labels and sliders. Handlers therefore need not repaint what they change. The hover text and the
 * autopilot's selection buttons stand outside this loop and are painted at the moment they change.
 * The selection mode itself is kept by the autopilot manager, not here.
 */
#include "rooms/voices/game_manager_voices.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/scene_references.hpp"
#include "services/autopilot/autopilot_manager.hpp"

namespace museum {

using namespace engine;
using V = VodaviVoices;

namespace {

// Update calls this every frame, so the object is touched only on a change. The test is on the
// object's own flag, so a section under a hidden parent is not set again each frame. An unset
// reference is skipped.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get(); g && g->activeSelf() != on) g->SetActive(on);
}

void SetText(const Ref<ui::TextBase>& t, const std::string& s) {
    if (ui::TextBase* label = t.get(); label && label->text != s) label->text = s;
}

}  // namespace

void GameManagerVoices::Click(const std::string& name) { V::KeyClicked(name); }
void GameManagerVoices::Drag(const std::string& name) { V::KeyDrag(name); }

// The value is stored before the event fires, so a listener that reads RedundancyMax() gets the
// new limit. The event also fires when n equals the old limit.
void GameManagerVoices::SetRedundancyMax(int n) {
    _redundancyMax = n;
    _onRedundancyChanged.invoke();
}

// These three flip a flag and leave the label to Update: with ostrelOverlap on, the next pass
// writes "Avoid", with it off "Allow".
void GameManagerVoices::ButtonOverlap() { V::ostrelOverlap = !V::ostrelOverlap; }
void GameManagerVoices::ButtonPoly() { V::ostrelAsPoly = !V::ostrelAsPoly; }
void GameManagerVoices::ButtonAutoOrder() { V::ostrelAutoOrder = !V::ostrelAutoOrder; }

void GameManagerVoices::ButtonOrder() {
    Debug::Log("GMVoices O Click", this);
    V::keyO = true;
}

// nDim goes back to 0 because any other value makes Update overwrite nVoices: with nDim still 3,
// the next pass would set three voices again whatever n was.
void GameManagerVoices::SetNbVoicesOstrel(int n) {
    V::setNbVoicesOstrel(n);
    V::nDim = 0;
}

// A dimension above 0 switches the panel to the geometry family, and n picks the display within
// it. SetGeo3D(2) leaves nDim 3 and showMode 2, and the next Update sets nVoices to 3.
void GameManagerVoices::SetGeo1D(int n) {
    V::nDim = 1;
    V::showMode = n;
}
void GameManagerVoices::SetGeo2D(int n) {
    V::nDim = 2;
    V::showMode = n;
}
void GameManagerVoices::SetGeo3D(int n) {
    V::nDim = 3;
    V::showMode = n;
}

void GameManagerVoices::SetScale(int n) {
    Debug::Log("GMVoices SetScale " + std::to_string(n), this);
    V::setScale(n);
}

// The argument is not read: the same name is sent either way, and the panel's visibility follows
// V::showScales in Update.
void GameManagerVoices::ShowScaleUI(bool) { Click("ShowScales"); }

void GameManagerVoices::SetBackLoop(int n) {
    Debug::Log("GMVoices Set Loop " + std::to_string(n), this);
    Vodavi::backLoopNr = n;
}

void GameManagerVoices::SetSound(int n) {
    Debug::Log("GMVoices Set Sound " + std::to_string(n), this);
    Vodavi::soundNr = n;
}

// Gives "" when there is no event system or nothing is selected.
std::string GameManagerVoices::SelectedName() const {
    ui::EventSystem* es = ui::EventSystem::current();
    GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    return go ? go->name() : std::string();
}

// The selected object's name is itself the command, so renaming such a button in the scene changes
// what it sends.
void GameManagerVoices::VRButtonClicked() { Click(SelectedName()); }
void GameManagerVoices::ButtonVoiceHover(const std::string& ss) { SetText(hoverText, ss); }
void GameManagerVoices::ResetHover() { SetText(hoverText, ""); }
void GameManagerVoices::UIBeginDrag() { Debug::Log("** UI Beg Drag" + SelectedName(), this); }
void GameManagerVoices::UIDrag() { Debug::Log("** UI ___ Drag " + SelectedName(), this); }
void GameManagerVoices::UIEndDrag() { Debug::Log("** UI End Drag " + SelectedName(), this); }

void GameManagerVoices::ShowPiano() {
    Debug::Log("GMV ShowPiano F2", this);
    Click("F2");
}

void GameManagerVoices::ShowHotKeys() {
    Debug::Log("GMV ShowHot F3", this);
    Click("F3");
}

void GameManagerVoices::AutoPilotClicked() { Click("AutoPilot"); }

// Both volumes are kept within 0 to 1, so 1.3 is stored as 1, and Update then moves the slider to
// the stored value.
void GameManagerVoices::SetBackLoopVolume(float v) { Vodavi::backLoopVol = std::clamp(v, 0.0f, 1.0f); }
void GameManagerVoices::SetTracksVolume(float v) { V::tracksVolume = std::clamp(v, 0.0f, 1.0f); }

// The colour block is copied, changed and assigned back whole, so the colours of the button's
// other states stay as they were.
void GameManagerVoices::Tint(ui::Button* b, bool active) {
    if (!b) return;
    ui::ColorBlock c = b->colors;
    c.normalColor = active ? k_Active : k_Inactive;
    b->colors = c;
}

// Without an autopilot manager the mode counts as "Random".
void GameManagerVoices::RefreshSelectionButtons() {
    const AutopilotManager* m = AutopilotManager::Instance();
    const bool alternate = m && m->ActiveSelectionMode() == AutopilotManager::SelectionMode::Alternate;
    SetText(txtSelectionMode, alternate ? "Alternate" : "Random");
    Tint(btnSelectionRandom.get(), !alternate);
    Tint(btnSelectionAlternate.get(), alternate);
}

void GameManagerVoices::SelectMode(bool alternate) {
    if (AutopilotManager* m = AutopilotManager::Instance())
        m->SetSelectionMode(alternate ? AutopilotManager::SelectionMode::Alternate : AutopilotManager::SelectionMode::Random);
    // Repaints from the mode the manager now holds, not from the argument.
    RefreshSelectionButtons();
}

// Only the references listed here are reported. The hover text and the selection mode's buttons
// and label are not among them.
void GameManagerVoices::CheckReferences() {
    _missing = voices::ReportMissing({
        {bool(panel2D), "panel2D"},
        {bool(panel3D), "panel3D"},
        {bool(panel4D), "panel4D"},
        {bool(panelAllD), "panelAllD"},
        {bool(panelScale), "panelScale"},
        {bool(button2V), "button2V"},
        {bool(button3V), "button3V"},
        {bool(button4V), "button4V"},
        {bool(tipi1D), "tipi1D"},
        {bool(tipi2D), "tipi2D"},
        {bool(tipi3D), "tipi3D"},
        {bool(tipi4D), "tipi4D"},
        {bool(theGUI), "theGUI"},
        {bool(tipiGui), "tipiGui"},
        {bool(probeGui), "probeGui"},
        {bool(filtersGui), "filtersGui"},
        {bool(textScale), "textScale"},
        {bool(textOverlap), "textOverlap"},
        {bool(textPoly), "textPoly"},
        {bool(textOrder), "textOrder"},
        {bool(textModel), "textModel"},
        {bool(VolLSlider), "VolLSlider"},
        {bool(VolTSlider), "VolTSlider"}},
        "GameManagerVoices", this);
}

void GameManagerVoices::Start() {
    Debug::Log("**Game Manager Voices Start**", this);
    CheckReferences();
    // The listeners are added once, here, so the manager must exist by the time this start runs.
    if (AutopilotManager::Instance()) {
        if (ui::Button* b = btnSelectionRandom.get()) b->onClick.AddListener([this] { SelectMode(false); });
        if (ui::Button* b = btnSelectionAlternate.get()) b->onClick.AddListener([this] { SelectMode(true); });
        RefreshSelectionButtons();
    }
    onGuiTab = "ItemInfo";
}

void GameManagerVoices::Update() {
    Show(filtersGui, V::varnowSpace);
    Show(tipiGui, V::ostrelTipi);
    Show(probeGui, V::nDim > 0);

    // nDim 0 is the family chosen by voice count: all three voice buttons stay available, and at
    // most one tipi shows. With three voices and ostrelTipi on, that is tipi3D.
    if (V::nDim == 0) {
        Show(button2V, true);
        Show(button3V, true);
        Show(button4V, true);
        const Ref<GameObject>* tipis[] = {&tipi1D, &tipi2D, &tipi3D, &tipi4D};
        for (int n = 0; n < 4; ++n) Show(*tipis[n], V::ostrelTipi && V::nVoices == n + 1);
    } else {
        // Must come before the panels below, which read nVoices. With nDim 2 this shows button2V,
        // panel2D and panelAllD.
        V::nVoices = V::nDim;
        Show(button2V, V::nDim > 1);
        Show(button3V, V::nDim > 2);
        Show(button4V, false);
        for (const Ref<GameObject>* t : {&tipi1D, &tipi2D, &tipi3D, &tipi4D}) Show(*t, false);
    }

    // The panels add up: three voices show panel2D and panel3D together, with panelAllD.
    Show(panel2D, V::nVoices > 1);
    Show(panel3D, V::nVoices > 2);
    Show(panel4D, V::nVoices > 3);
    Show(panelAllD, V::nVoices > 1);
    Show(panelScale, V::showScales);

    SetText(textOverlap, V::ostrelOverlap ? "Avoid" : "Allow");
    SetText(textPoly, V::ostrelAsPoly ? "Poly" : "All");
    SetText(textOrder, V::ostrelAutoOrder ? "Auto" : "Off");
    // The clamp keeps the index inside the name table: a mode of -1 reads the first name, one past
    // the end the last.
    SetText(textScale, V::scaleName[std::clamp(V::scaleMode, 0, V::k_ScaleCount - 1)]);

    if (V::pcMode) {
        onGuiTab = V::onGuiTabName;
        if (ListSelectionHelper* tabs = theGUI.get()) {
            // Nothing selected: the tab is left as it is.
            if (GameObject* selected = tabs->SelectedTabObject(); selected && selected->name() != onGuiTab)
                tabs->SelectItemQX(onGuiTab);
        }
        SetText(textModel, V::modelName);
    }

    // Set without notifying, so that following the record does not run the slider's change handler
    // and write the value back.
    if (ui::Slider* s = VolLSlider.get(); s && s->value() != Vodavi::backLoopVol) s->SetValueWithoutNotify(Vodavi::backLoopVol);
    if (ui::Slider* s = VolTSlider.get(); s && s->value() != V::tracksVolume) s->SetValueWithoutNotify(V::tracksVolume);
}

}  // namespace museum
