// The room's panel in the room as the museum builds it ("17RizezOvorido"): the tab bar
// through the tiling selector, the main tab's controls on the settings and controllers,
// the display caches, the panel modes with their taps, the activity reported to a phone
// edition's recorder and Reset View.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/records/session_recorders.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "tiling_room.hpp"

using namespace museum::RizezOvorido;
namespace si = engine::ScriptedInput;
using engine::GameObject;
using engine::Vector2;
using Mode = RizezOvoridoMainGUI::PanelMode;

namespace {

// The panel is fetched after the base has been constructed. A text reference that is not set reads
// as "(none)", which makes a missing widget visible in a failed comparison without a crash.
struct Room : tilingtest::TilingRoomParts {
    RizezOvoridoMainGUI* gui = RizezOvoridoMainGUI::Instance();
    static std::string Text(const engine::Ref<engine::ui::TextBase>& t) { return t ? t->text : "(none)"; }
};

// A phone edition's recorder that keeps the activities reported.
struct Recorder : museum::ITilingSessionRecorder {
    std::vector<museum::SessionActivity> reports;
    // Current is shared by the whole program: creating a recorder registers it and destroying it
    // clears the pointer, so nothing dangles after a test. Two recorders at once would not work,
    // since the second replaces the first and either destructor clears both.
    Recorder() { Current = this; }
    ~Recorder() override { Current = nullptr; }
    void ReportActivity(museum::SessionActivity a) override { reports.push_back(a); }
    void RecordDemoStarted() override {}
    void RecordDemoCompleted() override {}
};

// Two mode panels on a screen overlay of 640 x 360 (pixels from the bottom left): the
// Interactive panel over x 0..300, y 160..360 with a button at x 20..120, y 300..340, and
// the Random panel over x 320..620, y 160..360.
struct TapPanels {
    engine::ui::RectTransform* interactive = nullptr;
    engine::ui::RectTransform* random = nullptr;
    engine::ui::Button* button = nullptr;
    // Placed counts from the top left with y downwards, while the pointer counts from the bottom
    // left. On a height of 360, the button at y 20 with height 40 covers 360 - 20 - 40 = 300 up to
    // 340, and a panel of height 200 at the top covers 160 to 360.
    explicit TapPanels(RizezOvoridoMainGUI& gui) {
        GameObject* cv = engine::ui::CreateUIObject("TapOverlay");
        cv->AddComponent<engine::ui::Canvas>();
        cv->AddComponent<engine::ui::GraphicRaycaster>();
        GameObject* a = museum::panelkit::Placed("InteractivePanel", cv->transform(), 0, 0, 300, 200);
        museum::panelkit::AddImage(a, engine::Color::white());
        GameObject* b = museum::panelkit::Placed("RandomPanel", cv->transform(), 320, 0, 300, 200);
        museum::panelkit::AddImage(b, engine::Color::white());
        // The button is a child of the Interactive panel, so a tap on it also lies within that
        // panel's rectangle. That is the case the panel has to tell from its free area.
        button = museum::panelkit::MakeButton("Sync", a->transform(), 20, 20, 100, 40, "Sync");
        interactive = engine::ui::RectTransform::Of(a);
        random = engine::ui::RectTransform::Of(b);
        // The panel only refers to these rectangles; the objects belong to the scene.
        gui.interactivePanel = interactive;
        gui.randomPanel = random;
    }
};

// A click as the menu's page delivers it (the page is hidden until its tab is chosen).
void Click(engine::ui::Selectable* control) {
    // A null or a control that is not a button gives a null cast, and the click does nothing.
    if (auto* b = dynamic_cast<engine::ui::Button*>(control)) b->onClick.Invoke();
}

// The pointer gets a frame at the first position before the press, and the press gets its own
// frame, so down is where the tap begins. Move and release share the last frame, which makes up
// the position at which the release is judged.
void Tap(engine::TestLoop& loop, Vector2 down, Vector2 up) {
    si::MouseMove(down);
    loop.step();
    si::MouseDown(engine::MouseButton::Left);
    loop.step();
    si::MouseMove(up);
    si::MouseUp(engine::MouseButton::Left);
    loop.step();
}

}  // namespace

