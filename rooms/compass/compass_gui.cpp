/*
 * Connects the compass room's buttons, sliders and toggles to the controller, the two selectors
 * and the audio, and paints the results back as text, colours and enabled states. Start finds the
 * collaborators, subscribes to the selectors, binds the controls and enters GIS mode. From then on
 * a click or drag goes to a handler, the handler changes a selector or the controller, and the
 * selector's event brings control back to refresh the transpose slider, the readout and the notes
 * line. Stack controls, reverse and symmetry are polled in Update instead. The current pilot mode
 * decides which selector the shared buttons act on. CompassHelperText listens to the same sources
 * on its own and rewrites one line of guidance.
 */
#include "rooms/compass/compass_gui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/compass/compass_arrow_manager.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;
using PilotMode = CompassController::PilotMode;

namespace {

// In this scene Start hides the label distance slider, its reset button and its value text.
constexpr const char* kEditionScene = "QuastelCompass";

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(float v) { return static_cast<int>(RoundHalfEven(static_cast<double>(v))); }
std::string F2(float v) { return Format("{0:F2}", v); }
const char* ModeName(PilotMode m) { return m == PilotMode::WellFormed ? "WF" : "GIS"; }

// Listeners that run only while the panel exists: a control may outlive it.
template <class F>
auto Guarded(CompassGUI* gui, F f) {
    // The reference is tested at call time, before f runs, because the bound lambdas hold a raw
    // this that must not be touched once the panel is gone.
    return [self = Ref<CompassGUI>(gui), f](auto&&... args) {
        if (self) f(std::forward<decltype(args)>(args)...);
    };
}

void SetText(const Ref<ui::TextBase>& t, const std::string& s) {
    if (ui::TextBase* text = t.get()) text->text = s;
}

void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

// Writes only on a difference, since Update comes through here every frame.
void SetInteractable(const Ref<ui::Selectable>& s, bool on) {
    if (ui::Selectable* sel = s.get())
        if (sel->interactable() != on) sel->setInteractable(on);
}

}  // namespace

// ---------------------------------------------------------------- tables

std::string CompassGUI::TriadLine(const std::vector<int>& pcs) {
    // Three notes are needed below; with fewer the line is left empty. Notes after the third are
    // ignored.
    if (pcs.size() < 3) return "";
    // p keeps the order given for the first part of the line, while the sorted copy serves the set
    // and the search for a root.
    std::array<int, 3> p{compass::Mod(pcs[0], 12), compass::Mod(pcs[1], 12), compass::Mod(pcs[2], 12)};
    std::array<int, 3> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    std::string name;
    // Tries the notes as root from the lowest up and stops at the first that fits a signature. For
    // 9 0 4 the sorted set is {0,4,9}: root 0 gives {0,4,9} and root 4 gives {0,5,8}, neither
    // known, then root 9 gives {0,3,7}, so the name is "A Min". An augmented chord fits from all
    // three notes, so its lowest pitch class names it: 4 8 0 reads "C Aug".
    for (int r : sorted) {
        if (!name.empty()) break;
        std::array<int, 3> shape{};
        // Adding 12 keeps the difference from going negative before the remainder: note 0 over
        // root 9 gives (0 - 9 + 12) % 12 = 3.
        for (std::size_t k = 0; k < 3; ++k) shape[k] = (sorted[k] - r + 12) % 12;
        // Signatures are stored in ascending order, so the intervals must be sorted again after
        // the shift: {3,7,0} matches only as {0,3,7}.
        std::sort(shape.begin(), shape.end());
        for (std::size_t j = 0; j < _triadSigs.size(); ++j)
            if (shape == _triadSigs[j]) {
                // _triadNames runs parallel to _triadSigs: a new shape needs an entry at the same
                // index in both.
                name = std::string(_letterNames[static_cast<std::size_t>(r)]) + " " + _triadNames[j];
                break;
            }
    }
    // The notes 7 0 4 come out as "7 0 4 → {0,4,7} → C Maj". A set that fits no signature ends in
    // "-".
    return Format("{0} {1} {2}", p[0], p[1], p[2]) + " → " +
           Format("{{{0},{1},{2}}}", sorted[0], sorted[1], sorted[2]) + " → " + (name.empty() ? "-" : name);
}

