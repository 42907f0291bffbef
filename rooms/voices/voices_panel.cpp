/*
 * Builds the room's menu pages and ties them to a new GameManagerVoices. BuildVoicesPanel creates
 * the manager first, because the page builders store in it the labels, rows and sliders it works
 * with later. Most buttons carry no handler of their own: they come from Control and act through
 * their object name, so the name strings are part of the behaviour and the captions are not. The
 * tipi turn buttons, the volume sliders and the chord walk switch are wired directly to methods
 * instead. Each new menu tab is renamed straight after it is added, while it is still the last
 * one.
 */
#include "rooms/voices/voices_panel.hpp"

#include <string>
#include <utility>

#include "engine/ui/rect_transform.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "rooms/voices/voices_pointer.hpp"
#include "services/autopilot/autopilot_buttons.hpp"
#include "services/autopilot/rate_row.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

// Caption colour for the buttons made by Control and for the two choice buttons of the autopilot
// page.
const Color kDarkCaption{0.08f, 0.09f, 0.12f, 1};

// A control named by its action: the pointer bridge sends the name to the click dispatcher
// and, while it is dragged, to the drag dispatcher.
Button* Control(const std::string& action, Transform* parent, float x, float y, float w, const std::string& caption,
                float size = 18) {
    // The height is fixed at 34, so the layouts below can step their rows by 42 to 50 units
    // without overlap.
    Button* b = MakeButton(action, parent, x, y, w, 34, caption, size);
    b->gameObject()->AddComponent<MouseClicker>();
    if (auto* img = b->gameObject()->GetComponent<Image>()) img->color = MouseClicker::k_Rest;
    if (auto* t = b->GetComponentInChildren<TextBase>(true)) t->color = kDarkCaption;
    return b;
}

// The tab that AddMenuTab made last, renamed so that the panel can follow it; its clicks are
// click names too.
void NameTab(const RoomMenu& menu, TabItem* tab, const std::string& name) {
    // LastTab returns null when the list holds no tab, so a null is let through here quietly.
    if (!tab) return;
    tab->gameObject()->setName(name);
    // The name is captured by value, because the caller's string is gone by the time a click
    // arrives.
    if (tab->button) tab->button->onClick.AddListener([name] { VodaviVoices::KeyClicked(name); });
}

TabItem* LastTab(const RoomMenu& menu) {
    // Walks from the end and skips children without a TabItem, so trailing objects of another kind
    // do not hide the newest tab.
    for (int i = menu.tabList->childCount() - 1; i >= 0; --i)
        if (auto* t = menu.tabList->GetChild(i)->gameObject()->GetComponent<TabItem>()) return t;
    return nullptr;
}

GameObject* Section(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& title) {
    // The title takes the top strip of the group, which is why contents start some 36 to 40 units
    // down.
    GameObject* g = MakeGroup(name, parent, x, y, w, h, title);
    return g;
}

