// The room's panel in the tiling edition's scene, worked by taps as a visitor would: the Main,
// Penrose and Hat tabs show the panel's three pages (the Penrose and Hat tabs their tiling too),
// the Penrose tab starts and stops Random chains and plays a slot of the recorded work, the Hat
// tab shows a level and starts the demo, and a preset stored by a hold and Yes is recalled by a
// tap, the orbit camera gliding back to its pose.
#include "edition_tiling/edition_tiling_fixture.hpp"

#include <cmath>

#include "engine/input/input_script.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/panel/main_gui_panel.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"

using namespace tilingedition;
using namespace museum::RizezOvorido;
using engine::ui::RectTransform;
namespace SI = engine::ScriptedInput;

namespace {

Vector2 Middle(GameObject* go) {
    const auto c = RectTransform::Of(go)->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

class RoomPanelTest : public EditionTest {
protected:
    void SetUp() override {
        EditionTest::SetUp();
        StartEdition();
        loop.step(10);
        menu = FindObjectOfType<ListSelectionHelper>();
        gui = RizezOvoridoMainGUI::Instance();
        instruments = FindObjectOfType<RizezOvoridoInstrumentsController>();
        ASSERT_TRUE(menu && gui && instruments);
    }
    void TearDown() override { RizezOvoridoPresetDialog::Close(); }

    // Scrolls the page the object is on, when it is out of its view, as a finger would; then
    // returns where it shows.
    Vector2 Reach(GameObject* go) {
        for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
            auto* scroll = t->GetComponent<ui::ScrollRect>();
            if (!scroll || !scroll->content) continue;
            const auto view = RectTransform::Of(t->gameObject())->GetWorldCorners();
            const auto item = RectTransform::Of(go)->GetWorldCorners();
            float shift = 0;   // screen pixels the content moves up
            if (item[0].y < view[0].y) shift = view[0].y - item[0].y + 10;
            else if (item[1].y > view[1].y) shift = view[1].y - item[1].y - 10;
            if (shift != 0) {
                RectTransform* content = scroll->content.get();
                const float units = shift / content->transform()->lossyScale().y;
                content->setAnchoredPosition(content->anchoredPosition() + Vector2(0, units));
                loop.step();
            }
        }
        return Middle(go);
    }
    // A finger's short tap on the object, or on a point of the screen.
    void Tap(Vector2 at) {
        SI::TouchDown(1, at);
        loop.step();
        SI::TouchUp(1);
        loop.step(2);
    }
    void Tap(const ui::Selectable* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->gameObject()->activeInHierarchy()) << control->gameObject()->name();
        Tap(Reach(control->gameObject()));
    }
    void TapTab(const char* item) { Tap(ButtonNamed(item)); }
    GameObject* Shown() const { return menu->currentSelectedItem->content.get(); }

    ListSelectionHelper* menu = nullptr;
    RizezOvoridoMainGUI* gui = nullptr;
    RizezOvoridoInstrumentsController* instruments = nullptr;
};

}  // namespace

TEST_F(RoomPanelTest, EachTabShowsItsPageAndThePenroseAndHatTabsTheirTiling) {
    auto* selector = RizezOvoridoTilingSelector::Instance();
    ASSERT_NE(selector, nullptr);
    struct Case {
        const char* tab;
        const char* page;
        TilingType tiling;
    };
    // Main keeps the tiling the visitor chose; Help shows its own page.
    for (const Case& c : {Case{"ItemPenrose", kTilingsPenroseTabName, TilingType::Penrose},
                          Case{"ItemHat", kTilingsHatTabName, TilingType::Hat},
                          Case{"ItemMain", kTilingsTabName, TilingType::Hat},
                          Case{"ItemPenrose", kTilingsPenroseTabName, TilingType::Penrose},
                          Case{"ItemHelp", "HelpTab", TilingType::Penrose},
                          Case{"ItemMain", kTilingsTabName, TilingType::Penrose}}) {
        TapTab(c.tab);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->name(), c.page) << c.tab;
        EXPECT_TRUE(Shown()->activeInHierarchy()) << c.tab;
        EXPECT_EQ(selector->tiling, c.tiling) << c.tab;
        int pagesShown = 0;
        for (auto& item : menu->items)
            if (item && item->content && item->content->activeSelf()) ++pagesShown;
        EXPECT_EQ(pagesShown, 1) << c.tab;
    }
    EXPECT_EQ(CountNamed("PenroseTab"), 0) << "no page of one sentence is left";
    EXPECT_FALSE(log.contains("[RizezOvoridoMainGUI] Widget '"));
}

