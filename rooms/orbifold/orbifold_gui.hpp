#pragma once
// The Orbifold room's control panel: label display and one-voice moves with their previews,
// the renderer's display settings, the four-dimensional view and the layouts, the scale and
// chord-type filters, the autopilot, the arpeggio and a small piano of the current voices.
// It holds the room's redundancy limit for the autopilot and the redundancy buttons.
//
// The bodies are split by concern: orbifold_gui.cpp (start-up, wiring, display controls,
// redundancy), orbifold_gui_autopilot.cpp (autopilot, arpeggio, previews, piano),
// orbifold_gui_filters.cpp (scale and chord-type filters), orbifold_gui_view.cpp (view
// rotation, layouts, neighbour-count sliders, the per-frame step).
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/guarded.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "frame/widgets/mini_ostrel.hpp"
#include "rooms/orbifold/orbifold_autopilot.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_scale_filter.hpp"
#include "rooms/orbifold/orbifold_state.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/redundancy_target.hpp"

namespace Orbifold {
class ChordFilterItem;
class ScaleTypeButton;
}  // namespace Orbifold

namespace museum {

class OrbifoldGUI : public engine::Component, public IRedundancyTarget, public IOrbifoldFilterPanel {
public:
    enum class DisplayMode { Full = 0, Simple = 1, ChordName = 2, None = 3 };

    using Text = engine::Ref<engine::ui::TextBase>;
    using Btn = engine::Ref<engine::ui::Button>;
    using Sld = engine::Ref<engine::ui::Slider>;
    using Tgl = engine::Ref<engine::ui::Toggle>;

    // ---- Panel: Current State ----
    Text txtCurrentState;
    Btn btnDisplayFull, btnDisplaySimple, btnDisplayNone, btnDisplayChordName;
    Sld sldTextSize;
    Text txtTextSizeVal;

    // ---- Panel: Movement ----
    Btn btnC0;
    Btn btnN1Minus, btnN1Plus, btnN2Minus, btnN2Plus, btnN3Minus, btnN3Plus, btnN4Minus, btnN4Plus;
    Text lblN1Minus, lblN1Plus, lblN2Minus, lblN2Plus, lblN3Minus, lblN3Plus, lblN4Minus, lblN4Plus;
    engine::Color colorNavActive{1, 1, 1, 1};
    engine::Color colorNavInactive{0.4f, 0.4f, 0.4f, 1};

    // ---- Panel: Visualization ----
    Tgl tglShowNodes, tglShowEdges, tglHoverLabels;
    Sld sldNCNLabel;
    Text txtNCNLabel;
    Btn btnResetNCNLabel;
    Sld sldNCNTetra;
    Text txtNCNTetra;
    Btn btnResetNCNTetra;
    Sld sldNCNPyra;
    Text txtNCNPyra;
    Btn btnResetNCNPyra;

    // ---- Panel: Visual Type Filter ----
    int defaultNCNTetra = 30;
    int defaultNCNPyra = 120;
    VisualType defaultVisualType = VisualType::OnlyPyramids;
    Btn btnVisualTypePyramids, btnVisualTypeTetraquarks;
    engine::Color visualTypeActiveColor{0.2f, 0.6f, 1, 1};
    engine::Color visualTypeInactiveColor{0.4f, 0.4f, 0.4f, 1};
    Btn btnMetricManhattan, btnMetricOptimal;
    Text txtMetric;
    Sld sldAngleXW;
    Text txtAngleXW;
    Btn btnResetAngleXW;
    Sld sldAngleYW;
    Text txtAngleYW;
    Btn btnResetAngleYW;
    Sld sldAngleZW;
    Text txtAngleZW;
    Btn btnResetAngleZW;
    Sld sldProjectionFactor;
    Text txtProjectionFactor;
    Btn btnResetProjectionFactor;
    Sld sldWorldScale;
    Text txtWorldScale;
    Btn btnResetWorldScale;

