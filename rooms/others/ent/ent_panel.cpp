/*
 * Fills the room's menu with three tabs and wires their buttons and slider to one GameManagerEnt.
 * Each tab function first adds its tab, then names it at once, then lays out groups of controls in
 * canvas units. Clicks go straight to the manager's methods, so the controls keep no state of the
 * room here. In the other direction, the manager is handed pointers to the song button, the
 * duration bar with its group and text, the cube, the ball and the ball's two materials.
 */
#include <memory>
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/controls.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/others/ent/ent_scene.hpp"
#include "rooms/others/ent/game_manager_ent.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

namespace {

// The tab button AddMenuTab made last, under the name the manager follows.
void NameLastTab(const RoomMenu& menu, const std::string& name) {
    // Walks the list's direct children in order and keeps the latest that carries a TabItem, so it
    // must run right after AddMenuTab: one more tab in between and the wrong one gets the name.
    // Children without a TabItem are skipped, and a list with no tab is left as it is.
    TabItem* last = nullptr;
    for (int i = 0; i < menu.tabList->childCount(); ++i)
        if (auto* item = menu.tabList->GetChild(i)->gameObject()->GetComponent<TabItem>()) last = item;
    if (last) last->gameObject()->setName(name);
}

// The method's name and the callable travel separately and the compiler does not compare them, so
// a renamed manager method needs both changed at each call.
template <class F>
ui::Button* Handler(Transform* parent, const std::string& name, float x, float y, float w, const std::string& caption,
                    GameManagerEnt& gm, const std::string& method, F call) {
    return MethodButton(name, parent, x, y, w, caption, gm, method, call);
}

// Each call makes a new material, so a colour changed on one solid's material leaves the others
// alone.
std::shared_ptr<Material> Flat(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->setName(name);
    m->setColor(c);
    return m;
}

// A small solid before the panel's face, in canvas units (a millimetre each).
GameObject* Solid(const std::string& name, Transform* parent, PrimitiveType kind, const Vector3& at, float size,
                  const std::shared_ptr<Material>& mat) {
    GameObject* go = GameObject::Create(name, parent);
    // The place is relative to the parent group: x runs right, a negative y goes down and a
    // negative z comes out toward the viewer.
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalScale(Vector3(size));
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(kind));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    return go;
}

// Four groups in two columns: the left one spans x 10 to 490, the right one 510 to 990. The second
// row starts at 216, below the first row's end at 8 + 196 = 204.
void MovesTab(RoomMenu& menu, GameManagerEnt& gm) {
    Transform* p = AddMenuTab(menu, "Moves", "EntMovesTab")->transform();
    NameLastTab(menu, "ItemMoves");
    Transform* steps = MakeGroup("Steps", p, 10, 8, 480, 196, "Glide the lattice")->transform();
    Label("AlphaCaption", steps, 12, 44, 90, 40, "Alpha", 20);
    // 60 is half the 120 degrees of a major third, so two steps the same way make one; likewise
    // two theta steps of 45 make a minor third's 90.
    Handler(steps, "AlphaPlus", 104, 44, 116, "+60", gm, "AlphaClick", [](GameManagerEnt& m) { m.AlphaClick(60); });
    Handler(steps, "AlphaMinus", 228, 44, 116, "-60", gm, "AlphaClick", [](GameManagerEnt& m) { m.AlphaClick(-60); });
    Handler(steps, "AlphaReset", 352, 44, 116, "0", gm, "AlphaClick", [](GameManagerEnt& m) { m.AlphaClick(0); });
    Label("ThetaCaption", steps, 12, 92, 90, 40, "Theta", 20);
    Handler(steps, "ThetaPlus", 104, 92, 116, "+45", gm, "ThetaClick", [](GameManagerEnt& m) { m.ThetaClick(45); });
    Handler(steps, "ThetaMinus", 228, 92, 116, "-45", gm, "ThetaClick", [](GameManagerEnt& m) { m.ThetaClick(-45); });
    Handler(steps, "ThetaReset", 352, 92, 116, "0", gm, "ThetaClick", [](GameManagerEnt& m) { m.ThetaClick(0); });
    Label("StepsNote", steps, 12, 140, 456, 48, "A major third is 120 degrees of alpha, a minor third 90 of theta.", 16);

    Transform* plr = MakeGroup("Transforms", p, 510, 8, 480, 196, "From the chord that faces you")->transform();
    // From C major, P gives C minor, L gives E minor (C falls to B) and R gives A minor. The
    // buttons pass no chord, so the manager has to know which one faces the visitor.
    Handler(plr, "P", 12, 44, 140, "P", gm, "P_clicked", [](GameManagerEnt& m) { m.P_clicked(); });
    Handler(plr, "L", 166, 44, 140, "L", gm, "L_clicked", [](GameManagerEnt& m) { m.L_clicked(); });
    Handler(plr, "R", 320, 44, 140, "R", gm, "R_clicked", [](GameManagerEnt& m) { m.R_clicked(); });
    Label("TransformsNote", plr, 12, 94, 456, 90,
          "P: same root, other third. L: the root moves a semitone. R: the relative chord. The lattice glides so "
          "that the new chord takes the old one's place.",
          16);

    Transform* demos = MakeGroup("Demos", p, 10, 216, 480, 150, "By itself")->transform();
    Handler(demos, "DemoPlanet", 12, 44, 220, "Random glides", gm, "DemoClickPlanet",
            [](GameManagerEnt& m) { m.DemoClickPlanet(); });
    Handler(demos, "DemoChicken", 244, 44, 220, "Random P L R", gm, "DemoClickChicken",
            [](GameManagerEnt& m) { m.DemoClickChicken(); });
    Label("DemosNote", demos, 12, 94, 456, 48, "Each button starts or stops; the planets light at random.", 16);

    Transform* song = MakeGroup("Song", p, 510, 216, 480, 150, "The song")->transform();
    ui::Button* b = Handler(song, "SongButton", 12, 44, 220, "Play / stop", gm, "SongClicked",
                            [](GameManagerEnt& m) { m.SongClicked(); });
    gm.songButtonObject = b->gameObject();
    Label("SongNote", song, 12, 94, 456, 48, "The lattice follows the track and the score. B stops it too.", 16);
}

