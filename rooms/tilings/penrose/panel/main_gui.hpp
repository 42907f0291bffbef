/*
 * Declares the one component behind the room's panel: its widget references, the handlers that
 * widgets call, the polls that compare component state with what was last shown, and the caches
 * those polls use. Control runs from a widget to an On... handler and from there to a component;
 * the shown value comes back through a Poll... or Show... method and the static widget helpers.
 * The Penrose and hat tabs share the helpers and the caching scheme but have their own handlers,
 * polls and demo flags. References and listeners have to be in place before polling means
 * anything, which is why lookup, slider set-up and wiring are separate private steps.
 */
#pragma once
// The sonic tilings room's control panel. It is a thin layer: every control writes the
// state of the component that owns it (tiling settings, tiles and instruments controllers,
// recorded work player, hat controller) and every shown value is read back from those
// components each frame, written into its widget only when it changed (sliders without
// notification), so an idle panel writes nothing. Of its own it keeps the two panel modes'
// demo choices, the tap being tracked, the caches of what it showed and the star and path
// label flags that the view presets keep.
//
// The main tab holds the view of both tilings (projection, covering, size, relief, light,
// hues, sound spatialisation, the five preset buttons); the tab bar switches tilings through
// the tiling selector and holds Reset View. A tap on the free area of a mode panel of the
// Penrose or hat tab (press and release within 30 px, the front-most hit no control)
// activates that mode. Every widget is optional: a missing one is named once at start and
// skipped.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"
#include "rooms/tilings/penrose/geometry/star_reflection.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"

namespace engine {
// Declarations are enough here, since this header only holds a Sprite through a shared_ptr and
// TextMesh through Ref. A source file that uses their members has to include the full headers.
class Sprite;
class TextMesh;
namespace ui {
// An incomplete type is allowed as the element of _tapHits only because that vector is a static
// member: the class merely declares it. The file that defines it needs the full type, and turning
// it into an ordinary member would need the include here.
struct RaycastResult;
}  // namespace ui
}  // namespace engine

namespace museum::RizezOvorido {

// Besides being a component, the panel can be handed out through two narrow interfaces, so pinning
// queries and preset code need not know its widgets. The overrides of ShowViewValues,
// ReadHelperButtons, ApplyHelperButtons and IsElementPinned belong to that contract, so their
// signatures cannot change here alone.
class RizezOvoridoMainGUI : public engine::Component, public IElementPinning, public IRizezOvoridoPresetView {
public:
    enum class ModeState : std::int32_t { ThreeD = 0, TwoD = 1, ThreeDInverse = 2 };
    // The numbers matter: _lastPenMode and _lastHatMode are plain 32-bit integers that start at
    // -1, a value no mode has. Random has a panel and a title background on the Penrose tab only;
    // the hat tab has widgets for Interactive and Demo.
    enum class PanelMode : std::int32_t { Interactive = 0, Random = 1, Demo = 2 };

    static constexpr float ModelSizeMin = 0.25f;
    static constexpr float ModelSizeMax = 3.0f;
    // This is a percentage, not an extent. It has to pass through PercentToExtent with the bounds
    // of the active projection before it can be used as an arc or a polar extent.
    static constexpr float DefaultCoveringPercent = 50;
    static constexpr const char* PhoneSceneName = "OmbrixRizezOvorido";

    // Shorthand for a reference that may be empty. Test it before use, as TrailSliderOwn does,
    // because a scene may leave a widget out.
    template <class T>
    using W = engine::Ref<T>;
    using Button = engine::ui::Button;
    using Slider = engine::ui::Slider;
    using Text = engine::ui::TextBase;

