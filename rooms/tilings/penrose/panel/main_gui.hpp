#pragma once
// The sonic tilings room's control panel. It is a thin layer: every control writes the
// state of the component that owns it (tiling settings, tiles and instruments controllers,
// recorded work player, hat controller) and every shown value is read back from those
// components each frame, written into its widget only when it changed (sliders without
// notification), so an idle panel writes nothing. Of its own it keeps the two panel modes'
// demo choices, the tap being tracked and the caches of what it showed.
//
// The main tab holds the view of both tilings (projection, covering, size, relief, light,
// hues, sound spatialisation); the tab bar switches tilings through the tiling selector and
// holds Reset View. A tap on the free area of a mode panel of the Penrose or hat tab (press
// and release within 30 px, the front-most hit no control) activates that mode. Every widget
// is optional: a missing one is named once at start and skipped.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"

namespace engine {
class Sprite;
namespace ui {
struct RaycastResult;
}  // namespace ui
}  // namespace engine

namespace museum::RizezOvorido {

class RizezOvoridoMainGUI : public engine::Component {
public:
    enum class ModeState : std::int32_t { ThreeD = 0, TwoD = 1, ThreeDInverse = 2 };
    enum class PanelMode : std::int32_t { Interactive = 0, Random = 1, Demo = 2 };

    static constexpr float ModelSizeMin = 0.25f;
    static constexpr float ModelSizeMax = 3.0f;
    static constexpr float DefaultCoveringPercent = 50;
    static constexpr const char* PhoneSceneName = "OmbrixRizezOvorido";

    template <class T>
    using W = engine::Ref<T>;
    using Button = engine::ui::Button;
    using Slider = engine::ui::Slider;
    using Text = engine::ui::TextBase;

    // --- main tab ------------------------------------------------------------------------------
    W<Button> projectionPlaneVerticalButton, projectionPlaneButton, projectionCylinderButton, projectionSphereButton;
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

    // --- component references and colours -----------------------------------------------------
    W<TilingFactor> tilingFactor;
    W<RizezOvoridoTilesController> tilesController;
    W<RizezOvoridoInstrumentsController> instrumentsController;
    W<RizezOvoridoWorkPlayer> workPlayer;
    engine::Color onColor{0.4f, 0.85f, 0.4f, 1};
    engine::Color offColor{1, 1, 1, 1};

    static RizezOvoridoMainGUI* Instance();

    // --- main tab handlers --------------------------------------------------------------------
    void OnProjectionPlaneVertical() { SetProjection(ProjectionMode::PlaneVertical); }
    void OnProjectionPlane() { SetProjection(ProjectionMode::Plane); }
    void OnProjectionCylinder() { SetProjection(ProjectionMode::Cylinder); }
    void OnProjectionSphere() { SetProjection(ProjectionMode::Sphere); }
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
    void OnTrailLengthReset();
    void OnResetView();
    // The view values a preset writes, read back into their sliders and texts.
    void ShowViewValues();

    // --- tilings and modes --------------------------------------------------------------------
    void OnTilingChanged(TilingType t);
    TilingType Shown() const { return _shown; }
    PanelMode PenroseMode() const;
    PanelMode HatMode() const;
    void ActivatePenrose(PanelMode m);
    void ActivateHat(PanelMode m);
    ModeState ShownModeState() const;
    bool TapTracking() const { return _tapTracking; }

    // --- covering: percent of the cylinder's arc or the sphere's polar extent ------------------
    static float PercentToExtent(float percent, float lower, float upper);
    static float ExtentToPercent(float extent, float lower, float upper);
    float ActiveCoveringPercent() const;
    float ActiveModelSize() const;

    // --- widget operations shared by the tabs (each write is counted) --------------------------
    static void SetText(Text* text, const std::string& s);
    static std::string GetText(const Text* text);
    static void SetTextColor(Text* text, const engine::Color& c);
    static bool IsEmptyText(const engine::Component* text);
    void SetHighlight(Button* b, bool on) const;
    static void SetAvailable(engine::ui::Selectable* control, bool on);
    static void SetValueTextAvailable(Text* text, bool on);
    static void SetSliderValue(Slider* s, float v);
    static void SetProgress(Slider* bar, float ratio);
    // The stop icon on a demo Stop button: into the given icon image, else the button's own
    // image; the button's captions are hidden.
    static void ApplyStopIcon(const std::shared_ptr<engine::Sprite>& sprite, Button* button, engine::ui::Image* icon);
    // Widget writes of every panel since the start of the process.
    static long long WidgetWrites();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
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
    void SetLight(Slider* resetSlider, Text* text, float v, const std::string& shown,
                  float RizezOvoridoInstrumentsController::*field, void (RizezOvoridoInstrumentsController::*apply)());
    void SetHue(float value, float TilingFactor::*field, Text* text);
    void ResetHue(Slider* slider, Text* text, void (TilingFactor::*reset)());
    HatFactor* Hat();
    void ResetViewStep(const char* name, void (RizezOvoridoMainGUI::*step)());
    void ResetProjectionStep() { SetProjection(ProjectionMode::PlaneVertical); }
    void ResetTextOffsetStep();
    void ResetCameraStep();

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
    bool _penDemoSelected = false, _hatDemoSelected = false;
    std::int32_t _lastPenMode = -1, _lastHatMode = -1;
    engine::Vector2 _tapDown{0, 0};
    bool _tapTracking = false;
    static std::vector<engine::ui::RaycastResult> _tapHits;

    bool _wired = false;
    std::uint64_t _changedListener = 0;
};

}  // namespace museum::RizezOvorido
