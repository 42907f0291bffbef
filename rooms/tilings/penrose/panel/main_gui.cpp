/*
 * Ties the panel's sliders, buttons and texts to the tiling, the lights and the players. Handlers
 * write a widget's value into those objects, while the polls that Update runs compare the objects'
 * values with the last ones shown and write the widgets on a change, so that changes made
 * elsewhere appear too. Start sets ranges, attaches listeners, sets `_wired` and then subscribes
 * to the tiling selector, whose event leads to OnTilingChanged. A widget or object may be missing,
 * so pointers are tested before use and objects are looked up again until found.
 */
#include "rooms/tilings/penrose/panel/main_gui.hpp"

#include <cmath>
#include <exception>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/records/session_recorders.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace museum::RizezOvorido {

namespace {
RizezOvoridoMainGUI* g_instance = nullptr;
// A running total shared by all instances and not reset in this code; the writes of one frame are
// the difference between two readings.
long long g_widgetWrites = 0;

// Degrees at 10% and at 100% covering. Both lower ends are a tenth of the upper ones, so the
// percentage is also the share of the full extent: 50% gives an arc of 180° and a polar angle of
// 90°.
constexpr float kArcMin = 36, kArcMax = 360;
constexpr float kPolarMin = 18, kPolarMax = 180;
// Kept as a square so that UpdateModeTaps can compare it with dx² + dy² without taking a root.
constexpr float kTapRadiusSquared = 900;   // 30 px

bool Curved(ProjectionMode m) { return m == ProjectionMode::Cylinder || m == ProjectionMode::Sphere; }

// The floor makes negative angles wrap upwards too: -30 gives 330, 725 gives 5, and 360 gives 0. A
// tiny negative angle can round to 360 itself in float arithmetic.
float WrapDegrees(float v) { return v - 360.0f * std::floor(v / 360.0f); }

std::string Percent(float v) { return engine::Format("{0:0}%", v); }
std::string TwoDecimals(float v) { return engine::Format("{0:0.00}", v); }
std::string Degrees(float v) { return engine::Format("{0:0}°", v); }

}  // namespace

// One buffer for the raycasts of PanelContains, kept between taps so that its memory is reused; it
// is cleared before each use.
std::vector<engine::ui::RaycastResult> RizezOvoridoMainGUI::_tapHits;

RizezOvoridoMainGUI* RizezOvoridoMainGUI::Instance() { return g_instance; }
long long RizezOvoridoMainGUI::WidgetWrites() { return g_widgetWrites; }

// --- shared widget operations -------------------------------------------------------------------

void RizezOvoridoMainGUI::SetText(Text* text, const std::string& s) {
    // The text is written and counted even if it is the same as before, so a caller that runs
    // every frame has to compare first, as the polls do.
    if (!text) return;
    text->text = s;
    ++g_widgetWrites;
}

std::string RizezOvoridoMainGUI::GetText(const Text* text) { return text ? text->text : std::string(); }

void RizezOvoridoMainGUI::SetTextColor(Text* text, const engine::Color& c) {
    if (!text) return;
    text->color = c;
    ++g_widgetWrites;
}

// True for a Text that holds nothing but white space; false for a null pointer and for a component
// of another type, so false does not mean that there is some text.
bool RizezOvoridoMainGUI::IsEmptyText(const engine::Component* c) {
    const auto* text = dynamic_cast<const Text*>(c);
    return text && engine::Str::Trim(text->text).empty();
}

void RizezOvoridoMainGUI::SetHighlight(Button* b, bool on) const {
    // Without a target graphic there is nothing to colour. The colour is not compared first: the
    // polls call this after their cached value has changed.
    if (!b || !b->targetGraphic) return;
    b->targetGraphic->color = on ? onColor : offColor;
    ++g_widgetWrites;
}

void RizezOvoridoMainGUI::SetAvailable(engine::ui::Selectable* control, bool on) {
    // ApplyAvailability calls this every frame, so a control already in the wanted state is
    // neither touched nor counted.
    if (!control || control->interactable() == on) return;
    control->setInteractable(on);
    ++g_widgetWrites;
}

void RizezOvoridoMainGUI::SetValueTextAvailable(Text* text, bool on) {
    if (!text) return;
    const float alpha = on ? 1.0f : 0.5f;
    // The exact comparison is sound because 1 and 0.5 have exact float values and are the two
    // alphas written here. Another alpha, brought in with a new text colour, is replaced on the
    // next call.
    if (text->color.a == alpha) return;
    text->color.a = alpha;
    ++g_widgetWrites;
}

void RizezOvoridoMainGUI::SetSliderValue(Slider* s, float v) {
    if (!s) return;
    // Set without notification, so that showing a stored value does not run the slider's own
    // handler, which would store it again and, for several sliders, ask for a tile rebuild.
    s->SetValueWithoutNotify(v);
    ++g_widgetWrites;
}

void RizezOvoridoMainGUI::SetProgress(Slider* bar, float ratio) {
    if (!bar) return;
    SetSliderValue(bar, ratio);
    // At or below 0.05% the fill and the handle are switched off, so that an empty bar shows
    // neither; a ratio of 0.01 switches both on again. Their state is compared first, since only a
    // change counts as a write.
    const bool shown = ratio > 0.0005f;
    for (engine::ui::RectTransform* part : {bar->fillRect.get(), bar->handleRect.get()}) {
        if (!part) continue;
        if (auto* g = part->gameObject()->GetComponent<engine::ui::Graphic>(); g && g->enabled() != shown) {
            g->setEnabled(shown);
            ++g_widgetWrites;
        }
    }
}

void RizezOvoridoMainGUI::ApplyStopIcon(const std::shared_ptr<engine::Sprite>& sprite, Button* button,
                                        engine::ui::Image* icon) {
    if (!sprite || !button) return;
    // A separate icon image takes precedence over the button's own image. The button's texts are
    // switched off afterwards, so that the symbol stands in place of the caption; without a sprite
    // the function has already returned and the caption stays.
    engine::ui::Image* target = icon ? icon : button->image();
    if (!target) return;
    target->sprite = sprite;
    target->preserveAspect = true;
    if (icon) icon->setEnabled(true);
    for (Text* t : button->gameObject()->GetComponentsInChildren<Text>(true)) t->setEnabled(false);
    ++g_widgetWrites;
}

// --- life ---------------------------------------------------------------------------------------

void RizezOvoridoMainGUI::Awake() {
    // Set in Awake, so that Instance() and the pinning interface already answer before this
    // object's Start has run.
    g_instance = this;
    IElementPinning::Publish(this);
}

void RizezOvoridoMainGUI::OnDestroy() {
    // Both registrations are cleared only if they still point here. Were a second panel to have
    // taken them over in its Awake, destroying the older one would otherwise leave the newer one
    // unreachable.
    if (g_instance == this) g_instance = nullptr;
    if (IElementPinning::Instance() == this) IElementPinning::Publish(nullptr);
    // The listener holds a bare `this`, so it has to leave the selector before this object goes; a
    // later tiling change would otherwise call into a destroyed panel.
    if (_selectorSubscribed)
        if (RizezOvoridoTilingSelector* s = _selector.get()) s->Changed.remove(_changedListener);
    _selectorSubscribed = false;
}

void RizezOvoridoMainGUI::OnEnable() {
    LookUp();
    // On the first enabling `_wired` is still false and Start makes the labels itself. Later
    // enablings come here, because OnDisable has destroyed the label group.
    if (_wired && EnsureLabelGroup()) RefreshAllLabels();
}

void RizezOvoridoMainGUI::OnDisable() { DestroyLabelGroup(); }