std::string CompassGUI::WFTable(const std::vector<int>& scale) {
    // Pads to four characters, the width of "sol#". The length comes from Str::Length and not from
    // size(), because "ré" takes more bytes than characters and would be padded too little.
    auto cell = [](std::string s) {
        for (std::size_t n = Str::Length(s); n < 4; ++n) s.push_back(' ');
        return s;
    };
    std::array<std::string, 3> rows;
    // The table has twelve columns: a longer scale is cut there, and a shorter one leaves "-" in
    // the columns that remain.
    const std::size_t n = std::min<std::size_t>(scale.size(), 12);
    for (std::size_t i = 0; i < 12; ++i) {
        std::array<std::string, 3> cells{"-", "-", "-"};
        if (i < n) {
            // The wrapped pitch class indexes both name tables, which have twelve entries each.
            const std::size_t pc = static_cast<std::size_t>(compass::Mod(scale[i], 12));
            cells = {_solfegeNames[pc], std::to_string(pc), _letterNames[pc]};
        }
        // The same column is added to all three rows in one pass, so solfège, number and letter
        // stay aligned. A scale 0, 7, 2 starts with do/0/C, sol/7/G and ré/2/D.
        for (std::size_t r = 0; r < 3; ++r) {
            if (i) rows[r] += ' ';
            rows[r] += cell(cells[r]);
        }
    }
    // The mspace tag gives all characters the same advance; without it the padding would not line
    // up in a proportional font.
    return "<mspace=0.6em>" + rows[0] + "\n" + rows[1] + "\n" + rows[2] + "</mspace>";
}

// ---------------------------------------------------------------- start

void CompassGUI::Start() {
    // References already set are kept and the search fills just the empty ones. A search may still
    // find nothing, so later code tests each pointer again.
    if (!controller) controller = FindObjectOfType<CompassController>();
    if (!gisSelector) gisSelector = FindObjectOfType<GISSelector>();
    if (!wfSelector) wfSelector = FindObjectOfType<WellFormedSelector>();
    if (!compassAudio) compassAudio = FindObjectOfType<CompassAudio>();
    if (WellFormedSelector* wf = wfSelector.get()) {
        // This listener holds a raw this, unlike the guarded ones in Bind, so OnDestroy has to
        // remove it. The object subscribed to is stored apart from the public wfSelector, so
        // removal reaches the right one even if that field is reassigned later.
        _wfListener = wf->OnSelectionChanged.add([this] { OnWFSelectionChanged(); });
        _subscribedWf = wf;
    }
    if (GISSelector* gis = gisSelector.get()) {
        _gisListener = gis->OnStateChanged.add([this](int s) { OnGISStateChanged(s); });
        _subscribedGis = gis;
    }
    // Handlers are in place before the ranges below are set, so a value change that those setters
    // report already reaches the controller.
    Bind();

    // The view sliders keep the scene's values; their ranges are the circle's.
    if (ui::Slider* s = worldSizeSlider.get()) {
        // Without a controller the slider keeps the range it came with.
        if (const CompassController* c = controller.get()) {
            s->setMinValue(c->circleSizeMin);
            s->setMaxValue(c->circleSizeMax);
        }
        SetValueText(worldSizeValueText, worldSizeSlider, F2(s->value()));
    }
    if (ui::Slider* s = labelDistanceSlider.get()) {
        s->setMinValue(0);
        s->setMaxValue(10);
        SetValueText(labelDistanceValueText, labelDistanceSlider, F2(s->value()));
    }
    if (ui::Slider* s = textSizeSlider.get()) {
        s->setMinValue(0);
        s->setMaxValue(3);
        SetValueText(textSizeValueText, textSizeSlider, F2(s->value()));
    }
    if (SceneManager::GetActiveScene().name() == kEditionScene) {
        if (labelDistanceSlider) labelDistanceSlider->gameObject()->SetActive(false);
        if (labelDistanceReset) labelDistanceReset->gameObject()->SetActive(false);
        if (labelDistanceValueText) labelDistanceValueText->gameObject()->SetActive(false);
    }

    SwitchTab(0);
    // Goes through EnterMode, which clears the arrows and resets both selectors, so selections
    // made before this point are dropped. It also paints the mode buttons, which is why no call
    // for them follows.
    OnSelectGISMode();
    UpdateLabelModeHighlight();
    UpdateOrientationHighlight();
    UpdateContentHighlight();
    // Comes after the mode is set, because the anchor it shows is read from the current mode's
    // selector.
    SyncTransposeUI();

    // The five stops 0 to 4 are indexes into _tempoLabels. The value is set silently so that
    // showing the audio's index does not write it back; the label therefore needs its own call
    // below. Without audio the slider shows 2, labelled "1s".
    if (ui::Slider* s = tempoSlider.get()) {
        s->setWholeNumbers(true);
        s->setMinValue(0);
        s->setMaxValue(4);
        s->SetValueWithoutNotify(static_cast<float>(compassAudio ? compassAudio->TempoIndex() : 2));
    }
    UpdateTempoLabel();

    // Here the slider's value is pushed to the audio, the reverse of the tempo. The change handler
    // is not used, as it would also flash the follower.
    if (ui::Slider* s = followerSizeSlider.get()) {
        if (CompassAudio* a = compassAudio.get()) a->SetFollowerSize(s->value());
        SetValueText(followerSizeValueText, followerSizeSlider, F2(s->value()));
    }

    // The table and the GIS line share notesText, so the last call wins; GIS comes second because
    // the panel opens in that mode.
    UpdateWFTable();
    UpdateReadout();
    UpdateGISRecognition();
}