void BuildVoicesTab(GameManagerVoices& gm, Transform* page) {
    // Families and layouts.
    Transform* models = Section("Models", page, 10, 8, 610, 190, "Model (family and layout)")->transform();
    // Each pair is the click name, then the visible caption. A caption can change freely; a
    // changed name no longer reaches the same action.
    const std::pair<const char*, const char*> layouts[] = {
        {"SetGeoMode01", "Free"},      {"SetGeoMode71", "Tipis"},      {"SetGeoMode10", "Line"},
        {"SetGeoMode11", "Circle"},    {"SetGeoMode20", "Square"},     {"SetGeoMode21", "Triangle"},
        {"SetGeoMode22", "Cylinder"},  {"SetGeoMode23", "Moebius"},    {"SetGeoMode30", "Cube"},
        {"SetGeoMode31", "All Space"}, {"SetGeoMode32", "Sector"},     {"Escape", "Redraw"}};
    // Six to a row: n = 7, Moebius, lands at x = 110, y = 84. The bound has to match the length of
    // the table.
    for (int n = 0; n < 12; ++n)
        Control(layouts[n].first, models, 10 + (n % 6) * 100.0f, 40 + (n / 6) * 44.0f, 94, layouts[n].second, 16);
    Label("Model Caption", models, 10, 130, 80, 40, "Now", 18);
    // Left empty here; the manager holds the reference through which the text can be filled in.
    gm.textModel = Label("textModel", models, 90, 130, 300, 40, "", 22);

    // How many free voices.
    Transform* count = Section("Count", page, 630, 8, 360, 100, "Free voices")->transform();
    Control("V1On", count, 10, 40, 80, "1");
    // Buttons 2 to 4 are kept in the manager, while button 1 needs no reference and has none.
    gm.button2V = Control("V2On", count, 95, 40, 80, "2")->gameObject();
    gm.button3V = Control("V3On", count, 180, 40, 80, "3")->gameObject();
    gm.button4V = Control("V4On", count, 265, 40, 80, "4")->gameObject();

    // One voice a scale step up or down; the rows of voices 2 to 4 show with their count.
    Transform* steps = Section("Steps", page, 10, 206, 610, 250, "A voice one scale step down or up")->transform();
    // Pointers to the manager's own fields, so that the loop can fill them as it makes the rows.
    // Voice 1 has no field, hence the null that the loop tests for.
    Ref<GameObject>* rows[] = {nullptr, &gm.panel2D, &gm.panel3D, &gm.panel4D};
    const char* up[] = {"V1P", "V2P", "V3P", "V4P"};
    const char* down[] = {"V1M", "V2M", "V3M", "V4M"};
    // Shown as text only; nothing here binds these keys.
    const char* keys[] = {"F / T", "G / Y", "H / U", "J / I"};
    for (int v = 0; v < 4; ++v) {
        // Rows are 42 units apart, so the third (v = 2) starts at y = 120. Caption, buttons and
        // key hint are children of the row and show or hide with it.
        GameObject* row = Placed("Voice" + std::to_string(v + 1), steps, 10, 36 + v * 42.0f, 380, 40);
        Label("Caption", row->transform(), 0, 0, 90, 40, "Voice " + std::to_string(v + 1), 18);
        Control(down[v], row->transform(), 95, 3, 60, "-", 22);
        Control(up[v], row->transform(), 160, 3, 60, "+", 22);
        Label("Keys", row->transform(), 230, 0, 150, 40, keys[v], 16);
        if (rows[v]) *rows[v] = row;
    }
    // The rows end at x = 390, so this block stands clear of them at 400 and is a separate object
    // in panelAllD.
    GameObject* all = Placed("AllVoices", steps, 400, 36, 200, 170);
    gm.panelAllD = all;
    Control("VAM", all->transform(), 0, 3, 95, "All -");
    Control("VAP", all->transform(), 100, 3, 95, "All +");
    Control("Order", all->transform(), 0, 45, 195, "Sort (O)");
    Control("ModRReset", all->transform(), 0, 87, 195, "Home (X)");

    // The free voices' rules, and the tipis' turn.
    GameObject* ostrel = Section("Ostrel", page, 630, 116, 360, 200, "Free voices: rules");
    gm.panelCommandsOstrel = ostrel;
    Transform* o = ostrel->transform();
    // Each click name goes with the manager field that receives its state label. The captions
    // array runs in the same order and must be kept parallel.
    const std::pair<const char*, Ref<TextBase>*> rules[] = {
        {"Overlap", &gm.textOverlap}, {"Poly", &gm.textPoly}, {"AutoOrder", &gm.textOrder}};
    const char* captions[] = {"Overlap", "Lines", "Sorting"};
    for (int n = 0; n < 3; ++n) {
        Control(rules[n].first, o, 10, 40 + n * 44.0f, 150, captions[n]);
        *rules[n].second = Label(std::string(rules[n].first) + " State", o, 175, 37 + n * 44.0f, 160, 40, "", 20);
    }
    GameObject* tipi = Section("TipiTurn", page, 630, 324, 360, 100, "Tipis turning");
    gm.tipiGui = tipi;
    // The name serves both as the button's object name and as the label of its persistent
    // listener; the third table, turnCaptions, follows the same order.
    const std::pair<const char*, void (GameManagerVoices::*)()> turns[] = {
        {"TRot-", &GameManagerVoices::TRotM}, {"TRot0", &GameManagerVoices::TRotStop}, {"TRot+", &GameManagerVoices::TRotP}};
    const char* turnCaptions[] = {"<", "Stop", ">"};
    for (int n = 0; n < 3; ++n) {
        Button* b = Control(turns[n].first, tipi->transform(), 10 + n * 115.0f, 40, 105, turnCaptions[n]);
        b->onClick.AddPersistentListener(&gm, turns[n].first, turns[n].second);
    }
    // Sits below the Steps group, which ends at y = 456.
    gm.hoverText = Label("HoverText", page, 10, 470, 980, 40, "", 18);
}

