/*
 * Exercises the controllers around the written manual: the tab that shows its sections, the lookup
 * of the scene number, the text size buttons and the hold-to-scroll buttons. Small builders put
 * the UI tree together inside the scene callback, and a loop step lets the controllers start
 * before a test presses buttons and reads texts, positions and log lines. Manuals are found
 * through the resource roots and the text size is kept in Prefs. Both are shared by the whole
 * process, so tests that bring their own data point them at a temporary folder first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/format.hpp"
#include "engine/base/prefs.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/markdown.hpp"
#include "services/manual/intro_tab_controller.hpp"
#include "services/manual/manual_font_size_controller.hpp"
#include "services/manual/manual_scene.hpp"
#include "services/manual/manual_scroll_controller.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::RichText;
using engine::ui::ScrollRect;
using namespace ZelM::Manual;

namespace {

// Puts the RectTransform on at creation, because the scroll view builder sizes and anchors its
// objects through RectTransform::Of.
GameObject* UiObject(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

// A scroll view of the given size whose content (anchored at the top) is `contentHeight` high.
ScrollRect* MakeScrollView(float viewHeight, float contentHeight, Transform* parent = nullptr) {
    GameObject* view = UiObject("Scroll View", parent);
    RectTransform::Of(view)->setSizeDelta({300, viewHeight});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Clamped keeps the content from moving past either end. What can scroll is contentHeight
    // minus viewHeight, 900 pixels for 1000 in a view of 100, and the normalised position runs
    // over it from 1 at the top to 0 at the bottom.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    GameObject* content = UiObject("Content", view->transform());
    auto* rt = RectTransform::Of(content);
    // Stretched between the two top corners, so a width of 0 in the size delta means as wide as
    // the view, and with the pivot on the top edge the height hangs downwards.
    rt->setAnchors({0, 1}, {1, 1});
    rt->setPivot({0.5f, 1});
    rt->setSizeDelta({0, contentHeight});
    scroll->content = rt;
    return scroll;
}

// The intro tab as a room's panel holds it.
struct IntroTab {
    IntroTabController* tab = nullptr;
    RichText* content = nullptr;
    RichText* title = nullptr;
    Button *enjoy = nullptr, *understand = nullptr, *deepen = nullptr;
    engine::ui::Image* overlay = nullptr;
    ScrollRect* scroll = nullptr;

    void build(bool withReader = true) {
        GameObject* panel = UiObject("IntroTab");
        scroll = MakeScrollView(200, 200, panel->transform());
        content = UiObject("Text", scroll->content->transform())->AddComponent<RichText>();
        title = UiObject("Title", panel->transform())->AddComponent<RichText>();
        enjoy = UiObject("Enjoy", panel->transform())->AddComponent<Button>();
        understand = UiObject("Understand", panel->transform())->AddComponent<Button>();
        deepen = UiObject("Deepen", panel->transform())->AddComponent<Button>();
        GameObject* ov = UiObject("Highlight", panel->transform());
        // Starts away from the origin and hidden, so a test can tell that moving the highlight to
        // a button also zeroes its local position and shows it.
        ov->transform()->setLocalPosition({40, 5, 0});
        overlay = ov->AddComponent<engine::ui::Image>();
        ov->SetActive(false);
        tab = panel->AddComponent<IntroTabController>();
        if (withReader) tab->manualReader = panel->AddComponent<ManualReader>();
        tab->contentField = content;
        tab->titleField = title;
        tab->enjoyButton = enjoy;
        tab->understandButton = understand;
        tab->deepenButton = deepen;
        tab->highlightOverlay = overlay;
    }
};

// Expected texts go through the real converter, so the comparisons show which section is displayed
// and not how its markup is converted.
std::string Rich(const std::string& md) { return ui::MarkdownToRichText(md).text; }

struct TempManuals : ::testing::Test {
    TempFolder dir;
    void SetUp() override {
        // The temporary folder goes in front, so a manual written there is found first while other
        // resources still resolve through the usual roots.
        std::vector<std::string> roots = Resources::roots();
        roots.insert(roots.begin(), dir.path.string());
        Resources::setRoots(roots);
    }
    // TearDown runs even when an ASSERT ends the test early, so the changed roots do not reach the
    // next test.
    void TearDown() override { Resources::resetRoots(); }
};

using IntroTabs = TempManuals;

}  // namespace

TEST(IntroTab, TheTheatersManualBehindItsThreeButtons) {
    LogCapture cap;
    TestLoop loop;
    IntroTab t;
    loop.start({{"6.Theater", [&](Scene&) { t.build(); }}});
    loop.step();
    EXPECT_EQ(t.tab->SceneNumber(), 6);
    EXPECT_EQ(cap.count("[IntroTab] Start — scene 6 (sceneName=6.Theater, override=-1)"), 1);
    EXPECT_EQ(t.title->text, "Theater");
    ManualReader* reader = t.tab->manualReader.get();
    // No button has been pressed yet: ENJOY is the section shown at the start. The displayed text
    // is the converted section plus one line break.
    EXPECT_EQ(t.content->text, Rich(*reader->GetSection("ENJOY")) + "\n");
    EXPECT_NE(t.content->text.find("<b>all around you</b>"), std::string::npos);
    EXPECT_EQ(t.overlay->transform()->parent(), t.enjoy->transform());
    EXPECT_EQ(t.overlay->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(t.overlay->gameObject()->activeSelf());

    t.deepen->Press();
    EXPECT_EQ(t.content->text, Rich(*reader->GetSection("DEEPEN")) + "\n");
    EXPECT_EQ(t.overlay->transform()->parent(), t.deepen->transform());
    t.understand->Press();
    EXPECT_EQ(t.content->text, Rich(*reader->GetSection("UNDERSTAND")) + "\n");
    EXPECT_EQ(cap.count("[IntroTab] Displayed 'UNDERSTAND' ("), 1);
    // A key without a button leaves the highlight where it was.
    t.tab->MoveHighlight("enjoy");
    // The section keys are in upper case, so "enjoy" finds no button and the highlight stays on
    // Understand from the last press.
    EXPECT_EQ(t.overlay->transform()->parent(), t.understand->transform());
    EXPECT_TRUE(cap.messages(LogType::Warning).empty());
    EXPECT_TRUE(cap.messages(LogType::Error).empty());
}

TEST(IntroTab, RoomsWithoutAManualOrAReader) {
    LogCapture cap;
    TestLoop loop;
    // One tab has a reader that finds no file, the other has no reader at all. They share a log,
    // yet each message counts once, because the tab without a reader stops before it loads or
    // wires anything.
    IntroTab withReader, noReader;
    loop.start({{"18Later", [&](Scene&) {
        withReader.build();
        noReader.build(false);
    }}});
    loop.step();
    EXPECT_EQ(withReader.content->text, "<i>(Section not available)</i>\n\nManual data not loaded for this scene.");
    EXPECT_EQ(withReader.title->text, "");
    EXPECT_EQ(cap.count("[IntroTab] ManualReader could not load Scene18.md — sections will show fallback."), 1);
    EXPECT_EQ(cap.count("[IntroTab] title is empty — titleField cleared (no H1 in this scene's manual)."), 1);
    EXPECT_EQ(cap.count("[IntroTab] manualReader not assigned. Assign in Inspector."), 1);
    EXPECT_EQ(noReader.enjoy->onClick.runtimeListenerCount(), 0u);  // nothing wired
    EXPECT_EQ(noReader.content->text, "");
}

TEST_F(IntroTabs, MissingSectionsAndManualsWithoutSections) {
    WriteText(dir / "Texts/Scene3.md", "# Scene 3 \xE2\x80\x94 Graph\n## UNDERSTAND\nOnly *this*.\n");
    // There is a ## heading here, but not one of the three the buttons ask for, so the tab treats
    // the manual as free text and shows all of it, Notes included.
    WriteText(dir / "Texts/Scene8.md", "A manual of **free** text.\n## Notes\nmore\n");
    LogCapture cap;
    TestLoop loop;
    IntroTab three, eight;
    loop.start({{"3ChordGraph", [&](Scene&) {
        three.build();
        eight.build();
        // The override beats the 3 in the scene's name, so two tabs in one scene read different
        // manuals. This one also has to work without a title field.
        eight.tab->sceneNumberOverride = 8;
        eight.tab->titleField = nullptr;
    }}});
    loop.step();
    EXPECT_EQ(three.content->text,
              "<i>(Section not available)</i>\n\nSection \"ENJOY\" not found in the manual for this scene.");
    EXPECT_EQ(cap.count("[IntroTab] Section 'ENJOY' missing — showing fallback."), 1);
    three.understand->Press();
    EXPECT_EQ(three.content->text, "Only <i>this</i>.\n");
    three.deepen->Press();
    EXPECT_NE(three.content->text.find("Section \"DEEPEN\" not found"), std::string::npos);

    for (Button* b : {eight.enjoy, eight.understand, eight.deepen}) {
        b->Press();
        EXPECT_EQ(eight.content->text, Rich("A manual of **free** text.\n## Notes\nmore\n") + "\n");
    }
    // One display at the start and one for each of the three presses.
    EXPECT_EQ(cap.count("[IntroTab] No ## sections present — showing full manual text (free-flow)."), 4);
}

TEST(ManualScene, NumbersFromOverridesEditionsNamesAndBuildIndex) {
    struct Case { const char* name; bool ok; int number; };
    for (Case c : {Case{"4Planet4D", true, 4}, Case{"6.Theater", true, 6}, Case{"17RizezOvorido", true, 17},
                   Case{"Hub", false, 0}, Case{"99999999999Big", false, 0}, Case{"", false, 0}}) {
        // n is compared only on success, so what a failed parse leaves in it is not pinned down.
        // 99999999999 fails although it starts with digits, because it does not fit a 32-bit int.
        int n = 0;
        EXPECT_EQ(TryParseLeadingSceneNumber(c.name, n), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.name;
        }
    }
    TestLoop loop;
    // The order here gives each scene its build index. Hub has neither a known name nor leading
    // digits and falls back to its index, 3, while the scenes at 0, 1 and 2 resolve by name to 15,
    // 13 and 17.
    loop.start({{"QuastelCompass", [](Scene&) {}}, {"PELVOPi", [](Scene&) {}}, {"OmbrixRizezOvorido", [](Scene&) {}},
                {"Hub", [](Scene&) {}}});
    // -1 means no override; a number such as 2 wins over the scene's own.
    EXPECT_EQ(ResolveSceneNumber(-1), 15);
    EXPECT_EQ(ResolveSceneNumber(2), 2);
    for (auto [scene, number] : {std::pair{"PELVOPi", 13}, std::pair{"OmbrixRizezOvorido", 17}, std::pair{"Hub", 3}}) {
        SceneManager::LoadScene(scene);
        // The load goes through with this step, so the number is asked for only afterwards.
        loop.step();
        EXPECT_EQ(ResolveSceneNumber(-1), number) << scene;
    }
}

namespace {

struct FontPanel {
    ManualFontSizeController* ctl = nullptr;
    RichText* text = nullptr;
    Button *larger = nullptr, *smaller = nullptr;
    ScrollRect* scroll = nullptr;
    void build(float textSize) {
        // 400 of the 500 pixels are hidden, which gives the scroll position room to differ from
        // the top.
        scroll = MakeScrollView(100, 500);
        text = UiObject("Text", scroll->content->transform())->AddComponent<RichText>();
        text->fontSize = textSize;
        larger = UiObject("Larger", scroll->transform())->AddComponent<Button>();
        smaller = UiObject("Smaller", scroll->transform())->AddComponent<Button>();
        ctl = UiObject("FontSize", scroll->transform())->AddComponent<ManualFontSizeController>();
        ctl->targetText = text;
        ctl->increaseButton = larger;
        ctl->decreaseButton = smaller;
    }
};

}  // namespace

TEST(ManualFontSize, StoredSizeIsHeldInRangeAndWrittenBack) {
    TempFolder dir;
    // Comes before the first use of Prefs, so the stored size lives in the temporary folder.
    Application::setPersistentDataPath(dir.path.string());
    // Above the upper limit of 36, so the start has to pull it down. It also differs from the
    // text's own 20, which shows that the stored size wins.
    Prefs::SetFloat("ZelmManualFontSize", 50);
    Prefs::Save();
    LogCapture cap;
    TestLoop loop;
    FontPanel p;
    loop.start({{"Room", [&](Scene&) { p.build(20); }}});
    loop.step();
    EXPECT_EQ(p.text->fontSize, 36);
    EXPECT_EQ(cap.count("[ManualFontSize] load → 36"), 1);
    EXPECT_NE(ReadText(Prefs::filePath()).find("36"), std::string::npos);  // stored back at once
    EXPECT_FALSE(p.larger->interactable());
    EXPECT_TRUE(p.smaller->interactable());

    // Leaves the top, so that the jump back after a size change can be seen.
    p.scroll->setVerticalNormalizedPosition(0.2f);
    p.smaller->Press();
    EXPECT_EQ(p.text->fontSize, 34);
    EXPECT_EQ(Prefs::GetFloat("ZelmManualFontSize"), 34);
    EXPECT_TRUE(p.larger->interactable());
    EXPECT_NEAR(p.scroll->verticalNormalizedPosition(), 0.2f, 1e-4);  // back to the top one frame later
    loop.step();
    EXPECT_NEAR(p.scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
    // In steps of 2 from 34, the twelfth press reaches 10 and the remaining eight find the button
    // greyed.
    for (int i = 0; i < 20; ++i) p.smaller->Press();
    EXPECT_EQ(p.text->fontSize, 10);
    EXPECT_FALSE(p.smaller->interactable());
    EXPECT_EQ(cap.count("[ManualFontSize] decrease → 10"), 1);  // the greyed button does nothing more
}

TEST(ManualFontSize, WithoutAStoredSizeTheTextsOwnIsKept) {
    TempFolder dir;
    // The fresh folder holds no stored size, so the text's own 22 becomes the starting value and
    // is stored.
    Application::setPersistentDataPath(dir.path.string());
    LogCapture cap;
    TestLoop loop;
    FontPanel p;
    GameObject* bare = nullptr;
    loop.start({{"Room", [&](Scene&) {
        p.build(22);
        bare = GameObject::Create("Bare");
        bare->AddComponent<ManualFontSizeController>();
    }}});
    loop.step();
    EXPECT_EQ(p.text->fontSize, 22);
    EXPECT_EQ(Prefs::GetFloat("ZelmManualFontSize"), 22);
    p.larger->Press();
    EXPECT_EQ(p.text->fontSize, 24);
    // The whole list is compared: the bare controller reports its three missing fields in this
    // order, and the fully wired panel adds no warning.
    EXPECT_EQ(cap.messages(LogType::Warning),
              (std::vector<std::string>{"[ManualFontSize] targetText not assigned — font size control inactive.",
                                        "[ManualFontSize] increaseButton not assigned.",
                                        "[ManualFontSize] decreaseButton not assigned."}));
}

namespace {

// Sends just the down or the up half of a click, which is what a hold needs. The tests add no
// EventTrigger themselves, so the loop must have stepped before the first press. A failed ASSERT
// leaves this helper, not the test that called it.
void Press(Button* b, bool down) {
    ui::PointerEventData e(nullptr);
    auto* trigger = b->GetComponent<ui::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    if (down) trigger->OnPointerDown(e);
    else trigger->OnPointerUp(e);
}

}  // namespace

TEST(ManualScroll, HeldButtonsScrollAtNinetyPixelsASecond) {
    LogCapture cap;
    // At 0.1 s a step, one frame of scrolling is 9 pixels, or 0.01 of the 900 hidden ones.
    TestLoop loop(0.1f);
    ScrollRect *scroll = nullptr, *shortView = nullptr;
    Button *up = nullptr, *down = nullptr, *up2 = nullptr;
    ManualScrollController* shortCtl = nullptr;
    loop.start({{"Room", [&](Scene&) {
        scroll = MakeScrollView(100, 1000);  // 900 hidden pixels
        up = UiObject("Up")->AddComponent<Button>();
        down = UiObject("Down")->AddComponent<Button>();
        auto* ctl = UiObject("Scroll")->AddComponent<ManualScrollController>();
        ctl->targetScrollRect = scroll;
        ctl->scrollUpButton = up;
        ctl->scrollDownButton = down;
        shortView = MakeScrollView(300, 100);
        up2 = UiObject("Up2")->AddComponent<Button>();
        shortCtl = UiObject("Scroll2")->AddComponent<ManualScrollController>();
        shortCtl->targetScrollRect = shortView;
        shortCtl->scrollUpButton = up2;
    }}});
    loop.step();
    scroll->setVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(cap.count("[ManualScroll] scrollDOWNButton not assigned."), 1);

    Press(down, true);
    EXPECT_EQ(cap.count("[ManualScroll] hold start — scrolling DOWN"), 1);
    loop.step(10);  // a second (and the press's own frame): 90 of the 900 pixels
    // 90 of 900 pixels is 0.1 of the way down from 1. The tolerance has room for one extra frame
    // of 0.01 and little more.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.9f, 0.011f);
    Press(down, false);
    float held = scroll->verticalNormalizedPosition();
    EXPECT_EQ(cap.count("[ManualScroll] hold end — position " + Format("{0:F3}", held)), 1);
    loop.step(5);
    // Compared exactly, since nothing may move the content once the button is released.
    EXPECT_EQ(scroll->verticalNormalizedPosition(), held);

    // Three seconds would cover 270 pixels, well beyond the 90 to 100 needed to get back.
    Press(up, true);
    loop.step(30);  // held past the top: stays at the top
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
    Press(down, true);  // a press on the other button takes over
    // The up button was never released. If it were still in charge, five steps would lift the
    // position by 45 pixels, to 0.05.
    scroll->setVerticalNormalizedPosition(0.0f);
    loop.step(5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4);  // already at the bottom
    shortCtl->setEnabled(false);

    // Content shorter than its view never scrolls.
    float before = shortView->verticalNormalizedPosition();
    Vector3 contentAt = shortView->content->transform()->localPosition();
    // The button must still respond after the controller was switched off and on. With 100 pixels
    // of content in a view of 300 nothing is hidden, so the hold may change neither the content's
    // place nor the normalised position.
    shortCtl->setEnabled(true);
    Press(up2, true);
    loop.step(5);
    EXPECT_EQ(shortView->content->transform()->localPosition(), contentAt);
    EXPECT_EQ(shortView->verticalNormalizedPosition(), before);
}