void CompassGUI::OnDestroy() {
    // Uses the remembered references, which test as null if a selector was destroyed first. The
    // control listeners need no removal, since Guarded turns them into no-ops.
    if (WellFormedSelector* wf = _subscribedWf.get()) wf->OnSelectionChanged.remove(_wfListener);
    if (GISSelector* gis = _subscribedGis.get()) gis->OnStateChanged.remove(_gisListener);
}

void CompassGUI::Bind() {
    // Start calls Bind once. Nothing here checks for listeners added earlier, so a second call
    // would add them all again. Controls that are not set are skipped.
    auto click = [this](const Button& b, void (CompassGUI::*handler)()) {
        if (ui::Button* btn = b.get()) btn->onClick.AddListener(Guarded(this, [this, handler] { (this->*handler)(); }));
    };
    auto slide = [this](const Slider& s, void (CompassGUI::*handler)(float)) {
        if (ui::Slider* sld = s.get())
            sld->onValueChanged.AddListener(Guarded(this, [this, handler](float v) { (this->*handler)(v); }));
    };
    click(orientationVerticalButton, &CompassGUI::OnOrientationVertical);
    click(orientationHorizontalButton, &CompassGUI::OnOrientationHorizontal);
    slide(worldSizeSlider, &CompassGUI::OnWorldSizeChanged);
    click(worldSizeReset, &CompassGUI::OnWorldSizeReset);
    slide(labelDistanceSlider, &CompassGUI::OnLabelDistanceChanged);
    click(labelDistanceReset, &CompassGUI::OnLabelDistanceReset);
    slide(textSizeSlider, &CompassGUI::OnTextSizeChanged);
    click(textSizeReset, &CompassGUI::OnTextSizeReset);
    click(labelModeNumericButton, &CompassGUI::OnLabelModeNumeric);
    click(labelModeEnglishButton, &CompassGUI::OnLabelModeEnglish);
    click(labelModeLatinButton, &CompassGUI::OnLabelModeLatin);
    click(viewContentPitchButton, &CompassGUI::OnViewContentPitch);
    click(viewContentRhythmButton, &CompassGUI::OnViewContentRhythm);
    click(modeSelectGISButton, &CompassGUI::OnSelectGISMode);
    click(modeSelectWFButton, &CompassGUI::OnSelectWFMode);
    click(wfAddButton, &CompassGUI::OnWFAddClicked);
    click(wfRemoveButton, &CompassGUI::OnWFRemoveClicked);
    slide(wfStackSlider, &CompassGUI::OnWFStackSliderChanged);
    click(commonResetButton, &CompassGUI::OnCommonResetClicked);
    click(commonPlayButton, &CompassGUI::OnCommonPlayClicked);
    click(commonReverseButton, &CompassGUI::OnCommonReverseClicked);
    click(commonSymmetryButton, &CompassGUI::OnCommonSymmetryClicked);
    if (MyToggle* t = playModeToggle.get())
        t->onValueChanged.AddListener(Guarded(this, [this](bool on) { OnPlayModeToggleChanged(on); }));
    slide(transposeSlider, &CompassGUI::OnTransposeSliderChanged);
    click(transposePlusButton, &CompassGUI::OnTransposePlusClicked);
    click(transposeMinusButton, &CompassGUI::OnTransposeMinusClicked);
    slide(tempoSlider, &CompassGUI::OnTempoSliderChanged);
    click(tempoResetButton, &CompassGUI::OnTempoResetClicked);
    slide(followerSizeSlider, &CompassGUI::OnFollowerSizeSliderChanged);
    // The index is captured by value, so button i opens panel i; the two lists are matched by
    // position alone.
    for (std::size_t i = 0; i < tabButtons.size(); ++i)
        if (ui::Button* b = tabButtons[i].get())
            b->onClick.AddListener(Guarded(this, [this, i] { SwitchTab(static_cast<int>(i)); }));
}