TEST(TilingPanel, TheTabsSwitchTilingsShowingEachTilingsGroupsAndTheFirstHatSwitchTakesTheWall) {
    engine::LogCapture log;
    Room room;
    ASSERT_TRUE(room.gui && room.selector);
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Widget 'resetViewButton'") == false);
    EXPECT_FALSE(log.contains("Optional widgets not wired"));
    GameObject* perspective = room.gui->mainPerspectivePanel.get();
    GameObject* hatView = room.gui->hatOnlyPanels[0].get();
    ASSERT_TRUE(perspective && hatView);
    EXPECT_TRUE(perspective->activeSelf());
    EXPECT_FALSE(hatView->activeSelf());

    // Starts from the sphere, so that the change to the wall on the first hat switch can be seen.
    room.settings->projectionMode = ProjectionMode::Sphere;
    auto* hatTab = dynamic_cast<engine::ui::Button*>(room.gui->hatTabButton.get());
    ASSERT_NE(hatTab, nullptr);
    Click(hatTab);
    EXPECT_EQ(room.selector->tiling, TilingType::Hat);
    EXPECT_EQ(room.gui->Shown(), TilingType::Hat);
    EXPECT_FALSE(perspective->activeSelf());
    EXPECT_TRUE(hatView->activeSelf());
    for (const auto& hidden : room.gui->hideWhenHat) EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(room.gui->penroseOnlyPanels[0]->activeSelf());
    EXPECT_EQ(room.settings->projectionMode, ProjectionMode::PlaneVertical);   // the first switch
    EXPECT_TRUE(log.contains("[RizezOvoridoTilingSelector] Tiling = Hat"));

    // Another projection is chosen before leaving and returning. If every hat switch took the
    // wall, the cylinder would be lost at the second one.
    room.gui->OnProjectionCylinder();
    Click(room.gui->penroseTabButton.get());
    EXPECT_EQ(room.gui->Shown(), TilingType::Penrose);
    EXPECT_TRUE(perspective->activeSelf());
    Click(hatTab);
    EXPECT_EQ(room.settings->projectionMode, ProjectionMode::Cylinder);   // later switches keep it
}