void RizezOvoridoMainGUI::LookUp() {
    // Only empty references are searched for, so a call costs little once everything has been
    // found. The handlers call this first, so that they also work when an object appears after
    // Start.
    if (!tilingFactor) tilingFactor = engine::FindObjectOfType<TilingFactor>();
    if (!tilesController) tilesController = engine::FindObjectOfType<RizezOvoridoTilesController>();
    if (!instrumentsController) instrumentsController = engine::FindObjectOfType<RizezOvoridoInstrumentsController>();
    if (!workPlayer) workPlayer = engine::FindObjectOfType<RizezOvoridoWorkPlayer>();
    // The hat's parts are searched for at start; afterwards the hat tab's poll looks for them
    // every 30 frames until found.
    if (!_wired) {
        if (!_hat) _hat = engine::FindObjectOfType<HatFactor>(true);
        if (!_hatWork) _hatWork = engine::FindObjectOfType<HatWorkPlayer>(true);
        if (!_hatPlayer) _hatPlayer = engine::FindObjectOfType<HatPlayer>(true);
    }
    // The selector waits until the panel is wired, because subscribing calls OnTilingChanged at
    // once and that writes slider values, which should come after SetUpSliders. Start therefore
    // calls FindSelector itself, just after setting `_wired`.
    if (_wired) FindSelector();
}

HatFactor* RizezOvoridoMainGUI::Hat() {
    // Searches again on use while the reference is empty, so that the hat's handlers need not wait
    // for the poll to find it; may still return null.
    if (!_hat) _hat = engine::FindObjectOfType<HatFactor>(true);
    return _hat.get();
}

void RizezOvoridoMainGUI::FindSelector() {
    if (!_selector) {
        _selector = RizezOvoridoTilingSelector::Instance();
        if (!_selector) _selector = engine::FindObjectOfType<RizezOvoridoTilingSelector>(true);
    }
    RizezOvoridoTilingSelector* s = _selector.get();
    // LookUp comes here every frame; the flag keeps the listener from being added a second time,
    // which would run OnTilingChanged twice for one change.
    if (!s || _selectorSubscribed) return;
    _changedListener = s->Changed.add([this](TilingType t) { OnTilingChanged(t); });
    _selectorSubscribed = true;
    // The event tells of later changes, so the tiling already chosen is applied by hand, once,
    // right after subscribing.
    OnTilingChanged(s->tiling);
}

void RizezOvoridoMainGUI::Start() {
    InitializeVoiceTexts();
    LookUp();
    WarnMissingWidgets();
    // Ranges come before the listeners, so that a value moved by a new range reaches no handler of
    // this class, and before the Show and Poll calls, so that the values shown meet their final
    // limits.
    SetUpSliders();
    WireListeners();
    _wired = true;
    FindSelector();
    ShieldShowPathButton();
    ShowDepth();
    ShowTrailLength();
    ShowHues(true);
    // Emptied before the first polls, so that these write the widgets whatever the scene had
    // stored in them.
    ClearCaches();
    PollReliefMode();
    PollInteractive();
    PollSoundMode();
    PollLights();
    PollWork();
    PollProjection();
    PollCovering();
    // The poll writes nothing on the planes, where the row is greyed: it shows the percent the
    // curved surfaces start from instead of an empty value.
    if (!_lastCovering) {
        SetSliderValue(coveringSlider.get(), ActiveCoveringPercent());
        SetText(coveringValueText.get(), Percent(ActiveCoveringPercent()));
    }
    PollSize();
    PollSpatial();
    RefreshHelperButtonHighlights();
    ApplyAvailability();
    ApplyStopIcon(stopIconSprite, stopWorkButton.get(), stopWorkIconImage.get());
    ApplyStopIcon(stopIconSprite, hatDemoStopButton.get(), hatDemoStopIconImage.get());
    MakeResetViewTappable(resetViewButton.get());
    MakeResetViewTappable(resetViewButtonTabBar.get());
    if (EnsureLabelGroup()) RefreshAllLabels();
}

// Warns without stopping: a required widget gets a warning of its own, while the missing optional
// ones are gathered into a single line. Since the code elsewhere tests for null, a panel with
// missing widgets still runs with the rest.
void RizezOvoridoMainGUI::WarnMissingWidgets() {
    const auto required = [](bool set, const char* field) {
        if (!set)
            engine::Debug::LogWarning(std::string("[RizezOvoridoMainGUI] Widget '") + field + "' not wired — skipping.");
    };
    required(resetViewButton, "resetViewButton");
    required(depthSlider, "depthSlider");
    required(depthResetButton, "depthResetButton");
    required(labelOffsetSlider, "labelOffsetSlider");
    required(labelOffsetResetButton, "labelOffsetResetButton");
    WarnTrailWidgets();
    required(hueVioletSlider, "hueVioletSlider");
    required(hueGreenSlider, "hueGreenSlider");
    required(hueVioletResetButton, "hueVioletResetButton");
    required(hueGreenResetButton, "hueGreenResetButton");
    required(projectionPlaneButton, "projectionPlaneButton");
    required(projectionCylinderButton, "projectionCylinderButton");
    required(projectionSphereButton, "projectionSphereButton");
    required(projectionPlaneVerticalButton, "projectionPlaneVerticalButton");
    required(coveringSlider, "coveringSlider");
    required(coveringResetButton, "coveringResetButton");
    required(modelSizeSlider, "modelSizeSlider");
    required(modelSizeResetButton, "modelSizeResetButton");
    required(lightIntensityResetButton, "lightIntensityResetButton");
    required(lightYawResetButton, "lightYawResetButton");
    required(followerLightResetButton, "followerLightResetButton");
    required(mode2DButton, "mode2DButton");
    required(mode3DButton, "mode3DButton");
    required(mode3DInverseButton, "mode3DInverseButton");
    const char* starNames[] = {"starButton0", "starButton1", "starButton2", "starButton3", "starButton4", "starButton5"};
    for (int i = 0; i < 6; ++i) required(StarButton(i) != nullptr, starNames[i]);
    required(pathButtonA, "pathButtonA");
    required(pathButtonB, "pathButtonB");
    required(pathButtonC, "pathButtonC");
    required(pathButtonD, "pathButtonD");
    required(spatialStereoMixButton, "spatialStereoMixButton");
    required(spatialStereoButton, "spatialStereoButton");
    required(spatialFull3DButton, "spatialFull3DButton");
    // The clear button is asked for only when there is no Penrose stop button, so a panel with
    // that stop button gives no warning here.
    if (!penroseStopButton) required(clearButton, "clearButton");
    required(syncButton, "syncButton");
    required(voiceText1, "voiceText1");
    required(voiceText2, "voiceText2");
    required(voiceText3, "voiceText3");
    required(voiceText4, "voiceText4");
    std::vector<std::string> missing;
    if (!showPathsButton) missing.emplace_back("showPathsButton");
    if (!randomMaxMinusButton) missing.emplace_back("randomMaxMinusButton");
    if (!randomMaxPlusButton) missing.emplace_back("randomMaxPlusButton");
    if (!randomCurrentMaxText) missing.emplace_back("randomCurrentMaxText");
    if (!penroseTabButton) missing.emplace_back("penroseTabButton");
    if (!hatTabButton) missing.emplace_back("hatTabButton");
    if (!hatDepthSlider) missing.emplace_back("hatDepthSlider");
    if (!missing.empty())
        engine::Debug::LogWarning("[RizezOvoridoMainGUI] Optional widgets not wired (skipped): " +
                                  engine::Str::Join(missing, ", ") + ".");
}