void BuildViewTab(GameManagerVoices& gm, Transform* page) {
    Transform* scale = Section("Scale", page, 10, 8, 480, 200, "Scale")->transform();
    Control("ScM", scale, 10, 40, 60, "<", 22);
    gm.textScale = Label("textScale", scale, 80, 37, 200, 40, "", 22, TextAnchor::MiddleCenter);
    Control("ScP", scale, 290, 40, 60, "> ", 22);
    Control("ShowScales", scale, 360, 40, 110, "All");
    GameObject* chooser = Placed("ScaleChooser", scale, 10, 90, 460, 100);
    gm.panelScale = chooser;
    // The index gives both the click name and the caption, so the two cannot drift apart. Three to
    // a row: s = 4 lands at x = 152, y = 44.
    for (int s = 0; s < VodaviVoices::k_ScaleCount; ++s)
        Control("SetScale" + std::to_string(s), chooser->transform(), (s % 3) * 152.0f, (s / 3) * 44.0f, 146,
                VodaviVoices::scaleName[s], 16);

    Transform* spin = Section("Spin", page, 500, 8, 490, 200, "Spin")->transform();
    const std::pair<const char*, const char*> spins[] = {{"ModRX-", "X -"}, {"ModRX+", "X +"}, {"ModRY-", "Y -"},
                                                         {"ModRY+", "Y +"}, {"ModRStop", "Stop"}, {"ModRReset", "Upright"}};
    // Two to a row, so each axis has its minus and plus side by side: n = 3, "ModRY+", lands at x
    // = 170, y = 84.
    for (int n = 0; n < 6; ++n) Control(spins[n].first, spin, 10 + (n % 2) * 160.0f, 40 + (n / 2) * 44.0f, 150, spins[n].second);
    Label("SpinKeys", spin, 340, 40, 140, 120, "C V B N\nSpace, X", 16, TextAnchor::UpperLeft);

    // Sizes: drag on a sign to grow or shrink, click the middle to reset.
    Transform* sizes = Section("Sizes", page, 10, 216, 480, 190, "Sizes (drag on - or +)")->transform();
    // Stems of the click names: "PlaS" becomes "PlaS-", "PlaSReset" and "PlaS+". The captions
    // array must keep the same order.
    const char* names[] = {"PlaS", "ModS", "ProbS"};
    const char* captions[] = {"Notes", "Space", "Probe"};
    for (int n = 0; n < 3; ++n) {
        GameObject* row = Placed(std::string(captions[n]) + "Row", sizes, 10, 38 + n * 46.0f, 460, 40);
        Label("Caption", row->transform(), 0, 0, 90, 40, captions[n], 18);
        Control(std::string(names[n]) + "-", row->transform(), 100, 3, 80, "-", 22);
        Control(std::string(names[n]) + "Reset", row->transform(), 190, 3, 100, "Reset");
        Control(std::string(names[n]) + "+", row->transform(), 300, 3, 80, "+", 22);
        // The probe's row is the only one of the three that the manager keeps a reference to.
        if (n == 2) gm.probeGui = row;
    }

    GameObject* filters = Section("Levels", page, 500, 216, 490, 100, "Chord lattice levels");
    gm.filtersGui = filters;
    Control("cfl00", filters->transform(), 10, 40, 220, "Level 0 on / off");
    Control("cfl01", filters->transform(), 240, 40, 220, "Level 1 on / off");

    Transform* panels = Section("RoomPanels", page, 500, 324, 490, 100, "Room panels")->transform();
    Control("ButtonShowPiano", panels, 10, 40, 150, "Keyboard");
    Control("ButtonShowHotKeys", panels, 170, 40, 150, "Keys");
    Control("F1", panels, 330, 40, 150, "Help size");
}

