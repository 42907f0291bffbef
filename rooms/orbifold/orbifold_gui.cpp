// The panel's start-up and wiring, its display controls and the redundancy limit.
#include "rooms/orbifold/orbifold_gui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"

namespace museum {

namespace {

// Wires a button to a callback that has been wrapped by Guarded together with the panel. A control
// left unassigned in the scene is skipped, so the wiring code can list every button without
// testing each one. OnSlide and OnSwitch follow the same rule for sliders and toggles.
template <class F>
void OnClick(OrbifoldGUI* gui, const engine::Ref<engine::ui::Button>& b, F f) {
    if (engine::ui::Button* btn = b.get()) btn->onClick.AddListener(Guarded(gui, std::move(f)));
}

template <class F>
void OnSlide(OrbifoldGUI* gui, const engine::Ref<engine::ui::Slider>& s, F f) {
    if (engine::ui::Slider* sld = s.get()) sld->onValueChanged.AddListener(Guarded(gui, std::move(f)));
}

template <class F>
void OnSwitch(OrbifoldGUI* gui, const engine::Ref<engine::ui::Toggle>& t, F f) {
    if (engine::ui::Toggle* tgl = t.get()) tgl->onValueChanged.AddListener(Guarded(gui, std::move(f)));
}

// Sets the range before the value, so the start value is written against the new limits and not
// against whatever range the slider had before. An unassigned slider is skipped.
void InitSlider(const engine::Ref<engine::ui::Slider>& s, float lo, float hi, float v) {
    engine::ui::Slider* sld = s.get();
    if (!sld) return;
    sld->setMinValue(lo);
    sld->setMaxValue(hi);
    sld->setValue(v);
}

// Used by the reset buttons: they move the slider and leave the rest to its value listener, so a
// reset takes the same path as a drag.
void SetSliderValue(const engine::Ref<engine::ui::Slider>& s, float v) {
    if (engine::ui::Slider* sld = s.get()) sld->setValue(v);
}

}  // namespace

// ---- helpers -------------------------------------------------------------------------------

void OrbifoldGUI::TintButton(engine::ui::Button* b, const engine::Color& c) {
    if (!b) return;
    if (auto* img = b->GetComponent<engine::ui::Image>()) img->color = c;
}

void OrbifoldGUI::SetSubPanelActive(engine::ui::CanvasGroup* g, bool active) {
    if (!g) return;
    g->interactable = active;
    g->blocksRaycasts = active;
    g->alpha = active ? 1.0f : k_DimmedPanelAlpha;
}

void OrbifoldGUI::SetText(engine::ui::TextBase* t, const std::string& s) {
    if (t) t->text = s;
}

// Copies a scale set into a fixed array. A null set gives twelve false entries, a shorter set
// leaves the remaining entries false, and entries past the twelfth are ignored.
std::array<bool, 12> OrbifoldGUI::ToArray(const Orbifold::ScaleSet& set) {
    std::array<bool, 12> out{};
    if (set)
        for (std::size_t i = 0; i < 12 && i < set->size(); ++i) out[i] = (*set)[i];
    return out;
}

const char* OrbifoldGUI::ScaleTypeName(ScaleType t) {
    switch (t) {
        case ScaleType::Chromatic: return "Chromatic";
        case ScaleType::Diatonic: return "Diatonic";
        case ScaleType::WholeTone: return "WholeTone";
        case ScaleType::Hexatonic: return "Hexatonic";
        case ScaleType::Pentatonic: return "Pentatonic";
        case ScaleType::PentaMin: return "PentaMin";
        case ScaleType::Octatonic: return "Octatonic";
        case ScaleType::HarmonicMinor: return "HarmonicMinor";
        case ScaleType::HalfWhole: return "HalfWhole";
    }
    // Reached only by a value outside the enumeration; the switch has no default case, so a
    // compiler can still warn about an enumerator without a name.
    return "Chromatic";
}

// ---- read by other components ----------------------------------------------------------------

DistanceMetric OrbifoldGUI::CurrentMetric() const {
    // Without a renderer the answer is Manhattan, the same name that Start writes into the metric
    // text.
    const OrbifoldRenderer* r = Renderer();
    return r ? r->CurrentMetric() : DistanceMetric::Manhattan;
}

std::string OrbifoldGUI::CurrentScaleName() const { return ScaleTypeName(_currentScaleType); }

// An empty optional and an empty vector mean different things here: the first is the Chromatic
// type, the second a scale with no notes set or a null set. A set with entries 0, 4 and 7 true
// gives {0, 4, 7}.
std::optional<std::vector<int>> OrbifoldGUI::GetScalePitchClasses() const {
    if (_currentScaleType == ScaleType::Chromatic) return std::nullopt;
    std::vector<int> pcs;
    for (int i = 0; i < 12; ++i)
        if (_currentScaleSet && i < static_cast<int>(_currentScaleSet->size()) && (*_currentScaleSet)[i]) pcs.push_back(i);
    return pcs;
}

void OrbifoldGUI::SetRedundancyMax(int n) {
    // Stored before any event is raised, so a listener that reads RedundancyMax back already sees
    // the new limit. The value is taken as given, without a range check.
    _redundancyMax = n;
    _onRedundancyChanged.invoke();
    // The renderer gets the limit before OnFilterChanged is raised, because RefreshFilterCount
    // listens to that event and reads the chord count from the renderer. Listeners of the
    // redundancy event above run before this point.
    if (OrbifoldRenderer* r = Renderer()) r->SetRedundancyFilter(n);
    OnFilterChanged.invoke();
    WriteScaleLogLine();
}

// ---- start-up ------------------------------------------------------------------------------

void OrbifoldGUI::Start() {
    // Button and slider listeners are attached before InitSliders writes the start values, so any
    // change event those writes raise already finds its handler.
    AttachButtonListeners();
    AttachSliderListeners();
    InitSliders();
    AttachSwitchListeners();
    if (OrbifoldRenderer* r = Renderer()) {
        // The toggle's state as set in the scene is copied once here; later changes arrive through
        // OnHoverLabelsChanged.
        if (engine::ui::Toggle* t = tglHoverLabels.get()) r->HoverLabelEnabled = t->isOn();
        // The figures stand still until the rotation slider first moves.
        r->SetRotationSpeed(0);
    }
    // The panel opens in scale mode: the scale filter can be used and the chord filter is dimmed.
    SetSubPanelActive(panelScaleFilter.get(), true);
    SetSubPanelActive(panelChordFilter.get(), false);
    SetText(txtMetric.get(), "Manhattan");
    SetupScaleFilter();
    SetupAutopilotSettings();
    // Must be set before RefreshVisualTypeButtons below, which returns at once while it is false.
    // OnEnable tests it too.
    _started = true;
    // Replaces the field's initial OnlyTetraquarks with the configured default before the renderer
    // and the button tints use it.
    _currentVisualType = defaultVisualType;
    if (OrbifoldRenderer* r = Renderer()) {
        r->ApplyVisualType(_currentVisualType);
        // Matches the label slider's start value: step 4 stands for 12 labelled neighbours in
        // LabelCountOfStep.
        r->SetLabelSliderStep(4);
    }
    RefreshMetricButtons();
    RefreshArpeggioButtons();
    RefreshVisualTypeButtons();
    RefreshLayoutToggleLabel();
    RefreshLayoutModeButtons();
    // Added only now, after SetupScaleFilter, so changes raised during that setup do not reach the
    // counter; AfterLoad refreshes it once to catch up.
    OnFilterChanged.add(this, &OrbifoldGUI::RefreshFilterCount);
    StartRoutine(AfterLoad());
}

void OrbifoldGUI::AttachButtonListeners() {
    OnClick(this, btnDisplayFull, [this] { SetDisplayMode(DisplayMode::Full); });
    OnClick(this, btnDisplaySimple, [this] { SetDisplayMode(DisplayMode::Simple); });
    OnClick(this, btnDisplayChordName, [this] { SetDisplayMode(DisplayMode::ChordName); });
    OnClick(this, btnDisplayNone, [this] { SetDisplayMode(DisplayMode::None); });
    OnClick(this, btnC0, [this] { GoToC0(); });
    // The order carries meaning: minus then plus for each voice in turn, because the loop derives
    // voice and direction from the position alone.
    const std::array<const Btn*, 8> moves{&btnN1Minus, &btnN1Plus, &btnN2Minus, &btnN2Plus,
                                          &btnN3Minus, &btnN3Plus, &btnN4Minus, &btnN4Plus};
    for (int k = 0; k < 8; ++k) {
        // Position 5, for example, gives voice 5 / 2 = 2 and delta +1, which is btnN3Plus. Voices
        // are counted from 0, the button names from 1.
        const int voice = k / 2;
        const int delta = k % 2 == 0 ? -1 : 1;
        // Captures the two numbers by value, since they end with each pass of the loop. The
        // navigator is looked up at click time, so a click before it exists does nothing.
        OnClick(this, *moves[k], [voice, delta] {
            if (OrbifoldNavigator* nav = OrbifoldNavigator::Instance) nav->TryMove(voice, delta);
        });
    }
    // The fixed values used by the reset buttons repeat the start values in InitSliders (label 4,
    // angles 0, world scale 2, follower size 0.5, arpeggio speed 1). Change both places together.
    OnClick(this, btnResetNCNLabel, [this] { SetSliderValue(sldNCNLabel, 4); });
    OnClick(this, btnResetNCNTetra, [this] { SetSliderValue(sldNCNTetra, static_cast<float>(defaultNCNTetra)); });
    OnClick(this, btnResetNCNPyra, [this] { SetSliderValue(sldNCNPyra, static_cast<float>(defaultNCNPyra)); });
    OnClick(this, btnVisualTypePyramids, [this] { SetVisualType(VisualType::OnlyPyramids); });
    OnClick(this, btnVisualTypeTetraquarks, [this] { SetVisualType(VisualType::OnlyTetraquarks); });
    OnClick(this, btnMetricManhattan, [this] { SetMetric(DistanceMetric::Manhattan); });
    OnClick(this, btnMetricOptimal, [this] { SetMetric(DistanceMetric::OptimalMatching); });
    OnClick(this, btnResetAngleXW, [this] { SetSliderValue(sldAngleXW, 0); });
    OnClick(this, btnResetAngleYW, [this] { SetSliderValue(sldAngleYW, 0); });
    OnClick(this, btnResetAngleZW, [this] { SetSliderValue(sldAngleZW, 0); });
    OnClick(this, btnResetProjectionFactor, [this] { OnResetProjectionFactor(); });
    OnClick(this, btnResetWorldScale, [this] { SetSliderValue(sldWorldScale, 2); });
    OnClick(this, btnResetFollowerSize, [this] { SetSliderValue(sldFollowerSize, 0.5f); });
    OnClick(this, btnArpOff, [this] { SetArpeggioOff(); });
    OnClick(this, btnArpOnce, [this] { SetArpeggioOnce(); });
    OnClick(this, btnResetArpeggioSpeed, [this] { SetSliderValue(sldArpeggioSpeed, 1); });
    OnClick(this, btnRotXWP, [this] { OnRotXWPlus(); });
    OnClick(this, btnRotXWM, [this] { OnRotXWMinus(); });
    OnClick(this, btnRotYWP, [this] { OnRotYWPlus(); });
    OnClick(this, btnRotYWM, [this] { OnRotYWMinus(); });
    OnClick(this, btnRotPause, [this] { OnRotPause(); });
    OnClick(this, btnRotZWP, [this] { OnRotZWPlus(); });
    OnClick(this, btnRotZWM, [this] { OnRotZWMinus(); });
    OnClick(this, btnLayoutToggle, [this] { OnLayoutToggleClicked(); });
    OnClick(this, btnLayoutCube, [this] { OnLayoutCubeClicked(); });
    OnClick(this, btnLayoutRing, [this] { OnLayoutRingClicked(); });
    OnClick(this, btnClearAllPins, [this] { OnClearAllPinsClicked(); });
    using Mode = OrbifoldAutopilot::AutopilotMode;
    OnClick(this, btnAutopilotRandomNeighbor, [this] { SetAutopilotMode(Mode::RandomNeighbor); });
    // The names of this button and the next differ from the modes they select: OneVoiceRandom
    // here, OneVoiceAlternate below.
    OnClick(this, btnAutopilotRandomFiltered, [this] { SetAutopilotMode(Mode::OneVoiceRandom); });
    OnClick(this, btnAutopilotNearestUnvisited, [this] { SetAutopilotMode(Mode::OneVoiceAlternate); });
    OnClick(this, btnAutopilotCycleVisible, [this] { SetAutopilotMode(Mode::CycleVisibleStates); });
    OnClick(this, btnCustomScale, [this] { OnCustomScaleClicked(); });
}

void OrbifoldGUI::AttachSliderListeners() {
    OnSlide(this, sldTextSize, [this](float v) { OnTextSizeChanged(v); });
    OnSlide(this, sldNCNLabel, [this](float v) { OnNCNLabelChanged(v); });
    OnSlide(this, sldNCNTetra, [this](float v) { OnNCNTetraChanged(v); });
    OnSlide(this, sldNCNPyra, [this](float v) { OnNCNPyraChanged(v); });
    // The first argument tells the shared handler which angle moved: 0 for XW, 1 for YW, 2 for ZW.
    OnSlide(this, sldAngleXW, [this](float v) { OnAngleSliderChanged(0, v); });
    OnSlide(this, sldAngleYW, [this](float v) { OnAngleSliderChanged(1, v); });
    OnSlide(this, sldAngleZW, [this](float v) { OnAngleSliderChanged(2, v); });
    OnSlide(this, sldProjectionFactor, [this](float v) { OnProjectionFactorChanged(v); });
    OnSlide(this, sldWorldScale, [this](float v) { OnWorldScaleChanged(v); });
    OnSlide(this, sldSphereRadius, [this](float v) { OnSphereRadiusChanged(v); });
    // The value listener fires on changes and does not tell when a drag ends, so the release is
    // heard through a pointer-up trigger. An EventTrigger already on the slider is reused,
    // otherwise one is added.
    if (engine::ui::Slider* s = sldSphereRadius.get()) {
        auto* trigger = s->GetComponent<engine::ui::EventTrigger>();
        if (!trigger) trigger = s->gameObject()->AddComponent<engine::ui::EventTrigger>();
        trigger->Add(engine::ui::EventTriggerType::PointerUp)
            .callback.AddListener(Guarded(this, [this](engine::ui::BaseEventData&) { OnSphereRadiusReleased(); }));
    }
    OnSlide(this, sldTetraRadius, [this](float v) { OnTetraRadiusChanged(v); });
    OnSlide(this, sldRotationSpeed, [this](float v) { OnRotationSpeedChanged(v); });
    OnSlide(this, sldFollowerSize, [this](float v) { OnFollowerSizeChanged(v); });
    OnSlide(this, sldArpeggioSpeed, [this](float v) { OnArpeggioSpeedChanged(v); });
}

void OrbifoldGUI::InitSliders() {
    // Starts from the renderer's own label size, so opening the panel keeps it; 0.25 stands in
    // when there is no renderer.
    InitSlider(sldTextSize, 0.1f, 2, Renderer() ? Renderer()->labelSize : 0.25f);
    InitSlider(sldNCNLabel, 0, 6, 4);
    InitSlider(sldNCNTetra, 0, static_cast<float>(defaultNCNPyra), static_cast<float>(defaultNCNTetra));
    InitSlider(sldNCNPyra, 0, 1364, static_cast<float>(defaultNCNPyra));
    InitSlider(sldAngleXW, -180, 180, 0);
    InitSlider(sldAngleYW, -180, 180, 0);
    InitSlider(sldAngleZW, -180, 180, 0);
    InitSlider(sldProjectionFactor, 2, 30, 10);
    InitSlider(sldWorldScale, 0.5f, 20, 2);
    InitSlider(sldSphereRadius, 0.1f, 1, 0.7f);
    InitSlider(sldTetraRadius, 0.01f, 1, 0.5f);
    InitSlider(sldRotationSpeed, 0, 120, 15);
    InitSlider(sldFollowerSize, 0, 3, 0.5f);
    // Set before the range and value, so that the slider holds only the indices 0, 1 and 2 from
    // the start.
    if (engine::ui::Slider* s = sldArpeggioSpeed.get()) s->setWholeNumbers(true);
    InitSlider(sldArpeggioSpeed, 0, 2, 1);
    // Written directly, so the label for start index 1 appears even if setting the slider raises
    // no change event.
    SetText(txtArpeggioSpeed.get(), "1/16");
}

void OrbifoldGUI::AttachSwitchListeners() {
    OnSwitch(this, tglShowNodes, [this](bool on) { OnShowNodesChanged(on); });
    OnSwitch(this, tglShowEdges, [this](bool on) { OnShowEdgesChanged(on); });
    OnSwitch(this, tglHoverLabels, [this](bool on) { OnHoverLabelsChanged(on); });
    OnSwitch(this, tglBypassNCN, [this](bool on) { OnBypassNCNChanged(on); });
}

// Finishes the wiring that needs the navigator, which may not exist yet when Start runs. The
// coroutine checks once a frame and goes on as soon as the instance is there.
engine::Routine OrbifoldGUI::AfterLoad() {
    while (!OrbifoldNavigator::Instance) co_await engine::NextFrame();
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    nav->OnStateChanged.add(this, &OrbifoldGUI::RefreshAll);
    // Keeps the very object that was subscribed to, so UnsubscribeAll removes the listener from it
    // even if Instance has changed by then.
    _navigatorSubscribed = nav;
    // RefreshAll joins the filter event only once the navigator exists; before that, a filter
    // change updates just the count.
    OnFilterChanged.add(this, &OrbifoldGUI::RefreshAll);
    RefreshFilterCount();
    // Uses the running layout manager if there is one and otherwise asks for one to be created. If
    // that yields null, the panel goes without layout events.
    LayoutManager* lm = LayoutManager::Instance ? LayoutManager::Instance : LayoutManager::GetOrCreate();
    if (lm) {
        lm->OnLayoutChanged.add(this, &OrbifoldGUI::OnLayoutChangedSliderSync);
        lm->OnLayoutChanged.add(this, &OrbifoldGUI::RefreshLayoutModeButtons);
        lm->OnLayoutChanged.add(this, &OrbifoldGUI::OnLayoutChangedAnglesSync);
        lm->OnLayoutChanged.add(this, &OrbifoldGUI::RefreshLayoutToggleLabel);
        _layoutSubscribed = lm;
    }
}

void OrbifoldGUI::OnEnable() {
    // Enabling can come before Start has run. The tints then wait, since the visual type and the
    // scale filter are not set up yet.
    if (_started) {
        RefreshMetricButtons();
        RefreshArpeggioButtons();
        RefreshScaleTypeButtons();
        RefreshVisualTypeButtons();
    }
    TintButton(btnClearAllPins.get(), clearPinsInactiveColor);
}

void OrbifoldGUI::OnDestroy() { UnsubscribeAll(); }

// Detaches the panel from objects that can outlive it; a listener left behind would be called on a
// destroyed panel. References that yield null are skipped, and clearing them all at the end makes
// a second call harmless. OnFilterChanged needs no removal here because the event is the panel's
// own member.
void OrbifoldGUI::UnsubscribeAll() {
    if (OrbifoldNavigator* nav = _navigatorSubscribed.get()) nav->OnStateChanged.remove(this, &OrbifoldGUI::RefreshAll);
    if (LayoutManager* lm = _layoutSubscribed.get()) lm->OnLayoutChanged.removeTarget(this);
    if (AutopilotManager* m = _settingsSubscribed.get()) m->OnRateChanged.removeTarget(this);
    if (Orbifold::MiniOstrel* o = _ostrelSubscribed.get()) o->OnRootSelected.removeTarget(this);
    _navigatorSubscribed = nullptr;
    _layoutSubscribed = nullptr;
    _settingsSubscribed = nullptr;
    _ostrelSubscribed = nullptr;
}

// ---- display controls ----------------------------------------------------------------------

void OrbifoldGUI::SetDisplayMode(DisplayMode mode) {
    _displayMode = mode;
    // The mode affects text only, through StateLabel, so redrawing the labels is enough and the
    // renderer is not told.
    RefreshAll();
}

// The choice is stored even without a renderer, so CurrentVisualType and the button tints still
// follow it.
void OrbifoldGUI::SetVisualType(VisualType t) {
    _currentVisualType = t;
    if (OrbifoldRenderer* r = Renderer()) r->ApplyVisualType(t);
    RefreshVisualTypeButtons();
}

void OrbifoldGUI::SetMetric(DistanceMetric m) {
    if (OrbifoldRenderer* r = Renderer()) r->SetMetric(m);
    SetText(txtMetric.get(), m == DistanceMetric::Manhattan ? "Manhattan" : "Optimal Matched");
    // Must follow the renderer's SetMetric, because the tints are taken from the metric read back
    // from the renderer and not from the argument.
    RefreshMetricButtons();
}

void OrbifoldGUI::RefreshMetricButtons() {
    const bool manhattan = CurrentMetric() == DistanceMetric::Manhattan;
    TintButton(btnMetricManhattan.get(), manhattan ? colorNavActive : colorNavInactive);
    TintButton(btnMetricOptimal.get(), manhattan ? colorNavInactive : colorNavActive);
}

void OrbifoldGUI::RefreshVisualTypeButtons() {
    // Until Start has run, the field still holds its initialiser and not the configured default,
    // so tinting now could light the wrong button.
    if (!_started) return;
    const bool pyramids = _currentVisualType == VisualType::OnlyPyramids;
    TintButton(btnVisualTypePyramids.get(), pyramids ? visualTypeActiveColor : visualTypeInactiveColor);
    TintButton(btnVisualTypeTetraquarks.get(), pyramids ? visualTypeInactiveColor : visualTypeActiveColor);
}

void OrbifoldGUI::RefreshFilterCount() {
    const OrbifoldRenderer* r = Renderer();
    // Shows 0 when there is no renderer to count the chords.
    SetText(txtFilterCount.get(), std::to_string(r ? r->ActiveChordCount() : 0));
}

void OrbifoldGUI::OnTextSizeChanged(float v) {
    if (OrbifoldRenderer* r = Renderer()) r->SetLabelSize(v);
    SetText(txtTextSizeVal.get(), engine::Format("{0:F1}", v));
}

void OrbifoldGUI::OnShowNodesChanged(bool on) {
    // Switches the renderer's whole game object on or off, unlike the edges switch below, which
    // only changes a renderer setting.
    if (OrbifoldRenderer* r = Renderer()) r->gameObject()->SetActive(on);
}

void OrbifoldGUI::OnShowEdgesChanged(bool on) {
    if (OrbifoldRenderer* r = Renderer()) r->SetEdgesVisible(on);
}

void OrbifoldGUI::OnHoverLabelsChanged(bool on) {
    if (OrbifoldRenderer* r = Renderer()) r->HoverLabelEnabled = on;
}

void OrbifoldGUI::OnBypassNCNChanged(bool on) {
    if (OrbifoldRenderer* r = Renderer()) r->SetBypassNCN(on);
}

int OrbifoldGUI::LabelCountOfStep(int step) {
    static constexpr std::array<int, 7> counts{0, 1, 4, 8, 12, 48, OrbifoldRenderer::k_StateCapacity};
    // The clamp keeps the index inside the seven-entry table whatever the caller passes: step 9
    // reads entry 6, the full capacity, and step -2 reads entry 0.
    return counts[std::clamp(step, 0, 6)];
}

std::string OrbifoldGUI::LabelCountText(int step) {
    const int n = LabelCountOfStep(step);
    // Compares the count and not the step, so a step above 6, which is held at 6, also reads
    // "all". Step 3 gives "8".
    return n == OrbifoldRenderer::k_StateCapacity ? "all" : std::to_string(n);
}

void OrbifoldGUI::OnNCNLabelChanged(float v) {
    // The cast drops the fraction: a slider at 4.9 gives step 4 and the text "12". The renderer
    // and the text share this one step, so they agree.
    const int step = static_cast<int>(v);
    if (OrbifoldRenderer* r = Renderer()) r->SetLabelSliderStep(step);
    SetText(txtNCNLabel.get(), LabelCountText(step));
}

void OrbifoldGUI::OnWorldScaleChanged(float v) {
    // World scale belongs to the projector, not the renderer, and is written straight into its
    // field.
    if (OrbifoldProjector* p = orbifoldProjector.get()) p->worldScale = v;
    SetText(txtWorldScale.get(), engine::Format("{0:F2}", v));
}

void OrbifoldGUI::OnSphereRadiusChanged(float v) {
    if (OrbifoldRenderer* r = Renderer()) r->SetSphereRadius(v);
    SetText(txtSphereRadius.get(), engine::Format("{0:F2}", v));
}

void OrbifoldGUI::OnSphereRadiusReleased() {
    // Passing the current radius back looks idle but is needed: the value stays the same, and the
    // call is made so that the tetrahedra are refitted to the new sphere size. It happens on
    // release, not at each step of the drag.
    if (OrbifoldRenderer* r = Renderer()) r->SetTetraRadius(r->TetraRadius());
}

void OrbifoldGUI::OnTetraRadiusChanged(float v) {
    if (OrbifoldRenderer* r = Renderer()) r->SetTetraRadius(v);
    SetText(txtTetraRadius.get(), engine::Format("{0:F2}", v));
}

void OrbifoldGUI::OnRotationSpeedChanged(float v) {
    if (OrbifoldRenderer* r = Renderer()) r->SetRotationSpeed(v);
    // Shown without decimals, so a speed of 15 reads "15°/s".
    SetText(txtRotationSpeed.get(), engine::Format("{0:F0}°/s", v));
}

void OrbifoldGUI::OnFollowerSizeChanged(float v) {
    // The follower is the navigator's, so without a navigator only the text beside the slider
    // changes.
    if (OrbifoldNavigator* nav = OrbifoldNavigator::Instance) nav->SetFollowerSize(v);
    SetText(txtFollowerSize.get(), engine::Format("{0:F2}", v));
}

void OrbifoldGUI::OnClearAllPinsClicked() {
    if (ChordInteractionManager* m = ChordInteractionManager::Instance) m->ClearAllPins();
}

}  // namespace museum