void RizezOvoridoMainGUI::SetUpSliders() {
    const auto range = [](Slider* s, float lo, float hi) {
        if (!s) return;
        // Whole numbers are switched off first, since a slider held to them could show nothing
        // between the ends of a range such as 0 to 0.3.
        s->setWholeNumbers(false);
        s->setMinValue(lo);
        s->setMaxValue(hi);
    };
    range(depthSlider.get(), 0, 0.3f);
    // Depends on TrailSliderOwn(), as does the enabling of the same slider in ApplyAvailability;
    // the two tests have to stay alike.
    if (TrailSliderOwn()) range(labelOffsetSlider.get(), 0, 10);
    range(hueVioletSlider.get(), -180, 180);
    range(hueGreenSlider.get(), -180, 180);
    range(coveringSlider.get(), 10, 100);
    range(modelSizeSlider.get(), ModelSizeMin, ModelSizeMax);
    range(lightIntensitySlider.get(), 0, 10);
    range(lightYawSlider.get(), 0, 360);
    range(followerLightSlider.get(), 0, 2);
    range(hueShiftHatSlider.get(), -180, 180);
    range(hatDepthSlider.get(), 0, 0.3f);
    if (Slider* bar = workProgressBar.get()) {
        range(bar, 0, 1);
        // The bar shows progress and takes no input, so it is locked here and gets no listener in
        // WireListeners.
        bar->setInteractable(false);
    }
}

void RizezOvoridoMainGUI::WireListeners() {
    // Takes a member function pointer, so that a row of the list below is just widget and handler.
    // A missing widget is skipped. The listeners hold a bare `this` and are added without a check
    // for earlier ones, so a second call of WireListeners would run the handlers twice.
    const auto click = [this](Button* b, void (RizezOvoridoMainGUI::*fn)()) {
        if (b) b->onClick.AddListener([this, fn] { (this->*fn)(); });
    };
    const auto change = [this](Slider* s, void (RizezOvoridoMainGUI::*fn)(float)) {
        if (s) s->onValueChanged.AddListener([this, fn](float v) { (this->*fn)(v); });
    };
    click(projectionPlaneVerticalButton.get(), &RizezOvoridoMainGUI::OnProjectionPlaneVertical);
    click(projectionPlaneButton.get(), &RizezOvoridoMainGUI::OnProjectionPlane);
    click(projectionCylinderButton.get(), &RizezOvoridoMainGUI::OnProjectionCylinder);
    click(projectionSphereButton.get(), &RizezOvoridoMainGUI::OnProjectionSphere);
    change(coveringSlider.get(), &RizezOvoridoMainGUI::OnCoveringChanged);
    click(coveringResetButton.get(), &RizezOvoridoMainGUI::OnCoveringReset);
    change(modelSizeSlider.get(), &RizezOvoridoMainGUI::OnModelSizeChanged);
    click(modelSizeResetButton.get(), &RizezOvoridoMainGUI::OnModelSizeReset);
    click(mode2DButton.get(), &RizezOvoridoMainGUI::OnMode2D);
    click(mode3DButton.get(), &RizezOvoridoMainGUI::OnMode3D);
    click(mode3DInverseButton.get(), &RizezOvoridoMainGUI::OnMode3DInverse);
    change(depthSlider.get(), &RizezOvoridoMainGUI::OnDepthChanged);
    click(depthResetButton.get(), &RizezOvoridoMainGUI::OnDepthReset);
    change(hatDepthSlider.get(), &RizezOvoridoMainGUI::OnHatDepthChanged);
    click(hatDepthResetButton.get(), &RizezOvoridoMainGUI::OnHatDepthReset);
    change(lightIntensitySlider.get(), &RizezOvoridoMainGUI::OnLightIntensityChanged);
    click(lightIntensityResetButton.get(), &RizezOvoridoMainGUI::OnLightIntensityReset);
    change(lightYawSlider.get(), &RizezOvoridoMainGUI::OnLightYawChanged);
    click(lightYawResetButton.get(), &RizezOvoridoMainGUI::OnLightYawReset);
    change(followerLightSlider.get(), &RizezOvoridoMainGUI::OnFollowerLightChanged);
    click(followerLightResetButton.get(), &RizezOvoridoMainGUI::OnFollowerLightReset);
    change(hueVioletSlider.get(), &RizezOvoridoMainGUI::OnHueVioletChanged);
    click(hueVioletResetButton.get(), &RizezOvoridoMainGUI::OnHueVioletReset);
    change(hueGreenSlider.get(), &RizezOvoridoMainGUI::OnHueGreenChanged);
    click(hueGreenResetButton.get(), &RizezOvoridoMainGUI::OnHueGreenReset);
    change(hueShiftHatSlider.get(), &RizezOvoridoMainGUI::OnHatHueChanged);
    click(hueShiftHatResetButton.get(), &RizezOvoridoMainGUI::OnHatHueReset);
    click(spatialStereoMixButton.get(), &RizezOvoridoMainGUI::OnSpatialStereoMix);
    click(spatialStereoButton.get(), &RizezOvoridoMainGUI::OnSpatialStereo);
    click(spatialFull3DButton.get(), &RizezOvoridoMainGUI::OnSpatialFull3D);
    click(resetViewButton.get(), &RizezOvoridoMainGUI::OnResetView);
    // The tab bar's button shares the handler of the panel's own, so both reset the same things.
    click(resetViewButtonTabBar.get(), &RizezOvoridoMainGUI::OnResetView);
    WirePenroseTab();
    WireHatTab();
    BindTab(penroseTabButton.get(), TilingType::Penrose);
    BindTab(hatTabButton.get(), TilingType::Hat);
}

// A tab may be a Button or a Toggle, whichever the scene uses; a control of another type, or null,
// gets no listener. The selector is looked up at the tap, so it may appear after the wiring.
void RizezOvoridoMainGUI::BindTab(engine::ui::Selectable* control, TilingType t) {
    const auto select = [this, t] {
        LookUp();
        if (RizezOvoridoTilingSelector* s = _selector.get()) s->Select(t);
    };
    if (auto* b = dynamic_cast<Button*>(control)) b->onClick.AddListener(select);
    else if (auto* toggle = dynamic_cast<engine::ui::Toggle*>(control))
        toggle->onValueChanged.AddListener([select](bool on) {
            // A toggle also reports being switched off. Without this test, leaving a tab would
            // select that tab's tiling again.
            if (on) select();
        });
}

// Puts right what belongs to the button alone, its graphic's raycast flag and its interactable
// state, with a warning each time. A group above the button that lets pointers through is only
// reported, since changing it would affect the other widgets under it.
void RizezOvoridoMainGUI::MakeResetViewTappable(Button* b) {
    if (!b) return;
    const std::string& name = b->gameObject()->name();
    if (engine::ui::Graphic* g = b->targetGraphic.get(); g && !g->raycastTarget) {
        g->raycastTarget = true;
        engine::Debug::LogWarning("[RizezOvoridoMainGUI] '" + name +
                                  "': its graphic did not take raycasts (taps went through it): switched on.");
    }
    if (!b->interactable()) {
        b->setInteractable(true);
        engine::Debug::LogWarning("[RizezOvoridoMainGUI] '" + name + "' was not interactable: switched on.");
    }
    for (engine::Transform* t = b->transform()->parent(); t; t = t->parent())
        for (auto* group : t->gameObject()->GetComponents<engine::ui::CanvasGroup>())
            if (group->enabled() && !group->blocksRaycasts)
                engine::Debug::LogWarning("[RizezOvoridoMainGUI] '" + name + "': the group '" + t->gameObject()->name() +
                                          "' above it blocks no pointer hits, so the button cannot be tapped.");
}