    // ---- Panel: Chord Object ----
    Sld sldSphereRadius;
    Text txtSphereRadius;
    Sld sldTetraRadius;
    Text txtTetraRadius;
    Tgl tglSlowRotation;  // kept for the scene; the panel gives it no behaviour
    Sld sldRotationSpeed;
    Text txtRotationSpeed;
    Sld sldFollowerSize;
    Text txtFollowerSize;
    Btn btnResetFollowerSize;

    // ---- Panel: Arpeggio ----
    Text txtArpMode;
    Btn btnArpOff, btnArpOnce;
    Sld sldArpeggioSpeed;
    Text txtArpeggioSpeed;
    Btn btnResetArpeggioSpeed;

    // ---- Scene References ----
    engine::Ref<OrbifoldRenderer> orbifoldRenderer;
    engine::Ref<OrbifoldProjector> orbifoldProjector;

    // ---- Chord/Scale Mode Switch ----
    engine::Ref<MyToggle> tglChordScaleMode;  // on: chord mode, off: scale mode
    engine::Ref<engine::ui::CanvasGroup> panelChordFilter, panelScaleFilter;

    // ---- Panel: Piano ----
    engine::Ref<engine::ui::RectTransform> pianoVoice1, pianoVoice2, pianoVoice3, pianoVoice4;

    // ---- Panel: Model Rotation ----
    Btn btnRotXWP, btnRotXWM, btnRotYWP, btnRotYWM, btnRotPause, btnRotZWP, btnRotZWM;
    Btn btnLayoutToggle;
    Text txtLayoutToggle;
    Btn btnLayoutCube, btnLayoutRing;

    // ---- Panel: Filter ----
    Text txtFilterCount;
    Tgl tglBypassNCN;

    // ---- Chord Interaction ----
    Btn btnClearAllPins;
    engine::Color clearPinsInactiveColor{0.4f, 0.4f, 0.4f, 1};

    // ---- MiniOstrel — Current State ----
    engine::Ref<Orbifold::MiniOstrel> miniOstrelState;

    // ---- Panel: Autopilot ----
    engine::Ref<OrbifoldAutopilot> autopilot;
    engine::Ref<MyToggle> tglAutopilot;
    Btn btnAutopilotRandomNeighbor, btnAutopilotRandomFiltered, btnAutopilotNearestUnvisited,
        btnAutopilotCycleVisible;

    // ---- Autopilot Global (AutopilotManager) ----
    engine::Ref<MyToggle> tglSelectionMode;
    Text txtSelectionMode;
    Text txtConstraintFeedback;

    // ---- Panel: Scale Filter ----
    Sld sldRoot;
    Text txtRootName, txtScaleNotes;
    engine::Ref<Orbifold::MiniOstrel> miniOstrel;
    Btn btnCustomScale;

    // ---- shared constants ----
    static constexpr std::array<bool, 12> _isWhiteNote{true, false, true, false, true, true,
                                                       false, true, false, true, false, true};
    static constexpr engine::Color _layoutBtnNormalColor{1, 1, 1, 1};
    static constexpr engine::Color _layoutBtnDimmedColor{0.45f, 0.45f, 0.45f, 1};
    static const std::array<const char*, 12> _rootNames;
    static const std::array<const char*, 12> _solfegeNames;
    static constexpr float k_DimmedPanelAlpha = 0.4f;
    static constexpr const char* k_ConstraintMessage = "Rate too fast for arpeggio";