TEST(TilingPanel, TheMainTabsControlsWriteTheirOwnersAndTheirTexts) {
    Room room;
    ASSERT_TRUE(room.gui);
    RizezOvoridoMainGUI& gui = *room.gui;
    // The slider limits 370 to 360, and the handler wraps a full turn to 0.
    gui.lightYawSlider->setValue(370);   // clamped by the slider to 360, then wrapped
    EXPECT_FLOAT_EQ(room.instruments->userLightYaw, 0);
    // Called directly, the handler gets the value unclamped and has to wrap it itself: 370 - 360 =
    // 10, and below, -30 + 360 = 330.
    gui.OnLightYawChanged(370);
    EXPECT_FLOAT_EQ(room.instruments->userLightYaw, 10);
    EXPECT_EQ(Room::Text(gui.lightYawValueText), "10°");
    gui.OnLightYawChanged(-30);
    EXPECT_FLOAT_EQ(room.instruments->userLightYaw, 330);
    EXPECT_EQ(Room::Text(gui.lightYawValueText), "330°");
    // Intensity is limited and not wrapped: 12 becomes 10, and the text shows the stored value,
    // not the requested one.
    gui.OnLightIntensityChanged(12);
    EXPECT_FLOAT_EQ(room.instruments->userLightIntensity, 10);
    EXPECT_EQ(Room::Text(gui.lightIntensityValueText), "10.00");
    gui.depthSlider->setValue(0.2f);
    EXPECT_FLOAT_EQ(room.settings->reliefP, 0.2f);
    EXPECT_EQ(Room::Text(gui.depthValueText), "0.20");
    // One slider drives the plane's scale and the sphere's together; a factor of 2 is shown as
    // 200%.
    gui.modelSizeSlider->setValue(2);
    EXPECT_FLOAT_EQ(room.settings->planeScale, 2);
    EXPECT_FLOAT_EQ(room.settings->sphereScale, 2);
    EXPECT_EQ(Room::Text(gui.modelSizeValueText), "200%");
    // The hat's hue is not clamped.
    gui.OnHatHueChanged(250);
    EXPECT_FLOAT_EQ(room.hat->globalHueShift, 250);
    // Covering: only the curved projections, as percent of their extents; on the wall at start
    // the greyed row shows where they start from.
    EXPECT_FALSE(gui.coveringSlider->interactable());
    EXPECT_EQ(Room::Text(gui.coveringValueText), "50%");
    EXPECT_FLOAT_EQ(gui.coveringSlider->value(), 50);
    // On the plane the handler must ignore the value: 100% would otherwise change the arc from 180
    // to 360.
    gui.OnCoveringChanged(100);
    EXPECT_FLOAT_EQ(room.settings->arcDegrees, 180);
    gui.OnProjectionCylinder();
    room.loop.step();
    EXPECT_TRUE(gui.coveringSlider->interactable());
    // On the cylinder the percentage refers to a full turn: 100% is 360 degrees of arc, so the 50%
    // shown at the start stands for 180.
    gui.coveringSlider->setValue(100);
    EXPECT_FLOAT_EQ(room.settings->arcDegrees, 360);
    gui.OnProjectionSphere();
    // On the sphere the same slider sets the polar angle, whose full extent is 180 degrees, so 10%
    // gives 18. The cylinder's arc is a separate setting.
    gui.coveringSlider->setValue(10);
    EXPECT_FLOAT_EQ(room.settings->maxPolarDegrees, 18);
    room.loop.step();
    EXPECT_FLOAT_EQ(gui.coveringSlider->value(), 10);
    EXPECT_EQ(Room::Text(gui.coveringValueText), "10%");
    gui.OnProjectionPlane();
    // Back on the plane, the covering reset must not touch the sphere's value, which stays at 18.
    gui.OnCoveringReset();   // nothing on the planes
    EXPECT_FLOAT_EQ(room.settings->maxPolarDegrees, 18);
    // The relief buttons, and the highlight of the one shown.
    Click(gui.mode3DInverseButton.get());
    EXPECT_TRUE(room.settings->invertRelief);
    // The highlight is repainted by the frame update, so a step has to come between the click and
    // the colour checks.
    room.loop.step();
    EXPECT_EQ(gui.mode3DInverseButton->targetGraphic->color, gui.onColor);
    EXPECT_EQ(gui.mode3DButton->targetGraphic->color, gui.offColor);
    Click(gui.mode2DButton.get());
    EXPECT_EQ(gui.ShownModeState(), RizezOvoridoMainGUI::ModeState::TwoD);
    // Going to 2D leaves the inverse flag set; the shown state is worked out from more than that
    // one flag.
    EXPECT_TRUE(room.settings->invertRelief);
    Click(gui.spatialStereoMixButton.get());
    EXPECT_EQ(room.work->spatialMode, SpatialMode::StereoMix);
}

TEST(TilingPanel, AnIdlePanelWritesNoWidgetAndAModelChangeIsShownOnTheNextFrame) {
    Room room;
    ASSERT_TRUE(room.gui);
    // The first frames may still fill widgets from the model, so they are run before the counter
    // is read.
    room.loop.step(3);
    // The counter is static and also holds writes from earlier panels. Only the difference between
    // two readings means anything.
    const long long before = RizezOvoridoMainGUI::WidgetWrites();
    room.loop.step(30);
    EXPECT_EQ(RizezOvoridoMainGUI::WidgetWrites(), before);
    int notified = 0;
    // Updating a slider from the model must not notify its listeners. Otherwise the displayed
    // value would go back through the change handler and be written to the model as if the user
    // had moved the slider.
    room.gui->lightIntensitySlider->onValueChanged.AddListener([&](float) { ++notified; });
    room.instruments->userLightIntensity = 3;
    room.loop.step();
    EXPECT_FLOAT_EQ(room.gui->lightIntensitySlider->value(), 3);
    EXPECT_EQ(Room::Text(room.gui->lightIntensityValueText), "3.00");
    EXPECT_EQ(notified, 0);
}