// An empty optional equals no value, so the next poll of each value writes its widgets even if the
// value itself has not changed. A poll that gains a new cached value needs its reset here as well.
void RizezOvoridoMainGUI::ClearCaches() {
    _lastMode.reset();
    _lastProjectionMode.reset();
    _lastCovering.reset();
    _lastModelSize.reset();
    _lastSpatialMode.reset();
    _lastLightIntensity.reset();
    _lastLightYaw.reset();
    _lastFollowerLight.reset();
    _lastSync.reset();
    _lastLoopVoice.fill(std::nullopt);
    _lastSoundMode.reset();
    _lastWorkRaw.reset();
}

// --- per frame ----------------------------------------------------------------------------------

void RizezOvoridoMainGUI::Update() {
    // Objects are looked up first, so that the polls below can already use those that have
    // appeared since the last frame. ApplyAvailability comes last and so has the final word on the
    // controls it greys, whatever a poll or a tap did before it.
    LookUp();
    PollReliefMode();
    PollProjection();
    PollCovering();
    PollSize();
    PollInteractive();
    PollHat();
    PollVoiceRows();
    PollSoundMode();
    PollSpatial();
    PollLights();
    PollWork();
    ReportActivity();
    ApplyTitles();
    ApplyLoopPanel();
    UpdateModeTaps();
    if (EnsureLabelGroup()) RefreshAllLabels();
    PlaceLabels();
    ApplyAvailability();
}

RizezOvoridoMainGUI::ModeState RizezOvoridoMainGUI::ShownModeState() const {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return ModeState::ThreeD;
    // 2D is tested first because OnMode2D leaves invertRelief as it was: with both flags set the
    // panel shows 2D. Without a factor the answer is plain 3D.
    if (f->displayMode2D) return ModeState::TwoD;
    return f->invertRelief ? ModeState::ThreeDInverse : ModeState::ThreeD;
}

void RizezOvoridoMainGUI::PollReliefMode() {
    if (!tilingFactor) return;
    const ModeState m = ShownModeState();
    // The cached mode is compared before anything is coloured, so the three highlights change
    // together on a change of mode. The mode handlers leave highlights to this poll, which also
    // picks up changes made elsewhere.
    if (_lastMode == m) return;
    _lastMode = m;
    SetHighlight(mode2DButton.get(), m == ModeState::TwoD);
    SetHighlight(mode3DButton.get(), m == ModeState::ThreeD);
    SetHighlight(mode3DInverseButton.get(), m == ModeState::ThreeDInverse);
}

void RizezOvoridoMainGUI::PollProjection() {
    const TilingFactor* f = tilingFactor.get();
    if (!f || _lastProjectionMode == f->projectionMode) return;
    const ProjectionMode m = f->projectionMode;
    _lastProjectionMode = m;
    SetHighlight(projectionPlaneButton.get(), m == ProjectionMode::Plane);
    SetHighlight(projectionCylinderButton.get(), m == ProjectionMode::Cylinder);
    SetHighlight(projectionSphereButton.get(), m == ProjectionMode::Sphere);
    SetHighlight(projectionPlaneVerticalButton.get(), m == ProjectionMode::PlaneVertical);
}

// Maps 10 to 100% linearly onto lower to upper. 55% on the cylinder gives 36 + 45 / 90 × 324 =
// 198°, on the sphere 18 + 0.5 × 162 = 99°. A percentage below 10 counts as 10, one above 100 as
// 100.
float RizezOvoridoMainGUI::PercentToExtent(float percent, float lower, float upper) {
    const float p = engine::Mathf::Clamp(percent, 10.0f, 100.0f);
    return lower + (p - 10) / 90 * (upper - lower);
}

// The inverse of PercentToExtent: an arc of 198° gives t = 0.5 and so 55%. Extents outside the
// range give 10 or 100, which keeps the slider at its ends. The two bounds must differ, since
// their difference is the divisor.
float RizezOvoridoMainGUI::ExtentToPercent(float extent, float lower, float upper) {
    const float t = (extent - lower) / (upper - lower);
    if (t < 0) return 10;
    if (t > 1) return 100;
    return 10 + 90 * t;
}

float RizezOvoridoMainGUI::ActiveCoveringPercent() const {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return DefaultCoveringPercent;
    if (f->projectionMode == ProjectionMode::Cylinder) return ExtentToPercent(f->arcDegrees, kArcMin, kArcMax);
    if (f->projectionMode == ProjectionMode::Sphere) return ExtentToPercent(f->maxPolarDegrees, kPolarMin, kPolarMax);
    // The planes have no extent to convert, so they report the default, as does a panel without a
    // factor.
    return DefaultCoveringPercent;
}

void RizezOvoridoMainGUI::PollCovering() {
    const TilingFactor* f = tilingFactor.get();
    // On the planes this leaves before touching the cache or the widgets, so the greyed row keeps
    // what it last showed.
    if (!coveringSlider || !f || !Curved(f->projectionMode)) return;
    const float p = ActiveCoveringPercent();
    if (_lastCovering == p) return;
    // OnCoveringChanged does not update this cache, so a slider move is followed by one write from
    // here, with the percentage worked back from the stored degrees.
    _lastCovering = p;
    SetSliderValue(coveringSlider.get(), p);
    SetText(coveringValueText.get(), Percent(p));
}

float RizezOvoridoMainGUI::ActiveModelSize() const {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return 1;
    // Each projection has a scale of its own and the one in use is reported. The size handlers
    // write the same value into all four, so a size chosen on the panel survives a change of
    // projection.
    switch (f->projectionMode) {
    case ProjectionMode::Cylinder: return f->cylinderScale;
    case ProjectionMode::Sphere: return f->sphereScale;
    case ProjectionMode::PlaneVertical: return f->planeVerticalScale;
    case ProjectionMode::Plane: return f->planeScale;
    }
    // Reached when the mode holds a value that the enum does not name; the size is then shown as
    // 100%.
    return 1;
}

void RizezOvoridoMainGUI::PollSize() {
    const float size = ActiveModelSize();
    if (_lastModelSize == size) return;
    // The cache keeps the raw size and not the clamped one. Otherwise a size beyond the slider's
    // range would differ from the cache every frame, and the widgets would be rewritten each time.
    _lastModelSize = size;
    const float shown = engine::Mathf::Clamp(size, ModelSizeMin, ModelSizeMax);
    SetSliderValue(modelSizeSlider.get(), shown);
    SetText(modelSizeValueText.get(), Percent(shown * 100));
}

void RizezOvoridoMainGUI::PollSpatial() {
    const RizezOvoridoWorkPlayer* w = workPlayer.get();
    // SetSpatial colours nothing itself; the highlight follows here once the work player holds the
    // new mode.
    if (!w || _lastSpatialMode == w->spatialMode) return;
    _lastSpatialMode = w->spatialMode;
    SetHighlight(spatialStereoMixButton.get(), w->spatialMode == SpatialMode::StereoMix);
    SetHighlight(spatialStereoButton.get(), w->spatialMode == SpatialMode::SpatialStereo);
    SetHighlight(spatialFull3DButton.get(), w->spatialMode == SpatialMode::Full3D);
}