void BuildSoundTab(GameManagerVoices& gm, Transform* page) {
    Transform* sets = Section("Sounds", page, 10, 8, 480, 100, "Notes")->transform();
    const char* sounds[] = {"Piano", "Organ", "Pluck", "Harp"};
    // The position in the list becomes the number in the click name, so reordering the captions
    // changes which name each one sends.
    for (int n = 0; n < 4; ++n) Control("Snd" + std::to_string(n), sets, 10 + n * 115.0f, 40, 105, sounds[n]);
    Transform* loops = Section("Loops", page, 500, 8, 490, 100, "Background loop")->transform();
    // Five buttons, as the bound is inclusive: 0 reads "Off", and n = 3 is "Blm3" with caption "3"
    // at x = 292.
    for (int n = 0; n <= 4; ++n) Control("Blm" + std::to_string(n), loops, 10 + n * 94.0f, 40, 86, n ? std::to_string(n) : "Off");

    Transform* volumes = Section("Volumes", page, 10, 116, 980, 150, "Volumes (drag on - or +, or the slider)")->transform();
    // The stem names all the widgets of a row, and the pointer tells the loop which manager field
    // takes its slider.
    const std::pair<const char*, Ref<Slider>*> rows[] = {{"VolL", &gm.VolLSlider}, {"VolT", &gm.VolTSlider}};
    const char* captions[] = {"Loop", "Notes"};
    for (int n = 0; n < 2; ++n) {
        const float y = 40 + n * 50.0f;
        Label(std::string(rows[n].first) + " Caption", volumes, 10, y, 90, 40, captions[n], 18);
        Control(std::string(rows[n].first) + "-", volumes, 100, y + 3, 60, "-", 22);
        Slider* s = MakeSlider(std::string(rows[n].first) + "Slider", volumes, 175, y + 10, 600, 20);
        // The range is set before any listener is attached, so a change caused by it does not
        // reach the manager.
        s->setMinValue(0);
        s->setMaxValue(1);
        *rows[n].second = s;
        Control(std::string(rows[n].first) + "+", volumes, 790, y + 3, 60, "+", 22);
    }
    // Has to come after the loop, which fills both slider references used here.
    gm.VolLSlider->onValueChanged.AddPersistentListener(&gm, "SetBackLoopVolume", &GameManagerVoices::SetBackLoopVolume);
    gm.VolTSlider->onValueChanged.AddPersistentListener(&gm, "SetTracksVolume", &GameManagerVoices::SetTracksVolume);
}

