// The safe-area fit of an interface rectangle on the phone's screen, and the tab memory's
// record of the menu.
#include <gtest/gtest.h>

#include "editions/tiling/safe_area_fitter.hpp"
#include "help_pages_fixture.hpp"

namespace {

using namespace engine;
using namespace museum;

// Fixture for the fitter tests: a portrait screen of 450 × 1000 and one rectangle under an overlay
// canvas. A test sets the screen, steps the loop so that the fitter runs, then compares the
// anchors.
class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen's state is static and outlives a test, so an earlier safe area or orientation
        // is cleared first.
        Screen::Reset();
        Screen::setSize(450, 1000);
        ui::Install();
        loop.start({{"OmbrixRizezOvorido", [this](Scene&) {
                         GameObject* cv = ui::CreateUIObject("Canvas");
                         cv->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
                         GameObject* root = ui::CreateUIObject("MenuRoot", cv->transform());
                         rt = ui::RectTransform::Of(root);
                         // These anchors and the offset below match no expected result, so
                         // ExpectAnchors passes only once the fitter has written all of them.
                         rt->setAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
                         rt->setOffsetMin({5, 5});
                         root->AddComponent<SafeAreaFitter>();
                     }}});
    }
    void ExpectAnchors(Vector2 min, Vector2 max) {
        EXPECT_NEAR(rt->anchorMin().x, min.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMin().y, min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().x, max.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().y, max.y, 1e-5f);
        EXPECT_EQ(rt->offsetMin(), (Vector2{0, 0}));
        EXPECT_EQ(rt->offsetMax(), (Vector2{0, 0}));
    }
    TestLoop loop;
    ui::RectTransform* rt = nullptr;
};

TEST_F(SafeAreaTest, TheFullScreenGivesTheWholeParent) {
    loop.step();
    ExpectAnchors({0, 0}, {1, 1});
}

TEST_F(SafeAreaTest, ANotchOfFortyPixelsAtTheTopOfAThousandLeavesNinetySixHundredths) {
    // The rectangle is x, y, width, height with y counted from the bottom: 960 / 1000 puts the
    // upper anchor at 0.96.
    Screen::setSafeArea({0, 0, 450, 960});
    loop.step();
    ExpectAnchors({0, 0}, {1, 0.96f});
}

TEST_F(SafeAreaTest, TurningThePhoneReappliesInTheNextFrame) {
    Screen::setSafeArea({0, 0, 450, 960});
    loop.step();
    // Turned: a new size, the notch now on the left.
    Screen::setSize(1000, 450);
    // Left anchor 40 / 1000 = 0.04, right anchor (40 + 960) / 1000 = 1; the full height of 450
    // gives 0 to 1.
    Screen::setSafeArea({40, 0, 960, 450});
    loop.step();
    ExpectAnchors({0.04f, 0}, {1, 1});
    // The orientation alone also counts.
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The anchors set by hand serve as a marker: applying the fit again would overwrite them.
    loop.step();
    EXPECT_EQ(rt->anchorMin(), (Vector2{0.5f, 0.5f}));   // nothing changed: not re-applied
    Screen::setOrientation(ScreenOrientation::LandscapeRight);
    loop.step();
    ExpectAnchors({0.04f, 0}, {1, 1});
}

TEST_F(SafeAreaTest, AnEmptySafeAreaChangesNothingAndIsNotRetried) {
    loop.step();
    // A zero width alone makes the area empty, whatever the height; the fit from the first step
    // must stay.
    Screen::setSafeArea({0, 0, 0, 960});
    loop.step();
    ExpectAnchors({0, 0}, {1, 1});
    // The same marker shows over two more frames that the still empty area triggers no new
    // attempt.
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    loop.step(2);
    EXPECT_EQ(rt->anchorMin(), (Vector2{0.5f, 0.5f}));
}

using helppagestest::HelpPagesTest;

TEST_F(HelpPagesTest, TabMemoryRecordsTheSelectedTabAndWhetherTheMenuIsCollapsed) {
    EXPECT_FALSE(MenuTabHistory::IsCollapsed(nullptr));
    Start();
    MenuTabHistory* history = MenuTabHistory::Instance();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->HasData());
    // Starting the scene is enough for a record; no tap has happened yet.
    EXPECT_EQ(history->LastTabName(), "ItemMain");
    EXPECT_FALSE(history->LastCollapsed());
    Tap("ItemHat");
    EXPECT_EQ(history->LastTabName(), "ItemHat");
    Collapse();
    EXPECT_TRUE(history->LastCollapsed());
    EXPECT_TRUE(MenuTabHistory::IsCollapsed(menu));
    // Without a collapse panel the menu's own object counts.
    menu->collapsePanel = nullptr;
    // The menu collapsed above now reads as open, because its own object is still active.
    EXPECT_FALSE(MenuTabHistory::IsCollapsed(menu));
    menu->gameObject()->SetActive(false);
    EXPECT_TRUE(MenuTabHistory::IsCollapsed(menu));
    // A second one is not made while one exists.
    MenuTabHistory::Ensure(SceneManager::GetActiveScene());
    EXPECT_EQ(FindObjectsOfType<MenuTabHistory>(true).size(), 1u);
}

}  // namespace