void RizezOvoridoMainGUI::PollLights() {
    const RizezOvoridoInstrumentsController* c = instrumentsController.get();
    if (!c) return;
    // Each of the three lights has its own cache, so that moving one does not rewrite the others.
    // The caches hold the raw values, while the widgets show them limited to the slider's range.
    if (_lastLightIntensity != c->userLightIntensity) {
        _lastLightIntensity = c->userLightIntensity;
        const float v = engine::Mathf::Clamp(c->userLightIntensity, 0.0f, 10.0f);
        SetSliderValue(lightIntensitySlider.get(), v);
        SetText(lightIntensityValueText.get(), TwoDecimals(v));
    }
    if (_lastFollowerLight != c->followerLightIntensity) {
        _lastFollowerLight = c->followerLightIntensity;
        const float v = engine::Mathf::Clamp(c->followerLightIntensity, 0.0f, 2.0f);
        SetSliderValue(followerLightSlider.get(), v);
        SetText(followerLightValueText.get(), TwoDecimals(v));
    }
    if (_lastLightYaw != c->userLightYaw) {
        _lastLightYaw = c->userLightYaw;
        // Wrapped before clamping, so that a yaw of -30 shows as 330° and 400 as 40°; clamping
        // alone would show them as 0° and 360°.
        const float v = engine::Mathf::Clamp(WrapDegrees(c->userLightYaw), 0.0f, 360.0f);
        SetSliderValue(lightYawSlider.get(), v);
        SetText(lightYawValueText.get(), Degrees(v));
    }
}

void RizezOvoridoMainGUI::ApplyAvailability() {
    const TilingFactor* f = tilingFactor.get();
    // Covering applies to the cylinder and the sphere. On the planes, or without a factor, its
    // slider and reset button are locked and the value is drawn at half alpha.
    const bool covering = f && Curved(f->projectionMode);
    SetAvailable(coveringSlider.get(), covering);
    SetAvailable(coveringResetButton.get(), covering);
    SetValueTextAvailable(coveringValueText.get(), covering);
    SetAvailable(modelSizeSlider.get(), true);
    SetAvailable(modelSizeResetButton.get(), true);
    SetValueTextAvailable(modelSizeValueText.get(), true);
    // The trail slider and its reset button are switched on only where their Own() tests say so;
    // otherwise this function leaves their state alone.
    if (TrailSliderOwn()) SetAvailable(labelOffsetSlider.get(), true);
    if (TrailResetOwn()) SetAvailable(labelOffsetResetButton.get(), true);
    SetValueTextAvailable(TrailText(), true);
}

// --- modes --------------------------------------------------------------------------------------

RizezOvoridoMainGUI::PanelMode RizezOvoridoMainGUI::PenroseMode() const {
    const RizezOvoridoWorkPlayer* w = workPlayer.get();
    // The demo outranks random: a playing work counts as demo even if its panel was not tapped,
    // and a tapped demo panel counts before anything plays. `randomMode` is looked at only after
    // both.
    if ((w && w->IsPlaying()) || _penDemoSelected) return PanelMode::Demo;
    const TilingFactor* f = tilingFactor.get();
    if (f && f->randomMode) return PanelMode::Random;
    return PanelMode::Interactive;
}

RizezOvoridoMainGUI::PanelMode RizezOvoridoMainGUI::HatMode() const {
    const HatWorkPlayer* demo = _hatWork.get();
    // The hat has no random mode, so whatever is not the demo is interactive.
    return (demo && demo->IsPlaying()) || _hatDemoSelected ? PanelMode::Demo : PanelMode::Interactive;
}

void RizezOvoridoMainGUI::ActivatePenrose(PanelMode m) {
    LookUp();
    // Set before the work is stopped, because PenroseMode reads this flag as well as the player:
    // with either one left on, the panel would still report the demo.
    _penDemoSelected = m == PanelMode::Demo;
    if (m != PanelMode::Demo)
        if (RizezOvoridoWorkPlayer* w = workPlayer.get(); w && w->IsPlaying()) w->StopWork();
    // A chain is added when there is none; if some already run, a tap on the random panel leaves
    // them as they are. The return keeps the line that ends random mode for the other two modes.
    if (m == PanelMode::Random) {
        if (RizezOvoridoInstrumentsController* c = instrumentsController.get(); c && c->RandomChainCount() == 0)
            c->AddRandomChain();
        return;
    }
    // Interactive and demo both end random mode. Choosing the demo only selects it: no work is
    // started here.
    if (TilingFactor* f = tilingFactor.get()) f->randomMode = false;
}

void RizezOvoridoMainGUI::ActivateHat(PanelMode m) {
    _hatDemoSelected = m == PanelMode::Demo;
    // Only a change to interactive stops the demo; a tap on the demo panel while it plays lets it
    // go on.
    if (m == PanelMode::Interactive)
        if (HatWorkPlayer* demo = _hatWork.get(); demo && demo->IsPlaying()) demo->StopDemo();
}

void RizezOvoridoMainGUI::ReportActivity() {
    SessionActivity a = SessionActivity::PenroseInteractive;
    // The shown tiling is tested first: with the hat on display the activity is the hat, even if a
    // Penrose work is still playing.
    if (_shown == TilingType::Hat) a = SessionActivity::Hat;
    else if (const PanelMode m = PenroseMode(); m == PanelMode::Demo) a = SessionActivity::PenroseDemo;
    else if (m == PanelMode::Random) a = SessionActivity::PenroseRandom;
    TilingSession::ReportActivity(a);
}

void RizezOvoridoMainGUI::ApplyTitles() {
    const auto paint = [this](engine::ui::Graphic* g, bool active) {
        if (!g) return;
        g->color = active ? activeTitleColor : inactiveTitleColor;
        ++g_widgetWrites;
    };
    const auto pen = static_cast<std::int32_t>(PenroseMode());
    // The backgrounds are painted when the mode changes and not each frame, so new title colours
    // set at run time show after the next change of mode. The Penrose and hat titles have separate
    // caches, and both are kept up to date whichever tiling is shown.
    if (pen != _lastPenMode) {
        _lastPenMode = pen;
        paint(interactiveTitleBackground.get(), pen == static_cast<std::int32_t>(PanelMode::Interactive));
        paint(randomTitleBackground.get(), pen == static_cast<std::int32_t>(PanelMode::Random));
        paint(demoTitleBackground.get(), pen == static_cast<std::int32_t>(PanelMode::Demo));
    }
    const auto hat = static_cast<std::int32_t>(HatMode());
    if (hat != _lastHatMode) {
        _lastHatMode = hat;
        paint(hatInteractiveTitleBackground.get(), hat == static_cast<std::int32_t>(PanelMode::Interactive));
        paint(hatDemoTitleBackground.get(), hat == static_cast<std::int32_t>(PanelMode::Demo));
    }
}

void RizezOvoridoMainGUI::ApplyLoopPanel() {
    engine::GameObject* loop = loopPanel.get();
    // While the hat is shown this leaves the panel alone; whether it is visible then is up to the
    // lists that OnTilingChanged goes through.
    if (!loop || _shown != TilingType::Penrose) return;
    const bool on = PenroseMode() == PanelMode::Interactive;
    if (loop->activeSelf() == on) return;
    loop->SetActive(on);
    ++g_widgetWrites;
}

void RizezOvoridoMainGUI::UpdateModeTaps() {
    // Without a single mode panel there is nothing to hit, so the pointer is not read.
    if (!interactivePanel && !randomPanel && !demoPanel && !hatInteractivePanel && !hatDemoPanel) return;
    const engine::Pointer* pointer = engine::Pointer::current();
    if (!pointer) return;
    // The press is handled before the release, so that a quick tap with both in one frame still
    // counts.
    if (pointer->wasPressedThisFrame()) {
        _tapDown = pointer->position();
        _tapTracking = true;
    }
    if (!pointer->wasReleasedThisFrame() || !_tapTracking) return;
    // Ended on release whether or not it proves to be a tap, so that a later release without a
    // press of its own is not measured from the old position.
    _tapTracking = false;
    const engine::Vector2 up = pointer->position();
    const engine::Vector2 d = up - _tapDown;
    // A move of (18, 24) px gives 324 + 576 = 900 and is still a tap; (20, 24) gives 976 and is
    // taken for a drag, which changes no mode.
    if (d.x * d.x + d.y * d.y > kTapRadiusSquared) return;
    // Only the shown tiling's panels are tested, and the first that contains the point wins.
    if (_shown == TilingType::Hat) {
        if (PanelContains(hatInteractivePanel.get(), up)) ActivateHat(PanelMode::Interactive);
        else if (PanelContains(hatDemoPanel.get(), up)) ActivateHat(PanelMode::Demo);
        return;
    }
    if (PanelContains(interactivePanel.get(), up)) ActivatePenrose(PanelMode::Interactive);
    else if (PanelContains(randomPanel.get(), up)) ActivatePenrose(PanelMode::Random);
    else if (PanelContains(demoPanel.get(), up)) ActivatePenrose(PanelMode::Demo);
}

