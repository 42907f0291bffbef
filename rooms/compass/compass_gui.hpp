#pragma once
// The compass room's control panel, on four tabs of the room's menu (Intro, Help, View,
// Pilot). View: the circle's orientation, size, label distance, label size, label names and
// content. Pilot: interval systems ("GIS") or well-formed scales ("WF"), transposition, the
// well-formed stack controls, Reset, Play, Flip (reverse) and Symmetry, chain or scale play,
// tempo and follower size, and three readouts: a header, an info line and a notes line (a
// solfège table of the scale, or the triad an interval system makes). It holds no model
// state beyond the mode and view choices; every control is optional. `CompassHelperText`
// is the guidance line near the circle that says what to click next.
#include <array>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/compass/compass_controller.hpp"

namespace museum {

class CompassAudio;
class GISSelector;
class WellFormedSelector;

class CompassGUI : public engine::Component {
public:
    using Button = engine::Ref<engine::ui::Button>;
    using Slider = engine::Ref<engine::ui::Slider>;
    using Text = engine::Ref<engine::ui::TextBase>;

    static constexpr std::array<const char*, 12> _solfegeNames{"do", "do#", "ré",  "ré#", "mi",  "fa",
                                                               "fa#", "sol", "sol#", "la", "la#", "si"};
    static constexpr std::array<const char*, 12> _letterNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                              "F#", "G",  "G#", "A",  "A#", "B"};
    static constexpr std::array<std::array<int, 3>, 5> _triadSigs{{{0, 4, 7}, {0, 3, 7}, {0, 4, 8}, {0, 3, 6}, {0, 5, 7}}};
    static constexpr std::array<const char*, 5> _triadNames{"Maj", "Min", "Aug", "Dim", "Sus4"};
    static constexpr std::array<const char*, 5> _tempoLabels{"0.25s", "0.5s", "1s", "2s", "4s"};

    std::vector<engine::Ref<engine::GameObject>> tabPanels;   // 0 Intro, 1 Help, 2 View, 3 Pilot
    std::vector<Button> tabButtons;
    Button orientationVerticalButton, orientationHorizontalButton;
    Slider worldSizeSlider;
    Button worldSizeReset;
    Text worldSizeValueText;
    Slider labelDistanceSlider;
    Button labelDistanceReset;
    Text labelDistanceValueText;
    Slider textSizeSlider;
    Button textSizeReset;
    Text textSizeValueText;
    Button labelModeNumericButton, labelModeEnglishButton, labelModeLatinButton;
    Button viewContentPitchButton, viewContentRhythmButton;
    Button modeSelectGISButton, modeSelectWFButton;
    engine::Color modeActiveColor{1, 0.6f, 0.1f, 1}, modeInactiveColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> panel2WF, panelChristo;
    Slider transposeSlider;
    Button transposePlusButton, transposeMinusButton;
    Text notesText, headerText, infoText;
    Button wfAddButton, wfRemoveButton;
    Slider wfStackSlider;
    Text wfStackValueText;
    Button commonResetButton, commonPlayButton, commonReverseButton;
    Text reverseButtonLabel;
    engine::Color reverseActiveColor{1, 0.6f, 0.1f, 1}, reverseInactiveColor{1, 1, 1, 1};
    Button commonSymmetryButton;
    engine::Ref<engine::ui::Graphic> commonSymmetryIcon;
    engine::Color symmetryActiveColor{0.3f, 0.7f, 1, 1}, symmetryInactiveColor{1, 1, 1, 1};
    engine::Ref<MyToggle> playModeToggle;
    Slider tempoSlider;
    Text tempoValueText;
    Button tempoResetButton;
    Slider followerSizeSlider;
    Text followerSizeValueText;
    engine::Ref<CompassController> controller;
    engine::Ref<GISSelector> gisSelector;
    engine::Ref<WellFormedSelector> wfSelector;
    engine::Ref<CompassAudio> compassAudio;

    CompassController::PilotMode currentPilotMode() const { return _currentPilotMode; }

