#pragma once
// The one builder of a room's main menu. Every room gets the same skeleton, so that a room
// only adds its tabs:
//
//   "RoomMenu"                      world-space canvas, GuiTextReader
//     "AttachContainer"             holds bar and menu while attached to the screen
//       "Gui Title Bar"             TitleBar; its buttons under "Container"
//       "MainGuiMenu"               ListSelectionHelper, SettingsPanel
//         "TabList"                 one TabItem per tab
//         "TabPanel"
//           "Background"
//           "Contents"              one page per tab: "IntroTab", "HelpMainCommon", ...
//             "IntroTab"            "TitleText", "IntroText", then the manual: the section
//                                   buttons, narration, font size and the scrolled "Manual"
//           "SettingsPage"          the settings page (takes the place of the contents)
//           "LogReader"             the log reader
//     "Tooltip"                     the tooltip balloon
//   "GUIToggler"                    SimpleGUIToggler (A / F1), outside the menu
//
// The default place of the menu is "DummyGuiPosition" on the visitor's rig.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/logs/log_reader_panel.hpp"
#include "frame/panels/gui_text_reader.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "frame/panels/settings_panel.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/panels/title_bar.hpp"

namespace museum {

struct RoomMenu {
    engine::GameObject* canvasObject = nullptr;   // "RoomMenu", the toggler's menu
    engine::ui::Canvas* canvas = nullptr;
    engine::GameObject* mainGui = nullptr;        // "MainGuiMenu"
    engine::Transform* tabList = nullptr;
    engine::GameObject* contents = nullptr;       // "TabPanel/Contents"
    ListSelectionHelper* tabs = nullptr;
    SimpleGUIToggler* toggler = nullptr;
    TitleBar* titleBar = nullptr;
    SettingsPanel* settings = nullptr;
    LogReaderPanel* logReader = nullptr;
    GuiTextReader* textReader = nullptr;
    TabItem* introTab = nullptr;
};

// The intro page's grid, in canvas units from its top-left corner: the room's title runs
// across the top, the introduction stands in the left column from kRowY down, and the right
// column from kRightX on is left to the page filler.
namespace intropage {
inline constexpr float kWidth = 1000, kHeight = 580;
inline constexpr float kLeftWidth = 350, kRightX = 400, kRowY = 64, kRowH = 44;
}  // namespace intropage

// What fills the rest of the intro page ("IntroTab") of every menu built after it is set: the
// services set the scene's manual here (InstallManualTab). Without one the page holds the
// title and the introduction only.
using IntroPageFiller = void (*)(engine::GameObject* introPage);
void SetIntroPageFiller(IntroPageFiller filler);

// Canvas units per metre: the canvas is 1000 × 700 units, one millimetre each.
inline constexpr float kMenuUnitsPerMetre = 1000.0f;

// Attached to the screen in flat mode, the menu below its title bar (640 units) takes this share
// of the window's height at size 1: about 0.7 px per unit at 720 px, so that its smallest texts
// (16 units) are 11 px high, and the whole menu, bar and margin included, under 0.71 of the
// height. The size buttons keep the range of sizes a menu of 0.45 of the height had (0.5 to 1.6
// of that), so that the largest still fits the window.
inline constexpr float kAttachedMenuHeight = 0.63f;
inline constexpr float kAttachedMenuSmallest = 0.5f * 0.45f / kAttachedMenuHeight;
inline constexpr float kAttachedMenuLargest = 1.6f * 0.45f / kAttachedMenuHeight;

// Another share of the window's height for a room whose subject stands where the menu would
// cover it and whose menu's smallest texts are large enough at that share; the size buttons'
// range of sizes stays the same.
void SetAttachedMenuHeight(RoomMenu& menu, float share);

// Builds the menu of the scene being built, placed before the visitor's rig (found by
// name; at the origin without one). The intro and help tabs are in; the intro is selected.
RoomMenu BuildRoomMenu();

// Adds a tab: its button on the strip, labelled `label`, and its page "contentName" under
// "TabPanel/Contents" (returned, empty and inactive), before the settings and log pages.
engine::GameObject* AddMenuTab(RoomMenu& menu, const std::string& label, const std::string& contentName);

}  // namespace museum
