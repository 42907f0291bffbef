// The tiling edition's help texts: the format of "Texts/OmbrixHelp", the page look-up, the
// texts filled at start and the warnings for a missing resource, missing fields and pages
// without a section; and the shipped resource itself.
#include <gtest/gtest.h>

#include "editions/tiling/ombrix_help_texts.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace engine;
using namespace museum;

// A heading needs a blank after its marks: "#Not a title" stays text, and so does the deeper "###"
// line. The later title replaces the first. Names lose their outer blanks but keep the inner ones,
// as in "Move,  Zoom". Sections are trimmed, while the whole text keeps the indent of "  Drag to
// move.", drops the title lines and puts a blank line before each section name.
TEST(OmbrixHelpTextsFormat, TitleSectionsAndWholeTextFollowTheLineRules) {
    const auto p = OmbrixHelpTexts::Parse(
        "intro line\r\n"
        "# First title\r\n"
        "##   Move,  Zoom  \n"
        "\n"
        "  Drag to move.\n"
        "#Not a title\n"
        "# Second title \n"
        "## About\n"
        "###   deeper\n"
        "The end.\n");
    EXPECT_EQ(p.title, "Second title");
    EXPECT_EQ(p.names, (std::vector<std::string>{"Move,  Zoom", "About"}));
    EXPECT_EQ(p.sections, (std::vector<std::string>{"Drag to move.\n#Not a title", "###   deeper\nThe end."}));
    EXPECT_EQ(p.whole,
              "intro line\n\nMove,  Zoom\n\n  Drag to move.\n#Not a title\n\nAbout\n###   deeper\nThe end.");
}

// Text that comes before any section belongs to none, but it still reaches the whole text.
TEST(OmbrixHelpTextsFormat, ATitleWithoutSectionsGivesNoSections) {
    const auto p = OmbrixHelpTexts::Parse("# Only a title\nsome text\n");
    EXPECT_EQ(p.title, "Only a title");
    EXPECT_TRUE(p.names.empty());
    EXPECT_TRUE(p.sections.empty());
    EXPECT_EQ(p.whole, "some text");
}

TEST(OmbrixHelpTextsShipped, TheResourceHasATitleAndTenPagesInOrder) {
    std::string title, whole;
    std::vector<std::string> names, sections;
    ASSERT_TRUE(OmbrixHelpTexts::TryLoad(title, names, sections, whole));
    EXPECT_FALSE(title.empty());
    // Must stop the test when it fails, because front() and back() on an empty list are undefined.
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "What you can do");
    EXPECT_EQ(names.back(), "About");
    for (const std::string& s : sections) EXPECT_FALSE(s.empty());
    // Names and sections run in parallel, so the last section belongs to the last name, "About".
    EXPECT_EQ(OmbrixHelpTexts::FindPage("  about "), sections.back());
}

// A help resource of the test's own, and a scene with the three kinds of text fields.
class HelpTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Install(); }
    // The roots are shared by the whole process; left in place, they would point later tests, such
    // as those of the shipped resource, at this test's folder.
    void TearDown() override { Resources::resetRoots(); }
    // A null text writes no file but still redirects the roots, so the shipped resource cannot
    // stand in for the missing one.
    void UseResource(const std::string* text) {
        if (text) WriteText(res / "Texts/OmbrixHelp.txt", *text);
        Resources::setRoots({res.path.string()});
    }
    ui::RichText* NewText(const std::string& name, const std::string& text) {
        auto* t = ui::CreateUIObject(name)->AddComponent<ui::RichText>();
        t->text = text;
        return t;
    }
    // The scene (the edition's by default) with an OmbrixHelpTexts set up by `wire`.
    void Start(std::function<void(OmbrixHelpTexts&)> wire, const std::string& scene = "OmbrixRizezOvorido") {
        loop.start({{scene, [this, wire](Scene&) {
                         GameObject* go = GameObject::Create("OmbrixHelpTexts");
                         // Kept inactive while `wire` sets the fields, so that the component
                         // starts with them already assigned.
                         go->SetActive(false);
                         texts = go->AddComponent<OmbrixHelpTexts>();
                         wire(*texts);
                         go->SetActive(true);
                     }}});
        loop.step();
    }

    // The order matters: members are destroyed from the last to the first, so the loop ends while
    // the log and the resource folder still exist.
    TempFolder res;
    LogCapture log;
    TestLoop loop;
    OmbrixHelpTexts* texts = nullptr;
    ui::RichText *title = nullptr, *page0 = nullptr, *page2 = nullptr;
};

