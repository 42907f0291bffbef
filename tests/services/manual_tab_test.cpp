// The scene's manual on the menu's intro tab: the ENJOY section first, other sections by a
// mouse click on their buttons, and the fallback text in a room without a manual.
#include "engine/ui/markdown.hpp"
#include "services/manual/intro_tab_controller.hpp"
#include "services/manual/manual_audio_controller.hpp"
#include "services/manual/manual_reader.hpp"
#include "services/manual/manual_tab.hpp"
#include "support/menu_fixture.hpp"

namespace paneltest {
namespace {

struct ManualCase {
    int scene;
    bool hasManual;
};

class ManualTab : public MenuTest, public ::testing::WithParamInterface<ManualCase> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        museum::InstallManualTab();
    }
};

// The rectangle of an object on the screen: left, bottom, right, top.
std::array<float, 4> ScreenBox(GameObject* go) {
    auto c = ui::RectTransform::Of(go)->GetWorldCorners();
    const Vector3 a = Camera::main()->WorldToScreenPoint(c[0]), b = Camera::main()->WorldToScreenPoint(c[2]);
    return {a.x, a.y, b.x, b.y};
}

TEST_P(ManualTab, ShowsEnjoyFirstAndAnotherSectionWhenItsButtonIsClicked) {
    const ManualCase c = GetParam();
    LogCapture log;
    Start(c.scene, {"0Main", "1Orbifold", "2Tonnetz", "3ChordGraph", "4Planet4D", "5Voices", "6.Theater", "7PlanetDraw",
                    "8Moebius", "9PlanetShow", "10Voices", "11Phases4D", "12Ent", "13Pi", "14Rubik", "15Compass",
                    "QuastelCompass", "17RizezOvorido", "18Later"});
    ASSERT_TRUE(Page("IntroTab")->activeSelf());
    auto* tab = Page("IntroTab")->GetComponent<ZelM::Manual::IntroTabController>();
    ASSERT_NE(tab, nullptr);
    auto* narration = Page("IntroTab")->GetComponent<ZelM::Manual::ManualAudioController>();
    ASSERT_NE(narration, nullptr);
    const std::string shown = tab->contentField->text;
    ZelM::Manual::ManualReader* reader = tab->manualReader.get();

    // The room's title on top, its introduction in a column of its own beside the manual,
    // the section row above the manual's view, and the view filling the rest of the tab.
    GameObject* intro = Page("IntroTab");
    auto titleBox = ScreenBox(intro->transform()->Find("TitleText")->gameObject());
    auto introBox = ScreenBox(intro->transform()->Find("IntroText")->gameObject());
    auto rowBox = ScreenBox(tab->enjoyButton->gameObject());
    auto viewBox = ScreenBox(intro->transform()->Find("Manual")->gameObject());
    auto pageBox = ScreenBox(intro);
    EXPECT_GE(titleBox[1], rowBox[3]);
    EXPECT_LT(introBox[2], rowBox[0]);
    EXPECT_LT(introBox[2], viewBox[0]);
    EXPECT_GT(rowBox[1], viewBox[3]);
    EXPECT_GE(viewBox[1], pageBox[1]);
    EXPECT_LE(viewBox[2], pageBox[2]);
    EXPECT_GT(viewBox[3] - viewBox[1], (pageBox[3] - pageBox[1]) * 0.6f) << "the manual takes most of the tab";
    EXPECT_GT(viewBox[2] - viewBox[0], (pageBox[2] - pageBox[0]) * 0.45f);

    if (!c.hasManual) {
        EXPECT_EQ(shown, "<i>(Section not available)</i>\n\nManual data not loaded for this scene.");
        EXPECT_FALSE(narration->playPauseButton->interactable()) << "no clip to read aloud";
        Click(tab->understandButton->gameObject());
        EXPECT_EQ(tab->contentField->text, shown);
        return;
    }
    ASSERT_TRUE(reader->IsLoaded());
    EXPECT_EQ(reader->LoadedScene(), c.scene);
    EXPECT_EQ(shown, ui::MarkdownToRichText(*reader->GetSection("ENJOY")).text + "\n");
    EXPECT_EQ(tab->highlightOverlay->transform()->parent(), tab->enjoyButton->transform());
    EXPECT_TRUE(narration->Clip() != nullptr);
    EXPECT_TRUE(narration->playPauseButton->interactable());

    // The text is laid out in the scroll view, longer than the view for a whole section.
    auto* scroll = intro->transform()->Find("Manual")->gameObject()->GetComponent<ui::ScrollRect>();
    EXPECT_GT(scroll->content->rect().height, 100);

    Click(tab->understandButton->gameObject());
    EXPECT_EQ(tab->contentField->text, ui::MarkdownToRichText(*reader->GetSection("UNDERSTAND")).text + "\n");
    EXPECT_NE(tab->contentField->text, shown);
    EXPECT_EQ(tab->highlightOverlay->transform()->parent(), tab->understandButton->transform());
    EXPECT_TRUE(log.contains("[IntroTab] ShowSection(UNDERSTAND)"));
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ManualTab,
                         ::testing::Values(ManualCase{0, true}, ManualCase{1, true}, ManualCase{3, true}, ManualCase{6, true},
                                           ManualCase{2, true}, ManualCase{7, true}, ManualCase{17, true},
                                           ManualCase{18, false}),
                         [](const auto& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace
}  // namespace paneltest
