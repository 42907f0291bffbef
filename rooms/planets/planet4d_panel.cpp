/*
 * Builds the tabs of the room's menu and ties their controls to the manager and the song player.
 * Two entry functions at the end choose the tabs: one makes the full panel, the other a plain one
 * with fewer controls. Control runs from a button, switch or slider into a method of
 * GameManagerP4D or LmdPlanetGUI. The way back is by reference: the builders store the labels,
 * images and panels they make in fields of those two objects, which can then write to them. Order
 * matters, since tabs are named by their position in the list and the Songs tab looks for the
 * travel-time bar that the View tab has stored.
 */
#include "rooms/planets/planet4d_panel.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/base/format.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/widgets.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_planet_gui.hpp"
#include "rooms/planets/mode_info_line.hpp"
#include "rooms/planets/song_data.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

namespace {

// Hands the pointer's coming and going over a control to the manager's hover handlers.
class HoverRelay : public Component, public ui::IPointerEnterHandler, public ui::IPointerExitHandler {
public:
    // Either function may be empty; that event is then dropped.
    std::function<void()> enter, exit;
    void OnPointerEnter(ui::PointerEventData&) override {
        if (enter) enter();
    }
    void OnPointerExit(ui::PointerEventData&) override {
        if (exit) exit();
    }
};

// The travel time of the room state on a label, as the manager shows it on the View tab.
class TravelTimeReadout : public Component {
public:
    // The label to write to. It is looked up again at each update, so nothing is written once the
    // reference yields null.
    Ref<ui::TextBase> text;
    void Update() override {
        // Polls the shared room state instead of listening to a slider, so the label is right
        // whichever control or code changed the time.
        const std::string s = Format("{0}s", DodovuPilotP4D::timeToGo);
        // Assigned only when the text differs, so a frame without a change leaves the label alone.
        if (ui::TextBase* t = text.get(); t && t->text != s) t->text = s;
    }
};

// The tabs AddMenuTab made, and the menu's own tabs, under the names the manager follows.
void NameTabs(const RoomMenu& menu, const std::string& lastName) {
    // The menu may have no intro tab. This function runs again for each added tab, and repeating
    // it does no harm: the intro tab gets the same name again, and a tab already called "ItemHelp"
    // no longer matches "Help".
    if (menu.introTab) menu.introTab->gameObject()->setName("ItemInfo");
    TabItem* last = nullptr;
    // Walks the list in child order, so `last` ends as the last child that carries a TabItem;
    // children without one are passed over. The new tab is found by position alone, so call this
    // straight after its AddMenuTab, before another tab is added, or the name lands on the wrong
    // one.
    for (int i = 0; i < menu.tabList->childCount(); ++i) {
        GameObject* t = menu.tabList->GetChild(i)->gameObject();
        if (t->name() == "Help") t->setName("ItemHelp");
        if (auto* item = t->GetComponent<TabItem>()) last = item;
    }
    // With no TabItem in the list nothing is renamed.
    if (last) last->gameObject()->setName(lastName);
}

// Puts the arguments in the order the tables below use and leaves the work to MethodButton.
// `method` is the name of the manager's method as text, `call` is what runs it; the two are given
// separately, so keep them in step when one changes.
template <class F>
ui::Button* Handler(Transform* parent, const std::string& name, float x, float y, float w, const std::string& caption,
                    GameManagerP4D& gm, const std::string& method, F call) {
    return MethodButton(name, parent, x, y, w, caption, gm, method, call);
}

// Adds a new relay at each call, so call it once for a button; a second call would leave two
// relays there, both answering the pointer.
void Hover(ui::Button* b, std::function<void()> enter, std::function<void()> exit) {
    auto* relay = b->gameObject()->AddComponent<HoverRelay>();
    relay->enter = std::move(enter);
    relay->exit = std::move(exit);
}

// A switch of the manager's: the manager decides (it may refuse), the switch shows its answer.
MyToggle* Switch(Transform* parent, const std::string& name, float x, float y, const std::string& caption,
                 const Color& on, const Color& off, std::function<bool()> click) {
    MyToggle* t = MakeSwitch(name, parent, x, y, caption);
    t->colorOn = on;
    t->colorOff = off;
    // The value the control sends is ignored. `click` asks the manager and returns the state it
    // settled on, and the switch is set to that. If the manager refuses to turn off a switch that
    // is on, `click` returns true and the switch goes back to on.
    t->onValueChanged.AddListener([t, click](bool) { t->SetOn(click(), false); });
    return t;
}

// With `full` false the page lacks the two demo buttons, the last three modes, the construction
// line and the J Q Z group, and the manager's fields for those parts are left as they were. The
// manager's planetNamesEn must already hold twelve names, as the loop below reads entries 0 to 11.
void BuildMovesTab(RoomMenu& menu, GameManagerP4D& gm, bool full) {
    GameObject* page = AddMenuTab(menu, "Moves", "MovesTab");
    NameTabs(menu, "ItemMoves");
    Transform* p = page->transform();
    const auto& names = gm.planetNamesEn;

    Transform* places = MakeGroup("Places", p, 10, 8, 980, 196, "Bring to you: a note, a major or a minor triad")->transform();
    Label("NotesCaption", places, 12, 44, 90, 40, "Notes", 20);
    Label("MajorsCaption", places, 12, 92, 90, 40, "Major", 20);
    Label("MinorsCaption", places, 12, 140, 90, 40, "Minor", 20);
    // Shared by all 36 hover relays below, each with its own copy. It holds the manager by
    // reference, as the hover functions do, so the manager must outlive these buttons.
    auto reset = [&gm] { gm.ResetHover(); };
    for (int i = 0; i < 12; ++i) {
        // Twelve columns 72 apart: the last, i = 11, starts at 896 and ends at 962, inside the
        // group's 980.
        const float x = 104 + i * 72.0f;
        const std::string n = names[static_cast<std::size_t>(i)];
        // The click works on the manager handed to it, the hover on the captured one. `i` is
        // captured by value, since the loop variable is gone by the time either runs.
        Hover(Handler(places, "Note" + n, x, 44, 66, n, gm, "PlanetClicked", [i](GameManagerP4D& m) { m.PlanetClicked(i); }),
              [&gm, i] { gm.PlanetHover(i); }, reset);
        Hover(Handler(places, "Major" + n, x, 92, 66, n, gm, "MajChordClicked",
                      [i](GameManagerP4D& m) { m.MajChordClicked(i); }),
              [&gm, i] { gm.MajChordHover(i); }, reset);
        Hover(Handler(places, "Minor" + n, x, 140, 66, n + "m", gm, "MinChordClicked",
                      [i](GameManagerP4D& m) { m.MinChordClicked(i); }),
              [&gm, i] { gm.MinChordHover(i); }, reset);
    }

    Transform* moves = MakeGroup("Transforms", p, 10, 212, 480, 132, "From the chord that faces you")->transform();
    Handler(moves, "P", 12, 44, 140, "P", gm, "P_clicked", [](GameManagerP4D& m) { m.P_clicked(); });
    Handler(moves, "L", 166, 44, 140, "L", gm, "L_clicked", [](GameManagerP4D& m) { m.L_clicked(); });
    Handler(moves, "R", 320, 44, 140, "R", gm, "R_clicked", [](GameManagerP4D& m) { m.R_clicked(); });
    Label("TransformsNote", moves, 12, 88, 456, 40,
          "P: same root, other third. L: leading tone. R: relative. Again from the same chord: back.", 16);

    Transform* walks = MakeGroup("Walks", p, 510, 212, 480, 132, "By itself")->transform();
    Handler(walks, "RandomWalk", 12, 44, 216, "Random walk", gm, "RandomMove_Clicked",
            [](GameManagerP4D& m) { m.RandomMove_Clicked(); });
    // Only the full panel gives the manager a demo caption to rewrite; in the plain one
    // demoTextPlanet is not set here.
    if (full) {
        ui::Button* turns = Handler(walks, "DemoPlanet", 244, 44, 110, "Demo", gm, "DemoClickPlanet",
                                    [](GameManagerP4D& m) { m.DemoClickPlanet(); });
        gm.demoTextPlanet = turns->GetComponentInChildren<ui::TextBase>(true);   // the tab is hidden as it is built
        Handler(walks, "DemoChicken", 358, 44, 110, "P L R", gm, "DemoClickChicken",
                [](GameManagerP4D& m) { m.DemoClickChicken(); });
    }
    Label("WalksNote", walks, 12, 88, 456, 40,
          full ? "Each button starts or stops. The walk follows the mode and rests a second at each step."
               : "Starts or stops. The walk follows the mode and rests a second at each step.",
          16);

    Transform* modes = MakeGroup("Modes", p, 10, 352, 980, 176, "What the drawing shows")->transform();
    struct Mode {
        const char* name;
        const char* caption;
        const char* method;
        void (GameManagerP4D::*call)();
    };
    // The order counts: the plain panel takes the first entries of this table, so a new mode meant
    // for the full panel only must go after the fourth. Seven buttons 138 apart end at 972 of the
    // group's 980, so an eighth would not fit in this row.
    const Mode row[7] = {
        {"ModeNotes", "Notes", "ModeNotesOnly_Clicked", &GameManagerP4D::ModeNotesOnly_Clicked},
        {"ModeChords", "Triads", "ModeChords_Clicked", &GameManagerP4D::ModeChords_Clicked},
        {"ModeChicken", "Chicken wire", "ModeChicken_Clicked", &GameManagerP4D::ModeChicken_Clicked},
        {"ModeTrune", "Cube dance", "ModeTrune_Clicked", &GameManagerP4D::ModeTrune_Clicked},
        {"ModeVosk", "Hexatonic", "ModeVosk_Clicked", &GameManagerP4D::ModeVosk_Clicked},
        {"ModeTonnetze", "Tonnetze", "ModeTonnetze_Clicked", &GameManagerP4D::ModeTonnetze_Clicked},
        {"ModeJQZ", "J Q Z", "ModeJQZClicked", &GameManagerP4D::ModeJQZClicked},
    };
    // The plain drawing shows the first four modes only: notes, triads, P/L/R and J balls.
    for (int i = 0; i < (full ? 7 : 4); ++i) {
        const Mode& m = row[i];
        // The member pointer is copied into the closure. Capturing `m` by reference would leave
        // the button pointing into `row`, which is gone when this function returns.
        Handler(modes, m.name, 12 + i * 138.0f, 44, 132, m.caption, gm, m.method, [call = m.call](GameManagerP4D& g) { (g.*call)(); });
    }
    // These three labels are set before the early return below because both panels have them.
    gm.tmpModeCreatorGui = Label("ModeCaption", modes, 12, 90, 600, 50, "", 18);
    gm.tmpHoverNote = Label("HoverNote", modes, 630, 90, 160, 36, "", 20);
    gm.tmpHoverChord = Label("HoverChord", modes, 800, 90, 170, 36, "Goto", 20);
    if (!full) return;
    // Under the caption, the construction of the mode with its credit, kept by a component
    // outside the menu so that it follows the mode while the menu is closed.
    GameObject::Create("ModeInfoLine")->AddComponent<ModeInfoLine>()->infoText = Label("ModeInfoText", modes, 12, 140, 960, 30, "", 16);

    // Shown in the JQZ mode only; its mode buttons are inert there (leave by the row above).
    GameObject* jqz = MakeGroup("JqzOnly", modes, 620, 124, 356, 48, "");
    Transform* j = jqz->transform();
    // J, Q and Z have no methods of their own: they call the same three as P, L and R above, so a
    // change to P_clicked, L_clicked or R_clicked reaches these buttons too.
    Handler(j, "J", 4, 4, 64, "J", gm, "P_clicked", [](GameManagerP4D& m) { m.P_clicked(); });
    Handler(j, "Q", 72, 4, 64, "Q", gm, "L_clicked", [](GameManagerP4D& m) { m.L_clicked(); });
    Handler(j, "Z", 140, 4, 64, "Z", gm, "R_clicked", [](GameManagerP4D& m) { m.R_clicked(); });
    Handler(j, "JqzToChords", 210, 4, 142, "Triads", gm, "ModeChords_Clicked",
            [](GameManagerP4D& m) { m.ModeChords_Clicked(); });
    jqz->SetActive(false);
    // Appended, not assigned: building a second panel on the same manager would add a second group
    // to the list beside the first.
    gm.jqzOnlyObjects.emplace_back(jqz);
}

// Declared ahead because the View tab uses it before its definition; the plain panel calls it too.
void BuildAnglesGroup(Transform* p, float y, GameManagerP4D& gm);

// Besides its own switches, this tab leaves the travel-time bar in gm.TtGoBar by way of
// BuildAnglesGroup.
void BuildViewTab(RoomMenu& menu, GameManagerP4D& gm) {
    GameObject* page = AddMenuTab(menu, "View", "ViewTab");
    NameTabs(menu, "ItemView");
    Transform* p = page->transform();

    // The generalised Tonnetze: which intervals join the notes; at least one switch stays on.
    GameObject* tarvo = MakeGroup("TarvoPanel", p, 10, 8, 980, 190, "Generalised Tonnetze: the intervals drawn");
    Transform* t = tarvo->transform();
    // The position in this table is the number handed to TarvoToggle_Clicked and the index into
    // tarvoToggles: 0 to 5 are the intervals, 6 the planets, 7 their lines. Reordering the
    // captions alone would put the wrong text on a switch.
    static const char* const captions[8] = {"T1 semitone", "T2a tone, even", "T2b tone, odd", "T3 minor 3rd",
                                            "T4 major 3rd", "T5 fourth",      "Planets",       "Planet lines"};
    for (int i = 0; i < 8; ++i) {
        // Four to a row: i = 5 gives column 1 and row 1, so x = 252 and y = 92.
        const float x = 12 + (i % 4) * 240.0f, y = 44 + (i / 4) * 48.0f;
        MyToggle* s = Switch(t, std::string("Tarvo") + std::to_string(i), x, y, captions[i], gm.tarvoActiveColor,
                             gm.tarvoInactiveColor, [&gm, i] {
                                 // Click first, then read the flag: the manager may have left it
                                 // unchanged, and the switch must show the flag as it is
                                 // afterwards.
                                 gm.TarvoToggle_Clicked(i);
                                 return gm.tarvoToggles[static_cast<std::size_t>(i)];
                             });
        // The images are appended in switch order, so image i belongs to switch i as long as the
        // list was empty before this loop.
        gm.tarvoToggleImages.emplace_back(s->targetImage.get());
    }
    Label("TarvoActiveCaption", t, 12, 140, 120, 40, "Active:", 20);
    gm.tarvoActiveText = Label("TarvoActive", t, 132, 140, 300, 40, "", 20);
    Handler(t, "ExitTonnetze", 760, 140, 200, "Leave", gm, "ExitTonnetze_Clicked",
            [](GameManagerP4D& m) { m.ExitTonnetze_Clicked(); });
    // The manager gets the whole group, which starts hidden, so the switches, the read-out and the
    // Leave button appear and vanish together.
    gm.tarvoPanel = tarvo;
    tarvo->SetActive(false);

    Transform* v = MakeGroup("Show", p, 10, 206, 980, 140, "Show")->transform();
    for (int i = 0; i < 2; ++i) {
        MyToggle* s = Switch(v, std::string("Indicator") + std::to_string(i), 12 + i * 330.0f, 44,
                             i == 0 ? "Ring before you" : "Planet indicator", gm.indicatorActiveColor,
                             gm.indicatorInactiveColor, [&gm, i] {
                                 gm.IndicatorToggle_Clicked(i);
                                 return gm.indicatorToggles[static_cast<std::size_t>(i)];
                             });
        // Takes the manager's present flag as the starting state, so the switch agrees with the
        // drawing before its first click.
        s->startOn = gm.indicatorToggles[static_cast<std::size_t>(i)];
        gm.indicatorToggleImages.emplace_back(s->targetImage.get());
    }
    struct View {
        const char* name;
        const char* caption;
        const char* method;
        void (GameManagerP4D::*call)();
    };
    // The sphere and circle switches have no drawing in this room, so no buttons.
    const View views[3] = {
        {"ShowPlanets", "Planets", "ShowPlanets_Clicked", &GameManagerP4D::ShowPlanets_Clicked},
        {"ShowChords", "Triads", "ShowChords_Clicked", &GameManagerP4D::ShowChords_Clicked},
        {"Lines", "Planet lines", "EntLinesClicked", &GameManagerP4D::EntLinesClicked},
    };
    for (int i = 0; i < 3; ++i) {
        const View& w = views[i];
        Handler(v, w.name, 12 + i * 138.0f, 92, 132, w.caption, gm, w.method, [call = w.call](GameManagerP4D& g) { (g.*call)(); });
    }

    // Starts at 354, just below the "Show" group, which ends at 206 + 140 = 346.
    BuildAnglesGroup(p, 354, gm);
}

// `y` is the group's top on the page: the full View tab puts it under its other groups, the plain
// one at the top.
void BuildAnglesGroup(Transform* p, float y, GameManagerP4D& gm) {
    Transform* a = MakeGroup("Angles", p, 10, y, 980, 176, "Turn the drawing")->transform();
    struct Turn {
        const char* name;
        const char* caption;
        void (GameManagerP4D::*call)();
    };
    // Except for "Fire", a button's name here is also the name of its method, and the loop below
    // relies on that. A new entry whose two names differ needs its own case there.
    const Turn turns[11] = {
        {"alphaP", "α +5", &GameManagerP4D::alphaP},       {"alphaM", "α −5", &GameManagerP4D::alphaM},
        {"alphaPP", "α +120", &GameManagerP4D::alphaPP},   {"alphaMM", "α −120", &GameManagerP4D::alphaMM},
        {"alphaReset", "α 0", &GameManagerP4D::alphaReset}, {"thetaP", "θ +5", &GameManagerP4D::thetaP},
        {"thetaM", "θ −5", &GameManagerP4D::thetaM},       {"thetaPP", "θ +90", &GameManagerP4D::thetaPP},
        {"thetaMM", "θ −90", &GameManagerP4D::thetaMM},    {"thetaReset", "θ 0", &GameManagerP4D::thetaReset},
        {"Fire", "Again", &GameManagerP4D::Fire_clicked},
    };
    for (int i = 0; i < 11; ++i) {
        const Turn& u = turns[i];
        // Six to a row: i = 7, "thetaPP", falls in column 1 of row 1, so x = 172 and y = 88.
        const float x = 12 + (i % 6) * 160.0f, y = 44 + (i / 6) * 44.0f;
        // The comparison with a std::string compares the text; two plain character pointers would
        // compare addresses.
        Handler(a, u.name, x, y, 150, u.caption, gm, u.name == std::string("Fire") ? "Fire_clicked" : u.name,
                [call = u.call](GameManagerP4D& g) { (g.*call)(); });
    }
    const SliderRowParts bar = MakeSliderRow("TravelTime", a, 12, 132, 956, "Travel time", false, {});
    // One step is a quarter of a second, so 1 to 12 covers 0.25 s to 3 s, and the lowest step
    // keeps the time above zero.
    bar.slider->setMinValue(1);
    bar.slider->setMaxValue(12);
    bar.slider->setWholeNumbers(true);
    // Turns seconds into steps: 1.5 s gives 6. The value comes from the manager, so there is no
    // need to tell it.
    bar.slider->SetValueWithoutNotify(gm.timeToGo / 0.25f);
    auto* progress = bar.slider->gameObject()->AddComponent<SliderProgressBar>();
    progress->slider = bar.slider;
    progress->valueText = bar.value->gameObject();
    progress->SetExternalValueText("");
    // The target arrives as a plain Object; the cast gives null for null or another type, and then
    // nothing is called.
    bar.slider->onValueChanged.AddPersistentListener(&gm, "ttogoBarChanged", [](Object* o) {
        if (auto* m = dynamic_cast<GameManagerP4D*>(o)) m->ttogoBarChanged();
    });
    // The manager keeps the bar, not the bare slider. The Songs tab reaches the slider through
    // this field to keep its own bar in step.
    gm.TtGoBar = progress;
    gm.tmpTtogo = bar.value;
}

// The song tab "ItemMidiSongs": cards and filters on the left; the song, the transport, the
// read-outs, the sync and travel-time sliders and the save on the right, with the angles and
// the timings window.
LmdPlanetGUI* BuildSongsTab(RoomMenu& menu, GameManagerP4D& gm, GameObject* songs) {
    GameObject* page = AddMenuTab(menu, "Songs", "MidiSongsTab");
    NameTabs(menu, "ItemMidiSongs");
    Transform* p = page->transform();
    // The player component goes on `songs`, not on the page, so it does not depend on the page
    // being shown. `songs` must not be null here; the caller checks it.
    auto* gui = songs->AddComponent<LmdPlanetGUI>();
    PlaceSongFilters(*gui, p, 10, 8);
    const SongList list = PlaceSongList(p, 10, 52, 410, 486);
    gui->listVerticalLMD = list.content;
    gui->lmdSongEntryPrefab = list.cardTemplate;
    gui->textLmdStatus = Label("Status", p, 10, 542, 410, 32, "Loading LMD songs...", 17);

    // Makes a button whose name is also the method name given to the listener. The outer function
    // borrows the locals by reference and is used only while this tab is built; the listener that
    // stays behind holds just the copied member pointer.
    auto button = [&](const char* name, float x, float y, float w, const char* caption, void (LmdPlanetGUI::*call)()) {
        ui::Button* b = MakeButton(name, p, x, y, w, 40, caption, 20);
        b->onClick.AddPersistentListener(gui, name, [call](Object* o) {
            if (auto* g = dynamic_cast<LmdPlanetGUI*>(o)) (g->*call)();
        });
        return b;
    };
    const float x = 436;
    gui->tmpInfoTitle = Label("InfoTitle", p, x, 8, 330, 32, "", 22);
    gui->tmpInfoArtist = Label("InfoArtist", p, x, 40, 330, 26, "", 17);
    gui->tmpInfoDuration = Label("InfoDuration", p, x, 66, 120, 26, "", 17);
    gui->tmpInfoChordCount = Label("InfoChordCount", p, x + 124, 66, 200, 26, "", 17);
    ui::Button* play = button("OnPlayPauseClicked", x, 100, 104, "Play", &LmdPlanetGUI::OnPlayPauseClicked);
    gui->tmpPlayPauseLabel = play->GetComponentInChildren<ui::TextBase>(true);
    button("OnPauseClicked", x + 112, 100, 104, "Pause", &LmdPlanetGUI::OnPauseClicked);
    button("OnStopClicked", x + 224, 100, 104, "Stop", &LmdPlanetGUI::OnStopClicked);
    // Shown for path songs only; its arrow turns while the walk goes backwards.
    ui::Button* reverse = button("OnReverseButtonClicked", x + 336, 100, 104, "Back", &LmdPlanetGUI::OnReverseButtonClicked);
    gui->reverseButtonGo = reverse->gameObject();
    // The arrow is a child of the button, so hiding the button hides it too. Its transform is
    // kept, not its text, because it is turned.
    gui->reverseButtonIcon = Label("ReverseIcon", reverse->transform(), 78, 4, 22, 32, ">", 20, TextAnchor::MiddleCenter)->transform();
    gui->tmpCurrentTime = Label("CurrentTime", p, x, 146, 160, 30, "0:00 / 0:00", 20);
    gui->tmpCurrentChord = Label("CurrentChord", p, x + 170, 146, 160, 30, "", 24);
    const char* names[5] = {"ChordPrev", "ChordCurrent", "ChordNext1", "ChordNext2", "ChordNext3"};
    Ref<ui::TextBase>* strip[5] = {&gui->tmpChordPrev, &gui->tmpChordCurrent, &gui->tmpChordNext1, &gui->tmpChordNext2,
                                   &gui->tmpChordNext3};
    // The table holds the addresses of five separate fields of the player, so one loop can fill
    // them; entry 1, the current chord, gets the larger letters.
    for (int i = 0; i < 5; ++i)
        *strip[i] = Label(names[i], p, x + i * 66.0f, 180, 62, 34, "", i == 1 ? 24 : 20, TextAnchor::MiddleCenter);

    // The sync in quarter seconds; the travel time in quarter seconds, the View tab's bar too.
    SliderRowLayout row;
    // Both slider rows use these widths, so their bars line up under each other.
    row.captionWidth = 110;
    row.valueWidth = 130;
    const SliderRowParts sync = MakeSliderRow("SyncOffset", p, x, 222, 554, "Sync", false, row);
    // Steps of a quarter second either way: -8 to 8 is 2 s early to 2 s late, and -3 stands for
    // -750 ms.
    sync.slider->setMinValue(-8);
    sync.slider->setMaxValue(8);
    sync.slider->setWholeNumbers(true);
    sync.slider->SetValueWithoutNotify(0);
    // Written by hand, since setting the slider without notice calls no listener that could fill
    // the label.
    sync.value->text = "Sync: 0ms";
    gui->syncSlider = sync.slider;
    gui->tmpSyncLabel = sync.value;
    GameObject* ttgoParent = Placed("TtgoParent", p, x, 266, 554, 40);
    const SliderRowParts travel = MakeSliderRow("TravelTimeSongs", ttgoParent->transform(), 0, 0, 554, "Travel", false, row);
    // Null when no View tab was built before this one; the slider then starts from the manager's
    // time and the two-way link below is left out.
    ui::Slider* viewBar = gm.TtGoBar ? gm.TtGoBar->slider.get() : nullptr;
    travel.slider->setMinValue(1);
    travel.slider->setMaxValue(12);
    travel.slider->setWholeNumbers(true);
    travel.slider->SetValueWithoutNotify(viewBar ? viewBar->value() : gm.timeToGo / 0.25f);
    // The read-out sits on the very label it writes, so the two live and go together.
    travel.value->gameObject()->AddComponent<TravelTimeReadout>()->text = travel.value;
    travel.slider->onValueChanged.AddPersistentListener(&gm, "ttogoBarChanged", [view = Ref<ui::Slider>(viewBar),
                                                                                 sl = Ref<ui::Slider>(travel.slider)](Object* o) {
        // ttogoBarChanged takes no value and the manager holds the View bar, so that bar must have
        // the new number before the call. It is set without notice, or its own listeners would
        // call the manager a second time. Moving this slider to 8 sets the View bar to 8 and then
        // calls the manager once, for 2 s.
        if (view && sl) view->SetValueWithoutNotify(sl->value());
        if (auto* m = dynamic_cast<GameManagerP4D*>(o)) m->ttogoBarChanged();
    });
    if (viewBar)
        viewBar->onValueChanged.AddListener([sl = Ref<ui::Slider>(travel.slider)](float v) {
            // The way back, from the View bar to this one. Also without notice, so the two sliders
            // do not set each other off in a loop; the manager hears of the change from the View
            // bar's own listener.
            if (sl) sl->SetValueWithoutNotify(v);
        });
    gui->ttgoSlider = travel.slider;
    gm.TtgoParent = ttgoParent;

    ui::Button* save = button("OnSaveSyncClicked", x, 314, 216, "Save sync", &LmdPlanetGUI::OnSaveSyncClicked);
    gui->saveButton = save->gameObject();
    gui->tmpCurAlpha = Label("CurAlpha", p, x + 232, 314, 150, 40, "α: 0.0", 20);
    gui->tmpCurTheta = Label("CurTheta", p, x + 390, 314, 150, 40, "θ: 0.0", 20);
    gui->tmpTvInfoTitle = Label("TvInfoTitle", p, x, 362, 330, 56, "", 17, TextAnchor::UpperLeft);
    gui->tmpTvInfo = Label("TvInfo", p, x + 340, 362, 214, 84, "", 17, TextAnchor::UpperLeft);
    Label("TabNote", p, x, 452, 554, 100,
          "Choose a song: the planets turn to each chord as the music plays. A path song is walked without "
          "music, forwards or, with Back, backwards. Sync moves the chords against the music in quarter "
          "seconds; Save sync keeps it, and the travel time, in the song's file. F7: the first chord times.",
          16, TextAnchor::UpperLeft);

    // The timings window over the right side, hidden until F7.
    GameObject* timings = MakeGroup("JsonTimings", p, 776, 8, 214, 440, "Chord times");
    gui->tmpJsonTimings = Label("JsonTimingsText", timings->transform(), 10, 40, 196, 392, "", 15, TextAnchor::UpperLeft);
    timings->SetActive(false);
    gui->jsonTimingsPanel = timings;
    gm.lmdPlanetGUI = gui;
    // The manager's list and the player's are the same content object, so cards added through
    // either appear in both.
    gm.listHorizontal = gui->listVerticalLMD;
    return gui;
}


// The tab "ItemSongsFolder": the visitor's own songs as a row of cards, "ListHorizontalMovies",
// which the songs-folder player fills; a click hands the card's song to the room's manager,
// which starts the torus on it (and the player its recording).
void BuildSongsFolderTab(RoomMenu& menu, GameManagerP4D& gm) {
    GameObject* page = AddMenuTab(menu, "My songs", "SongsFolderTab");
    NameTabs(menu, "ItemSongsFolder");
    Transform* p = page->transform();
    Label("Heading", p, 10, 8, 980, 36, "Your recorded songs, from the Songs folder", 24);

    GameObject* view = Placed("ListHorizontalMovies", p, 10, 52, 980, 176);
    AddImage(view, {0, 0, 0, 0.35f});
    // Clips the row to the view; without it a long row of cards would be drawn across the page.
    view->AddComponent<ui::RectMask2D>();
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    GameObject* row = Rect("Row", view->transform(), {0, 0}, {0, 1});
    // Held at the left edge with the pivot there too, so the row grows to the right as cards are
    // added and the first card stays in place.
    ui::RectTransform::Of(row)->setPivot({0, 0.5f});
    auto* layout = row->AddComponent<ui::HorizontalLayoutGroup>();
    // Keeps a few cards at their own width instead of spreading them over the spare room.
    layout->childForceExpandWidth = false;
    layout->spacing = 8;
    layout->padding = {8, 8, 8, 8};
    // The row is as wide as its cards need. Three take 3 x 300 + 2 x 8 + 16 = 932 and fit in the
    // view's 980; four take 1240, and the row can be scrolled.
    row->AddComponent<ui::ContentSizeFitter>()->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = ui::RectTransform::Of(row);

    // A card: the folder's name over the artist, title and length.
    GameObject* card = Placed("SongCard", p, 0, 0, 300, 160);
    // The layout group takes the card's width from here, so this is the number to change, along
    // with the size above, for wider cards.
    card->AddComponent<ui::LayoutElement>()->preferredWidth = 300;
    AddImage(card, {0.16f, 0.17f, 0.21f, 0.97f});
    auto* item = card->AddComponent<ui::kit::CardItem>();
    item->titleText = AddText(Rect("Title", card->transform(), {0, 1}, {1, 1}, {10, -44}, {-10, -6}), "", 22);
    item->descriptionText =
        AddText(Rect("Description", card->transform(), {0, 0}, {1, 1}, {10, 8}, {-10, -48}), "", 18, TextAnchor::UpperLeft);
    // Only a pattern for the list's cards; left active it would show at the top left of the page,
    // over the heading.
    card->SetActive(false);

    auto* list = view->AddComponent<ui::kit::CardList>();
    // Cards belong in the row, not in the view: the row is what the layout group arranges and the
    // scroll rect moves.
    list->content = row->transform();
    list->cardTemplate = card;
    list->onCardClicked.AddPersistentListener(&gm, "cardClicked", [](Object* o) {
        // No card is passed on: cardClicked takes no argument, so the manager has to find out for
        // itself which one was chosen.
        if (auto* m = dynamic_cast<GameManagerP4D*>(o)) m->cardClicked();
    });

    gm.textSongInfo = Label("SongInfo", p, 10, 240, 480, 96, "", 20, TextAnchor::UpperLeft);
    Label("StatusCaption", p, 510, 240, 100, 36, "Status:", 20);
    // Starts with the status as it stands when the panel is built, so a load that ended earlier is
    // already shown.
    gm.textSongStatus = Label("SongStatus", p, 610, 240, 200, 36, Vodavi::songLoadStatus, 20);
    Label("PlayingCaption", p, 510, 280, 100, 36, "Song:", 20);
    gm.tmpModelName = Label("ModelName", p, 610, 280, 380, 36, "", 20);
    MethodButton("StopClicked", p, 830, 240, 160, "Stop", gm, "StopClicked", [](GameManagerP4D& m) { m.StopClicked(); });
    Label("TabNote", p, 10, 348, 980, 180,
          "Click a card: the torus turns to each note and triad of the song as its recording plays. "
          "Page Up and Page Down load the next or the previous song without playing it; M builds the cards "
          "again. To add a song, copy its folder (Info.txt and a .wav recording) into the folder Songs of the "
          "museum's data folder; the room lists it when it opens.",
          17, TextAnchor::UpperLeft);
}

}  // namespace

// The View tab must come before the Songs tab, which otherwise finds no bar to link its travel
// time to. Without `songs` there is no Songs tab and `pathPlayer` goes unused; the visitor's own
// songs get their tab either way.
GameObject* BuildPlanet4DPanel(RoomMenu& menu, GameManagerP4D& gm, GameObject* songs, LmdPathPlayer* pathPlayer) {
    BuildMovesTab(menu, gm, true);
    BuildViewTab(menu, gm);
    if (songs) BuildSongsTab(menu, gm, songs)->pathPlayer = pathPlayer;
    BuildSongsFolderTab(menu, gm);
    return menu.contents;
}

// The View page here holds only the angles group. The interval panel, the indicator switches and
// the song fields of the manager are not set by this function, so code shared by both panels must
// allow for their being empty.
GameObject* BuildPlanetDrawPanel(RoomMenu& menu, GameManagerP4D& gm) {
    BuildMovesTab(menu, gm, false);
    GameObject* page = AddMenuTab(menu, "View", "ViewTab");
    NameTabs(menu, "ItemView");
    BuildAnglesGroup(page->transform(), 8, gm);
    return menu.contents;
}

}  // namespace museum