    // --- main tab ------------------------------------------------------------------------------
    W<Button> projectionPlaneVerticalButton, projectionPlaneButton, projectionCylinderButton, projectionSphereButton;
    // One slider serves both the cylinder and the sphere, so its percentage has to be read again
    // when the projection changes, even if nobody moved it.
    W<Slider> coveringSlider;
    W<Button> coveringResetButton;
    W<Text> coveringValueText;
    W<Slider> modelSizeSlider;
    W<Button> modelSizeResetButton;
    W<Text> modelSizeValueText;
    W<Button> mode2DButton, mode3DButton, mode3DInverseButton;
    W<Slider> depthSlider;
    W<Button> depthResetButton;
    W<Text> depthValueText;
    W<Slider> hatDepthSlider;
    W<Button> hatDepthResetButton;
    W<Text> hatDepthValueText;
    W<Slider> lightIntensitySlider;
    W<Button> lightIntensityResetButton;
    W<Text> lightIntensityValueText;
    W<Slider> lightYawSlider;
    W<Button> lightYawResetButton;
    W<Text> lightYawValueText;
    W<Slider> followerLightSlider;
    W<Button> followerLightResetButton;
    W<Text> followerLightValueText;
    W<Slider> hueVioletSlider;
    W<Button> hueVioletResetButton;
    W<Text> hueVioletValueText;
    W<Slider> hueGreenSlider;
    W<Button> hueGreenResetButton;
    W<Text> hueGreenValueText;
    W<Slider> hueShiftHatSlider;
    W<Button> hueShiftHatResetButton;
    W<Text> hueShiftHatValueText;
    W<Button> spatialStereoMixButton, spatialStereoButton, spatialFull3DButton;

    // --- tab bar, per-tiling visibility, modes and stop icons ---------------------------------
    W<Button> resetViewButton, resetViewButtonTabBar;
    // Typed as the common base so that BindTab can take either kind; code that needs a click or a
    // toggle event must first find out which one it has.
    W<engine::ui::Selectable> penroseTabButton, hatTabButton;   // a button or a toggle
    std::vector<W<engine::ui::Selectable>> penroseOnlyControls, hatOnlyControls;
    std::vector<W<engine::GameObject>> penroseOnlyPanels, hatOnlyPanels;
    std::vector<W<engine::GameObject>> hideWhenHat;
    W<engine::GameObject> mainPerspectivePanel;
    W<engine::ui::Graphic> interactiveTitleBackground, demoTitleBackground;
    W<engine::ui::Graphic> hatInteractiveTitleBackground, hatDemoTitleBackground;
    engine::Color activeTitleColor{0.25f, 0.65f, 0.3f, 1};
    engine::Color inactiveTitleColor{0.25f, 0.25f, 0.3f, 1};
    W<engine::ui::Graphic> randomTitleBackground;
    W<engine::ui::RectTransform> interactivePanel, randomPanel, demoPanel;
    W<engine::ui::RectTransform> hatInteractivePanel, hatDemoPanel;
    W<engine::GameObject> loopPanel;
    std::shared_ptr<engine::Sprite> stopIconSprite;
    W<engine::ui::Image> stopWorkIconImage, hatDemoStopIconImage;

    // --- Penrose tab ----------------------------------------------------------------------------
    W<Button> starButton0, starButton1, starButton2, starButton3, starButton4, starButton5;
    W<Button> starsAllButton, starsNoneButton;
    W<Button> pathButtonA, pathButtonB, pathButtonC, pathButtonD;
    W<Button> pathsAllButton, pathsNoneButton;
    // The trail length handlers and ShowTrailLength go with this slider and its reset button,
    // whatever the field names say. It may refer to the same widget as depthSlider, so check
    // TrailSliderOwn before treating it as the trail's control.
    W<Slider> labelOffsetSlider;
    W<Button> labelOffsetResetButton;
    W<Text> labelOffsetValueText;
    W<Button> penroseStopButton;
    W<Button> soundModeIlvaneButton, soundModeDorvanButton;
    W<Button> syncButton;
    W<Button> clearButton;
    W<Button> showPathsButton;
    W<Button> randomSyncButton;
    W<Text> randomSyncText;
    W<Button> randomMaxMinusButton, randomMaxPlusButton;
    W<Text> randomCurrentMaxText;
    W<Button> randomClearButton;
    W<Text> voiceText1, voiceText2, voiceText3, voiceText4, voiceText5, voiceText6;
    // The vector starts with six empty references, but it is public and can be resized, while
    // _lastLoopVoice and _loopWasInteractable are fixed at six. Check an index against both the
    // vector's size and six.
    std::vector<W<Button>> loopVoiceButtons = std::vector<W<Button>>(6);
    std::vector<W<Button>> songButtons = std::vector<W<Button>>(6);
    W<Text> songArtistText, songTitleText;
    W<Text> workStatusText;
    // A slider used as a display: SetProgress gives it a ratio, not seconds.
    W<Slider> workProgressBar;
    W<Button> stopWorkButton;

