// The help tab's buttons on the tiling edition's paged help: where the edition's help pages
// drive the pages, opening the tab leaves the page they chose.
#include "editions/compass/apk_help_tab_buttons.hpp"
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

}  // namespace