TEST(TilingPanel, ATapWithin30PixelsOnAModePanelsFreeAreaActivatesItsModeAndNotOnAButton) {
    Room room;
    ASSERT_TRUE(room.gui);
    // With no mode panel assigned (the menu's own are taken off), presses are not tracked.
    room.gui->interactivePanel = room.gui->randomPanel = room.gui->demoPanel = nullptr;
    room.gui->hatInteractivePanel = room.gui->hatDemoPanel = nullptr;
    si::MouseMove({100, 250});
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    EXPECT_FALSE(room.gui->TapTracking());
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();

    TapPanels panels(*room.gui);
    // Random is the starting mode, so a tap taken by the Interactive panel shows as a change of
    // mode.
    room.gui->ActivatePenrose(Mode::Random);
    room.loop.step(2);
    ASSERT_EQ(room.gui->PenroseMode(), Mode::Random);
    Tap(room.loop, {50, 320}, {50, 320});   // on the Sync button
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Random);
    // The distance is taken from press to release: 231 - 200 = 31 is one pixel too far and counts
    // as a drag. The limit itself is still a tap, as the next call with 30 shows.
    Tap(room.loop, {200, 200}, {231, 200});   // 31 px
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Random);
    Tap(room.loop, {200, 200}, {230, 200});   // exactly 30 px
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Interactive);
    EXPECT_FALSE(room.settings->randomMode);

    // The Random panel while a chain runs: only a playing work stops; no chain is added.
    room.gui->ActivatePenrose(Mode::Random);
    // A chain must really be running before the tap, otherwise the tap could be taken as a request
    // to start one.
    ASSERT_TRUE(room.loop.runUntil([&] { return room.instruments->RandomChainCount() > 0; }, 240));
    const int chains = room.instruments->RandomChainCount();
    // The work is started directly on the player, so it plays while the panel still counts as
    // Random. The tap at (400, 200) falls on the Random panel, which covers x 320 to 620.
    room.work->PlayWork();
    room.loop.step();
    Tap(room.loop, {400, 200}, {400, 200});
    EXPECT_FALSE(room.work->IsPlaying());
    EXPECT_EQ(room.instruments->RandomChainCount(), chains);
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Random);
}

TEST(TilingPanel, TheHatModeIsDemoWhileTheHatsWorkPlaysAndItsInteractivePanelStopsIt) {
    Room room;
    ASSERT_TRUE(room.gui && room.selector);
    room.selector->SelectHat();
    room.loop.step();
    auto* demo = engine::FindObjectOfType<HatWorkPlayer>(true);
    ASSERT_NE(demo, nullptr);
    // Showing the hat is not enough for Demo: with its work silent the mode is Interactive.
    EXPECT_EQ(room.gui->HatMode(), Mode::Interactive);
    // The player is started without the panel, which must notice the playing work by itself.
    demo->StartDemo(2);
    room.loop.step();
    EXPECT_EQ(room.gui->HatMode(), Mode::Demo);
    // Choosing Demo again while the work plays must leave it playing; only the change to
    // Interactive stops it.
    room.gui->ActivateHat(Mode::Demo);
    EXPECT_TRUE(demo->IsPlaying());
    room.gui->ActivateHat(Mode::Interactive);
    EXPECT_FALSE(demo->IsPlaying());
    EXPECT_EQ(room.gui->HatMode(), Mode::Interactive);
}

TEST(TilingPanel, ThePanelReportsTheActivityOfTheShownTilingEveryFrame) {
    Room room;
    ASSERT_TRUE(room.gui);
    // Made after the room and so destroyed before it, which means the panel has no recorder while
    // the room is torn down.
    Recorder recorder;
    room.loop.step();
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.back(), museum::SessionActivity::PenroseInteractive);
    // The chosen mode decides what is reported, even though no work has been started.
    room.gui->ActivatePenrose(Mode::Demo);
    room.loop.step();
    EXPECT_EQ(recorder.reports.back(), museum::SessionActivity::PenroseDemo);
    room.selector->SelectHat();
    // The Penrose work plays while the hat is shown, and the report must still be Hat: the tiling
    // on view comes before whatever plays behind it.
    room.work->PlayWork();
    const std::size_t n = recorder.reports.size();
    room.loop.step(2);
    // Two frames add exactly two reports, so an activity that stays the same is still sent in each
    // frame.
    EXPECT_EQ(recorder.reports.size(), n + 2);
    EXPECT_EQ(recorder.reports.back(), museum::SessionActivity::Hat);
}