    // --- hat tab --------------------------------------------------------------------------------
    W<Button> levelButton1, levelButton2, levelButton3, levelButton4, levelButton5;
    W<Button> levelSoloButton;
    W<Button> allLevelsButton;
    W<Button> levelSpacingResetButton;
    W<Button> showNoteNamesButton, showSegmentTypesButton, showHexagonNamesButton, showLevelTitleButton,
        showOperationsButton;
    W<Button> notationIlvaneButton, notationLatinButton, notationStandardButton, notationPitchClassButton;
    W<Slider> hatSpacingSlider;
    W<Button> hatSpacingResetButton;
    W<Text> hatSpacingValueText;
    W<Button> hatInstrumentButton1, hatInstrumentButton2, hatInstrumentButton3, hatInstrumentButton4;
    W<Button> hatDemoButton1, hatDemoButton2, hatDemoButton3, hatDemoButton4, hatDemoButton5;
    W<Button> hatDemoStopButton;
    W<Text> hatDemoArtistText, hatDemoTitleText;
    W<Text> hatDemoStatusText;
    W<Slider> hatDemoProgressBar;
    // The hat has four voice rows against the six of the Penrose tab, matching the four strings in
    // _lastHatRows. A fifth text would need that array enlarged too.
    W<Text> hatVoiceText1, hatVoiceText2, hatVoiceText3, hatVoiceText4;

    // --- component references and colours -----------------------------------------------------
    W<TilingFactor> tilingFactor;
    W<RizezOvoridoTilesController> tilesController;
    W<RizezOvoridoInstrumentsController> instrumentsController;
    W<RizezOvoridoWorkPlayer> workPlayer;
    // These two colours are per-instance settings, which is why SetHighlight is a const member
    // while the other widget setters are static.
    engine::Color onColor{0.4f, 0.85f, 0.4f, 1};
    engine::Color offColor{1, 1, 1, 1};

    static RizezOvoridoMainGUI* Instance();

