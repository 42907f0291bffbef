#pragma once
// A small scene of the tiling edition's help for its tests: a tab menu (Main, Penrose, Hat,
// Help) whose tabs may carry help page markers, and on the Help tab's page the kit's
// pagination over "PanelWithPagination/Panel/Contents" with the pages asked for, the two
// non-pages, the three kept buttons (the quit button inside the first page, the connect button
// inside the last, the site button outside the pages), an About button and a scroll view in
// the first page. The help pages are placed by hand with the About button (or left to the
// bootstrap), and the tab memory adds itself.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "editions/tiling/help_page_for_tab.hpp"
#include "editions/tiling/menu_tab_history.hpp"
#include "editions/tiling/ombrix_help_panel.hpp"
#include "editions/tiling/ombrix_help_pages.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"

namespace helppagestest {

using namespace engine;
using namespace museum;
using namespace museum::panelkit;

inline constexpr const char* kEdition = "OmbrixRizezOvorido";

struct HelpScene {
    std::vector<std::string> pages{"ItemHelpIntro", "ItemHelpMove", "ItemHelpAbout"};
    std::map<std::string, int> markers;    // tab item name → help page
    bool hidden = true;                    // the pagination hides unavailable buttons
    bool pagination = true;
    bool aboutButton = true;
    bool placeHelp = true;                 // an OmbrixHelpPages placed by hand, with the About button
    bool editionPanel = false;             // the edition's own Help tab (PlaceOmbrixHelpPanel) instead
};

inline GameObject* Named(const std::string& name) {
    for (GameObject* go : AllGameObjects(true))
        if (go->name() == name) return go;
    return nullptr;
}

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::setSize(450, 1000);
        InputDevices::Install();
        ui::Install();
        Engine::instance().addStartupHook(StartupHook::AfterFirstScene, [] { OmbrixHelpPages::Bootstrap(); });
    }

    // Builds the help scene as the edition's (or as another scene) and runs its first frame.
    void Start(HelpScene spec = {}, const char* sceneName = kEdition) {
        spec_ = spec;
        loop.start({{sceneName, [this](Scene&) { Build(); }}});
        loop.step();
    }

    void Build() {
        GameObject* cv = ui::CreateUIObject("Canvas");
        auto* canvas = cv->AddComponent<ui::Canvas>();
        canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
        canvas->UpdatePlacement();   // on the screen already, so that places read now stay true
        GameObject* menuGo = panelkit::Rect("MainGuiMenu", cv->transform(), {0, 0}, {1, 1});
        menuGo->SetActive(false);
        GameObject* tabPanel = Stretch("TabPanel", menuGo->transform());
        GameObject* tabContents = Stretch("Contents", tabPanel->transform());
        GameObject* strip = panelkit::Rect("TabList", menuGo->transform(), {0, 1}, {1, 1}, {0, -90}, {0, 0});
        menu = menuGo->AddComponent<ListSelectionHelper>();
        menu->list = strip->transform();
        menu->collapsePanel = tabPanel;
        const char* tabs[] = {"ItemMain", "ItemPenrose", "ItemHat", "ItemHelp"};
        for (int i = 0; i < 4; ++i) {
            GameObject* page = Stretch(std::string(tabs[i]) + "Page", tabContents->transform());
            page->SetActive(false);
            ui::Button* b = MakeButton(tabs[i], strip->transform(), 10 + i * 100, 5, 90, 80, tabs[i]);
            auto* item = b->gameObject()->AddComponent<TabItem>();
            item->button = b;
            item->content = page;
            menu->items.push_back(item);
            if (i == 0) menu->initialActivatedItem = item;
            if (auto m = spec_.markers.find(tabs[i]); m != spec_.markers.end())
                b->gameObject()->AddComponent<HelpPageForTab>()->helpPage = m->second;
            if (i == 3 && spec_.editionPanel) panel = PlaceOmbrixHelpPanel(page->transform(), menu);
            else if (i == 3) BuildHelp(page->transform());
        }
        menuGo->SetActive(true);
        if (spec_.editionPanel) {
            helpRoot = panel.tab;
            contents = Named("PanelWithPagination")->transform()->Find("Panel/Contents");
            about = panel.about;
            prev = Named("ButtonPrev")->GetComponent<ui::Button>();
            next = Named("ButtonNext")->GetComponent<ui::Button>();
        }
        for (const char* name : {"ButtonQuit", "ButtonConnect", "ButtonZelM"})
            builtCorners[name] = ui::RectTransform::Of(Named(name))->GetWorldCorners();
    }

    void BuildHelp(Transform* helpTab) {
        helpRoot = helpTab->gameObject();
        GameObject* outer = Stretch("PanelWithPagination", helpTab);
        GameObject* panel = panelkit::Rect("Panel", outer->transform(), {0, 0}, {1, 1}, {20, 120}, {-20, -20});
        contents = Stretch("Contents", panel->transform())->transform();
        Stretch("ItemHelpText", contents);
        for (const std::string& name : spec_.pages) Stretch(name, contents);
        Stretch("ItemDev", contents);
        GameObject* first = contents->Find(spec_.pages.front())->gameObject();
        GameObject* last = contents->Find(spec_.pages.back())->gameObject();
        MakeButton("ButtonQuit", first->transform(), 20, 600, 160, 60, "Quit");
        MakeButton("ButtonConnect", last->transform(), 20, 520, 160, 60, "Connect");
        MakeButton("ButtonZelM", outer->transform(), 220, 800, 160, 60, "ZELM");
        if (spec_.aboutButton) about = MakeButton("ButtonAbout", outer->transform(), 300, 900, 120, 60, "About");
        GameObject* view = panelkit::Rect("Scroll View", first->transform(), {0, 0}, {1, 1}, {10, 10}, {-10, -10});
        GameObject* content = panelkit::Rect("Content", view->transform(), {0, 1}, {1, 1}, {0, -2000}, {0, 0});
        scroll = view->AddComponent<ui::ScrollRect>();
        scroll->content = ui::RectTransform::Of(content);
        scroll->vertical = true;
        scroll->horizontal = false;
        prev = MakeButton("ButtonPrev", outer->transform(), 20, 900, 80, 60, "<");
        next = MakeButton("ButtonNext", outer->transform(), 120, 900, 80, 60, ">");
        if (spec_.pagination) {
                pager = outer->AddComponent<ui::kit::Pagination>();
            pager->target = contents;
            pager->previousButton = prev;
            pager->nextButton = next;
            pager->hideUnavailableButtons = spec_.hidden;
        }
        if (!spec_.placeHelp) return;
        auto* help = GameObject::Create("OmbrixHelpPages")->AddComponent<OmbrixHelpPages>();
        help->aboutButton = about;
    }

    // Selects a tab as a tap would, and runs the frame.
    void Tap(const std::string& tab) {
        menu->SelectItemQX(tab);
        loop.step();
    }
    void Collapse() {
        menu->CollapseMenu();
        loop.step();
    }
    // The name of the one page shown, or "" when none or several are.
    std::string Shown() const {
        std::string shown;
        for (int i = 0; i < contents->childCount(); ++i)
            if (GameObject* c = contents->GetChild(i)->gameObject(); c->activeSelf()) {
                if (!shown.empty()) return "";
                shown = c->name();
            }
        return shown;
    }
    bool Active(const std::string& name) const { return Named(name) && Named(name)->activeSelf(); }

    HelpScene spec_;
    LogCapture log;
    TestLoop loop{1.0f / 60};
    ListSelectionHelper* menu = nullptr;
    GameObject* helpRoot = nullptr;
    Transform* contents = nullptr;
    ui::kit::Pagination* pager = nullptr;
    ui::Button *prev = nullptr, *next = nullptr, *about = nullptr;
    ui::ScrollRect* scroll = nullptr;
    OmbrixHelpPanel panel;
    std::map<std::string, std::array<Vector3, 4>> builtCorners;   // where the scene put the kept buttons
};

}  // namespace helppagestest
