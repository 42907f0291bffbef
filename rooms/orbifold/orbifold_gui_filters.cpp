// The panel's scale and chord-type filters: scale mode (a scale type on a root, or a custom
// scale built on the ring widget) and chord mode (the chord types chosen in the list).
#include <cmath>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/controls.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_panel_buttons.hpp"

namespace museum {

// Indexed by pitch class, as is _solfegeNames, so the two tables must keep the same order: index 3
// is Eb in one and mib in the other.
const std::array<const char*, 12> OrbifoldGUI::_rootNames{"C", "C#", "D", "Eb", "E", "F",
                                                          "F#", "G", "Ab", "A", "Bb", "B"};
const std::array<const char*, 12> OrbifoldGUI::_solfegeNames{"do", "do#", "ré", "mib", "mi", "fa",
                                                             "fa#", "sol", "lab", "la", "sib", "si"};

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The root slider's value to the nearest integer, 0 without a slider.
int RootOf(const engine::Ref<engine::ui::Slider>& s) {
    return s ? static_cast<int>(std::lround(s->value())) : 0;
}

// Writes through the handle instead of replacing it, so whoever shares the same set sees the new
// contents.
void CopyInto(const Orbifold::ScaleSet& to, const ScaleSet& from) {
    to->assign(from.begin(), from.end());
}

// Lists the pitch classes that are on: a set with 0, 4 and 7 gives "0,4,7". An empty handle gives
// an empty string, and a short set is read only up to its own size.
std::string JoinSet(const Orbifold::ScaleSet& set) {
    std::string out;
    for (int i = 0; i < 12 && set && i < static_cast<int>(set->size()); ++i)
        if ((*set)[i]) {
            if (!out.empty()) out += ',';
            out += std::to_string(i);
        }
    return out;
}

}  // namespace

std::string OrbifoldGUI::ScaleSentence(const std::vector<bool>& set, int root) {
    std::string out;
    // Starts at 1, so the root itself is left out, and walks upwards from it with wrap-around.
    // With root 9 and the set 0, 4, 9 the result is "do mi": 9 + 3 wraps to 0 and 9 + 7 wraps to
    // 4.
    for (int k = 1; k < 12; ++k) {
        const int pc = ((root + k) % 12 + 12) % 12;
        if (pc < static_cast<int>(set.size()) && set[pc]) {
            if (!out.empty()) out += ' ';
            out += _solfegeNames[pc];
        }
    }
    return out;
}

void OrbifoldGUI::SetupScaleFilter() {
    if (engine::ui::Slider* s = sldRoot.get()) {
        s->setMinValue(0);
        s->setMaxValue(11);
        s->setWholeNumbers(true);
        // The value is set before the listener is added, so this does not trigger a refresh; the
        // call at the end of the method does the first one.
        s->setValue(0);
        s->onValueChanged.AddListener(Guarded(this, [this](float) { OnScaleParamChanged(); }));
    }
    if (Orbifold::MiniOstrel* o = miniOstrel.get()) {
        o->OnRootSelected.add(this, &OrbifoldGUI::OnOstrelBallClicked);
        _ostrelSubscribed = o;
    }
    StartRoutine(HighlightScaleButtonsNextFrame());
    OnScaleParamChanged();
}

engine::Routine OrbifoldGUI::HighlightScaleButtonsNextFrame() {
    // Every scale-type button has woken (and turned itself off) by then.
    co_await engine::NextFrame();
    RefreshScaleTypeButtons();
}

void OrbifoldGUI::OnScaleParamChanged() {
    // In custom mode the notes come from _customSet, so a moving root slider must not overwrite
    // the filter.
    if (_customMode) return;
    if (engine::ui::Slider* s = sldRoot.get()) {
        // A root above the new maximum becomes 0 (set before the range shrinks, so the
        // slider's own clamp does not pick the maximum instead).
        const float max = static_cast<float>(OrbifoldScaleFilter::SliderMax(_currentScaleType));
        // A slider at 7 with a new maximum of 2 goes to 0. Setting it without notification keeps
        // this method from being entered again through its own listener.
        if (s->value() > max) s->SetValueWithoutNotify(0);
        s->setMaxValue(max);
    }
    const int root = RootOf(sldRoot);
    SetText(txtRootName.get(), _rootNames[((root % 12) + 12) % 12]);
    if (Orbifold::MiniOstrel* o = miniOstrel.get()) o->SetSelectedRoot(root);
    // The set is rebuilt before the sentence, the renderer and the ring use it, so the three
    // describe the same scale and root.
    CopyInto(_currentScaleSet, OrbifoldScaleFilter::BuildScaleSet(_currentScaleType, root));
    SetText(txtScaleNotes.get(), ScaleSentence(*_currentScaleSet, root));
    if (_currentScaleType != ScaleType::Chromatic) {
        if (OrbifoldRenderer* r = Renderer()) r->SetScaleFilter(ToArray(_currentScaleSet));
        if (Orbifold::MiniOstrel* o = miniOstrel.get()) o->SetScaleSet(_currentScaleSet);
    } else {
        // Chromatic means no scale restriction, so the filter is removed rather than replaced by
        // another set.
        if (OrbifoldRenderer* r = Renderer()) r->ClearScaleFilter();
        if (Orbifold::MiniOstrel* o = miniOstrel.get()) o->ClearScaleSet();
    }
    OnFilterChanged.invoke();
    WriteScaleLogLine();
}