// ---------------------------------------------------------------- tabs and view

void CompassGUI::SwitchTab(int index) {
    // Shows the panel at the index and hides the rest; an index with no panel hides them all.
    for (std::size_t i = 0; i < tabPanels.size(); ++i) SetActive(tabPanels[i], static_cast<int>(i) == index);
    Debug::Log(Format("[CompassGUI] SwitchTab → {0}", index));
}

void CompassGUI::OnOrientationVertical() {
    // The choice is kept in the panel as well, so the highlight follows the click even without a
    // controller.
    _currentOrientation = CompassController::Orientation::Vertical;
    if (CompassController* c = controller.get()) c->SetOrientation(_currentOrientation);
    UpdateOrientationHighlight();
}

void CompassGUI::OnOrientationHorizontal() {
    _currentOrientation = CompassController::Orientation::Horizontal;
    if (CompassController* c = controller.get()) c->SetOrientation(_currentOrientation);
    UpdateOrientationHighlight();
}

void CompassGUI::OnWorldSizeChanged(float v) {
    if (CompassController* c = controller.get()) c->SetCircleSize(v);
    SetValueText(worldSizeValueText, worldSizeSlider, F2(v));
}

void CompassGUI::OnWorldSizeReset() {
    // Set through the slider with notification, so OnWorldSizeChanged resizes the circle and
    // updates the text. The other resets on this tab work the same way.
    if (ui::Slider* s = worldSizeSlider.get()) s->setValue(controller ? controller->circleSizeDefault : 1);
}

void CompassGUI::OnLabelDistanceChanged(float v) {
    if (CompassController* c = controller.get()) {
        // Order matters: the distance is stored first, the offsets are computed from it, and then
        // they are applied to the labels.
        c->labelDistance = v;
        c->ComputeLabelOffsets();
        c->ApplyFinalLabelOffsets();
    }
    SetValueText(labelDistanceValueText, labelDistanceSlider, F2(v));
}

void CompassGUI::OnLabelDistanceReset() {
    if (ui::Slider* s = labelDistanceSlider.get()) s->setValue(controller ? controller->labelDistanceDefault : 4);
}

void CompassGUI::OnTextSizeChanged(float v) {
    if (CompassController* c = controller.get()) c->SetLabelTextSize(v);
    SetValueText(textSizeValueText, textSizeSlider, F2(v));
}

void CompassGUI::OnTextSizeReset() {
    if (ui::Slider* s = textSizeSlider.get()) s->setValue(controller ? controller->labelTextSizeDefault : 1);
}

void CompassGUI::SetLabelMode(CompassController::LabelMode mode) {
    // The highlight reads the mode back from the controller, so it has to be updated after this
    // block. Without a controller the buttons keep their colours.
    if (CompassController* c = controller.get()) {
        c->labelMode = mode;
        c->RefreshAllLabels();
    }
    UpdateLabelModeHighlight();
}

void CompassGUI::OnViewContentPitch() {
    _currentContentMode = CompassController::ContentMode::Pitch;
    if (CompassController* c = controller.get()) c->SetContentMode(_currentContentMode);
    UpdateContentHighlight();
}

// Kept on purpose: the button only moves its highlight, the circle stays on pitch classes.
void CompassGUI::OnViewContentRhythm() {
    _currentContentMode = CompassController::ContentMode::Rhythm;
    UpdateContentHighlight();
}

// ---------------------------------------------------------------- pilot

void CompassGUI::EnterMode(PilotMode mode) {
    // There is no early return for the mode already active: pressing its button again clears the
    // arrows and both selections.
    Debug::Log(std::string("[Compass] Mode switch → ") + ModeName(mode) + ": clearing arrows + selector state");
    if (CompassController* c = controller.get())
        if (CompassArrowManager* arrows = c->arrowManager.get()) arrows->ClearAll();
    // Both selectors are reset, not just the one being left, so no selection is carried into the
    // new mode.
    if (GISSelector* gis = gisSelector.get()) gis->Reset();
    if (WellFormedSelector* wf = wfSelector.get()) wf->Reset();
    // Set before the highlight and the readout are updated, since both read it. The controller
    // gets the same mode next because the guidance line asks the controller, not this panel.
    _currentPilotMode = mode;
    if (CompassController* c = controller.get()) c->SetActivePilot(mode);
    const bool wfMode = mode == PilotMode::WellFormed;
    SetActive(panel2WF, wfMode);
    SetActive(panelChristo, wfMode);
    // The chain or scale choice affects the header in well-formed mode alone, so the toggle is
    // hidden in GIS mode.
    if (MyToggle* t = playModeToggle.get()) t->gameObject()->SetActive(wfMode);
    UpdateModeHighlight();
    UpdateReadout();
    Debug::Log(std::string("[CompassGUI] Mode → ") + ModeName(mode));
}