TEST(TilingPanel, ResetViewPutsBothTilingsViewsBackInFifteenStepsAndAFailingStepIsLogged) {
    engine::LogCapture log;
    Room room;
    ASSERT_TRUE(room.gui);
    RizezOvoridoMainGUI& gui = *room.gui;
    gui.OnProjectionSphere();
    // On the sphere, 100% sets the polar angle to 180, so that the reset to 90 below can be told
    // from a value never touched. The arc is set directly, because the covering slider reaches it
    // only on the cylinder.
    gui.OnCoveringChanged(100);
    room.settings->arcDegrees = 300;
    room.settings->reliefP = 0.25f;
    room.settings->trailSeconds = 7;
    room.settings->helperLabelCameraOffset = 4;
    room.instruments->userLightYaw = 90;
    gui.OnHatHueChanged(40);
    // A chain must be running for the check after the reset, which expects it to survive in this
    // scene.
    ASSERT_TRUE(room.instruments->AddRandomChain());
    // Drops the messages from the setup, so the check for errors below sees those of the reset
    // alone.
    log.clear();
    Click(gui.resetViewButton.get());
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Reset View clicked (model Penrose, projection Sphere)."));
    EXPECT_EQ(room.settings->projectionMode, ProjectionMode::PlaneVertical);
    EXPECT_FLOAT_EQ(room.settings->arcDegrees, 180);
    EXPECT_FLOAT_EQ(room.settings->maxPolarDegrees, 90);
    // The slider follows the settings: half of either extent, 180 of 360 or 90 of 180, is shown as
    // 50.
    EXPECT_FLOAT_EQ(gui.coveringSlider->value(), 50);
    EXPECT_FLOAT_EQ(room.settings->reliefP, 0.1f);
    EXPECT_FLOAT_EQ(room.settings->trailSeconds, 2);
    EXPECT_FLOAT_EQ(room.settings->helperLabelCameraOffset, 1);
    EXPECT_FLOAT_EQ(room.instruments->userLightYaw, 0);
    EXPECT_FLOAT_EQ(room.hat->globalHueShift, 0);
    EXPECT_GT(room.instruments->RandomChainCount(), 0);   // this scene leaves tours alone
    EXPECT_TRUE(log.messages(engine::LogType::Error).empty());

    // A step that fails is logged and the next ones run.
    room.instruments->userLight = nullptr;
    room.instruments->userLightYaw = 45;
    const engine::ListenerId failing = engine::Debug::logMessageReceived().add(
        [](const std::string& message, const std::string&, engine::LogType) {
            if (message.find("userLight reference is empty") != std::string::npos) throw std::runtime_error("no light");
        });
    log.clear();
    gui.OnResetView();
    // The listener is removed before the checks, as it would throw again on the next such message,
    // even outside a reset.
    engine::Debug::logMessageReceived().remove(failing);
    // The whole list is compared: one failing step must give one error, naming the step and the
    // exception's text.
    EXPECT_EQ(log.messages(engine::LogType::Error),
              std::vector<std::string>{"[RizezOvoridoMainGUI] Reset View: step 'light intensity' failed: no light"});
    EXPECT_FLOAT_EQ(room.instruments->userLightYaw, 0);
}

TEST(TilingPanel, WithoutTilingSettingsResetViewDoesNothingAtAll) {
    Room room;
    ASSERT_TRUE(room.gui);
    room.gui->tilingFactor = nullptr;
    // Clearing the reference alone might let the panel find the settings again, so their object is
    // made inactive as well.
    room.settings->gameObject()->SetActive(false);
    room.instruments->userLightYaw = 90;
    engine::LogCapture log;
    room.gui->OnResetView();
    // The return comes before the line that reports the click, so the log stays empty and not even
    // the light, which could be reset without settings, is changed.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FLOAT_EQ(room.instruments->userLightYaw, 90);
}