// Tells whether a tap belongs to the panel itself: the point has to lie in its rectangle, and the
// topmost thing hit has to be part of the panel without being, or lying in, a usable control.
bool RizezOvoridoMainGUI::PanelContains(engine::ui::RectTransform* panel, engine::Vector2 point) const {
    if (!panel || !panel->gameObject()->activeInHierarchy()) return false;
    // Stays null for an overlay canvas, whose rectangles are already in screen pixels; the other
    // render modes need the camera that draws the canvas, with the main camera as substitute.
    const engine::Camera* cam = nullptr;
    if (const engine::ui::Canvas* canvas = panel->gameObject()->GetComponentInParent<engine::ui::Canvas>()) {
        const engine::ui::Canvas* root = canvas->rootCanvas();
        if (root && root->renderMode != engine::ui::RenderMode::ScreenSpaceOverlay)
            cam = root->worldCamera ? root->worldCamera.get() : engine::Camera::main();
    }
    if (!engine::ui::RectTransformUtility::RectangleContainsScreenPoint(panel, point, cam)) return false;
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    // Without an event system nothing can be raycast, so the rectangle alone decides.
    if (!es) return true;
    engine::ui::PointerEventData data(es);
    data.position = point;
    _tapHits.clear();
    es->RaycastAll(data, _tapHits);
    for (const engine::ui::RaycastResult& hit : _tapHits) {
        // The first hit whose object still exists settles the answer, as the loop body returns in
        // every case after it; the hits behind it are not looked at.
        engine::GameObject* go = hit.gameObject.get();
        if (!go) continue;
        // A tap on a button or slider belongs to that control and must not change the mode as
        // well. The ancestors are searched because the hit is often a child, such as a caption. A
        // greyed control does not count, so a tap on it still selects the panel.
        for (engine::Transform* t = go->transform(); t; t = t->parent())
            for (auto* control : t->gameObject()->GetComponents<engine::ui::Selectable>())
                if (control->isActiveAndEnabled() && control->IsInteractable()) return false;
        // With no usable control in the way, the hit has to lie inside the panel. Something else
        // drawn over the panel takes the tap and gives false.
        for (engine::Transform* t = go->transform(); t; t = t->parent())
            if (t->gameObject() == panel->gameObject()) return true;
        return false;
    }
    // Nothing took the raycast, as happens when the panel's graphics are not raycast targets; the
    // rectangle test above is then enough.
    return true;
}

// --- tilings ------------------------------------------------------------------------------------

void RizezOvoridoMainGUI::OnTilingChanged(TilingType t) {
    // Kept from before the change, because the call made on subscribing may name the tiling
    // already shown; the voice texts and the steps at the end run only for a real change.
    const TilingType before = _shown;
    const bool h = t == TilingType::Hat;
    _shown = t;
    const auto show = [](const std::vector<W<engine::GameObject>>& list, bool on) {
        for (const auto& r : list)
            if (engine::GameObject* go = r.get(); go && go->activeSelf() != on) {
                go->SetActive(on);
                ++g_widgetWrites;
            }
    };
    // The hat's lists and the Penrose lists get opposite states. `hideWhenHat` follows the Penrose
    // state, for objects that are to vanish with the hat without belonging to the Penrose panels.
    show(penroseOnlyPanels, !h);
    show(hatOnlyPanels, h);
    show(hideWhenHat, !h);
    // Both tabs are enabled in either tiling, so that there is a way back.
    SetAvailable(penroseTabButton.get(), true);
    SetAvailable(hatTabButton.get(), true);
    for (const auto& c : penroseOnlyControls) SetAvailable(c.get(), !h);
    for (const auto& c : hatOnlyControls) SetAvailable(c.get(), h);
    if (t != before) InitializeVoiceTexts();
    _lastHatFlags = -1;
    if (HatFactor* hat = Hat()) {
        SetSliderValue(hueShiftHatSlider.get(), hat->globalHueShift);
        SetText(hueShiftHatValueText.get(), Degrees(hat->globalHueShift));
    }
    ShowHatDepth();
    // The panel should be active exactly when the hat is not shown, so equality means the wrong
    // state: active with h true is switched off, inactive with h false is switched on.
    if (engine::GameObject* p = mainPerspectivePanel.get(); p && p->activeSelf() == h) {
        p->SetActive(!h);
        ++g_widgetWrites;
    }
    // The rest is for entering the hat. Selecting it again while it is shown leaves the projection
    // and the camera as the visitor has set them.
    if (!h || t == before) return;
    LookUp();
    // The hat starts on the vertical plane the first time it is entered. The flag is set even if
    // that projection is already in use, so a projection chosen later is kept on the next visit.
    if (!_hatProjectionDefaulted) {
        _hatProjectionDefaulted = true;
        if (TilingFactor* f = tilingFactor.get(); f && f->projectionMode != ProjectionMode::PlaneVertical)
            SetProjection(ProjectionMode::PlaneVertical);
    }
    ResetCameraStep();
}

// --- main tab handlers --------------------------------------------------------------------------

void RizezOvoridoMainGUI::SetProjection(ProjectionMode mode) {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // The mode is stored before the rebuild is asked for and before the observer is placed, so
    // that both meet the new projection. The highlights follow from PollProjection.
    f->projectionMode = mode;
    f->RequestTileRebuild();
    RizezOvoridoObserverPlacement::PlaceObserverForMode(f, mode);
}

void RizezOvoridoMainGUI::OnCoveringChanged(float percent) {
    LookUp();
    SetText(coveringValueText.get(), Percent(percent));
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // The slider is in percent and the factor in degrees. Only the extent of the present
    // projection changes, so the cylinder and the sphere can have different coverings; on the
    // planes nothing is stored and no rebuild is asked for.
    if (f->projectionMode == ProjectionMode::Cylinder) f->arcDegrees = PercentToExtent(percent, kArcMin, kArcMax);
    else if (f->projectionMode == ProjectionMode::Sphere)
        f->maxPolarDegrees = PercentToExtent(percent, kPolarMin, kPolarMax);
    else
        return;
    f->RequestTileRebuild();
}

// Kept on purpose: the button does nothing on the planes, where the covering has no meaning;
// Reset View sets both curved extents whatever the projection.
void RizezOvoridoMainGUI::OnCoveringReset() {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f || !Curved(f->projectionMode)) return;
    if (f->projectionMode == ProjectionMode::Cylinder)
        f->arcDegrees = PercentToExtent(DefaultCoveringPercent, kArcMin, kArcMax);
    else
        f->maxPolarDegrees = PercentToExtent(DefaultCoveringPercent, kPolarMin, kPolarMax);
    f->RequestTileRebuild();
    SetSliderValue(coveringSlider.get(), DefaultCoveringPercent);
    SetText(coveringValueText.get(), Percent(DefaultCoveringPercent));
}