    // --- main tab handlers --------------------------------------------------------------------
    void OnProjectionPlaneVertical() { SetProjection(ProjectionMode::PlaneVertical); }
    void OnProjectionPlane() { SetProjection(ProjectionMode::Plane); }
    void OnProjectionCylinder() { SetProjection(ProjectionMode::Cylinder); }
    void OnProjectionSphere() { SetProjection(ProjectionMode::Sphere); }
    // The four projection buttons and ResetProjectionStep all come through here, so any side
    // effect added to this method also happens on Reset View, which passes PlaneVertical.
    void SetProjection(ProjectionMode mode);
    void OnCoveringChanged(float percent);
    void OnCoveringReset();
    void ResetCoveringAllModes();
    void OnModelSizeChanged(float value);
    void OnModelSizeReset();
    void OnMode2D();
    void OnMode3D();
    void OnMode3DInverse();
    void OnDepthChanged(float value);
    void OnDepthReset();
    void OnHatDepthChanged(float value);
    void OnHatDepthReset();
    void OnLightIntensityChanged(float value);
    void OnLightIntensityReset();
    void OnLightYawChanged(float value);
    void OnLightYawReset();
    void OnFollowerLightChanged(float value);
    void OnFollowerLightReset();
    void OnHueVioletChanged(float value);
    void OnHueVioletReset();
    void OnHueGreenChanged(float value);
    void OnHueGreenReset();
    void OnHatHueChanged(float value);
    void OnHatHueReset();
    void OnSpatialStereoMix() { SetSpatial(SpatialMode::StereoMix); }
    void OnSpatialStereo() { SetSpatial(SpatialMode::SpatialStereo); }
    void OnSpatialFull3D() { SetSpatial(SpatialMode::Full3D); }
    void SetSpatial(SpatialMode mode);
    void OnTrailLengthChanged(float value);
    void OnTrailLengthReset();
    // The reset is made of named steps passed to ResetViewStep as pointers to methods without
    // arguments. A new view setting needs a step of that shape, or a small wrapper like
    // ResetProjectionStep.
    void OnResetView();
    // The view values a preset writes, read back into their sliders and texts.
    void ShowViewValues() override;
    // The star and path label flags a preset keeps (stars 0 to 5; paths of rings A, B, C, D).
    void ReadHelperButtons(std::array<bool, 6>& stars, std::array<bool, 4>& paths) const override;
    // The arrays fix the counts at six stars and four paths, and neither can be absent. The
    // pointer overloads further down take looser input and are not reachable through the preset
    // interface.
    void ApplyHelperButtons(const std::array<bool, 6>& stars, const std::array<bool, 4>& paths) override;

    // --- tilings and modes --------------------------------------------------------------------
    void OnTilingChanged(TilingType t);
    TilingType Shown() const { return _shown; }
    // The mode is worked out on request rather than stored. The panel contributes only
    // _penDemoSelected, so a change made elsewhere in the components can alter the answer without
    // any handler running here.
    PanelMode PenroseMode() const;
    PanelMode HatMode() const;
    void ActivatePenrose(PanelMode m);
    void ActivateHat(PanelMode m);
    ModeState ShownModeState() const;
    bool TapTracking() const { return _tapTracking; }

    // --- covering: percent of the cylinder's arc or the sphere's polar extent ------------------
    static float PercentToExtent(float percent, float lower, float upper);
    // The counterpart of PercentToExtent. Both need the same lower and upper bounds, or a slider
    // position written as an extent would be read back as a different percentage. The bounds must
    // differ, since a zero span has no percentages.
    static float ExtentToPercent(float extent, float lower, float upper);
    float ActiveCoveringPercent() const;
    float ActiveModelSize() const;

    // --- widget operations shared by the tabs (each write is counted) --------------------------
    static void SetText(Text* text, const std::string& s);
    static std::string GetText(const Text* text);
    static void SetTextColor(Text* text, const engine::Color& c);
    // Takes a Component rather than a TextBase, so text objects of another class can be passed as
    // well.
    static bool IsEmptyText(const engine::Component* text);
    void SetHighlight(Button* b, bool on) const;
    static void SetAvailable(engine::ui::Selectable* control, bool on);
    static void SetValueTextAvailable(Text* text, bool on);
    // The write must stay silent. A notifying write would call the slider's own On...Changed
    // handler, which would send the displayed value, possibly clamped by the slider, back to the
    // component as if the user had chosen it.
    static void SetSliderValue(Slider* s, float v);
    static void SetProgress(Slider* bar, float ratio);
    // The stop icon on a demo Stop button: into the given icon image, else the button's own
    // image; the button's captions are hidden.
    static void ApplyStopIcon(const std::shared_ptr<engine::Sprite>& sprite, Button* button, engine::ui::Image* icon);
    // Widget writes of every panel since the start of the process.
    static long long WidgetWrites();