void CompassGUI::OnWFAddClicked() {
    if (WellFormedSelector* wf = wfSelector.get()) wf->AddStack();
}

void CompassGUI::OnWFRemoveClicked() {
    if (WellFormedSelector* wf = wfSelector.get()) wf->RemoveStack();
}

void CompassGUI::OnWFStackSliderChanged(float v) {
    WellFormedSelector* wf = wfSelector.get();
    const int n = Round(v);
    // Skips the call when the selector already has that many stacks, so an unchanged count does
    // not trigger another update.
    if (wf && n != wf->StackCount()) wf->SetStackCount(n);
}

void CompassGUI::OnCommonResetClicked() {
    // Resets the current mode's selector alone, whereas EnterMode resets both.
    if (_currentPilotMode == PilotMode::WellFormed) {
        if (WellFormedSelector* wf = wfSelector.get()) wf->Reset();
    } else if (GISSelector* gis = gisSelector.get()) {
        gis->Reset();
    }
}

void CompassGUI::OnCommonPlayClicked() {
    if (CompassAudio* a = compassAudio.get()) {
        if (_currentPilotMode == PilotMode::WellFormed)
            a->PlayWFInCurrentMode();
        else
            a->PlayGISProgression();
    }
    UpdateReadout();
}

void CompassGUI::OnCommonReverseClicked() {
    // In well-formed mode the button just flips the direction. In GIS mode it also plays the
    // progression at once, so the reversal has to come before the play call.
    if (_currentPilotMode == PilotMode::WellFormed) {
        if (WellFormedSelector* wf = wfSelector.get()) wf->ToggleDirection();
        return;
    }
    if (GISSelector* gis = gisSelector.get()) gis->Reverse();
    if (CompassAudio* a = compassAudio.get()) a->PlayGISProgression();
}

void CompassGUI::OnCommonSymmetryClicked() {
    if (_currentPilotMode == PilotMode::WellFormed) {
        if (WellFormedSelector* wf = wfSelector.get()) wf->ToggleSymmetric();
    } else if (GISSelector* gis = gisSelector.get()) {
        gis->ToggleSymmetric();
    }
}

void CompassGUI::OnPlayModeToggleChanged(bool on) {
    // Stored before the readout is refreshed, as the header reads this flag back from the audio.
    if (CompassAudio* a = compassAudio.get()) a->IsScaleMode = on;
    Debug::Log(std::string("[CompassGUI] PlayMode → ") + (on ? "Scale" : "Chain"));
    UpdateReadout();
}

// Used as a divisor by the plus and minus buttons, so it must not be zero. It falls back to 12
// without a controller.
int CompassGUI::Modulus() const { return controller ? controller->Modulus() : 12; }

int CompassGUI::Anchor() const {
    // 0 stands both for pitch class 0 and for nothing selected, so a caller cannot tell them
    // apart. With nothing selected, the plus button therefore asks for 1.
    if (_currentPilotMode == PilotMode::WellFormed) {
        const WellFormedSelector* wf = wfSelector.get();
        return wf && wf->Root() ? wf->Root()->pitchClass : 0;
    }
    const GISSelector* gis = gisSelector.get();
    return gis && gis->QuarkA ? gis->QuarkA->pitchClass : 0;
}

void CompassGUI::TransposeTo(int pc) {
    // The slider is not moved here; it follows when the selector reports its change and
    // SyncTransposeUI runs.
    if (_currentPilotMode == PilotMode::WellFormed) {
        if (WellFormedSelector* wf = wfSelector.get()) wf->SetRootToPc(pc);
    } else if (GISSelector* gis = gisSelector.get()) {
        gis->TransposeToAnchor(pc);
    }
}

void CompassGUI::OnTransposeSliderChanged(float v) {
    const int n = Round(v);
    // Ignores a value that is already the anchor.
    if (n != Anchor()) TransposeTo(n);
}