void RizezOvoridoMainGUI::ResetCoveringAllModes() {
    LookUp();
    if (TilingFactor* f = tilingFactor.get()) {
        // Both extents are reset, so that a surface not now in use does not come back later with
        // an old covering. The widgets below show the default even without a factor.
        f->arcDegrees = PercentToExtent(DefaultCoveringPercent, kArcMin, kArcMax);
        f->maxPolarDegrees = PercentToExtent(DefaultCoveringPercent, kPolarMin, kPolarMax);
        f->RequestTileRebuild();
    }
    SetSliderValue(coveringSlider.get(), DefaultCoveringPercent);
    SetText(coveringValueText.get(), Percent(DefaultCoveringPercent));
}

void RizezOvoridoMainGUI::OnModelSizeChanged(float value) {
    LookUp();
    SetText(modelSizeValueText.get(), Percent(value * 100));
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    const float v = engine::Mathf::Clamp(value, ModelSizeMin, ModelSizeMax);
    // Written to all four projections, so that the model keeps its size when the projection
    // changes; 1.25 is shown as 125%.
    f->planeScale = f->planeVerticalScale = f->cylinderScale = f->sphereScale = v;
    f->RequestTileRebuild();
}

void RizezOvoridoMainGUI::OnModelSizeReset() {
    LookUp();
    // The widgets are reset before the factor is tested, so they show 100% even when there is
    // none. The slider does not notify, so the scales have to be written here as well.
    SetSliderValue(modelSizeSlider.get(), 1);
    SetText(modelSizeValueText.get(), "100%");
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    f->planeScale = f->planeVerticalScale = f->cylinderScale = f->sphereScale = 1;
    f->RequestTileRebuild();
}

void RizezOvoridoMainGUI::OnMode2D() {
    LookUp();
    // invertRelief is left as it was; ShownModeState therefore has to test displayMode2D first.
    if (TilingFactor* f = tilingFactor.get()) f->displayMode2D = true;
    if (RizezOvoridoTilesController* t = tilesController.get()) t->RefreshDisplayMode();
}

void RizezOvoridoMainGUI::OnMode3D() {
    LookUp();
    // Both flags are cleared, since either one left on would show another mode than plain 3D.
    if (TilingFactor* f = tilingFactor.get()) f->displayMode2D = f->invertRelief = false;
    if (RizezOvoridoTilesController* t = tilesController.get()) t->RefreshDisplayMode();
}

void RizezOvoridoMainGUI::OnMode3DInverse() {
    LookUp();
    if (TilingFactor* f = tilingFactor.get()) {
        // Inverse relief needs 2D switched off too, because 2D takes precedence when the mode is
        // read.
        f->invertRelief = true;
        f->displayMode2D = false;
    }
    if (RizezOvoridoTilesController* t = tilesController.get()) t->RefreshDisplayMode();
}

void RizezOvoridoMainGUI::ShowDepth() {
    if (const TilingFactor* f = tilingFactor.get()) {
        const float p = engine::Mathf::Clamp(f->reliefP, 0.0f, 0.3f);
        SetSliderValue(depthSlider.get(), p);
        SetText(depthValueText.get(), TwoDecimals(p));
    }
}

void RizezOvoridoMainGUI::OnDepthChanged(float value) {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // Clamped before it is stored, and the text shows the stored value: 0.35 would be kept and
    // shown as 0.30.
    f->reliefP = engine::Mathf::Clamp(value, 0.0f, 0.3f);
    SetText(depthValueText.get(), TwoDecimals(f->reliefP));
    f->RequestTileRebuild();
}

void RizezOvoridoMainGUI::OnDepthReset() {
    LookUp();
    // The default 0.1 stands here three times, in the slider, in the text and in the factor, and
    // has to be changed in all three together.
    SetSliderValue(depthSlider.get(), 0.1f);
    SetText(depthValueText.get(), "0.10");
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    f->reliefP = 0.1f;
    if (RizezOvoridoTilesController* t = tilesController.get()) t->ApplyRelief();
}

void RizezOvoridoMainGUI::ShowHatDepth() {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // One stored depth feeds two pairs of widgets, the depth and the spacing, so both are written
    // here and cannot drift apart.
    const float d = engine::Mathf::Clamp(f->hatDepth, 0.0f, 0.3f);
    SetSliderValue(hatDepthSlider.get(), d);
    SetText(hatDepthValueText.get(), TwoDecimals(d));
    SetSliderValue(hatSpacingSlider.get(), d);
    SetText(hatSpacingValueText.get(), TwoDecimals(d));
}

void RizezOvoridoMainGUI::OnHatDepthChanged(float value) {
    LookUp();
    if (TilingFactor* f = tilingFactor.get()) f->hatDepth = engine::Mathf::Clamp(value, 0.0f, 0.3f);
    // Shown again from the factor after the clamp, so that the spacing widgets follow the depth
    // slider and the text holds what was stored.
    ShowHatDepth();
}

void RizezOvoridoMainGUI::OnHatDepthReset() {
    LookUp();
    if (TilingFactor* f = tilingFactor.get()) f->hatDepth = 0.1f;
    ShowHatDepth();
}

// A light value: into its slider when a reset sets it, into its text, then into the
// instruments controller, which applies it.
void RizezOvoridoMainGUI::SetLight(Slider* resetSlider, Text* text, float v, const std::string& shown,
                                   float RizezOvoridoInstrumentsController::*field,
                                   void (RizezOvoridoInstrumentsController::*apply)()) {
    LookUp();
    if (resetSlider) SetSliderValue(resetSlider, v);
    SetText(text, shown);
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) {
        // The field is written first because `apply` takes no value and has to find the new one in
        // the controller. The two member pointers let the three lights share this code.
        c->*field = v;
        (c->*apply)();
    }
}

using Instruments = RizezOvoridoInstrumentsController;

void RizezOvoridoMainGUI::OnLightIntensityChanged(float value) {
    const float v = engine::Mathf::Clamp(value, 0.0f, 10.0f);
    // No slider is passed, since the one being dragged already holds the value; the reset below
    // passes it, because nothing else would move it.
    SetLight(nullptr, lightIntensityValueText.get(), v, TwoDecimals(v), &Instruments::userLightIntensity,
             &Instruments::ApplyUserLight);
}

void RizezOvoridoMainGUI::OnLightIntensityReset() {
    const float v = Instruments::DefaultUserLightIntensity;
    SetLight(lightIntensitySlider.get(), lightIntensityValueText.get(), v, TwoDecimals(v),
             &Instruments::userLightIntensity, &Instruments::ApplyUserLight);
}

void RizezOvoridoMainGUI::OnLightYawChanged(float value) {
    // Wrapped before it is stored, so the end of the slider, 360, is kept and shown as 0°, the
    // same direction.
    const float v = engine::Mathf::Clamp(WrapDegrees(value), 0.0f, 360.0f);
    SetLight(nullptr, lightYawValueText.get(), v, Degrees(v), &Instruments::userLightYaw, &Instruments::ApplyUserLight);
}

void RizezOvoridoMainGUI::OnLightYawReset() {
    SetLight(lightYawSlider.get(), lightYawValueText.get(), 0, "0°", &Instruments::userLightYaw,
             &Instruments::ApplyUserLight);
}

void RizezOvoridoMainGUI::OnFollowerLightChanged(float value) {
    const float v = engine::Mathf::Clamp(value, 0.0f, 2.0f);
    SetLight(nullptr, followerLightValueText.get(), v, TwoDecimals(v), &Instruments::followerLightIntensity,
             &Instruments::ApplyFollowerLights);
}

void RizezOvoridoMainGUI::OnFollowerLightReset() {
    const float v = Instruments::DefaultFollowerLightIntensity;
    SetLight(followerLightSlider.get(), followerLightValueText.get(), v, TwoDecimals(v),
             &Instruments::followerLightIntensity, &Instruments::ApplyFollowerLights);
}