TEST_F(HelpTextsTest, FindPageIgnoresCaseAndSurroundingBlanks) {
    const std::string text = "# Help\n## Move / Rotate \nDrag.\n##  Hat 1\nKites.\n";
    UseResource(&text);
    EXPECT_EQ(OmbrixHelpTexts::FindPage("move / rotate"), "Drag.");
    EXPECT_EQ(OmbrixHelpTexts::FindPage("  HAT 1\t"), "Kites.");
    // "Hat" is only the beginning of "Hat 1"; the full name has to match.
    EXPECT_EQ(OmbrixHelpTexts::FindPage("Hat"), std::nullopt);
    EXPECT_EQ(OmbrixHelpTexts::FindPage("   "), std::nullopt);
}

TEST_F(HelpTextsTest, StartFillsTitleAndPagesAndWarnsForAPageWithoutSection) {
    const std::string text = "# Sonic tilings\n## One\nFirst page.\n## Two\nSecond page.\n";
    UseResource(&text);
    Start([this](OmbrixHelpTexts& h) {
        h.titleText = title = NewText("Title", "scene title");
        page0 = NewText("Page0", "scene 0");
        page2 = NewText("Page2", "scene 2");
        // The empty slot is skipped but keeps its index, so page2 asks for the third section of
        // two and keeps its scene text. Section "Two" belongs to the empty slot and goes nowhere,
        // without a warning.
        h.pageTexts = {page0, nullptr, page2};
    });
    EXPECT_EQ(title->text, "Sonic tilings");
    EXPECT_EQ(page0->text, "First page.");
    EXPECT_EQ(page2->text, "scene 2");
    EXPECT_TRUE(log.contains("[OmbrixHelpTexts] pageTexts[2] has no section in OmbrixHelp.txt (2 sections)."));
    EXPECT_EQ(log.count("has no section"), 1);
}

TEST_F(HelpTextsTest, ATitleWithoutSectionsWarnsForEveryPageText) {
    const std::string text = "# Only a title\n";
    UseResource(&text);
    // With no sections, even index 0 is out of range, so each field gets its own warning.
    Start([this](OmbrixHelpTexts& h) { h.pageTexts = {NewText("P0", "a"), NewText("P1", "b")}; });
    EXPECT_TRUE(log.contains("pageTexts[0] has no section in OmbrixHelp.txt (0 sections)."));
    EXPECT_TRUE(log.contains("pageTexts[1] has no section in OmbrixHelp.txt (0 sections)."));
}

TEST_F(HelpTextsTest, TheWholeTextGoesToTheHelpTextAndNoFieldWarns) {
    const std::string text = "# T\n## A\nx\n";
    UseResource(&text);
    ui::RichText* whole = nullptr;
    // The whole-text field alone counts as an assigned field, even with no title or page fields.
    Start([&](OmbrixHelpTexts& h) { h.helpText = whole = NewText("Whole", ""); });
    EXPECT_EQ(whole->text, "A\nx");
    EXPECT_FALSE(log.contains("No text field assigned"));
}

TEST_F(HelpTextsTest, WithoutAnyFieldItWarnsThatNothingIsFilled) {
    const std::string text = "# T\n## A\nx\n";
    UseResource(&text);
    Start([](OmbrixHelpTexts&) {});
    EXPECT_EQ(log.count("[OmbrixHelpTexts] No text field assigned: the Help text is not filled."), 1);
}

TEST_F(HelpTextsTest, AMissingResourceWarnsOnceAndTheTextsKeepTheirSceneContent) {
    UseResource(nullptr);
    Start([this](OmbrixHelpTexts& h) {
        h.titleText = title = NewText("Title", "scene title");
        h.pageTexts = {page0 = NewText("Page0", "scene 0")};
    });
    // Further frames show that the warning is not repeated.
    loop.step(3);
    EXPECT_EQ(log.count("[OmbrixHelpTexts] Texts/OmbrixHelp not found in Resources."), 1);
    EXPECT_EQ(title->text, "scene title");
    EXPECT_EQ(page0->text, "scene 0");
    // Filled beforehand, so the check below proves that a failed load clears all four outputs and
    // does not leave old content in them.
    std::string t = "x", w = "y";
    std::vector<std::string> names{"n"}, sections{"s"};
    EXPECT_FALSE(OmbrixHelpTexts::TryLoad(t, names, sections, w));
    EXPECT_TRUE(t.empty() && w.empty() && names.empty() && sections.empty());
    EXPECT_EQ(OmbrixHelpTexts::FindPage("About"), std::nullopt);
}

TEST_F(HelpTextsTest, OutsideTheEditionsSceneNothingIsFilledOrWarned) {
    // In the edition's scene this missing resource would cause a warning, so silence here shows
    // that the scene decides.
    UseResource(nullptr);
    Start([this](OmbrixHelpTexts& h) { h.titleText = title = NewText("Title", "scene title"); }, "Other");
    EXPECT_FALSE(log.contains("[OmbrixHelpTexts]"));
    EXPECT_EQ(title->text, "scene title");
}

}  // namespace
