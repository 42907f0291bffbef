// The tiling edition's help pages on a small help scene: the page each opening shows (the tab
// the visitor came from, the About shortcut, the menu's state), the previous and next buttons,
// the kept buttons, the scroll views, a missing pagination, and the run-time bootstrap.
#include "editions/tiling/ombrix_help_texts.hpp"
#include "help_pages_fixture.hpp"

namespace helppagestest {
namespace {

// Markers count pages from 1, so page 4 is kTenPages[3], ItemHelpMain1, and page 10 is
// ItemHelpAbout. Inserting or moving a name here shifts every marker after it, and the
// kept-buttons test relies on indexes 0 and 9 being the intro and About pages.
const std::vector<std::string> kTenPages{"ItemHelpIntro", "ItemHelpMove", "ItemHelpSelect", "ItemHelpMain1",
                                         "ItemHelpMain2", "ItemHelpPenrose1", "ItemHelpPenrose2", "ItemHelpHat1",
                                         "ItemHelpHat2", "ItemHelpAbout"};

// One opening: the menu's state before Help is tapped, and the page it shows.
struct OpeningCase {
    std::string name;
    // Tab name to one-based page number. A tab that is absent from the map opens the Help on the
    // first page.
    std::map<std::string, int> markers;
    std::vector<std::string> before;   // tabs tapped, "collapse", or "no history"
    std::string expected;
    std::string line;                  // an information line the opening writes, or ""
};

// Each case runs on a scene of its own, so neither tab memory nor log lines pass from one case to
// the next.
class OpeningPageTest : public HelpPagesTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningPageTest, HelpOpensOnThePageOfTheTabTheVisitorCameFrom) {
    const OpeningCase& c = GetParam();
    HelpScene spec;
    spec.pages = kTenPages;
    spec.markers = c.markers;
    Start(spec);
    for (const std::string& step : c.before) {
        if (step == "collapse") Collapse();
        else if (step == "no history") {
            // Destroyed at once, followed by a frame, so the tab memory is gone before Help is
            // tapped and the earlier tap on ItemHat can no longer pick the page.
            DestroyImmediate(MenuTabHistory::Instance()->gameObject());
            loop.step();
        } else Tap(step);
    }
    // Clearing here leaves only what the opening itself writes, so lines from the setup or from
    // the taps before it cannot satisfy or spoil the checks below.
    log.clear();
    Tap("ItemHelp");
    EXPECT_EQ(Shown(), c.expected);
    // The prefix names ItemHat because that is the tab of the one case that expects a line. An
    // empty expectation means silence, not merely a different text.
    const int lines = log.count("[OmbrixHelpPages] ItemHat asks for page");
    if (c.line.empty()) EXPECT_EQ(lines, 0);
    else EXPECT_TRUE(log.contains(c.line)) << c.line;
}

// With the ten pages, 4, 6 and 8 are the first page of each tab's pair: ItemPenrose's 6 is
// kTenPages[5], ItemHelpPenrose1.
const std::map<std::string, int> kMarkers{{"ItemMain", 4}, {"ItemPenrose", 6}, {"ItemHat", 8}};

// The cases cover both ends of the range: 12 of 10 pages is cut to page 10 with a line, while 0
// shows page 1 silently. With no tap at all, the tab shown at start still counts as the origin,
// whereas a collapsed menu or a lost tab memory falls back to the first page even though ItemHat
// was tapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningPageTest,
    ::testing::Values(
        OpeningCase{"FromMain", kMarkers, {"ItemMain"}, "ItemHelpMain1", ""},
        OpeningCase{"FromPenrose", kMarkers, {"ItemPenrose"}, "ItemHelpPenrose1", ""},
        OpeningCase{"FromHat", kMarkers, {"ItemHat"}, "ItemHelpHat1", ""},
        OpeningCase{"FromTheMainTabShownAtStart", kMarkers, {}, "ItemHelpMain1", ""},
        OpeningCase{"FromATabWithoutMarker", {{"ItemMain", 4}}, {"ItemHat"}, "ItemHelpIntro", ""},
        OpeningCase{"MarkedPageTwo", {{"ItemPenrose", 2}}, {"ItemPenrose"}, "ItemHelpMove", ""},
        OpeningCase{"MarkedPastTheEnd", {{"ItemHat", 12}}, {"ItemHat"}, "ItemHelpAbout",
                    "[OmbrixHelpPages] ItemHat asks for page 12, but there are 10: showing the last page."},
        OpeningCase{"MarkedZeroShowsTheFirst", {{"ItemHat", 0}}, {"ItemHat"}, "ItemHelpIntro", ""},
        OpeningCase{"WhileTheMenuWasCollapsed", kMarkers, {"ItemHat", "collapse"}, "ItemHelpIntro", ""},
        OpeningCase{"WithoutTabMemory", kMarkers, {"ItemHat", "no history"}, "ItemHelpIntro", ""}),
    [](const auto& info) { return info.param.name; });

