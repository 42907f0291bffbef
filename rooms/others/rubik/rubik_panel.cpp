/*
 * Lays out the room's two menu pages in fixed coordinates and wires their controls to the room's
 * components. The widgets are made even where a component is null; such controls just stay
 * unbound. Most buttons call their component directly, while the whole-cube buttons are handed to
 * the manager as a list with their move names. Readouts go the other way: the map and the manager
 * receive the panels and texts they are to fill. Listeners hold references that are checked at
 * each click, so the menu may outlive the components.
 */
#include "rooms/others/rubik/rubik_panel.hpp"

#include <array>
#include <string>

#include "frame/panels/panel_kit.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

namespace {

constexpr float kCell = 34, kCellGap = 3, kFaceGap = 8;
// Three cells and the two gaps between them: 3 * 34 + 2 * 3 = 108.
constexpr float kFaceSize = 3 * kCell + 2 * kCellGap;

// Places one face of the net by its column and row, with a stride of 108 + 8 = 116. Front, at
// column 1 and row 1 with origin (20, 50), lands at (136, 166). The cells are created row by row,
// so cell 5 is column 2 of row 1, at (74, 37) inside the panel.
Transform* facePanel(Transform* parent, const std::string& name, int netColumn, int netRow, float x0, float y0) {
    const float x = x0 + netColumn * (kFaceSize + kFaceGap), y = y0 + netRow * (kFaceSize + kFaceGap);
    GameObject* panel = Placed("Map " + name, parent, x, y, kFaceSize, kFaceSize);
    for (int k = 0; k < 9; ++k) {
        GameObject* cell = Placed(name + " " + std::to_string(k), panel->transform(), (k % 3) * (kCell + kCellGap),
                                  (k / 3) * (kCell + kCellGap), kCell, kCell);
        AddImage(cell, Color(0.3f, 0.3f, 0.32f, 1))->raycastTarget = false;
    }
    return panel->transform();
}

// A click on a button calls `fn` on the component while it lives.
template <class T, class Fn>
void bind(ui::Button* b, T* target, Fn fn) {
    // Captured in place of the raw pointer, which would dangle if the component were destroyed
    // before the button.
    Ref<T> ref(target);
    b->onClick.AddListener([ref, fn] {
        if (T* t = ref.get()) fn(*t);
    });
}

// Needs a non-null `parts.map`, which the caller checks; the other parts may be null.
void buildCubePage(RoomMenu& menu, const RubikPanelParts& parts) {
    Transform* p = AddMenuTab(menu, kRubikTabLabel, kRubikTabName)->transform();
    Transform* net = MakeGroup("CubeMap", p, 10, 10, 4 * kFaceSize + 3 * kFaceGap + 40,
                               3 * kFaceSize + 2 * kFaceGap + 70, "The cube, unfolded")
                         ->transform();
    CubeMap& map = *parts.map;
    const float x0 = 20, y0 = 50;
    map.up = facePanel(net, "Up", 1, 0, x0, y0);
    map.left = facePanel(net, "Left", 0, 1, x0, y0);
    map.front = facePanel(net, "Front", 1, 1, x0, y0);
    map.right = facePanel(net, "Right", 2, 1, x0, y0);
    map.back = facePanel(net, "Back", 3, 1, x0, y0);
    map.down = facePanel(net, "Down", 1, 2, x0, y0);

    GameManagerRubik* m = parts.manager;
    Transform* whole = MakeGroup("WholeCube", p, 530, 10, 460, 150, "Turn the whole cube")->transform();
    const std::array<const char*, 6> axes{"X+", "Y+", "Z+", "X-", "Y-", "Z-"};
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // `i / 3` is an integer division and picks the row: button 4, "Y-", gets column 1 and row
        // 1, so x = 165 and y = 95.
        ui::Button* b = MakeButton(std::string("Cube ") + axes[i], whole, 20 + (i % 3) * 145.0f, 45 + (i / 3) * 50.0f,
                                   130, 40, axes[i], 20);
        // Not bound here: the button and its move name are appended together, so that equal
        // indices in the two lists belong to the same turn.
        if (m) {
            m->rightFaceButtons.emplace_back(b);
            m->rightFaceMoveNames.emplace_back(axes[i]);
        }
    }

    Transform* play = MakeGroup("Sequences", p, 530, 170, 460, 150, "Scramble and solve")->transform();
    ui::Button* shuffle = MakeButton("Shuffle", play, 20, 45, 205, 40, "Shuffle", 20);
    ui::Button* solve = MakeButton("Solve", play, 235, 45, 205, 40, "Solve", 20);
    ui::Button* random = MakeButton("RandomThenBack", play, 20, 95, 420, 40, "22 random turns, then back", 20);
    if (parts.automate) bind(shuffle, parts.automate, [](Automate& a) { a.Shuffle(); });
    if (parts.solver) bind(solve, parts.solver, [](SolveTwoPhase& s) { s.Solver(); });
    if (m) bind(random, m, [](GameManagerRubik& g) { g.RandomClicked(); });

