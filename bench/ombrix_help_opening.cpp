// An opening of the tiling edition's paged help on its portrait screen (450x1000): ten pages
// of the shipped help text, each in its own scroll view, the three kept buttons and the
// About button, and the tab memory on a menu whose Hat tab asks for page 8. Measured:
// - the opening check in the frame the help opens (the pages re-read, page 8 shown, the ends'
//   buttons and the kept buttons set, every scroll view stopped and reset);
// - the whole frame in which the help opens (the page's layout and drawing lists with it),
//   against a frame with the help already open.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "editions/tiling/help_page_for_tab.hpp"
#include "editions/tiling/menu_tab_history.hpp"
#include "editions/tiling/ombrix_help_pages.hpp"
#include "editions/tiling/ombrix_help_texts.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"

using namespace engine;
using namespace museum;
using namespace museum::panelkit;

namespace {

// The order matters: page i takes section i of the loaded help text and becomes child i + 1 of the
// contents, because BuildHelp puts ItemHelpText in front. ItemHelpHat1, at index 7, is therefore
// child 8, the number the Hat tab's mark carries.
const char* kPages[] = {"ItemHelpIntro",    "ItemHelpMove",     "ItemHelpSelect", "ItemHelpMain1", "ItemHelpMain2",
                        "ItemHelpPenrose1", "ItemHelpPenrose2", "ItemHelpHat1",   "ItemHelpHat2",  "ItemHelpAbout"};

// Holds the one menu and help that the three benchmarks share. The pointers stay null until the
// scene callback has run Build and BuildHelp, and they point at components that belong to the
// scene's objects, so they are good only while the loop keeps that scene.
struct HelpWorld {
    TestLoop loop;
    ListSelectionHelper* menu = nullptr;
    OmbrixHelpPages* help = nullptr;
    GameObject* helpTab = nullptr;
    std::vector<ui::ScrollRect*> views;

    HelpWorld() {
        Debug::SetConsoleOutput(false);
        Screen::setSize(450, 1000);
        InputDevices::Install();
        ui::Install();
        loop.start({{OmbrixHelpPages::SceneName, [this](Scene&) { Build(); }}});
        loop.step();
        // Selecting Hat needs the menu that Build made, so it follows the start and a first step.
        // The step after it gives the tab memory a frame with Hat chosen before help is opened.
        menu->SelectItemQX("ItemHat");
        loop.step();
    }

    void Build() {
        std::string title, whole;
        std::vector<std::string> names, sections;
        OmbrixHelpTexts::TryLoad(title, names, sections, whole);
        GameObject* cv = ui::CreateUIObject("OmbrixMenuCanvas");
        cv->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
        GameObject* menuGo = Stretch("MainGuiMenu", cv->transform());
        // The menu stays inactive while its list, panel and items are filled in, and is switched
        // on at the end of Build, so that it first becomes active fully wired.
        menuGo->SetActive(false);
        GameObject* tabPanel = Stretch("TabPanel", menuGo->transform());
        GameObject* tabContents = Stretch("Contents", tabPanel->transform());
        GameObject* strip = panelkit::Rect("TabList", menuGo->transform(), {0, 1}, {1, 1}, {0, -96}, {0, 0});
        menu = menuGo->AddComponent<ListSelectionHelper>();
        menu->list = strip->transform();
        menu->collapsePanel = tabPanel;
        const char* tabs[] = {"ItemMain", "ItemPenrose", "ItemHat", "ItemHelp"};
        // Runs parallel to the tab names: Main asks for page 4, Penrose 6, Hat 8. Zero marks the
        // help tab itself, which gets no HelpPageForTab.
        const int marks[] = {4, 6, 8, 0};
        for (int i = 0; i < 4; ++i) {
            GameObject* page = Stretch(std::string(tabs[i]) + "Page", tabContents->transform());
            page->SetActive(false);
            // The left edges fall at 10, 120, 230 and 340, so the last button ends at 440, inside
            // the 450 wide screen.
            ui::Button* b = MakeButton(tabs[i], strip->transform(), 10 + i * 110, 8, 100, 80, tabs[i], 28);
            auto* item = b->gameObject()->AddComponent<TabItem>();
            item->button = b;
            item->content = page;
            menu->items.push_back(item);
            if (i == 0) menu->initialActivatedItem = item;
            if (marks[i]) b->gameObject()->AddComponent<HelpPageForTab>()->helpPage = marks[i];
            if (i == 3) BuildHelp(page, sections);
        }
        menuGo->SetActive(true);
    }