    // --- Penrose tab: labels --------------------------------------------------------------------
    static constexpr std::array<char, 4> AllRingLetters{'A', 'B', 'C', 'D'};
    static constexpr const char* HelperLabelsName = "HelperLabels";
    // Gives the position used in _pathVisible, whose order is A, B, C, D, so 'C' stands for index
    // 2. PathVisible uses the result as an index without a range check, so pass it only letters
    // from AllRingLetters; StarVisible, by contrast, answers false for numbers outside 0 to 5.
    static int RingIndexOf(char letter);
    // The pointers carry no length: the caller must supply room for six star flags and four path
    // flags.
    void ReadHelperButtons(bool* stars, bool* paths) const;
    // Pointers let a caller leave out one of the two groups, and each vector brings its own
    // length, which need not be six or four.
    void ApplyHelperButtons(const std::vector<bool>* stars, const std::vector<bool>* paths);
    bool IsElementPinned(const std::string& elementId) const override;
    void InitializeVoiceTexts();
    void RefreshAllLabels();
    void RefreshHelperButtonHighlights();
    void SetAllStars(bool on);
    void SetAllPaths(bool on);
    void ToggleStar(int star);
    void SetStarVisible(int star, bool on);
    void TogglePath(char letter);
    void SetPathVisible(char letter, bool on);
    bool StarVisible(int star) const { return star >= 0 && star < 6 && _starVisible[star]; }
    bool PathVisible(char letter) const { return _pathVisible[RingIndexOf(letter)]; }
    std::vector<std::string> TourElementIds(int star, char letter) const;
    void EnsureStarVertices();
    // The result is optional because a star may have no cached vertices; callers must handle the
    // empty case instead of placing a label at the origin.
    std::optional<engine::Vector3> StarWorldPosition(int star);
    engine::GameObject* HelperLabelsGroup() const { return _helperLabelsGroup.get(); }
    // The voice row as it would be written for the given state of a voice.
    static std::string VoiceRow(int voice, bool occupied, int star, int ring, bool pending, bool looping, int step,
                                int length, const std::string& instrument, const std::string& sample);
    static std::string WorkStatus(double current, double total);

    // --- Penrose tab: handlers -----------------------------------------------------------------
    void OnSoundMode(std::int32_t mode);
    void OnSync();
    void OnClear();
    void OnRandomMinus();
    void OnRandomPlus();
    void OnRandomSync();
    void OnRandomStop();
    void OnPenroseStop();
    void OnShowPaths();
    void OnLoopVoice(int voice);
    void OnSong(int slot);
    void OnStopWork();

