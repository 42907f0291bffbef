// The help tab's buttons on the tiling edition's paged help: where the edition's help pages
// drive the pages, opening the tab leaves the page they chose.
#include "editions/compass/apk_help_tab_buttons.hpp"
#include "editions/compass/ombrix_help_tab.hpp"
#include "engine/core/application.hpp"
#include "edition_tiling/help_pages_fixture.hpp"

namespace {

using namespace helppagestest;

TEST_F(HelpPagesTest, TheHelpTabsButtonsLeaveThePagesToTheEditionsHelpPages) {
    HelpScene spec;
    spec.pages = {"ItemHelpIntro", "ItemHelpMove", "ItemHelpHat1", "ItemHelpAbout"};
    spec.markers = {{"ItemHat", 3}};
    loop.start({{kEdition, [this, spec](Scene&) {
                     spec_ = spec;
                     Build();
                     helpRoot->AddComponent<Apk_HelpTabButtons>();
                 }}});
    loop.step();
    Tap("ItemHat");
    Tap("ItemHelp");
    loop.step(2);
    EXPECT_TRUE(OmbrixHelpPages::Handles(helpRoot));
    EXPECT_EQ(Shown(), "ItemHelpHat1");
    EXPECT_FALSE(log.contains("[Apk_HelpTabButtons]"));
}

TEST_F(HelpPagesTest, OnTheEditionsHelpTabTheButtonsAreBoundAndQuitAsksTheTilingDialog) {
    HelpScene spec;
    spec.editionPanel = true;
    Apk_HelpTabButtons* buttons = nullptr;
    loop.start({{kEdition, [&, spec](Scene&) {
                     spec_ = spec;
                     Build();
                     buttons = AddOmbrixHelpTabButtons(panel);
                 }}});
    loop.step();
    Tap("ItemHat");
    Tap("ItemHelp");
    loop.step(2);
    EXPECT_EQ(Shown(), "ItemHelpHat1");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->quitButton.get(), panel.quit);
    EXPECT_EQ(buttons->connectButton.get(), panel.connect);
    EXPECT_EQ(buttons->zelmButton.get(), panel.zelm);
    about->onClick.Invoke();
    panel.quit->onClick.Invoke();
    loop.step(120);
    EXPECT_FALSE(Application::quitRequested());   // the quit waits for the dialog's Yes
}

}  // namespace