void ShowTab(RoomMenu& menu, GameManagerEnt& gm) {
    Transform* p = AddMenuTab(menu, "Show", "EntShowTab")->transform();
    NameLastTab(menu, "ItemShow");
    Transform* spheres = MakeGroup("Spheres", p, 10, 8, 980, 120, "Which grid")->transform();
    Handler(spheres, "SphereA", 12, 44, 200, "Sphere A", gm, "EntSphereAClicked",
            [](GameManagerEnt& m) { m.EntSphereAClicked(); });
    Handler(spheres, "SphereB", 224, 44, 200, "Sphere B", gm, "EntSphereBClicked",
            [](GameManagerEnt& m) { m.EntSphereBClicked(); });
    Handler(spheres, "SphereAB", 436, 44, 200, "Both", gm, "EntSphereABClicked",
            [](GameManagerEnt& m) { m.EntSphereABClicked(); });
    Transform* drawing = MakeGroup("Drawing", p, 10, 140, 980, 120, "On or off")->transform();
    Handler(drawing, "Rings", 12, 44, 200, "Rings", gm, "EntCirclesClicked", [](GameManagerEnt& m) { m.EntCirclesClicked(); });
    Handler(drawing, "Lines", 224, 44, 200, "Lines", gm, "EntLinesClicked", [](GameManagerEnt& m) { m.EntLinesClicked(); });
}

void TimeTab(RoomMenu& menu, GameManagerEnt& gm) {
    Transform* p = AddMenuTab(menu, "Time", "EntTimeTab")->transform();
    NameLastTab(menu, "ItemGTime");
    GameObject* group = MakeGroup("TtgoParent", p, 10, 8, 980, 240, "How long a move lasts");
    Transform* g = group->transform();
    const SliderRowParts row = MakeSliderRow("TtGoBar", g, 12, 50, 700, "Duration", false);
    // The limits come before the value, so that 3 is held against 0 to 6 and not against the
    // slider's earlier range.
    row.slider->setMinValue(0);
    row.slider->setMaxValue(6);
    row.slider->setWholeNumbers(true);
    // Sets the middle position without raising a change event. With "1s" shown at 3 and a doubling
    // per step, 0 stands for 1/8 s and 6 for 8 s.
    row.slider->SetValueWithoutNotify(3);
    auto* bar = row.slider->gameObject()->AddComponent<SliderProgressBar>();
    bar->slider = row.slider;
    bar->valueText = row.value->gameObject();
    bar->step = 1;
    bar->valuePresentedAs = SliderProgressBar::ValuePresentedAs::Number;
    // The listener passes no value on, so the manager has to read the new one from the bar it is
    // given below. A target that is not a GameManagerEnt makes the call do nothing.
    row.slider->onValueChanged.AddPersistentListener(&gm, "ttogoBarChanged",
                                                     [](Object* o) {
                                                         if (auto* m = dynamic_cast<GameManagerEnt*>(o)) m->ttogoBarChanged();
                                                     });
    gm.TtGoBar = bar;
    gm.TtgoParent = group;
    gm.tmpTtogo = Label("TtgoText", g, 730, 50, 120, 40, "1s", 22);
    Label("TtgoNote", g, 12, 110, 700, 48, "Each step doubles the time of a move. The cube spins faster for quicker moves; "
                                           "the ball lights while the lattice moves.", 16);
    // Right of the duration, from the group's top left (y up), before its face.
    gm.speedCube = Solid("SpeedCube", g, PrimitiveType::Cube, {880, -70, -40}, 50,
                         Flat("Ent Speed Cube", {0.45f, 0.7f, 1, 1}));
    // Both materials must exist before the ball is made, since it starts with the resting one;
    // made earlier, it would get an empty pointer.
    gm.materialOn = Flat("Ent Moving", {1, 0.55f, 0.2f, 1});
    gm.materialOff = Flat("Ent Resting", {0.3f, 0.32f, 0.38f, 1});
    gm.whoChanges = Solid("WhoChanges", g, PrimitiveType::Sphere, {945, -70, -30}, 40, gm.materialOff);
}

}  // namespace

// The order of these calls is the order in which the tabs are added. The intro tab is already in
// the menu by then, so it is renamed through its own pointer, and a menu without one is accepted.
void BuildEntPanel(RoomMenu& menu, GameManagerEnt& gm) {
    MovesTab(menu, gm);
    ShowTab(menu, gm);
    TimeTab(menu, gm);
    if (menu.introTab) menu.introTab->gameObject()->setName("ItemInfo");
}

}  // namespace museum