namespace {

// A panel alone in a scene: no tiling components, and only the widgets a test gives it.
struct LonePanel {
    engine::TestLoop loop{1.0f / 60};
    RizezOvoridoMainGUI* gui = nullptr;
    engine::ui::Button* reset = nullptr;
    explicit LonePanel(bool withReset) {
        // The scene builder captures this object by reference and fills gui and reset when the
        // loop starts, so both pointers are valid only after that call.
        loop.start({{"Lone", [&](engine::Scene&) {
                         GameObject* cv = engine::ui::CreateUIObject("Canvas");
                         cv->AddComponent<engine::ui::Canvas>();
                         GameObject* group = museum::panelkit::Placed("Shut", cv->transform(), 0, 0, 400, 200);
                         group->AddComponent<engine::ui::CanvasGroup>()->blocksRaycasts = false;
                         gui = GameObject::Create("Panel")->AddComponent<RizezOvoridoMainGUI>();
                         if (!withReset) return;
                         reset = museum::panelkit::MakeButton("ResetView", group->transform(), 10, 10, 100, 40, "Reset");
                         // The button is deliberately unable to take taps in two ways, and its
                         // group lets hits through as a third, so that the panel's start-up check
                         // has something to act on.
                         reset->targetGraphic->raycastTarget = false;
                         reset->setInteractable(false);
                         // Assigned inside the builder, so the reference is set before the frames
                         // run in which the panel checks its widgets.
                         gui->resetViewButton = reset;
                     }}});
        loop.step(3);
    }
};

}  // namespace

TEST(TilingPanel, AloneThePanelNamesItsMissingWidgetsOnceAndRunsWithoutAnyComponent) {
    engine::LogCapture log;
    LonePanel lone(false);
    const auto warnings = log.messages(engine::LogType::Warning);
    // An assert, because the next line indexes the list and must not run on an empty one.
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "[RizezOvoridoMainGUI] Widget 'resetViewButton' not wired — skipping.");
    // The start and the end of the message are counted separately; equal numbers show that the
    // whole wording is used each time. Adding or removing a required widget changes 42 in both
    // lines.
    EXPECT_EQ(log.count("[RizezOvoridoMainGUI] Widget '"), 42);
    EXPECT_EQ(log.count("' not wired — skipping."), 42);
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Widget 'clearButton' not wired — skipping."));
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Widget 'voiceText4' not wired — skipping."));
    // Optional widgets are gathered into one message in a fixed order and stay out of the 42
    // above.
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Optional widgets not wired (skipped): showPathsButton, "
                             "randomMaxMinusButton, randomMaxPlusButton, randomCurrentMaxText, penroseTabButton, "
                             "hatTabButton, hatDepthSlider."));
    log.clear();
    lone.gui->OnResetView();
    // With the log cleared, none of these calls may warn again, as missing widgets are named once
    // at the start. The handlers have to cope with absent controllers, settings and texts.
    lone.gui->ActivatePenrose(Mode::Random);
    lone.gui->OnLightYawChanged(20);
    lone.gui->OnTilingChanged(TilingType::Hat);
    lone.loop.step(2);
    EXPECT_TRUE(log.entries().empty());
    // Without the components that run it, the request for Random does not take effect. The hat
    // differs: there Demo is kept as the chosen mode although no player exists.
    EXPECT_EQ(lone.gui->PenroseMode(), Mode::Interactive);
    EXPECT_EQ(lone.gui->HatMode(), Mode::Interactive);
    lone.gui->ActivateHat(Mode::Demo);
    EXPECT_EQ(lone.gui->HatMode(), Mode::Demo);
}