    // --- hat tab: handlers ---------------------------------------------------------------------
    void OnHatLevel(int level);
    void OnHatAllLevels();
    void OnHatSolo();
    void OnLevelSpacingReset();
    void OnHatTextToggle(int bit);
    void OnHatNotation(NoteNotation n);
    void OnHatInstrument(int n);
    void OnHatMovement(int movement);
    void OnHatDemoStop();
    // Only tests the stored reference and never searches. Hat() is the non-const accessor, so it
    // can fill that reference in while this query cannot.
    bool HatKnown() const { return static_cast<bool>(_hat); }
    bool ShowingHatRows() const { return _showingHatRows; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LookUp();
    void FindSelector();
    void WarnMissingWidgets();
    void SetUpSliders();
    void WireListeners();
    void BindTab(engine::ui::Selectable* control, TilingType t);
    void MakeResetViewTappable(Button* b);
    // Forgetting what was shown makes the next polls write every cached widget again. It is needed
    // whenever the widgets may no longer match the caches; otherwise a poll would find no change
    // and leave old content standing.
    void ClearCaches();

    void PollReliefMode();
    void PollProjection();
    void PollCovering();
    void PollSize();
    void PollSpatial();
    void PollLights();
    void ApplyAvailability();
    void ReportActivity();
    void ApplyTitles();
    void ApplyLoopPanel();
    void UpdateModeTaps();
    bool PanelContains(engine::ui::RectTransform* panel, engine::Vector2 point) const;
    void ShowHatDepth();
    void ShowDepth();
    void ShowHues(bool clamp);
    // One routine serves the several light controls: field names the float in the instruments
    // controller and apply the method that puts it into effect. The two must belong to the same
    // light, because the types alone do not catch a mismatched pair.
    void SetLight(Slider* resetSlider, Text* text, float v, const std::string& shown,
                  float RizezOvoridoInstrumentsController::*field, void (RizezOvoridoInstrumentsController::*apply)());
    void SetHue(float value, float TilingFactor::*field, Text* text);
    // Takes a reset method instead of a number, so the default hue stays with TilingFactor and is
    // not duplicated in the panel.
    void ResetHue(Slider* slider, Text* text, void (TilingFactor::*reset)());
    HatFactor* Hat();
    // The step type has neither arguments nor a result, so the name is what identifies a step.
    void ResetViewStep(const char* name, void (RizezOvoridoMainGUI::*step)());
    void ResetProjectionStep() { SetProjection(ProjectionMode::PlaneVertical); }
    void ResetTextOffsetStep();
    void ResetCameraStep();

    // Penrose tab (main_gui_penrose.cpp).
    Button* StarButton(int star) const;
    Button* PathButton(char letter) const;
    Text* VoiceText(int voice) const;
    Text* HatVoiceText(int voice) const;
    void WarnTrailWidgets();
    // True only if the trail has a slider of its own. An empty labelOffsetSlider gives false, and
    // so does one equal to depthSlider; a set one gives true even when depthSlider is empty.
    // Without this test, one drag on a shared slider could be taken as both depth and trail
    // length.
    bool TrailSliderOwn() const { return labelOffsetSlider && labelOffsetSlider != depthSlider; }
    bool TrailResetOwn() const { return labelOffsetResetButton && labelOffsetResetButton != depthResetButton; }
    Text* TrailText() const;
    void ShowTrailLength();
    void WirePenroseTab();
    void ShieldShowPathButton();
    bool EnsureLabelGroup();
    void DestroyLabelGroup();
    engine::GameObject* MakeLabel(const std::string& name, const std::string& text);
    void PlaceLabels();
    void PollInteractive();
    void PollSoundMode();
    void PollVoiceRows();
    void PollVoiceColours();
    void PollLoopButtons();
    void PollWork();
    // Hat tab (main_gui_hat.cpp).
    void WireHatTab();
    void PollHat();
    void PollHatDemoStatus();
    bool PollHatRows();
    Button* LevelButton(int level) const;
    Button* HatInstrumentButton(int n) const;
    Button* HatDemoButton(int movement) const;

    // An empty optional means nothing has been shown yet. It compares unequal to every real value,
    // so the first poll always writes, with no need for a reserved number.
    std::optional<ModeState> _lastMode;
    std::optional<ProjectionMode> _lastProjectionMode;
    std::optional<float> _lastCovering, _lastModelSize;
    engine::Ref<RizezOvoridoTilingSelector> _selector;
    engine::Ref<HatFactor> _hat;
    bool _selectorSubscribed = false;
    engine::Ref<HatWorkPlayer> _hatWork;
    engine::Ref<HatPlayer> _hatPlayer;
    TilingType _shown = TilingType::Penrose;
    bool _hatProjectionDefaulted = false;
    std::optional<SpatialMode> _lastSpatialMode;
    std::optional<float> _lastLightIntensity, _lastLightYaw, _lastFollowerLight;
    // These choices are kept apart so that each tab remembers its own demo selection while the
    // other is shown.
    bool _penDemoSelected = false, _hatDemoSelected = false;
    std::int32_t _lastPenMode = -1, _lastHatMode = -1;
    engine::Vector2 _tapDown{0, 0};
    bool _tapTracking = false;
    // A static hit list is shared by all instances and can keep its capacity between taps. Its
    // contents are good only for the raycast that filled it.
    static std::vector<engine::ui::RaycastResult> _tapHits;

    // Guards the listener wiring: wiring twice would make one click run its handler twice, and a
    // toggle would then undo itself.
    bool _wired = false;
    std::uint64_t _changedListener = 0;

    // Penrose tab.
    using VoiceRaw = std::tuple<bool, int, int, bool, bool, int, int, std::string, std::string>;
    using DemoRaw = std::tuple<std::string, int, int>;
    std::array<bool, 6> _starVisible{};
    std::array<bool, 4> _pathVisible{};
    engine::Ref<engine::GameObject> _helperLabelsGroup;
    std::map<int, engine::Ref<engine::TextMesh>> _starLabels;
    // The key is the star and the ring letter, so the same ring has separate labels for each star,
    // and one path can own several labels. With six stars and four rings there are at most 24
    // keys.
    std::map<std::pair<int, char>, std::vector<engine::Ref<engine::TextMesh>>> _pathLabels;
    std::set<std::string> _pinnedElementIds;
    // Two levels of empty: the outer one means the vertices have not been computed yet, an inner
    // one that this star has none. Merging them would cause repeated computing for a missing star.
    std::optional<std::array<std::optional<FullStar>, 6>> _starVertexCache;
    std::optional<bool> _lastSync;
    std::array<std::optional<bool>, 6> _lastLoopVoice;
    std::optional<RandomSyncMode> _lastRandomSyncMode;
    std::optional<bool> _lastShowPaths;
    std::int32_t _lastRandomCount = -1;
    std::optional<std::int32_t> _lastSoundMode;
    // Playing positions arrive as doubles, but the cache holds whole numbers, so movement within
    // the same whole unit does not count as a change and the status text is not rebuilt every
    // frame.
    std::optional<std::tuple<bool, bool, int, int>> _lastWorkRaw;
    // Starts at -2 rather than the -1 used by its neighbours, so the first comparison differs from
    // -1 as well as from any slot number.
    std::int32_t _lastSongShown = -2;
    std::array<std::string, 6> _songLabelShown;
    std::array<bool, 6> _songLabelWarned{};
    bool _loopBlocked = false;
    // Holds each loop button's state from before blocking, so it can be put back afterwards. It
    // must be recorded only as _loopBlocked turns on; recording again while blocked would save the
    // disabled state and lose the real one.
    std::array<bool, 6> _loopWasInteractable{};
    // The tuple lists VoiceRow's arguments in order, without the voice number. Comparing it avoids
    // building the string for an unchanged row. An argument added to VoiceRow needs a place here
    // too, or a change in it alone would not refresh the row.
    std::array<std::optional<VoiceRaw>, 6> _lastVoiceRaw;
    std::optional<std::int32_t> _appliedVoiceTextPalette;
    // Keeps the colours the texts had before a palette was applied. They must be read before the
    // first recolouring, or the palette's colours would be kept as the originals.
    std::array<std::optional<engine::Color>, 6> _authoredVoiceTextColors;
    bool _showingDemoRows = false;
    // Demo rows are compared by different data than live voice rows, hence a second cache. When
    // _showingDemoRows flips, an unchanged tuple does not prove that the text on screen is still
    // the right kind.
    std::array<std::optional<DemoRaw>, 6> _lastDemoRaw;
    bool _progressSetUp = false;

    // Hat tab.
    std::int32_t _lastHatLevelShown = -1;
    std::optional<NoteNotation> _lastNotation;
    std::int32_t _lastInstrument = -1;
    std::int32_t _lastDemo = -1;
    std::int32_t _lastHatFlags = -1;
    std::tuple<bool, int, int> _lastHatDemoRaw{false, 0, 0};
    // Needed because _lastHatDemoRaw is not optional: a demo that is stopped at the start can
    // equal its initial {false, 0, 0}, and the comparison alone would then never write the first
    // texts.
    bool _hatDemoTextsInit = false;
    bool _showingHatRows = false;
    // The strings start empty, so a first row that is itself empty looks unchanged and any text
    // already in that widget would remain unless it is cleared separately.
    std::array<std::string, 4> _lastHatRows;
};

}  // namespace museum::RizezOvorido