void OrbifoldGUI::SelectScaleType(ScaleType t) {
    // The flag has to fall before OnScaleParamChanged runs, which returns at once in custom mode.
    _customMode = false;
    SetCustomButtonTint(false);
    _currentScaleType = t;
    RefreshScaleTypeButtons();
    OnScaleParamChanged();
}

void OrbifoldGUI::OnScaleTypeSelected(Orbifold::ScaleTypeButton* btn) {
    if (!btn) return;
    engine::Debug::Log(std::string("[OrbifoldGUI] OnScaleTypeSelected: ") + ScaleTypeName(btn->scaleType));
    _customMode = false;
    SetCustomButtonTint(false);
    _currentScaleType = btn->scaleType;
    // Lights the pressed button by identity, not by type, so a second button with the same scale
    // type would stay off.
    for (Orbifold::ScaleTypeButton* b : engine::FindObjectsOfType<Orbifold::ScaleTypeButton>(true)) b->SetOn(b == btn);
    OnScaleParamChanged();
}

void OrbifoldGUI::RefreshScaleTypeButtons() {
    for (Orbifold::ScaleTypeButton* b : engine::FindObjectsOfType<Orbifold::ScaleTypeButton>(true))
        b->SetOn(b->scaleType == _currentScaleType);
}

// A click on the ring has two meanings: in custom mode it switches one note on or off, otherwise
// it moves the root. Values outside 0 to 11 are dropped, as they would index past the set.
void OrbifoldGUI::OnOstrelBallClicked(int pitchClass) {
    if (pitchClass < 0 || pitchClass > 11) return;
    if (_customMode) {
        (*_customSet)[pitchClass] = !(*_customSet)[pitchClass];
        if (OrbifoldRenderer* r = Renderer()) r->SetScaleFilter(ToArray(_customSet));
        if (Orbifold::MiniOstrel* o = miniOstrel.get()) o->SetScaleSet(_customSet);
        // The custom branch announces and logs the change itself, because OnScaleParamChanged does
        // nothing in this mode.
        OnFilterChanged.invoke();
        WriteScaleLogLine();
        return;
    }
    engine::ui::Slider* s = sldRoot.get();
    // Going through the slider lets its listener rebuild the scale, so this branch sends no filter
    // of its own.
    if (s) s->setValue(static_cast<float>(pitchClass));
    // The mark follows the root in force: a symmetric scale's slider stops below some balls.
    if (Orbifold::MiniOstrel* o = miniOstrel.get()) o->SetSelectedRoot(s ? RootOf(sldRoot) : pitchClass);
}

void OrbifoldGUI::OnCustomScaleClicked() {
    _customMode = true;
    // Copies the contents, not the handle, so notes toggled later change the custom set and leave
    // the scale it started from alone. From Chromatic, all twelve notes begin switched on.
    if (_currentScaleType != ScaleType::Chromatic) *_customSet = *_currentScaleSet;
    else _customSet->assign(12, true);
    if (OrbifoldRenderer* r = Renderer()) r->SetScaleFilter(ToArray(_customSet));
    if (Orbifold::MiniOstrel* o = miniOstrel.get()) o->SetScaleSet(_customSet);
    for (Orbifold::ScaleTypeButton* b : engine::FindObjectsOfType<Orbifold::ScaleTypeButton>(true)) b->SetOn(false);
    SetCustomButtonTint(true);
    OnFilterChanged.invoke();
    WriteScaleLogLine();
}

// Resets only the flag and the tint; the filter sent to the renderer stays until a scale or filter
// call replaces it.
void OrbifoldGUI::ExitCustomMode() {
    _customMode = false;
    SetCustomButtonTint(false);
}