TEST(TilingPanel, AResetViewButtonIsMadeTappableAndAGroupThatLetsHitsThroughIsNamed) {
    engine::LogCapture log;
    LonePanel lone(true);
    // The two faults of the button itself are repaired and logged.
    EXPECT_TRUE(lone.reset->targetGraphic->raycastTarget);
    EXPECT_TRUE(lone.reset->interactable());
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] 'ResetView': its graphic did not take raycasts (taps went through "
                             "it): switched on."));
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] 'ResetView' was not interactable: switched on."));
    EXPECT_TRUE(log.contains("'ResetView': the group 'Shut' above it blocks no pointer hits"));
    // The group is named in the log but left alone, since it may hold other widgets that depend on
    // its setting.
    EXPECT_FALSE(lone.reset->GetComponentInParent<engine::ui::CanvasGroup>()->blocksRaycasts);
}

TEST(TilingPanel, TheSharedWidgetOperationsStopIconProgressBarAndEmptyText) {
    LonePanel lone(true);
    engine::ui::Button* stop = lone.reset;
    // The picture is twice as wide as it is high, so stretching it over the button would distort
    // it; the icon has to keep its proportions.
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(8, 4));
    RizezOvoridoMainGUI::ApplyStopIcon(sprite, stop, nullptr);
    EXPECT_EQ(stop->image()->sprite, sprite);
    EXPECT_TRUE(stop->image()->preserveAspect);
    // The button's caption would lie over the icon, so all texts below the button are disabled,
    // including those on inactive objects.
    for (auto* t : stop->GetComponentsInChildren<engine::ui::TextBase>(true)) EXPECT_FALSE(t->enabled());

    engine::ui::Slider* bar = museum::panelkit::MakeSlider("Progress", stop->transform(), 0, 0, 100, 10);
    // A value this close to zero hides the fill graphic altogether; at 0.25 it has to be switched
    // back on, not just resized.
    RizezOvoridoMainGUI::SetProgress(bar, 0.0005f);
    auto* fill = bar->fillRect->GetComponent<engine::ui::Graphic>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->enabled());
    RizezOvoridoMainGUI::SetProgress(bar, 0.25f);
    EXPECT_TRUE(fill->enabled());
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);

    // Spaces and a tab alone count as empty, so the test is for visible characters and not for
    // length zero.
    engine::ui::Text* text = museum::panelkit::Label("T", stop->transform(), 0, 0, 10, 10, "  \t");
    EXPECT_TRUE(RizezOvoridoMainGUI::IsEmptyText(text));
    text->text = "1  ...";
    EXPECT_FALSE(RizezOvoridoMainGUI::IsEmptyText(text));
    // The button is no text at all, and that must not be taken for an empty text.
    EXPECT_FALSE(RizezOvoridoMainGUI::IsEmptyText(stop));
    // An unavailable value is shown by halving its opacity; the text itself stays.
    RizezOvoridoMainGUI::SetValueTextAvailable(text, false);
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
}

TEST(TilingPanel, InThePhoneScenesNameResetViewAlsoStopsEveryTourAndChain) {
    engine::TestLoop loop{1.0f / 60};
    // The same room builder is installed under the phone scene's name. The different behaviour of
    // the reset must therefore come from the scene name and not from other contents.
    roomtest::InstallRoom(19, RizezOvoridoMainGUI::PhoneSceneName, museum::BuildRizezOvoridoScene);
    loop.start(19);
    loop.step(3);
    RizezOvoridoMainGUI* gui = RizezOvoridoMainGUI::Instance();
    auto* instruments = engine::FindObjectOfType<RizezOvoridoInstrumentsController>(true);
    ASSERT_TRUE(gui && instruments);
    gui->ActivatePenrose(Mode::Random);
    // The reset is tried with a chain really running, otherwise a count of zero afterwards would
    // prove nothing.
    ASSERT_TRUE(loop.runUntil([&] { return instruments->RandomChainCount() > 0; }, 240));
    engine::LogCapture log;
    gui->OnResetView();
    // In the museum's scene the same reset leaves the chain running. Here the chains must be gone
    // and the lit paths dark as soon as the call returns, with no frame in between.
    EXPECT_EQ(instruments->ActiveChainCount(), 0);
    EXPECT_FALSE(instruments->HasLitPaths());
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Reset View clicked (model Penrose, projection PlaneVertical)."));
}