void BuildAutopilotTab(GameManagerVoices& gm, GameObject* host, Transform* page, VoicesAutopilot* autopilot) {
    Transform* keys = Section("KeyPilot", page, 10, 8, 480, 100, "Voices at random, one step a beat")->transform();
    Control("AutoPilot", keys, 10, 40, 200, "On / off");

    Transform* chords = Section("ChordPilot", page, 10, 116, 980, 330, "Triads on the clock, one voice a move")->transform();
    MyToggle* on = MakeSwitch("ChordAutopilot", chords, 10, 40, "Chord walk");
    // Without an autopilot the switch is still made, only with nothing behind it.
    if (autopilot)
        on->onValueChanged.AddPersistentListener(autopilot, "SetActive", &VoicesAutopilot::SetActive);
    Label("Choice Caption", chords, 10, 90, 100, 40, "Choice", 18);
    // Made with MakeButton rather than Control, so these two get no MouseClicker; the manager
    // holds them as buttons.
    gm.btnSelectionRandom = MakeButton("SelectionRandom", chords, 110, 93, 150, 34, "Random", 18);
    gm.btnSelectionAlternate = MakeButton("SelectionAlternate", chords, 270, 93, 150, 34, "Nearest", 18);
    // They bypass Control, so their block and caption colours are set by hand.
    for (Button* b : {gm.btnSelectionRandom.get(), gm.btnSelectionAlternate.get()}) {
        if (auto* img = b->gameObject()->GetComponent<Image>()) img->color = Color(1, 1, 1, 1);
        if (auto* t = b->GetComponentInChildren<TextBase>(true)) t->color = kDarkCaption;
    }
    gm.txtSelectionMode = Label("SelectionModeText", chords, 440, 90, 200, 40, "", 20);

    PlaceRateRow(host, chords, 10, 140);

    Label("Redundancy Caption", chords, 10, 190, 100, 40, "Doubling", 18);
    // The component goes on the host object, not on the page, while its buttons are children of
    // the page's group.
    auto* redundancy = host->AddComponent<RedundancyFilterButtonGroup>();
    // Runs up to and including k_NoLimit, whose button reads "any". Buttons are appended in order,
    // so a button's place in the list equals the number in its name; i = 2 lands at x = 250.
    for (int i = 0; i <= RedundancyFilterButtonGroup::k_NoLimit; ++i)
        redundancy->buttons.emplace_back(MakeButton("Redundancy" + std::to_string(i), chords, 110 + i * 70.0f, 193, 60,
                                                    34, i == RedundancyFilterButtonGroup::k_NoLimit ? "any" : std::to_string(i), 18));
    redundancy->target = &gm;
}

}  // namespace

GameManagerVoices* BuildVoicesPanel(RoomMenu& menu, const VoicesPanelParts& parts) {
    // Comes before the page builders, which all write into it.
    auto* gm = GameObject::Create("GameManagerVoices")->AddComponent<GameManagerVoices>();
    gm->theGUI = menu.tabs;
    NameTab(menu, menu.introTab, "ItemInfo");
    // The Help tab already exists in the list, so it is looked up by its name, which NameTab then
    // replaces with "ItemHelp".
    for (int i = 0; i < menu.tabList->childCount(); ++i)
        if (GameObject* t = menu.tabList->GetChild(i)->gameObject(); t->name() == "Help")
            NameTab(menu, t->GetComponent<TabItem>(), "ItemHelp");

    // AddMenuTab returns the page, not the tab entry, so LastTab must fetch the entry before the
    // next tab is added.
    GameObject* voices = AddMenuTab(menu, "Voices", "VoicesTab");
    NameTab(menu, LastTab(menu), "ItemVoices");
    GameObject* view = AddMenuTab(menu, "View", "ViewTab");
    NameTab(menu, LastTab(menu), "ItemView");
    GameObject* sound = AddMenuTab(menu, "Sound", "SoundTab");
    NameTab(menu, LastTab(menu), "ItemSound");
    GameObject* pilot = AddMenuTab(menu, "Autopilot", "AutopilotTab");
    NameTab(menu, LastTab(menu), "ItemAutopilot");

    // A missing root leaves the manager's own value in place, whereas the four tipis are assigned
    // as they come.
    if (parts.modelRoot) gm->modelRoot = parts.modelRoot;
    gm->tipi1D = parts.tipis[0];
    gm->tipi2D = parts.tipis[1];
    gm->tipi3D = parts.tipis[2];
    gm->tipi4D = parts.tipis[3];
    BuildVoicesTab(*gm, voices->transform());
    BuildViewTab(*gm, view->transform());
    BuildSoundTab(*gm, sound->transform());
    BuildAutopilotTab(*gm, menu.mainGui, pilot->transform(), parts.autopilot);
    // Gives the autopilot the same manager that the redundancy buttons have as their target.
    if (parts.autopilot) parts.autopilot->redundancyTarget = gm;
    return gm;
}

}  // namespace museum
