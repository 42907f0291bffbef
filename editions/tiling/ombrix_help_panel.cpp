/*
 * Builds the Help tab's objects in one pass and returns the tab with its four buttons. The
 * components for the texts and for the paging sit on two helper objects that are created inactive
 * and switched on at the end, once everything they refer to exists. OmbrixHelpPages then finds the
 * pagination, the pages and the kept buttons by the names given here, so a renamed object has to
 * be renamed there as well.
 */
#include "editions/tiling/ombrix_help_panel.hpp"

#include <string>

#include "editions/tiling/help_page_for_tab.hpp"
#include "editions/tiling/ombrix_help_pages.hpp"
#include "editions/tiling/ombrix_help_texts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/phone/phone_screen.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

// The order fixes both the page numbers and the texts: entry i is page i + 1 and receives section
// i of the help resource.
constexpr const char* kPages[] = {"ItemHelpIntro", "ItemHelpMove",     "ItemHelpSelect",   "ItemHelpMain1",
                                  "ItemHelpMain2", "ItemHelpPenrose1", "ItemHelpPenrose2", "ItemHelpHat1",
                                  "ItemHelpHat2",  "ItemHelpAbout"};
// Page numbers count from 1 over the list above: ItemHelpMain1 is entry 3 and so page 4. Inserting
// a page before one of these shifts its number.
constexpr std::pair<const char*, int> kTabPages[] = {{"ItemMain", 4}, {"ItemPenrose", 6}, {"ItemHat", 8}};

// Canvas units from the top of the tab's page.
constexpr float kTitleHeight = 60, kPanelTop = 66, kPageHeight = 460, kTextHeight = 372, kButtonsTop = 384;
// The kept buttons start 12 units below the page text, which ends at 372, and end at 384 + 70 =
// 454, within the page height of 460. The arrow row follows at 470.
constexpr float kRowHeight = 70, kPagination = 470;

}  // namespace

OmbrixHelpPanel PlaceOmbrixHelpPanel(Transform* helpTab, ListSelectionHelper* menu) {
    OmbrixHelpPanel made;
    made.tab = helpTab->gameObject();
    GameObject* textsGo = GameObject::Create("OmbrixHelpTexts");
    // Held inactive so that OmbrixHelpTexts cannot start, and fill its texts, before the
    // references below are set.
    textsGo->SetActive(false);
    auto* texts = textsGo->AddComponent<OmbrixHelpTexts>();

    auto* title = Placed("HelpTitle", helpTab, 20, 4, 960, kTitleHeight)->AddComponent<RichText>();
    title->fontSize = phone::kLargeText;
    title->color = kTextColour;
    title->alignment = TextAnchor::MiddleLeft;
    title->raycastTarget = false;
    texts->titleText = title;

    GameObject* outer = Placed("PanelWithPagination", helpTab, 0, kPanelTop, 1000, kPagination + kRowHeight);
    GameObject* panel = Placed("Panel", outer->transform(), 0, 0, 1000, kPageHeight);
    Transform* contents = Stretch("Contents", panel->transform())->transform();

    GameObject* whole = Stretch("ItemHelpText", contents);
    texts->helpText = ScrollText("Scroll View", whole->transform(), 20, 0, 960, kPageHeight, phone::kText);
    GameObject* intro = nullptr;
    for (const char* name : kPages) {
        GameObject* page = Stretch(name, contents);
        if (!intro) intro = page;
        texts->pageTexts.push_back(ScrollText("Scroll View", page->transform(), 20, 0, 960, kTextHeight, phone::kText));
    }
    GameObject* dev = Stretch("ItemDev", contents);
    Label("Note", dev->transform(), 20, 0, 960, 60, "Developer page: not shown.", phone::kText);

    Transform* row = intro->transform();
    made.connect = MakeButton("ButtonConnect", row, 20, kButtonsTop, 300, kRowHeight, "Connect", phone::kSmallText);
    made.zelm = MakeButton("ButtonZelM", row, 350, kButtonsTop, 300, kRowHeight, "Museum site", phone::kSmallText);
    made.quit = MakeButton("ButtonQuit", row, 680, kButtonsTop, 300, kRowHeight, "Quit", phone::kSmallText);

    auto* pages = outer->AddComponent<kit::Pagination>();
    pages->target = contents;
    pages->previousButton = MakeButton("ButtonPrev", outer->transform(), 20, kPagination, 160, kRowHeight, "<", phone::kText);
    pages->nextButton = MakeButton("ButtonNext", outer->transform(), 200, kPagination, 160, kRowHeight, ">", phone::kText);
    pages->hideUnavailableButtons = true;
    made.about = MakeButton("ButtonAbout", outer->transform(), 820, kPagination, 160, kRowHeight, "About", phone::kSmallText);

    GameObject* helpGo = GameObject::Create("OmbrixHelpPages");
    // Activation runs Awake, which hooks the About button, and then OnEnable, which searches for
    // the pagination at once and never again after a miss. So the button must be assigned, and the
    // pagination complete with target and arrows, before the object is switched on.
    helpGo->SetActive(false);
    helpGo->AddComponent<OmbrixHelpPages>()->aboutButton = made.about;
    helpGo->SetActive(true);
    textsGo->SetActive(true);

    // Without a menu no tab gets a marker, and coming from an unmarked tab opens the help on page
    // 1.
    if (menu)
        for (TabItem* item : menu->gameObject()->GetComponentsInChildren<TabItem>(true))
            for (const auto& [name, page] : kTabPages)
                if (item->gameObject()->name() == name) item->gameObject()->AddComponent<HelpPageForTab>()->helpPage = page;
    return made;
}

}  // namespace museum