// Wraps at the top: with 12 steps, 11 goes to (11 + 1) % 12 = 0.
void CompassGUI::OnTransposePlusClicked() { TransposeTo((Anchor() + 1) % Modulus()); }
// The modulus is added first because C++ gives -1 % 12 as -1: from 0 the sum is 12 + 0 - 1 = 11,
// which stays in range.
void CompassGUI::OnTransposeMinusClicked() { TransposeTo((Modulus() + Anchor() - 1) % Modulus()); }

void CompassGUI::OnTempoSliderChanged(float v) {
    if (CompassAudio* a = compassAudio.get()) a->SetTempoIndex(Round(v));
    UpdateTempoLabel();
}

void CompassGUI::OnTempoResetClicked() {
    // Stop 2 is "1s". Setting it with notification lets OnTempoSliderChanged update the audio and
    // the label.
    if (ui::Slider* s = tempoSlider.get()) s->setValue(2);
}

void CompassGUI::OnFollowerSizeSliderChanged(float v) {
    if (CompassAudio* a = compassAudio.get()) {
        a->SetFollowerSize(v);
        a->FlashFollower(0.6f);
    }
    SetValueText(followerSizeValueText, followerSizeSlider, F2(v));
}

void CompassGUI::UpdateTempoLabel() {
    if (!tempoValueText) return;
    // Without a slider the index is -1, which fails the range check below and leaves the label
    // empty instead of reading outside the table.
    const int i = tempoSlider ? Round(tempoSlider->value()) : -1;
    SetValueText(tempoValueText, tempoSlider,
                 i >= 0 && i < static_cast<int>(_tempoLabels.size()) ? _tempoLabels[static_cast<std::size_t>(i)] : "");
}

// ---------------------------------------------------------------- the selectors

void CompassGUI::OnGISStateChanged(int) {
    // The state passed in is ignored; the refreshes ask the selector for its current state.
    SyncTransposeUI();
    UpdateGISRecognition();
    UpdateReadout();
}

void CompassGUI::OnWFSelectionChanged() {
    // This handler and the GIS one both end up writing notesText, so the line shows the selector
    // that reported last.
    SyncTransposeUI();
    UpdateWFTable();
    UpdateReadout();
}

void CompassGUI::SyncTransposeUI() {
    ui::Slider* s = transposeSlider.get();
    if (!s) return;
    if (!s->wholeNumbers()) s->setWholeNumbers(true);
    const float max = static_cast<float>(Modulus() - 1);
    // The range is set before the value, so an old maximum cannot clamp the new anchor. With 12
    // steps it runs from 0 to 11.
    if (s->minValue() != 0) s->setMinValue(0);
    if (s->maxValue() != max) s->setMaxValue(max);
    // Silent on purpose: a notification would call the slider's handler and send the selector's
    // own change back to it.
    s->SetValueWithoutNotify(static_cast<float>(Anchor()));
}

void CompassGUI::UpdateReadout() {
    const bool wfMode = _currentPilotMode == PilotMode::WellFormed;
    if (headerText) {
        // "Scale" needs well-formed mode, an audio object and its scale flag; all other cases read
        // "Chain". With both suffixes the header becomes "Scale · Reversed (pilF) · Mirrored".
        std::string header = wfMode && compassAudio && compassAudio->IsScaleMode ? "Scale" : "Chain";
        if (ReverseActive()) header += " · Reversed (pilF)";
        if (SymmetryActive()) header += " · Mirrored";
        SetText(headerText, header);
    }
    if (!infoText) return;
    // Stays empty until a root or first quark is set, which clears the old text. Root 0 with
    // generator 7 reads "Root: 0  Generator: +7"; a negative generator means none is chosen and is
    // left out.
    std::string info;
    if (wfMode) {
        if (const WellFormedSelector* wf = wfSelector.get(); wf && wf->Root())
            info = Format("Root: {0}{1}", wf->Root()->pitchClass,
                          wf->Generator() >= 0 ? Format("  Generator: +{0}", wf->Generator()) : std::string());
    } else if (const GISSelector* gis = gisSelector.get(); gis && gis->QuarkA) {
        info = Format("Root: {0}", gis->QuarkA->pitchClass);
    }
    SetText(infoText, info);
}

void CompassGUI::UpdateWFTable() {
    if (!notesText) return;
    const WellFormedSelector* wf = wfSelector.get();
    // Asks for the scale once both root and generator exist. Otherwise the empty list clears the
    // notes line.
    const std::vector<int> scale = wf && wf->Root() && wf->Generator() >= 0 ? wf->GetScalePitchClasses() : std::vector<int>{};
    SetText(notesText, scale.empty() ? "" : WFTable(scale));
}