TEST_F(RoomPanelTest, ThePenroseTabStartsAndStopsRandomChainsAndPlaysASlotOfTheRecordedWork) {
    TilingFactor* settings = FindObjectOfType<TilingFactor>();
    auto* work = FindObjectOfType<RizezOvoridoWorkPlayer>();
    ASSERT_TRUE(settings && work);
    TapTab("ItemPenrose");

    Tap(gui->randomMaxPlusButton.get());
    Tap(gui->randomMaxPlusButton.get());
    EXPECT_EQ(instruments->RandomChainCount(), 2);
    EXPECT_TRUE(settings->randomMode);
    loop.step();
    EXPECT_EQ(gui->randomCurrentMaxText->text, "2");
    Tap(gui->randomMaxMinusButton.get());
    EXPECT_EQ(instruments->RandomChainCount(), 1);
    Tap(gui->randomClearButton.get());
    EXPECT_EQ(instruments->RandomChainCount(), 0);
    EXPECT_FALSE(settings->randomMode);
    // A tap on the free part of the Random panel, by its title, starts a chain too.
    GameObject* random = gui->randomPanel->gameObject();
    Reach(random);
    const auto corners = RectTransform::Of(random)->GetWorldCorners();
    Tap(Vector2((corners[0].x + corners[2].x) / 2, corners[1].y - 0.2f * (corners[1].y - corners[0].y)));
    EXPECT_EQ(instruments->RandomChainCount(), 1) << "the Random panel's own tap";
    Tap(gui->penroseStopButton.get());
    EXPECT_EQ(instruments->RandomChainCount(), 0);

    // The first slot's name stands whole on its button, and a tap plays it; its time runs on
    // the panel.
    const auto* name = gui->songButtons[0]->GetComponentInChildren<ui::RichText>(true);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text.empty());
    const ui::TextLayout shown = name->Layout();
    EXPECT_EQ(shown.lines.size(), 1u) << name->text;
    EXPECT_FALSE(shown.wordsBroken) << name->text;
    Tap(gui->songButtons[0].get());
    EXPECT_TRUE(work->IsPlaying());
    loop.runFor(1.5f);
    EXPECT_NE(gui->workStatusText->text.rfind("0:01 /", 0), std::string::npos)
        << gui->workStatusText->text;
    Tap(gui->stopWorkButton.get());
    EXPECT_FALSE(work->IsPlaying());
}

TEST_F(RoomPanelTest, TheHatTabShowsLevelThreeAndStartsTheDemo) {
    TapTab("ItemHat");
    HatFactor* hat = HatFactor::Active();
    ASSERT_NE(hat, nullptr) << "the Hat tab shows the hat";
    auto* demo = hat->GetComponent<HatWorkPlayer>();
    ASSERT_NE(demo, nullptr);

    Tap(gui->levelButton3.get());
    EXPECT_TRUE(hat->IsLevelSelected(3));
    EXPECT_FALSE(hat->IsLevelSelected(1)) << "solo: level III alone";
    Tap(gui->hatDemoButton1.get());
    EXPECT_TRUE(demo->IsPlaying());
    EXPECT_EQ(demo->Movement(), 1);
    loop.step(2);
    EXPECT_EQ(gui->hatDemoButton1->targetGraphic->color, gui->onColor);
    Tap(gui->hatDemoStopButton.get());
    EXPECT_FALSE(demo->IsPlaying());
}

TEST_F(RoomPanelTest, APresetStoredByAHoldAndYesIsRecalledByATapAndTheViewGlidesBack) {
    EXPECT_FALSE(log.contains("[RizezOvoridoPresetButton] No RizezOvoridoPresets"));
    auto* orbit = Camera::main()->GetComponent<OmbrixOrbitCamera>();
    ASSERT_NE(orbit, nullptr);
    ui::Button* preset3 = ButtonNamed("Preset3");
    ASSERT_NE(preset3, nullptr);
    ASSERT_NE(ButtonNamed("ProjectionPlane"), nullptr);

    // The view from the floor, turned: stored in slot 3 by a hold of the button, then Yes.
    Tap(ButtonNamed("ProjectionPlane"));
    OmbrixOrbitCamera::PresetPose stored = orbit->GetPresetPose();
    stored.yaw += 40;
    stored.distance += 3;
    orbit->SetPresetPose(stored);
    loop.step();
    SI::TouchDown(1, Reach(preset3->gameObject()));
    loop.runFor(0.8f);
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen()) << "the hold asks to overwrite";
    SI::TouchUp(1);
    loop.step();
    Tap(ButtonNamed("Yes"));
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    EXPECT_TRUE(log.contains("[RizezOvoridoPresets] Preset 3 saved in "));

    // The view turned away, then a tap on the preset: it glides back over half a second.
    OmbrixOrbitCamera::PresetPose away = stored;
    away.yaw -= 60;
    away.distance -= 4;
    orbit->SetPresetPose(away);
    loop.step();
    Tap(preset3);
    const OmbrixOrbitCamera::PresetPose during = orbit->GetPresetPose();
    EXPECT_GT(std::abs(during.distance - away.distance), 0.01f) << "on its way";
    EXPECT_GT(std::abs(during.distance - stored.distance), 0.01f) << "not there at once";
    loop.runFor(0.6f);
    const OmbrixOrbitCamera::PresetPose back = orbit->GetPresetPose();
    EXPECT_NEAR(back.distance, stored.distance, 0.01f);
    EXPECT_NEAR(std::remainder(back.yaw - stored.yaw, 360.0f), 0, 0.01f);
}