    // ---- run-time state ----
    DisplayMode _displayMode = DisplayMode::Simple;
    std::set<ChordType> _selectedFilters;
    bool _filterActive = false;
    VisualType _currentVisualType = VisualType::OnlyTetraquarks;
    bool _started = false;
    float _autoRotXSpeed = 0, _autoRotYSpeed = 0;  // degrees a second
    bool _autoRotPaused = false;
    ScaleType _stashedScaleType = ScaleType::Chromatic;
    int _redundancyMax = 1;
    engine::Event<> _onRedundancyChanged;  // raised by every RedundancyMax write
    engine::Event<> OnFilterChanged;       // raised after every change of what is filtered
    // Shared with the ring widget, which reads them at each redraw.
    Orbifold::ScaleSet _currentScaleSet = std::make_shared<std::vector<bool>>(12, false);
    ScaleType _currentScaleType = ScaleType::Chromatic;
    bool _customMode = false;
    Orbifold::ScaleSet _customSet = std::make_shared<std::vector<bool>>(12, false);
    bool _layoutBtnDimmed = false;
    float _lastCubeProjFactor = 10, _lastRingProjFactor = 0;
    bool _lastSeenIsRingForSlider = false, _syncingProjFactorForLayoutSwitch = false;
    engine::Vector3 _lastCubeAngles{0, 0, 0}, _lastRingAngles{0, 0, 0};
    bool _lastSeenIsRingForAngles = false, _syncingAnglesForLayoutSwitch = false;
    engine::RoutineHandle _constraintFadeRoutine;

    // ---- read by other components ----
    DistanceMetric CurrentMetric() const override;
    std::string CurrentScaleName() const override;
    VisualType CurrentVisualType() const { return _currentVisualType; }
    bool IsChordFilterActive() const { return _filterActive; }
    // None while the scale type is Chromatic; else the scale's pitch classes, ascending.
    std::optional<std::vector<int>> GetScalePitchClasses() const;

    // IRedundancyTarget: a write stores, raises OnRedundancyChanged, gives the renderer the
    // limit, raises OnFilterChanged and logs the scale line, also for an unchanged value.
    int RedundancyMax() const override { return _redundancyMax; }
    void SetRedundancyMax(int n) override;
    engine::Event<>& OnRedundancyChanged() override { return _onRedundancyChanged; }

    // IOrbifoldFilterPanel (what the autopilot reads).
    engine::Event<>& FilterChanged() override { return OnFilterChanged; }
    bool FilterActive() const override { return _filterActive; }

    // ---- operations the scene binds to controls ----
    void SetMode_ChordVsScale(bool chordMode);
    void SetAutopilotActive(bool on);
    void SetDisplayMode(DisplayMode mode);
    void ClearChordFilter();
    void ExitCustomMode();

    // ---- display controls ----
    void SetVisualType(VisualType t);
    void SetMetric(DistanceMetric m);
    void RefreshMetricButtons();
    void RefreshVisualTypeButtons();
    void RefreshFilterCount();
    void OnTextSizeChanged(float v);
    void OnShowNodesChanged(bool on);
    void OnShowEdgesChanged(bool on);
    void OnHoverLabelsChanged(bool on);
    void OnBypassNCNChanged(bool on);
    void OnNCNLabelChanged(float v);
    void OnWorldScaleChanged(float v);
    void OnSphereRadiusChanged(float v);
    // The pointer let go of the sphere slider: the tetrahedron geometry follows the sphere size.
    void OnSphereRadiusReleased();
    void OnTetraRadiusChanged(float v);
    void OnRotationSpeedChanged(float v);
    void OnFollowerSizeChanged(float v);
    void OnClearAllPinsClicked();
    // Labelled neighbours of a label-slider step (0, 1, 4, 8, 12, 48, 1365; held in 0..6).
    static int LabelCountOfStep(int step);
    // The count as shown: "all" for every chord, else the number.
    static std::string LabelCountText(int step);

    // ---- autopilot, arpeggio, previews and piano ----
    void SetAutopilotMode(OrbifoldAutopilot::AutopilotMode mode);
    void OnSelectionModeChanged(bool alternate);
    void SetArpeggioOff();
    void SetArpeggioOnce();
    void RefreshArpeggioButtons();
    void OnArpeggioSpeedChanged(float v);
    void CheckArpeggioConstraint();
    // Current-chord text, the eight move previews, the piano markers and the state ring.
    void RefreshAll();
    // Goes to the first chord with these pitch classes (taken mod 12, in any order).
    void NavigateToNotes(std::span<const int> targetNotes);
    void GoToC0();
    // The label of a chord under the display mode.
    std::string StateLabel(const OrbifoldState* s) const;
    void RefreshPianoMarkers(std::span<const int> notes);
    static int ArpeggioStepsPerNote(int i);
    static int IndexToSubdivision(int i);
    static std::string SubdivisionLabel(int i);
    // Autopilot moves in one loop of 192 subdivisions at a rate.
    static int MovesPerLoop(AutopilotManager::AutopilotRate rate);