    // Builds the pages, then the buttons and pager around them. The order of creation under the
    // contents fixes the child indices used further down, so a new child has to go in with those
    // numbers in mind.
    void BuildHelp(GameObject* tab, const std::vector<std::string>& sections) {
        helpTab = tab;
        GameObject* outer = Stretch("PanelWithPagination", tab->transform());
        GameObject* panel = panelkit::Rect("Panel", outer->transform(), {0, 0}, {1, 1}, {20, 120}, {-20, -20});
        Transform* contents = Stretch("Contents", panel->transform())->transform();
        Stretch("ItemHelpText", contents);
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            GameObject* page = Stretch(kPages[i], contents);
            GameObject* view = panelkit::Rect("Scroll View", page->transform(), {0, 0}, {1, 1}, {10, 10}, {-10, -10});
            // At 1600 units the content is taller than the 1000 pixel screen, which leaves every
            // page something to scroll.
            GameObject* content = panelkit::Rect("Content", view->transform(), {0, 1}, {1, 1}, {0, -1600}, {0, 0});
            auto* text = content->AddComponent<ui::RichText>();
            // With fewer sections than pages, the remaining pages show their own names, so there
            // are always ten views with text.
            text->text = i < sections.size() ? sections[i] : std::string(kPages[i]);
            text->fontSize = 28;
            auto* scroll = view->AddComponent<ui::ScrollRect>();
            scroll->content = ui::RectTransform::Of(content);
            scroll->horizontal = false;
            views.push_back(scroll);
        }
        Stretch("ItemDev", contents);
        // Child 0 is ItemHelpText, so child 1 is ItemHelpIntro and child 10 is ItemHelpAbout.
        MakeButton("ButtonQuit", contents->GetChild(1), 20, 600, 160, 60, "Quit");
        MakeButton("ButtonConnect", contents->GetChild(10), 20, 520, 160, 60, "Connect");
        MakeButton("ButtonZelM", outer->transform(), 220, 800, 160, 60, "ZELM");
        ui::Button* about = MakeButton("ButtonAbout", outer->transform(), 300, 900, 120, 60, "About");
        auto* pager = outer->AddComponent<ui::kit::Pagination>();
        pager->target = contents;
        pager->previousButton = MakeButton("ButtonPrev", outer->transform(), 20, 900, 80, 60, "<");
        pager->nextButton = MakeButton("ButtonNext", outer->transform(), 120, 900, 80, 60, ">");
        pager->hideUnavailableButtons = true;
        help = GameObject::Create("OmbrixHelpPages")->AddComponent<OmbrixHelpPages>();
        help->aboutButton = about;
        GameObject::Create("MenuTabHistory")->AddComponent<MenuTabHistory>();
    }

    // Scrolled and moving, as a visitor leaves a page.
    void Disturb() {
        // Renewed before each measured opening; otherwise the views would already be at rest from
        // the last one and the reset would have nothing to undo.
        for (ui::ScrollRect* v : views) {
            v->setVerticalNormalizedPosition(0.3f);
            v->velocity = {0, 800};
        }
    }
};

// Built at the first call and never deleted, so whatever one benchmark leaves selected is what the
// next one finds.
HelpWorld& world() {
    static HelpWorld* w = new HelpWorld();
    return *w;
}

// Switches the tab object directly and calls LateUpdate by hand, so that the timing holds the
// check alone, without a frame's layout or drawing lists.
void BM_HelpOpeningCheck(benchmark::State& state) {
    HelpWorld& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        w.helpTab->SetActive(false);
        w.help->LateUpdate();   // seen closed
        w.Disturb();
        w.helpTab->SetActive(true);
        state.ResumeTiming();
        w.help->LateUpdate();   // the opening
    }
    state.counters["pages"] = static_cast<double>(std::size(kPages));
    state.counters["scroll_views"] = static_cast<double>(w.views.size());
}
BENCHMARK(BM_HelpOpeningCheck)->Unit(benchmark::kMicrosecond);

// Both selections fall in the paused part; the timed part is the single step that follows the
// choice of help.
void BM_FrameInWhichTheHelpOpens(benchmark::State& state) {
    HelpWorld& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        w.menu->SelectItemQX("ItemHat");
        // Gives the help a frame with Hat selected before the next opening, as the first
        // LateUpdate does in the check above.
        w.loop.step();
        w.Disturb();
        w.menu->SelectItemQX("ItemHelp");
        state.ResumeTiming();
        w.loop.step();
    }
}
BENCHMARK(BM_FrameInWhichTheHelpOpens)->Unit(benchmark::kMicrosecond);

// The baseline for the opening frame. The step before the loop takes in the opening itself, so the
// timed frames find the help already open.
void BM_FrameWithTheHelpOpen(benchmark::State& state) {
    HelpWorld& w = world();
    w.menu->SelectItemQX("ItemHelp");
    w.loop.step();
    for (auto _ : state) w.loop.step();
}
BENCHMARK(BM_FrameWithTheHelpOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
