/*
 * Builds a hub scene with a rig and the room menu, hands the menu's tabs to the hub manager, and
 * checks that onGuiTab starts at "Intro" and reads "Help" once that tab is clicked.
 */
#include "support/menu_fixture.hpp"

#include "engine/core/engine.hpp"
#include "rooms/hub/game_manager_main.hpp"

using namespace paneltest;

TEST_F(MenuTest, HubManagerReadsTheHubMenusSelectedTab) {
    Vodavi::guiAttached = true;
    loop.start({{"0Main", [this](Scene&) {
                     CreatePlayerRig();
                     PlaceHubManager(Camera::main());
                     menu = BuildRoomMenu();
                     FindObjectOfType<GameManagerMain>(true)->theGUI = menu.tabs;
                 }}});
    loop.step(4);
    auto* manager = FindObjectOfType<GameManagerMain>();
    EXPECT_EQ(manager->onGuiTab, "Intro");
    Click(menu.tabList->Find("Help")->gameObject());
    EXPECT_EQ(manager->onGuiTab, "Help");
}
