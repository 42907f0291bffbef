#include "rooms/planets/planet4d_panel.hpp"

#include <string>

#include "engine/ui/controls.hpp"
#include "frame/panels/panel_kit.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

namespace {

// The tab AddMenuTab made last, and the menu's own tabs, under the names the manager follows.
void NameTabs(const RoomMenu& menu) {
    if (menu.introTab) menu.introTab->gameObject()->setName("ItemInfo");
    TabItem* last = nullptr;
    for (int i = 0; i < menu.tabList->childCount(); ++i) {
        GameObject* t = menu.tabList->GetChild(i)->gameObject();
        if (t->name() == "Help") t->setName("ItemHelp");
        if (auto* item = t->GetComponent<TabItem>()) last = item;
    }
    if (last) last->gameObject()->setName("ItemMoves");
}

template <class F>
ui::Button* Handler(Transform* parent, const std::string& name, float x, float y, float w, const std::string& caption,
                    GameManagerP4D& gm, const std::string& method, F call) {
    ui::Button* b = MakeButton(name, parent, x, y, w, 40, caption, 20);
    b->onClick.AddPersistentListener(&gm, method, [call](Object* o) {
        if (auto* m = dynamic_cast<GameManagerP4D*>(o)) call(*m);
    });
    return b;
}

}  // namespace

GameObject* BuildPlanet4DMovesTab(RoomMenu& menu, GameManagerP4D& gm) {
    GameObject* page = AddMenuTab(menu, "Moves", "MovesTab");
    NameTabs(menu);
    Transform* p = page->transform();
    static const char* const names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

    Transform* places = MakeGroup("Places", p, 10, 8, 980, 196, "Bring to you: a note, a major or a minor triad")->transform();
    Label("NotesCaption", places, 12, 44, 90, 40, "Notes", 20);
    Label("MajorsCaption", places, 12, 92, 90, 40, "Major", 20);
    Label("MinorsCaption", places, 12, 140, 90, 40, "Minor", 20);
    for (int i = 0; i < 12; ++i) {
        const float x = 104 + i * 72.0f;
        const std::string n = names[i];
        Handler(places, "Note" + n, x, 44, 66, n, gm, "PlanetClicked", [i](GameManagerP4D& m) { m.PlanetClicked(i); });
        Handler(places, "Major" + n, x, 92, 66, n, gm, "MajChordClicked", [i](GameManagerP4D& m) { m.MajChordClicked(i); });
        Handler(places, "Minor" + n, x, 140, 66, n + "m", gm, "MinChordClicked",
                [i](GameManagerP4D& m) { m.MinChordClicked(i); });
    }

    Transform* moves = MakeGroup("Transforms", p, 10, 214, 480, 150, "From the chord that faces you")->transform();
    Handler(moves, "P", 12, 44, 140, "P", gm, "P_clicked", [](GameManagerP4D& m) { m.P_clicked(); });
    Handler(moves, "L", 166, 44, 140, "L", gm, "L_clicked", [](GameManagerP4D& m) { m.L_clicked(); });
    Handler(moves, "R", 320, 44, 140, "R", gm, "R_clicked", [](GameManagerP4D& m) { m.R_clicked(); });
    Label("TransformsNote", moves, 12, 94, 456, 48,
          "P: same root, other third. L: leading tone. R: relative. Again from the same chord: back.", 16);

    Transform* walks = MakeGroup("Walks", p, 510, 214, 480, 150, "By itself")->transform();
    Handler(walks, "RandomWalk", 12, 44, 216, "Random walk", gm, "RandomMove_Clicked",
            [](GameManagerP4D& m) { m.RandomMove_Clicked(); });
    Handler(walks, "DemoPlanet", 244, 44, 110, "Turns", gm, "DemoClickPlanet", [](GameManagerP4D& m) { m.DemoClickPlanet(); });
    Handler(walks, "DemoChicken", 358, 44, 110, "P L R", gm, "DemoClickChicken",
            [](GameManagerP4D& m) { m.DemoClickChicken(); });
    Label("WalksNote", walks, 12, 94, 456, 48,
          "Each button starts or stops. The walk follows what is shown and rests a second at each step.", 16);
    return page;
}

}  // namespace museum