void CompassGUI::UpdateGISRecognition() {
    if (!notesText) return;
    const GISSelector* gis = gisSelector.get();
    // State 3 is the one in which three quarks are chosen, as the guidance texts show, so a triad
    // can be named. Any other state clears the line.
    const std::vector<int> pcs = gis && gis->State() == 3 ? gis->GetGISPitchClasses() : std::vector<int>{};
    SetText(notesText, pcs.size() > 2 ? TriadLine(pcs) : "");
}

// ---------------------------------------------------------------- highlights

void CompassGUI::Highlight(const Button& b, bool on, const Color& active, const Color& inactive) {
    if (ui::Button* btn = b.get())
        if (ui::Image* img = btn->image()) img->color = on ? active : inactive;
}

void CompassGUI::SetValueText(const Text& text, const Slider& slider, const std::string& s) {
    // A bar around the slider would write its own value there: the label is the panel's.
    if (ui::Slider* sld = slider.get())
        if (auto* bar = sld->GetComponent<SliderProgressBar>()) bar->SetExternalValueText(s);
    SetText(text, s);
}

void CompassGUI::UpdateLabelModeHighlight() {
    // The label mode lives in the controller, unlike orientation and content, whose highlights
    // come from fields of this panel.
    const CompassController* c = controller.get();
    if (!c) return;
    Highlight(labelModeNumericButton, c->labelMode == CompassController::LabelMode::Numeric, modeActiveColor,
              modeInactiveColor);
    Highlight(labelModeEnglishButton, c->labelMode == CompassController::LabelMode::English, modeActiveColor,
              modeInactiveColor);
    Highlight(labelModeLatinButton, c->labelMode == CompassController::LabelMode::Latin, modeActiveColor,
              modeInactiveColor);
}

void CompassGUI::UpdateOrientationHighlight() {
    const bool up = _currentOrientation == CompassController::Orientation::Vertical;
    Highlight(orientationVerticalButton, up, modeActiveColor, modeInactiveColor);
    Highlight(orientationHorizontalButton, !up, modeActiveColor, modeInactiveColor);
}

void CompassGUI::UpdateContentHighlight() {
    const bool pitch = _currentContentMode == CompassController::ContentMode::Pitch;
    Highlight(viewContentPitchButton, pitch, modeActiveColor, modeInactiveColor);
    Highlight(viewContentRhythmButton, !pitch, modeActiveColor, modeInactiveColor);
}

void CompassGUI::UpdateModeHighlight() {
    const bool gis = _currentPilotMode == PilotMode::GIS;
    Highlight(modeSelectGISButton, gis, modeActiveColor, modeInactiveColor);
    Highlight(modeSelectWFButton, !gis, modeActiveColor, modeInactiveColor);
}

bool CompassGUI::ReverseActive() const {
    // Well-formed mode counts as reversed when its direction is not up. In either mode a missing
    // selector counts as not reversed.
    if (_currentPilotMode == PilotMode::WellFormed) return wfSelector && !wfSelector->DirectionUp();
    return gisSelector && gisSelector->isReversed();
}

bool CompassGUI::SymmetryActive() const {
    if (_currentPilotMode == PilotMode::WellFormed) return wfSelector && wfSelector->Symmetric();
    return gisSelector && gisSelector->isSymmetric();
}

// Polling each frame means the handlers that flip, mirror or add stacks do not have to repaint
// these controls themselves.
void CompassGUI::Update() {
    UpdateStackControls();
    UpdateReverseHighlight();
    UpdateSymmetryHighlight();
}

void CompassGUI::UpdateStackControls() {
    const WellFormedSelector* wf = wfSelector.get();
    if (!wf) return;
    SetInteractable(wfAddButton, wf->CanAdd());
    SetInteractable(wfRemoveButton, wf->CanRemove());
    const bool generator = wf->Generator() >= 0;
    if (ui::Slider* s = wfStackSlider.get()) {
        if (!s->wholeNumbers()) s->setWholeNumbers(true);
        // The lower bound of 1 keeps the maximum from falling below the minimum. With no generator
        // the range shrinks to 1..1 and the slider is disabled.
        const float max = generator ? static_cast<float>(std::max(1, wf->MaxStackCount())) : 1.0f;
        if (s->minValue() != 1) s->setMinValue(1);
        if (s->maxValue() != max) s->setMaxValue(max);
        const int count = generator ? wf->StackCount() : 1;
        // If the selector's count differs from what was dragged, the slider snaps to the real
        // count on the next frame. It is moved silently so that OnWFStackSliderChanged is not
        // called for it.
        if (Round(s->value()) != count) s->SetValueWithoutNotify(static_cast<float>(count));
        SetInteractable(wfStackSlider, generator);
    }
    SetText(wfStackValueText, generator ? std::to_string(wf->StackCount()) : "—");
}

