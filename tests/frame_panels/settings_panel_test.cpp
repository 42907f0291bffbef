// The settings page: in place of the tab contents, remembered for the scene, its labels,
// height steps and switches over the settings store, and the log reader it opens.
#include "support/menu_fixture.hpp"

#include "engine/base/format.hpp"
#include "frame/logs/logger.hpp"
#include "frame/settings/zelm_settings.hpp"

namespace paneltest {
namespace {

// Each test starts a scene through StartWithStore, works the panel's controls and then compares
// control, label and settings store, since a change must reach all three. The two pointers stay
// null until StartWithStore has run, so it has to be the first call of a test.
class SettingsPanelTest : public MenuTest {
protected:
    // Every name becomes a scene with its own logger, store, player rig and menu. The builder
    // writes the new menu into the fixture's menu, so after a scene load menu means the new
    // scene's one, while panel still points into the first.
    void StartWithStore(std::vector<std::string> names = {"0Main"}) {
        // This flag is static and outlives a test, so it is set before a scene builds its menu.
        Vodavi::guiAttached = false;
        std::vector<SceneEntry> scenes;
        for (auto& n : names)
            scenes.push_back({n, [this](Scene&) {
                                  GameObject::Create("Logger")->AddComponent<Logger>();
                                  GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
                                  CreatePlayerRig();
                                  menu = BuildRoomMenu();
                              }});
        loop.start(scenes, 0);
        loop.step(4);
        store = ZELMSettings::Instance;
        ASSERT_NE(store, nullptr);
        // The expected numbers below (volume 0.8, standing height 1.7) are the defaults. Without
        // the reset they would hang on whatever values the store came up with.
        store->ResetToDefaults();
        panel = menu.settings;
    }
    ZELMSettings* store = nullptr;
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, PageTakesThePlaceOfTheContentsAndAnyTabClosesIt) {
    StartWithStore();
    EXPECT_FALSE(panel->IsOpen());
    // Key presses take effect in a frame, so both the press and the release get a step of their
    // own.
    ScriptedInput::KeyDown(Key::F2);
    loop.step();
    ScriptedInput::KeyUp(Key::F2);
    loop.step();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_FALSE(menu.contents->activeSelf());
    EXPECT_TRUE(menu.tabList->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->_btnSettingsTitle->targetGraphic->color, SettingsPanel::k_Active);

    // A tab click does two things at once: it closes the page and brings back the contents with
    // that tab's page showing.
    Click(menu.tabList->Find("Help")->gameObject());
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(menu.contents->activeSelf());
    EXPECT_TRUE(menu.contents->transform()->Find("HelpMainCommon")->gameObject()->activeSelf());
    EXPECT_EQ(panel->_btnSettingsTitle->targetGraphic->color, SettingsPanel::k_Inactive);

    // The title bar's button opens it, F1 closes it.
    Click(panel->_btnSettingsTitle->gameObject());
    EXPECT_TRUE(panel->IsOpen());
    ScriptedInput::KeyDown(Key::F1);
    loop.step();
    ScriptedInput::KeyUp(Key::F1);
    loop.step();
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(SettingsPanelTest, PageReopensWithTheMenuAndIsClosedAfterASceneChange) {
    StartWithStore({"0Main", "1Orbifold"});
    panel->SetVisible(true);
    // The first toggle closes the menu with the page still open, the second opens it again. The
    // static s_settingsWasOpen carries the page's state between the two.
    menu.toggler->ToggleGUI();
    loop.step();
    menu.toggler->ToggleGUI();
    loop.step();
    EXPECT_TRUE(menu.settings->IsOpen()) << "the menu reopened with its page";
    EXPECT_TRUE(SettingsPanel::s_settingsWasOpen);

    // All contents hidden by the page and the page closed from code: the intro comes back on opening.
    for (int i = 0; i < menu.contents->transform()->childCount(); ++i)
        menu.contents->transform()->GetChild(i)->gameObject()->SetActive(false);

    // The load builds a second menu, so the checks read menu.settings and not panel. The
    // remembered flag must drop to false here, or the new scene would open on the settings page.
    SceneManager::LoadScene(1);
    loop.step(5);
    EXPECT_FALSE(SettingsPanel::s_settingsWasOpen);
    EXPECT_FALSE(menu.settings->IsOpen()) << "a new scene's menu opens on its tabs";
    EXPECT_TRUE(menu.contents->activeSelf());
    EXPECT_TRUE(menu.contents->transform()->Find("IntroTab")->gameObject()->activeSelf());
}

TEST_F(SettingsPanelTest, IntroIsShownWhenTheMenuOpensWithNoPageVisible) {
    StartWithStore();
    // The fallback runs at the moment of opening, so the menu is closed first and its pages are
    // hidden while it is closed.
    menu.toggler->CloseGUI();
    for (int i = 0; i < menu.contents->transform()->childCount(); ++i)
        menu.contents->transform()->GetChild(i)->gameObject()->SetActive(false);
    // The capture starts after the setup and before the opening, the step whose message is looked
    // for.
    LogCapture log;
    menu.toggler->SetGUIOpen(true);
    EXPECT_TRUE(Page("IntroTab")->activeSelf());
    EXPECT_TRUE(log.contains("[GuiTextReader] EnsureAtLeastIntroVisible: activated IntroTab fallback"));
}

TEST_F(SettingsPanelTest, VolumeLabelsRoundHalvesToEven) {
    StartWithStore();
    // 0.125 is the telling case: it is exact in binary, gives 12.5 percent and goes to the even
    // 12, where rounding halves up would give 13. For 0.555 both ways of rounding give 56.
    const std::pair<float, const char*> cases[] = {{0.555f, "56%"}, {0.125f, "12%"}, {0.8f, "80%"}, {0.0f, "0%"}};
    for (auto [v, text] : cases) {
        panel->_sldVolume->setValue(v);
        EXPECT_EQ(panel->_lblVolume->text, text) << v;
        EXPECT_FLOAT_EQ(store->MasterVolume(), v);
    }
    panel->_sldSpeed->setValue(1.25f);
    EXPECT_EQ(panel->_lblSpeed->text, "1.25×");
    EXPECT_FLOAT_EQ(store->MovementSpeedMultiplier(), 1.25f);
}

TEST_F(SettingsPanelTest, HeightStepsRoundClampAndDisableTheirButtons) {
    StartWithStore();
    struct Case {
        float from, step, to;
        bool plusUsable, minusUsable;
    };
    // The heights run from 0.2 to 2.8. 2.5 + 0.5 = 3.0 is cut to 2.8 and the plus button goes
    // dead; 0.25 - 0.1 = 0.15 ends at 0.2 and the minus button goes dead; 1.7 - 0.5 = 1.2 lies
    // between, so both stay usable.
    const Case cases[] = {
        {2.75f, 0.1f, 2.8f, false, true},
        {2.5f, 0.5f, 2.8f, false, true},
        {0.25f, -0.1f, 0.2f, true, false},
        {1.7f, -0.5f, 1.2f, true, true},
    };
    for (const Case& c : cases) {
        store->SetStandingHeight(c.from);
        // The height was put straight into the store, so the panel is brought up to date before a
        // step is taken from it.
        panel->PullFromSettings();
        // Comparing floats with == works here because both sides come from the same literals; a
        // computed step would need a tolerance.
        if (c.step == 0.1f) panel->OnHeightPlus();
        else if (c.step == 0.5f) panel->OnHeightPlus50();
        else if (c.step == -0.1f) panel->OnHeightMinus();
        else panel->OnHeightMinus50();
        EXPECT_FLOAT_EQ(store->StandingHeight(), c.to) << c.from;
        EXPECT_FLOAT_EQ(panel->_sldHeight->value(), c.to);
        EXPECT_EQ(panel->_lblHeight->text, Format("{0:F2} m", c.to));
        EXPECT_EQ(panel->_btnHeightPlus->interactable(), c.plusUsable) << c.from;
        EXPECT_EQ(panel->_btnHeightMinus->interactable(), c.minusUsable) << c.from;
    }
}

// Standing and seated height are two separate values behind one slider. The seated switch chooses
// which of them the slider, the label and the step buttons work on, and the other must keep its
// value.
TEST_F(SettingsPanelTest, SeatedModeShowsAndStepsTheSeatedHeightOnly) {
    StartWithStore();
    store->SetStandingHeight(1.8f);
    store->SetSeatedHeight(1.1f);
    panel->_tglSeated->Toggle();
    EXPECT_TRUE(store->SeatedMode());
    EXPECT_FLOAT_EQ(panel->_sldHeight->value(), 1.1f);
    EXPECT_EQ(panel->_lblHeight->text, "1.10 m");
    // The step goes from 1.1 to 1.2 in the seated height, and the standing 1.8 must come through
    // unchanged.
    panel->OnHeightPlus();
    EXPECT_FLOAT_EQ(store->SeatedHeight(), 1.2f);
    EXPECT_FLOAT_EQ(store->StandingHeight(), 1.8f);
}

// Dragging updates the label at once, but the store keeps the old height until the pointer is
// released.
TEST_F(SettingsPanelTest, HeightSliderCommitsOnlyWhenReleased) {
    StartWithStore();
    panel->_sldHeight->setValue(2.0f);
    EXPECT_EQ(panel->_lblHeight->text, "2.00 m");
    EXPECT_FLOAT_EQ(store->StandingHeight(), 1.7f) << "moving changes only the label";
    ui::PointerEventData e(nullptr);
    // The release is delivered by calling the handler directly, so no pointer has to be moved over
    // the slider.
    panel->_sldHeight->GetComponent<SliderReleaseEvent>()->OnPointerUp(e);
    EXPECT_FLOAT_EQ(store->StandingHeight(), 2.0f);
}

TEST_F(SettingsPanelTest, ResetsLeaveSliderLabelAndStoreInAgreement) {
    StartWithStore();
    // Each value is moved off its default first, otherwise a reset that did nothing would pass.
    // The height goes in through the store and not the slider, so its reset must bring the slider
    // along too.
    panel->_sldVolume->setValue(0.3f);
    panel->_sldBackLoopVolume->setValue(0.9f);
    panel->_sldSpeed->setValue(1.9f);
    store->SetStandingHeight(2.2f);
    panel->ResetVolume();
    panel->ResetBackLoopVolume();
    panel->ResetSpeed();
    panel->ResetHeight();
    EXPECT_FLOAT_EQ(store->MasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(panel->_sldVolume->value(), 0.8f);
    EXPECT_EQ(panel->_lblVolume->text, "80%");
    EXPECT_FLOAT_EQ(store->BackLoopVolume(), 0.5f);
    EXPECT_EQ(panel->_lblBackLoopVolume->text, "50%");
    EXPECT_FLOAT_EQ(store->MovementSpeedMultiplier(), 1.0f);
    EXPECT_EQ(panel->_lblSpeed->text, "1.00×");
    EXPECT_FLOAT_EQ(store->StandingHeight(), 1.7f);
    EXPECT_FLOAT_EQ(panel->_sldHeight->value(), 1.7f);
}

TEST_F(SettingsPanelTest, SwitchesReachTheStoreAndTheLogKeeper) {
    StartWithStore();
    // The three switches are off after the reset to defaults, so one toggle turns each on.
    panel->_tglSnapTurn->Toggle();
    panel->_tglForceFlight->Toggle();
    panel->_tglBackLoopEnabled->Toggle();
    EXPECT_TRUE(store->SnapTurn());
    EXPECT_TRUE(store->ForceFlight());
    EXPECT_TRUE(store->BackLoopEnabled());
    // Verbose logging lowers the logger's minimum level to Log, and switching it off puts it back
    // to Warning.
    panel->_tglVerboseLog->Toggle();
    EXPECT_EQ(Logger::loggerInstance->minLogLevel, LogType::Log);
    panel->_tglVerboseLog->Toggle();
    EXPECT_EQ(Logger::loggerInstance->minLogLevel, LogType::Warning);
}

TEST_F(SettingsPanelTest, LogReaderButtonOpensTheReaderWithItsRowsAndCounters) {
    StartWithStore();
    panel->SetVisible(true);
    loop.step();
    // A warning is used because plain messages lie below the logger's default level and would not
    // reach the reader. It is written before the click, so it must be among the rows built on
    // opening.
    Debug::LogWarning("[Test] a warning for the reader");
    Click(panel->_btnOpenLogReader->gameObject());
    LogReaderPanel* reader = menu.logReader;
    ASSERT_TRUE(reader->_panelRoot->activeSelf());
    EXPECT_NE(reader->_lblCounters->text.find("Warning"), std::string::npos);
    EXPECT_EQ(reader->_lblFilter->text, "All");
    auto rows = reader->Rows();
    ASSERT_FALSE(rows.empty());
    bool found = false;
    // The start of the scene may have logged messages too, so the row is searched for by its text
    // and not by its place.
    for (auto* row : rows)
        if (row->GetComponent<ui::TextBase>()->text.find("a warning for the reader") != std::string::npos) found = true;
    EXPECT_TRUE(found);

    Click(reader->_btnFilterCycle->gameObject());
    EXPECT_EQ(reader->_lblFilter->text, "Errors only");
    Click(reader->_btnClose->gameObject());
    EXPECT_FALSE(reader->_panelRoot->activeSelf());
}

// The scene holds a menu but no settings store, so ZELMSettings has no object to offer. Steps,
// slider moves and resets must then pass without effect, and the page must still open and close.
TEST(SettingsPanelAlone, WithoutAStoreThePageOpensAndChangesNothing) {
    TestLoop loop;
    RoomMenu menu;
    loop.start({{"S", [&](Scene&) { menu = BuildRoomMenu(); }}});
    loop.step(2);
    menu.settings->SetVisible(true);
    EXPECT_TRUE(menu.settings->IsOpen());
    menu.settings->OnHeightPlus();
    menu.settings->_sldVolume->setValue(0.3f);
    menu.settings->ResetSpeed();
    menu.settings->SetVisible(false);
    EXPECT_FALSE(menu.settings->IsOpen());
    EXPECT_TRUE(menu.contents->activeSelf());
}

}  // namespace
}  // namespace paneltest