// ItemHat is tapped before every opening, so all three ask for page 12. The page is checked each
// time because only the report is limited to once: cutting the number down to the last page must
// go on working at later openings.
TEST_F(HelpPagesTest, APageNumberPastTheEndIsReportedAtTheFirstSuchOpeningOnly) {
    HelpScene spec;
    spec.pages = kTenPages;
    spec.markers = {{"ItemHat", 12}};
    Start(spec);
    for (int i = 0; i < 3; ++i) {
        Tap("ItemHat");
        Tap("ItemHelp");
        EXPECT_EQ(Shown(), "ItemHelpAbout");
    }
    EXPECT_EQ(log.count("asks for page 12, but there are 10"), 1);
}

TEST_F(HelpPagesTest, AboutPressedJustBeforeTheHelpOpensShowsTheLastPageAndLaterTheNormalOne) {
    Start();
    about->onClick.Invoke();   // help closed: remembered for two frames
    Tap("ItemHelp");
    EXPECT_EQ(Shown(), "ItemHelpAbout");

    // Leaves the Help, so that the next About press again falls while it is closed.
    Tap("ItemMain");
    about->onClick.Invoke();
    // Lets the remembered press run out. The opening after it must be an ordinary one, which here
    // means the first page.
    loop.step(2);
    Tap("ItemHelp");           // three frames later
    EXPECT_EQ(Shown(), "ItemHelpIntro");

    about->onClick.Invoke();   // help open: at once
    EXPECT_EQ(Shown(), "ItemHelpAbout");
}

// The parameter is true for the style that hides an end button and false for the one that only
// makes it not interactable.
class ButtonStyleTest : public HelpPagesTest, public ::testing::WithParamInterface<bool> {};

// Walks the default scene's three pages from end to end: Intro, Move, About, one press too many in
// each direction, and back to Intro.
TEST_P(ButtonStyleTest, HiddenStyleHidesTheEndsButtonsOtherStylesOnlyMakeThemNotInteractable) {
    const bool hidden = GetParam();
    HelpScene spec;
    spec.hidden = hidden;
    Start(spec);
    Tap("ItemHelp");
    // Reads only the property that the tested style changes. The stricter check below wants both,
    // so a button that comes back from an end page must be visible and usable whatever the style.
    auto available = [&](ui::Button* b) { return hidden ? b->gameObject()->activeSelf() : b->interactable(); };
    auto shownAndInteractable = [&](ui::Button* b) { return b->gameObject()->activeSelf() && b->interactable(); };
    EXPECT_FALSE(available(prev));
    EXPECT_TRUE(shownAndInteractable(next));
    // Each style may touch one property only: a hidden button stays interactable, and a button
    // that is not interactable stays visible.
    if (hidden) {
        EXPECT_TRUE(prev->interactable());
    } else {
        EXPECT_TRUE(prev->gameObject()->activeSelf());
    }
    next->onClick.Invoke();
    EXPECT_EQ(Shown(), "ItemHelpMove");
    EXPECT_TRUE(shownAndInteractable(prev));
    EXPECT_TRUE(shownAndInteractable(next));
    next->onClick.Invoke();
    next->onClick.Invoke();   // past the end: stays
    EXPECT_EQ(Shown(), "ItemHelpAbout");
    EXPECT_TRUE(shownAndInteractable(prev));
    EXPECT_FALSE(available(next));
    EXPECT_EQ(next->gameObject()->activeSelf(), !hidden);
    // From page 3 two presses reach page 1, and the third has nowhere to go.
    for (int i = 0; i < 3; ++i) prev->onClick.Invoke();   // before the start: stays
    EXPECT_EQ(Shown(), "ItemHelpIntro");
}