void CompassGUI::UpdateReverseHighlight() {
    const bool active = ReverseActive();
    Highlight(commonReverseButton, active, reverseActiveColor, reverseInactiveColor);
    SetText(reverseButtonLabel, active ? "pilF" : "Flip");
    // The colour and label are written each frame, but the log line only when the state has
    // changed since the last one.
    if (active == _lastReverseActive) return;
    Debug::Log(Format("[Compass] Reverse → {0} (mode={1})", active ? "pilF" : "Flip", _currentPilotMode));
    _lastReverseActive = active;
}

void CompassGUI::UpdateSymmetryHighlight() {
    const bool active = SymmetryActive();
    // Mirroring needs something to act on: a generator in well-formed mode, or the first quark in
    // GIS mode.
    const bool usable = _currentPilotMode == PilotMode::WellFormed ? wfSelector && wfSelector->Generator() >= 0
                                                                    : gisSelector && gisSelector->QuarkA;
    SetInteractable(commonSymmetryButton, usable);
    Highlight(commonSymmetryButton, active, symmetryActiveColor, symmetryInactiveColor);
    // Half a turn about the local up axis shows the icon mirrored; the other quaternion, with w
    // first, is no rotation.
    if (ui::Graphic* icon = commonSymmetryIcon.get())
        icon->transform()->setLocalRotation(active ? AngleAxis(180, Vec3::up) : Quaternion(1, 0, 0, 0));
    if (active == _lastSymmetryActive) return;
    Debug::Log(Format("[Compass] Symmetry icon rotation → {0}° on local Y (mode={1})", active ? 180 : 0,
                      _currentPilotMode));
    _lastSymmetryActive = active;
}

// ---------------------------------------------------------------- guidance line

std::string CompassHelperText::Guidance(const CompassController* c, const GISSelector* gis,
                                        const WellFormedSelector* wf) {
    // The order of tests follows the order of clicks: in well-formed mode first the root, then the
    // generator, then growing the scale.
    if (!c) return "";
    if (c->activePilot() == PilotMode::WellFormed) {
        if (!wf || !wf->Root()) return "Click a quark to set the Root";
        if (wf->Generator() < 0) return "Click another quark to set the generator interval";
        return "Use + / − or preset buttons to grow the scale";
    }
    // A missing GIS selector is treated as state 0, so the line still invites a first click.
    switch (gis ? gis->State() : 0) {
        case 0: return "Click a quark to start (a)";
        case 1: return "Click a second quark to make an arrow (a→b)";
        case 2: return "Click a third quark to see composition (a→b→c)";
        case 3: return "Click another quark to replace (c), or click (a) to reset";
        default: return "";
    }
}

void CompassHelperText::Refresh() {
    TextMesh* t = helperText.get();
    // Without a controller the text is left as it is, not cleared.
    if (!t || !controller) return;
    t->setText(Guidance(controller.get(), gisSelector.get(), wfSelector.get()));
}

void CompassHelperText::Start() {
    // Unlike the panel, this component does not search for missing references: a source that is
    // not set is not listened to.
    if (GISSelector* gis = gisSelector.get()) {
        _gisListener = gis->OnStateChanged.add([this](int) { Refresh(); });
        _subscribedGis = gis;
    }
    if (WellFormedSelector* wf = wfSelector.get()) {
        _wfListener = wf->OnSelectionChanged.add([this] { Refresh(); });
        _subscribedWf = wf;
    }
    if (CompassController* c = controller.get()) {
        // The pilot change needs its own listener, because the text depends on the controller's
        // mode as well as on the selections.
        _pilotListener = c->OnPilotModeChanged.add([this](PilotMode) { Refresh(); });
        _subscribedController = c;
    }
    // Shows the first guidance without waiting for an event.
    Refresh();
}

void CompassHelperText::OnDestroy() {
    // The listeners hold a raw this, so they must go before the component does. The stored
    // references name the objects actually subscribed to.
    if (GISSelector* gis = _subscribedGis.get()) gis->OnStateChanged.remove(_gisListener);
    if (WellFormedSelector* wf = _subscribedWf.get()) wf->OnSelectionChanged.remove(_wfListener);
    if (CompassController* c = _subscribedController.get()) c->OnPilotModeChanged.remove(_pilotListener);
}

}  // namespace museum