void OrbifoldGUI::SetCustomButtonTint(bool active) {
    TintButton(btnCustomScale.get(), active ? visualTypeActiveColor : visualTypeInactiveColor);
}

void OrbifoldGUI::SetMode_ChordVsScale(bool chordMode) {
    if (chordMode) {
        // Must be stored before the next line, since SelectScaleType overwrites _currentScaleType
        // with Chromatic.
        _stashedScaleType = _currentScaleType;
        SelectScaleType(ScaleType::Chromatic);
        SetFilterActive(true);
    } else {
        // The chord filter is taken off before the stored scale comes back, so the scale is
        // applied last.
        SetFilterActive(false);
        SelectScaleType(_stashedScaleType);
    }
    SetSubPanelActive(panelScaleFilter.get(), !chordMode);
    SetSubPanelActive(panelChordFilter.get(), chordMode);
}

void OrbifoldGUI::SetFilterActive(bool on) {
    _filterActive = on;
    engine::Debug::Log(std::string("[OrbifoldGUI] SetFilterActive: ") + TrueFalse(on) +
                       " renderer=" + TrueFalse(Renderer() != nullptr));
    if (on) {
        // Chord and scale filters are not meant to restrict the view together, so a scale still in
        // force is dropped first. The test avoids a needless refresh when SetMode_ChordVsScale has
        // already done this.
        if (_currentScaleType != ScaleType::Chromatic) SelectScaleType(ScaleType::Chromatic);
        if (OrbifoldRenderer* r = Renderer()) r->SetActiveFilters(_selectedFilters);
    } else if (OrbifoldRenderer* r = Renderer()) {
        r->ClearFilter();
    }
    OnFilterChanged.invoke();
    WriteFilterListLine();
}

void OrbifoldGUI::OnFilterItemToggled(Orbifold::ChordFilterItem* item, std::optional<bool> forceOn) {
    if (!item) return;
    // Without forceOn the item flips; with a value it takes that value, so forcing an item on
    // twice leaves it on.
    const bool newOn = forceOn.value_or(!item->IsOn());
    item->SetOn(newOn);
    const ChordType type = item->chordType;
    if (newOn) {
        _selectedFilters.insert(type);
        // Chords of four voices on one or two pitch classes need the redundancy limit open.
        if (type == ChordType::PureTritone || type == ChordType::PureNotes) SetRedundancyMax(3);
    } else {
        _selectedFilters.erase(type);
    }
    engine::Debug::Log(std::string("[OrbifoldGUI] ItemToggled: type=") + ChordTypeName(type) + " on=" +
                       TrueFalse(newOn) + " _filterActive=" + TrueFalse(_filterActive) +
                       " renderer=" + TrueFalse(Renderer() != nullptr));
    // While the filter is inactive the choice is only remembered; SetFilterActive(true) sends the
    // whole set later.
    if (_filterActive) {
        if (OrbifoldRenderer* r = Renderer()) r->SetActiveFilters(_selectedFilters);
        OnFilterChanged.invoke();
    }
    WriteFilterListLine();
}

void OrbifoldGUI::ClearChordFilter() {
    // Items are switched off directly instead of through OnFilterItemToggled, so the renderer is
    // cleared once and not updated for each item.
    for (Orbifold::ChordFilterItem* i : engine::FindObjectsOfType<Orbifold::ChordFilterItem>(true)) i->SetOn(false);
    _selectedFilters.clear();
    _filterActive = false;
    if (OrbifoldRenderer* r = Renderer()) r->ClearFilter();
}

void OrbifoldGUI::WriteScaleLogLine() {
    // The number comes from the autopilot's own counter, raised before use, so a scale line takes
    // its place in that sequence: after 4 it is logged as 5.
    const int seq = ++OrbifoldAutopilot::AutopilotLogSeq;
    engine::Debug::Log(engine::Format("[Autopilot] SCALE seq={0} type={1} root={2} redundancy={3} active_pcs=[{4}]", seq,
                                      _customMode ? "Custom" : ScaleTypeName(_currentScaleType), RootOf(sldRoot),
                                      _redundancyMax, JoinSet(_customMode ? _customSet : _currentScaleSet)));
}

void OrbifoldGUI::WriteFilterListLine() {
    std::string list;
    for (ChordType t : _selectedFilters) {
        if (!list.empty()) list += ", ";
        list += ChordTypeName(t);
    }
    if (list.empty()) list = "(none selected)";
    engine::Debug::Log(std::string("[OrbifoldGUI] Filter list: [") + list + "] | active=" + TrueFalse(_filterActive) +
                       " | renderer=" + TrueFalse(Renderer() != nullptr));
}

}  // namespace museum