    // ---- scale and chord filters ----
    void OnScaleParamChanged();
    void SelectScaleType(ScaleType t);
    void OnScaleTypeSelected(Orbifold::ScaleTypeButton* btn);
    void RefreshScaleTypeButtons();
    void OnOstrelBallClicked(int pitchClass);
    void OnCustomScaleClicked();
    void SetFilterActive(bool on);
    void OnFilterItemToggled(Orbifold::ChordFilterItem* item, std::optional<bool> forceOn = std::nullopt);
    void WriteScaleLogLine();
    void WriteFilterListLine();
    // The solfège names of the set's pitch classes above the root, in order, space-separated.
    static std::string ScaleSentence(const std::vector<bool>& set, int root);

    // ---- view rotation, layouts and neighbour counts ----
    void OnAngleSliderChanged(int axis, float v);
    void OnProjectionFactorChanged(float v);
    void OnResetProjectionFactor();
    void OnNCNTetraChanged(float v);
    void OnNCNPyraChanged(float v);
    void OnRotXWPlus();
    void OnRotXWMinus();
    void OnRotYWPlus();
    void OnRotYWMinus();
    void OnRotZWPlus();
    void OnRotZWMinus();
    void OnRotPause();
    void OnLayoutToggleClicked();
    void OnLayoutCubeClicked();
    void OnLayoutRingClicked();
    void OnLayoutChangedSliderSync();
    void RefreshLayoutModeButtons();
    void OnLayoutChangedAnglesSync();
    void RefreshLayoutToggleLabel();
    // The per-frame parts: the L key, the toggle's dimming, the automatic rotation.
    void HandleLayoutKey();
    void UpdateLayoutToggleDimming();
    void UpdateAutoRotation(float dt);
    bool IsRingActive() const;

    // ---- helpers shared by the parts ----
    // The button's own image takes the colour (buttons without one are left alone).
    static void TintButton(engine::ui::Button* b, const engine::Color& c);
    // Active: interactable, catches rays, alpha 1; inactive: none of that, alpha 0.4.
    static void SetSubPanelActive(engine::ui::CanvasGroup* g, bool active);
    static void SetText(engine::ui::TextBase* t, const std::string& s);
    static std::array<bool, 12> ToArray(const Orbifold::ScaleSet& set);
    // "Chromatic", "Diatonic", ... as in the enumeration.
    static const char* ScaleTypeName(ScaleType t);
    OrbifoldRenderer* Renderer() const { return orbifoldRenderer.get(); }

    OrbifoldGUI() = default;
    OrbifoldGUI(const OrbifoldGUI&) = delete;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AttachButtonListeners();
    void AttachSliderListeners();
    void InitSliders();
    void AttachSwitchListeners();
    void SetupScaleFilter();        // start: root slider, ring clicks, first scale update
    void SetupAutopilotSettings();  // start: selection-mode switch and the rate listener
    void UnsubscribeAll();
    void OnRateChanged(AutopilotManager::AutopilotRate rate);
    engine::Routine AfterLoad();
    engine::Routine HighlightScaleButtonsNextFrame();
    engine::Routine ConstraintWarning(std::string message);
    void RefreshMovePreviews(const OrbifoldState& current);
    void SetCustomButtonTint(bool active);

    engine::Ref<OrbifoldNavigator> _navigatorSubscribed;
    engine::Ref<LayoutManager> _layoutSubscribed;
    engine::Ref<AutopilotManager> _settingsSubscribed;
    // The ring widget whose ball clicks this panel hears (OnRootSelected, added with `this`).
    engine::Ref<Orbifold::MiniOstrel> _ostrelSubscribed;
};

}  // namespace museum