INSTANTIATE_TEST_SUITE_P(Styles, ButtonStyleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Hidden" : "NotInteractable"; });

// Two of the three buttons begin inside the pages and are moved out at the first opening.
// ButtonZelM gets no such line, and yet it must follow the same rule for when it shows.
TEST_F(HelpPagesTest, KeptButtonsShowOnTheIntroAndAboutPagesOnlyWhereverTheSceneFirstPutThem) {
    HelpScene spec;
    spec.pages = kTenPages;
    Start(spec);
    const char* kept[] = {"ButtonQuit", "ButtonConnect", "ButtonZelM"};
    Tap("ItemHelp");
    EXPECT_TRUE(log.contains("[OmbrixHelpPages] Moved ButtonQuit out of the Help pages so it shows on every page."));
    EXPECT_TRUE(log.contains("[OmbrixHelpPages] Moved ButtonConnect out of the Help pages so it shows on every page."));
    EXPECT_FALSE(log.contains("Moved ButtonZelM"));
    // The pages are children of contents and are switched on and off by the paging, so a button
    // left under them would vanish with its page. Outside contents, but still under the panel's
    // parent, it can be shown independently of the page.
    Transform* panel = contents->parent();
    for (const char* name : kept) {
        EXPECT_FALSE(Named(name)->transform()->IsChildOf(contents)) << name;
        EXPECT_TRUE(Named(name)->transform()->IsChildOf(panel->parent())) << name;
    }
    // The page is checked before next is pressed, so index 0 is the page of the opening. The press
    // after index 9 has no further page to show.
    for (int page = 0; page < 10; ++page) {
        SCOPED_TRACE(kTenPages[page]);
        const bool shown = page == 0 || page == 9;
        for (const char* name : kept) EXPECT_EQ(Active(name), shown) << name;
        next->onClick.Invoke();
    }
}

TEST_F(HelpPagesTest, AMovedButtonKeepsItsPlaceOnScreen) {
    Start();
    Tap("ItemHelp");
    // Comparing all four world corners catches a change of size or scale as well as a shift, which
    // a new parent could bring about. The small tolerance absorbs floating-point rounding.
    for (auto& [name, corners] : builtCorners) {
        const auto now = ui::RectTransform::Of(Named(name))->GetWorldCorners();
        for (int i = 0; i < 4; ++i) EXPECT_LT(glm::length(now[i] - corners[i]), 0.01f) << name << " corner " << i;
    }
}

TEST_F(HelpPagesTest, EachOpeningRereadsThePagesAndStopsAndResetsTheScrollViews) {
    Start();
    Tap("ItemHelp");
    // Position 0 is the bottom and 1 the top. Together with the velocity this leaves the view
    // scrolled down and still moving when the Help closes, so both have to be put right by the
    // next opening.
    scroll->setVerticalNormalizedPosition(0);
    scroll->velocity = {0, 900};
    Tap("ItemMain");
    // A page added while the help is closed is found at the next opening.
    GameObject* extra = Stretch("ItemHelpExtra", contents);
    // Taking About's index puts the new page just before it: Intro, Move, Extra, About.
    extra->transform()->SetSiblingIndex(contents->Find("ItemHelpAbout")->GetSiblingIndex());
    Tap("ItemHelp");
    EXPECT_EQ(scroll->velocity, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Three presses reach About only if Extra was counted. With the old list of three pages, the
    // step back from About would show ItemHelpMove instead.
    for (int i = 0; i < 3; ++i) next->onClick.Invoke();
    EXPECT_EQ(Shown(), "ItemHelpAbout");
    prev->onClick.Invoke();
    EXPECT_EQ(Shown(), "ItemHelpExtra");
}

// Here the pagination starts first and has hooked its own action to the buttons before
// OmbrixHelpPages runs, the reverse of the usual order.
TEST_F(HelpPagesTest, TakesOverAPaginationThatAlreadyRanAndRemovesItsOwnActions) {
    spec_.placeHelp = false;
    loop.start({{std::string(helppagestest::kEdition), [this](Scene&) {
                     Build();
                     GameObject* go = GameObject::Create("HelpPagesByHand");
                     // On an inactive object the component is part of the scene, which keeps the
                     // bootstrap from adding its own, but it does not run until the object is
                     // switched on below.
                     go->SetActive(false);
                     go->AddComponent<OmbrixHelpPages>();
                 }}});
    loop.step();
    Tap("ItemHelp");   // the pagination wakes with its page and starts
    // Proves that the pagination really started. Without this, the count of 1 after the takeover
    // could not show that one action had replaced another.
    ASSERT_EQ(next->onClick.runtimeListenerCount(), 1u);   // the pagination's own
    EXPECT_EQ(Named("OmbrixHelpPages (runtime)"), nullptr);
    Named("HelpPagesByHand")->SetActive(true);
    EXPECT_FALSE(pager->enabled());
    // Still one action: the pagination's was removed and the new one added. A count of 2 would let
    // a single press be handled twice.
    EXPECT_EQ(next->onClick.runtimeListenerCount(), 1u);
    EXPECT_EQ(prev->onClick.runtimeListenerCount(), 1u);
    // Leaving and opening again goes through the normal opening after the takeover, and one press
    // must then move exactly one page.
    Tap("ItemMain");
    Tap("ItemHelp");
    next->onClick.Invoke();
    EXPECT_EQ(Shown(), "ItemHelpMove");
}

// Three openings and an About press give the warning several chances to repeat.
TEST_F(HelpPagesTest, WithoutASuitablePaginationItWarnsOnceAndLeavesTheHelpAsTheSceneBuiltIt) {
    HelpScene spec;
    spec.pagination = false;
    Start(spec);
    for (int i = 0; i < 2; ++i) {
        Tap("ItemHelp");
        Tap("ItemMain");
    }
    Tap("ItemHelp");
    about->onClick.Invoke();
    EXPECT_EQ(log.count("[OmbrixHelpPages] No Pagination with target PanelWithPagination/Panel/Contents: the Help is "
                        "left as it is."),
              1);
    // The button stays among the pages, since nothing may be moved when there is no paging to
    // bring it back into view.
    EXPECT_TRUE(Named("ButtonQuit")->transform()->IsChildOf(contents));
    // All children of the Help are still active together, including the two that are not pages,
    // because nothing selects one of them.
    for (const char* page : {"ItemHelpText", "ItemHelpIntro", "ItemHelpMove", "ItemHelpAbout", "ItemDev"})
        EXPECT_TRUE(Active(page)) << page;
}

TEST_F(HelpPagesTest, SetupNamesThePagesInOrderWithoutTheNonPages) {
    Start();
    Tap("ItemHelp");
    EXPECT_EQ(log.count("[OmbrixHelpPages] Help pages: 1 ItemHelpIntro, 2 ItemHelpMove, 3 ItemHelpAbout"), 1);
    // The entries that are not pages get no number and are switched off by the setup, so they
    // cannot show beside the current page.
    EXPECT_FALSE(Active("ItemHelpText"));
    EXPECT_FALSE(Active("ItemDev"));
}

TEST_F(HelpPagesTest, BootstrapAddsHelpPagesAndTabMemoryToTheEditionsSceneOnly) {
    HelpScene spec;
    // Leaves it to the bootstrap to add the component; the "(runtime)" names show that the objects
    // come from there.
    spec.placeHelp = false;
    Start(spec);
    ASSERT_NE(Named("OmbrixHelpPages (runtime)"), nullptr);
    ASSERT_NE(Named("MenuTabHistory (runtime)"), nullptr);
    EXPECT_TRUE(OmbrixHelpPages::Handles(helpRoot));
    // A null object is answered with false.
    EXPECT_FALSE(OmbrixHelpPages::Handles(nullptr));
    // Running the hook again adds nothing.
    OmbrixHelpPages::Bootstrap();
    int pages = 0, histories = 0;
    // Looking up a name would still succeed with duplicates, so the objects are counted instead;
    // each comparison adds 1 when the name matches.
    for (GameObject* go : AllGameObjects(true)) {
        pages += go->name() == "OmbrixHelpPages (runtime)";
        histories += go->name() == "MenuTabHistory (runtime)";
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(histories, 1);
}

TEST_F(HelpPagesTest, InAnotherSceneNothingIsAddedAndNothingIsHandled) {
    HelpScene spec;
    spec.placeHelp = false;
    Start(spec, "Other");
    EXPECT_EQ(Named("OmbrixHelpPages (runtime)"), nullptr);
    EXPECT_EQ(Named("MenuTabHistory (runtime)"), nullptr);
    // The same helpRoot that is handled in the edition's scene is refused here, so a caller asking
    // Handles learns that this Help is left to the kit.
    EXPECT_FALSE(OmbrixHelpPages::Handles(helpRoot));
    Tap("ItemHelp");
    EXPECT_EQ(Shown(), "ItemHelpText");   // the kit's own paging, from its target's first child
}

// A component placed by hand counts even when disabled: the bootstrap adds neither a second one
// nor the tab memory. Being disabled, it also answers false for the Help it would otherwise
// handle.
TEST_F(HelpPagesTest, AHandPlacedDisabledHelpIsKeptWithoutTabMemoryAndHandlesNothing) {
    spec_.placeHelp = false;
    loop.start({{std::string(helppagestest::kEdition), [this](Scene&) {
                     Build();
                     GameObject* go = GameObject::Create("HelpPagesByHand");
                     go->AddComponent<OmbrixHelpPages>()->setEnabled(false);
                 }}});
    loop.step();
    EXPECT_EQ(Named("OmbrixHelpPages (runtime)"), nullptr);
    EXPECT_EQ(Named("MenuTabHistory (runtime)"), nullptr);
    EXPECT_FALSE(OmbrixHelpPages::Handles(helpRoot));
}

}  // namespace
}  // namespace helppagestest

namespace helppagestest {
namespace {

TEST_F(HelpPagesTest, TheEditionsHelpTabOpensOnTheTabsPagesWithTheShippedTexts) {
    HelpScene spec;
    spec.editionPanel = true;
    Start(spec);
    EXPECT_TRUE(log.contains("[OmbrixHelpPages] Help pages: 1 ItemHelpIntro, 2 ItemHelpMove, 3 ItemHelpSelect, "
                             "4 ItemHelpMain1, 5 ItemHelpMain2, 6 ItemHelpPenrose1, 7 ItemHelpPenrose2, 8 ItemHelpHat1, "
                             "9 ItemHelpHat2, 10 ItemHelpAbout"));
    // The texts component writes under this tag when a resource, a field or a section is missing,
    // so silence means that the shipped texts matched the panel.
    EXPECT_FALSE(log.contains("[OmbrixHelpTexts]"));
    const char* expected[][2] = {{"ItemMain", "ItemHelpMain1"}, {"ItemPenrose", "ItemHelpPenrose1"},
                                 {"ItemHat", "ItemHelpHat1"}};
    for (auto [tab, page] : expected) {
        Tap(tab);
        Tap("ItemHelp");
        EXPECT_EQ(Shown(), page) << tab;
        // The first page of a tab is neither the intro nor About, so the kept button has to be
        // hidden there.
        EXPECT_FALSE(Active("ButtonQuit"));
    }
    about->onClick.Invoke();
    EXPECT_EQ(Shown(), "ItemHelpAbout");
    for (const char* b : {"ButtonConnect", "ButtonZelM", "ButtonQuit"}) EXPECT_TRUE(Active(b)) << b;
    const auto* text = contents->Find("ItemHelpAbout")->GetComponentInChildren<ui::RichText>(true);
    ASSERT_NE(text, nullptr);
    // The look-up returns an optional, so the field's text is wrapped to match; a section that is
    // not found would fail the comparison rather than pass as an empty text.
    EXPECT_EQ(std::optional<std::string>(text->text), OmbrixHelpTexts::FindPage("About"));
}

}  // namespace
}  // namespace helppagestest