    Transform* room = MakeGroup("Room", p, 530, 330, 460, 100, "Cube size")->transform();
    for (int size = 2; size <= 4; ++size) {
        const std::string caption = std::to_string(size) + " × " + std::to_string(size);
        ui::Button* b = MakeButton("Size " + std::to_string(size), room, 20 + (size - 2) * 95.0f, 45, 85, 40, caption, 18);
        // `size` is captured by value, so each listener keeps its own number after the loop has
        // moved on.
        if (m) bind(b, m, [size](GameManagerRubik& g) { g.SetCubeSizeClick(size); });
    }
    ui::Button* reset = MakeButton("Reset", room, 320, 45, 120, 40, "Reset", 20);
    if (m) bind(reset, m, [](GameManagerRubik& g) { g.ResetClicked(); });
}

void buildNotesPage(RoomMenu& menu, GameManagerRubik* m) {
    Transform* p = AddMenuTab(menu, kRubikNotesTabLabel, kRubikNotesTabName)->transform();
    Transform* texts = MakeGroup("FaceTexts", p, 10, 10, 480, 100, "Written on the facelets")->transform();
    ui::Button* minus = MakeButton("OptionMinus", texts, 20, 45, 50, 40, "<", 22);
    ui::Text* option = Label("OptionText", texts, 80, 45, 320, 40, "", 22, TextAnchor::MiddleCenter);
    ui::Button* plus = MakeButton("OptionPlus", texts, 410, 45, 50, 40, ">", 22);

    Transform* listen = MakeGroup("Listening", p, 10, 120, 480, 100, "Tone volumes (off: all alike)")->transform();
    MyToggle* proportional = MakeSwitch("Proportional", listen, 20, 50, "louder when frequent");
    proportional->startOn = true;

    Transform* top = MakeGroup("TopFace", p, 10, 300, 980, 190, "The notes on top: how many facelets carry each")
                         ->transform();
    GameObject* keyboard = Placed("Keyboard", top, 20, 45, 12 * 78.0f, 90);
    static const std::array<const char*, 12> kNames{"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    for (int k = 0; k < 12; ++k) {
        // A second character marks an accidental, sharp or flat: "Eb" has 'b' there, while "E" has
        // its terminating zero.
        const bool black = kNames[static_cast<std::size_t>(k)][1] != '\0';
        GameObject* key = Placed("Key " + std::to_string(k), keyboard->transform(), k * 78.0f, 0, 72, 90);
        AddImage(key, black ? Color(0.16f, 0.17f, 0.2f, 1) : Color(0.86f, 0.87f, 0.9f, 1))->raycastTarget = false;
        ui::Text* count = AddText(Stretch("Count", key->transform()), ".", 30, TextAnchor::MiddleCenter);
        count->color = black ? Color(0.95f, 0.95f, 0.95f, 1) : Color(0.08f, 0.09f, 0.12f, 1);
        // The name goes under the group and not under the keyboard, whose children thus stay the
        // twelve keys in order from C. Hence the extra 20 in x, which is the keyboard's own
        // offset.
        Label("Name " + std::to_string(k), top, 20 + k * 78.0f, 140, 72, 36, kNames[static_cast<std::size_t>(k)], 20,
              TextAnchor::MiddleCenter);
    }

    Transform* flags = MakeGroup("ToneFlags", p, 510, 10, 480, 280, "Tones sounding")->transform();
    ui::Text* flagText = Label("FlagText", flags, 20, 34, 440, 240, "", 16, TextAnchor::UpperLeft);

    // Without a manager the page is still drawn, but nothing fills or answers it.
    if (!m) return;
    m->optionTextInGui = option;
    m->keyboard = keyboard;
    m->textFaceUp = flagText;
    bind(minus, m, [](GameManagerRubik& g) { g.OptionMClicked(); });
    bind(plus, m, [](GameManagerRubik& g) { g.OptionPClicked(); });
    // `bind` takes a button and passes no value; the switch has to hand on its new state, so the
    // same lifetime check is written out here.
    Ref<GameManagerRubik> ref(m);
    proportional->onValueChanged.AddListener([ref](bool on) {
        if (GameManagerRubik* g = ref.get()) g->toggleListeningMode(on);
    });
}

}  // namespace

// Without a map the whole Cube page is left out, and with it the shuffle, solve and size controls;
// the manager then gets no whole-cube buttons either. The Notes page is added in either case.
void BuildRubikPanel(RoomMenu& menu, const RubikPanelParts& parts) {
    if (parts.map) buildCubePage(menu, parts);
    buildNotesPage(menu, parts.manager);
}

}  // namespace museum
