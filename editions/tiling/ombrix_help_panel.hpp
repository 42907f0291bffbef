#pragma once
// The tiling edition's Help tab, built into the tab's page of the edition's menu:
//
//   <help tab page>                 the help is open while this is active
//     "HelpTitle"                   the help text's title
//     "PanelWithPagination"         the kit's Pagination over Contents
//       "Panel"
//         "Contents"
//           "ItemHelpText"          the whole text, never shown as a page
//           "ItemHelpIntro" … "ItemHelpAbout"   ten pages, each a scrolled page text
//           "ItemDev"               a developer's note, never shown as a page
//       "ButtonPrev", "ButtonNext", "ButtonAbout"
//
// The connect, site and quit buttons are placed on the intro page; the help pages move them out
// and show them on the intro and about pages. The page texts come from the help resource; the
// Main, Penrose and Hat tabs open the help on pages 4, 6 and 8.
#include "engine/core/transform.hpp"
#include "engine/ui/selectable.hpp"

namespace museum {

class ListSelectionHelper;

struct OmbrixHelpPanel {
    engine::GameObject* tab = nullptr;
    engine::ui::Button* connect = nullptr;
    engine::ui::Button* zelm = nullptr;
    engine::ui::Button* quit = nullptr;
    engine::ui::Button* about = nullptr;
};

// `helpTab` is the Help tab's page (1000 canvas units wide); `menu` carries the tabs to mark.
OmbrixHelpPanel PlaceOmbrixHelpPanel(engine::Transform* helpTab, ListSelectionHelper* menu);

}  // namespace museum