// At start the hues are shown clamped to the sliders' range; after a preset, as stored.
void RizezOvoridoMainGUI::ShowHues(bool clamp) {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return;
    const auto shown = [clamp](float v) { return clamp ? engine::Mathf::Clamp(v, -180.0f, 180.0f) : v; };
    SetSliderValue(hueVioletSlider.get(), shown(f->hueShiftViolet));
    SetText(hueVioletValueText.get(), Degrees(shown(f->hueShiftViolet)));
    SetSliderValue(hueGreenSlider.get(), shown(f->hueShiftGreen));
    SetText(hueGreenValueText.get(), Degrees(shown(f->hueShiftGreen)));
}

void RizezOvoridoMainGUI::SetHue(float value, float TilingFactor::*field, Text* text) {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // The text is made from the clamped field, so it shows what the materials get: 200 is kept and
    // shown as 180°. Colours are applied at once, without a tile rebuild.
    f->*field = engine::Mathf::Clamp(value, -180.0f, 180.0f);
    SetText(text, Degrees(f->*field));
    f->ApplyMaterialColors();
}

void RizezOvoridoMainGUI::ResetHue(Slider* slider, Text* text, void (TilingFactor::*reset)()) {
    LookUp();
    SetSliderValue(slider, 0);
    SetText(text, "0°");
    // The factor's own reset method does the storing here, while the widgets are set to 0 even
    // when there is no factor.
    if (TilingFactor* f = tilingFactor.get()) (f->*reset)();
}

void RizezOvoridoMainGUI::OnHueVioletChanged(float value) {
    SetHue(value, &TilingFactor::hueShiftViolet, hueVioletValueText.get());
}

void RizezOvoridoMainGUI::OnHueVioletReset() {
    ResetHue(hueVioletSlider.get(), hueVioletValueText.get(), &TilingFactor::ResetHueViolet);
}

void RizezOvoridoMainGUI::OnHueGreenChanged(float value) {
    SetHue(value, &TilingFactor::hueShiftGreen, hueGreenValueText.get());
}

void RizezOvoridoMainGUI::OnHueGreenReset() {
    ResetHue(hueGreenSlider.get(), hueGreenValueText.get(), &TilingFactor::ResetHueGreen);
}

// Kept on purpose: the hat's hue is not clamped, so a value set in code beyond ±180 reaches
// the hat controller as it is.
void RizezOvoridoMainGUI::OnHatHueChanged(float value) {
    LookUp();
    SetText(hueShiftHatValueText.get(), Degrees(value));
    if (HatFactor* hat = Hat()) {
        hat->globalHueShift = value;
        hat->Rebuild();
    }
}

void RizezOvoridoMainGUI::OnHatHueReset() {
    LookUp();
    SetSliderValue(hueShiftHatSlider.get(), 0);
    SetText(hueShiftHatValueText.get(), "0°");
    if (HatFactor* hat = Hat()) {
        hat->globalHueShift = 0;
        hat->Rebuild();
    }
}

void RizezOvoridoMainGUI::SetSpatial(SpatialMode mode) {
    LookUp();
    if (RizezOvoridoWorkPlayer* w = workPlayer.get()) w->SetSpatialMode(mode);
}

void RizezOvoridoMainGUI::ShowViewValues() {
    // Shows values again after something other than the handlers has set them, such as a preset;
    // depth and hue have no cached value among those in ClearCaches. The hues are shown unclamped
    // here.
    LookUp();
    ShowDepth();
    ShowTrailLength();
    ShowHues(false);
    ShowHatDepth();
}

void RizezOvoridoMainGUI::ReadHelperButtons(std::array<bool, 6>& stars, std::array<bool, 4>& paths) const {
    // Hands plain pointers to the other overload, which may fill six stars and four paths, no
    // more.
    ReadHelperButtons(stars.data(), paths.data());
}

void RizezOvoridoMainGUI::ApplyHelperButtons(const std::array<bool, 6>& stars, const std::array<bool, 4>& paths) {
    // The other overload takes vectors. As vector<bool> packs its values, an array cannot be
    // passed as one, so both are copied; the copies live until the call returns.
    const std::vector<bool> s(stars.begin(), stars.end());
    const std::vector<bool> p(paths.begin(), paths.end());
    ApplyHelperButtons(&s, &p);
}

// --- Reset View ---------------------------------------------------------------------------------

void RizezOvoridoMainGUI::ResetTextOffsetStep() {
    if (TilingFactor* f = tilingFactor.get()) f->helperLabelCameraOffset = 1;
}

void RizezOvoridoMainGUI::ResetCameraStep() {
    // Searched for on each use, inactive objects included, and skipped when the scene has no such
    // camera.
    if (auto* orbit = engine::FindObjectOfType<OmbrixOrbitCamera>(true)) orbit->ResetCamera();
}

void RizezOvoridoMainGUI::ResetViewStep(const char* name, void (RizezOvoridoMainGUI::*step)()) {
    // One failing step is logged with its name and the remaining steps still run, so that a fault
    // in one part does not leave the view half reset. The second catch takes whatever is not a
    // std::exception, which has no message to print.
    try {
        (this->*step)();
    } catch (const std::exception& e) {
        engine::Debug::LogError(engine::Format("[RizezOvoridoMainGUI] Reset View: step '{0}' failed: {1}", name, e.what()),
                                this);
    } catch (...) {
        engine::Debug::LogError(
            engine::Format("[RizezOvoridoMainGUI] Reset View: step '{0}' failed: {1}", name, "unknown failure"), this);
    }
}

void RizezOvoridoMainGUI::OnResetView() {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // A preset transition still running could write over the values set below, so it is cancelled
    // before the first step.
    if (RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance()) presets->CancelTransition();
    // In the phone scene the reset also silences the instruments and clears the stars and paths;
    // in other scenes these are left as they are.
    if (engine::SceneManager::GetActiveScene().name() == PhoneSceneName) {
        if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) c->StopAll();
        SetAllStars(false);
        SetAllPaths(false);
    }
    engine::Debug::Log(engine::Format("[RizezOvoridoMainGUI] Reset View clicked (model {0}, projection {1}).",
                                      TilingTypeName(_shown), EnumName(f->projectionMode)));
    using G = RizezOvoridoMainGUI;
    // The steps reuse the handlers of the single reset buttons where there are any, so a changed
    // default takes effect in both places. The projection comes first, and the steps after it work
    // on the projection it leaves.
    ResetViewStep("projection", &G::ResetProjectionStep);
    ResetViewStep("3D", &G::OnMode3D);
    ResetViewStep("depth", &G::OnDepthReset);
    ResetViewStep("hat depth", &G::OnHatDepthReset);
    // Not OnCoveringReset, which does nothing on the planes and resets one extent on a curved
    // surface.
    ResetViewStep("covering", &G::ResetCoveringAllModes);
    ResetViewStep("size", &G::OnModelSizeReset);
    ResetViewStep("trail length", &G::OnTrailLengthReset);
    ResetViewStep("text offset", &G::ResetTextOffsetStep);
    ResetViewStep("hue violet", &G::OnHueVioletReset);
    ResetViewStep("hue green", &G::OnHueGreenReset);
    ResetViewStep("hat hue", &G::OnHatHueReset);
    ResetViewStep("light intensity", &G::OnLightIntensityReset);
    ResetViewStep("light direction", &G::OnLightYawReset);
    ResetViewStep("follower light", &G::OnFollowerLightReset);
    // Comes last, so that the camera is reset after the steps that change the projection and the
    // size.
    ResetViewStep("camera", &G::ResetCameraStep);
}

}  // namespace museum::RizezOvorido