    // The handlers of the controls, bound at start.
    void SwitchTab(int index);
    void OnTabIntro() { SwitchTab(0); }
    void OnTabHelp() { SwitchTab(1); }
    void OnTabView() { SwitchTab(2); }
    void OnTabPilot() { SwitchTab(3); }
    void OnOrientationVertical();
    void OnOrientationHorizontal();
    void OnWorldSizeChanged(float v);
    void OnWorldSizeReset();
    void OnLabelDistanceChanged(float v);
    void OnLabelDistanceReset();
    void OnTextSizeChanged(float v);
    void OnTextSizeReset();
    void OnLabelModeNumeric() { SetLabelMode(CompassController::LabelMode::Numeric); }
    void OnLabelModeEnglish() { SetLabelMode(CompassController::LabelMode::English); }
    void OnLabelModeLatin() { SetLabelMode(CompassController::LabelMode::Latin); }
    void OnViewContentPitch();
    void OnViewContentRhythm();
    void OnSelectGISMode() { EnterMode(CompassController::PilotMode::GIS); }
    void OnSelectWFMode() { EnterMode(CompassController::PilotMode::WellFormed); }
    void OnWFAddClicked();
    void OnWFRemoveClicked();
    void OnWFStackSliderChanged(float v);
    void OnCommonResetClicked();
    void OnCommonPlayClicked();
    void OnCommonReverseClicked();
    void OnCommonSymmetryClicked();
    void OnPlayModeToggleChanged(bool on);
    void OnTransposeSliderChanged(float v);
    void OnTransposePlusClicked();
    void OnTransposeMinusClicked();
    void OnTempoSliderChanged(float v);
    void OnTempoResetClicked();
    void OnFollowerSizeSliderChanged(float v);

    void SyncTransposeUI();
    void UpdateReadout();
    void UpdateWFTable();
    void UpdateGISRecognition();
    int Modulus() const;
    int Anchor() const;

    // The notes line of an interval system (selector order, reversal and mirror applied).
    static std::string TriadLine(const std::vector<int>& pcs);
    // The three rows of a scale's table, in its stacking order.
    static std::string WFTable(const std::vector<int>& scale);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind();
    void SetLabelMode(CompassController::LabelMode mode);
    void EnterMode(CompassController::PilotMode mode);
    void TransposeTo(int pc);
    void OnGISStateChanged(int state);
    void OnWFSelectionChanged();
    void UpdateLabelModeHighlight();
    void UpdateOrientationHighlight();
    void UpdateContentHighlight();
    void UpdateModeHighlight();
    void UpdateStackControls();
    void UpdateReverseHighlight();
    void UpdateSymmetryHighlight();
    void UpdateTempoLabel();
    bool ReverseActive() const;
    bool SymmetryActive() const;
    static void Highlight(const Button& b, bool on, const engine::Color& active, const engine::Color& inactive);
    static void SetValueText(const Text& text, const Slider& slider, const std::string& s);

    CompassController::PilotMode _currentPilotMode = CompassController::PilotMode::GIS;
    CompassController::Orientation _currentOrientation = CompassController::Orientation::Vertical;
    CompassController::ContentMode _currentContentMode = CompassController::ContentMode::Pitch;
    bool _lastReverseActive = false, _lastSymmetryActive = false;
    engine::Ref<GISSelector> _subscribedGis;
    engine::Ref<WellFormedSelector> _subscribedWf;
    engine::ListenerId _gisListener = 0, _wfListener = 0;
};

// The line that tells the visitor what to click next, by the pilot and the selector's state.
class CompassHelperText : public engine::Component {
public:
    engine::Ref<engine::TextMesh> helperText;
    engine::Ref<GISSelector> gisSelector;
    engine::Ref<WellFormedSelector> wfSelector;
    engine::Ref<CompassController> controller;

    // The guidance for the controller's pilot and its selector's state.
    static std::string Guidance(const CompassController* controller, const GISSelector* gis,
                                const WellFormedSelector* wf);
    void Refresh();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<GISSelector> _subscribedGis;
    engine::Ref<WellFormedSelector> _subscribedWf;
    engine::Ref<CompassController> _subscribedController;
    engine::ListenerId _gisListener = 0, _wfListener = 0, _pilotListener = 0;
};

}  // namespace museum
