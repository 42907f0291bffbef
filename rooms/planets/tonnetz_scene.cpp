/*
 * Builds the whole Tonnetz room in code: floor, inactive planet template, player rig, follower, TV
 * camera, menu and song tab. The helpers create objects and return the pointers needed later in
 * small structs, and BuildTonnetzScene then joins them. The visualizer is the hub of that wiring:
 * it receives the follower, the rig, the TV camera, the toggles and the spawner, while the panel
 * and the favourite applicator point back to it. Chord geometry and labels both come from the
 * visualizer's ChordPositions table, so triangles and names stay aligned.
 */
#include "rooms/planets/tonnetz_scene.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/locomotion/loco_main_mini.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/planets/favorite_applicators.hpp"
#include "rooms/planets/lmd_song_panel.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "rooms/planets/song_data.hpp"
#include "rooms/planets/tonnetz_room.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

// Each call makes a new material, so recolouring one part leaves the others alone; parts that
// should change together must share one result, as the clef's head and stem do.
std::shared_ptr<Material> Flat(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->setName(name);
    m->setColor(c);
    return m;
}

// One mesh of a triangle per chord, centred on the chord's point: majors point towards +z,
// minors towards -z, so each major meets its neighbouring minors edge to edge.
std::shared_ptr<Mesh> TriadMesh(bool minor) {
    // The mesh ignores the table's height and uses this fixed y. With a copy at y 0 and the
    // floor's top at -0.8 + 0.1 = -0.7, the triangles lie 0.18 above the floor.
    constexpr float side = 1.42f, y = -0.52f;
    const float h = side * std::sqrt(3.0f) / 2;
    const auto& table = LmdTonnetzVisualizer::ChordPositions();
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int r = 0; r < 12; ++r) {
        // The table holds the twelve majors at 0 to 11 and the twelve minors at 12 to 23, in the
        // same root order; the labels rely on this too.
        const Vector3 p = table[static_cast<std::size_t>(r + (minor ? 12 : 0))];
        const float dir = minor ? -1.0f : 1.0f;
        const int base = static_cast<int>(v.size());
        // With h about 1.23, two corners lie 0.41 behind the point and the tip 0.82 ahead of it.
        // The z offsets add up to zero, which puts the triangle's centroid on the chord's point.
        v.push_back({p.x - side / 2, y, p.z - dir * h / 3});
        v.push_back({p.x, y, p.z + dir * 2 * h / 3});
        v.push_back({p.x + side / 2, y, p.z - dir * h / 3});
        // Flipping `dir` mirrors the triangle and would reverse its winding. Swapping the last two
        // indices undoes that, so majors and minors both face up and get the same normals.
        if (minor) t.insert(t.end(), {base, base + 2, base + 1});
        else t.insert(t.end(), {base, base + 1, base + 2});
    }
    auto mesh = std::make_shared<Mesh>(minor ? "Tonnetz Minors" : "Tonnetz Majors");
    mesh->setVertices(std::move(v));
    mesh->setTriangles(std::move(t));
    mesh->RecalculateNormals();
    return mesh;
}

// The Tonnetz planet template (inactive): the triads' triangles and their names lying on them.
GameObject* PlaceTemplate() {
    GameObject* root = GameObject::Create("TonnetzPlanet");
    const struct {
        const char* name;
        bool minor;
        Color colour;
    } parts[] = {{"Majors", false, {0.86f, 0.62f, 0.22f, 1}}, {"Minors", true, {0.22f, 0.42f, 0.78f, 1}}};
    for (const auto& part : parts) {
        GameObject* go = GameObject::Create(part.name, root->transform());
        go->AddComponent<MeshFilter>()->setSharedMesh(TriadMesh(part.minor));
        go->AddComponent<MeshRenderer>()->setSharedMaterial(Flat(std::string("Tonnetz ") + part.name, part.colour));
    }
    const auto& table = LmdTonnetzVisualizer::ChordPositions();
    GameObject* labels = GameObject::Create("Labels", root->transform());
    // Index 12 wraps to root 0 and gains an "m", so each minor is named after the major twelve
    // places before it.
    for (int i = 0; i < 24; ++i) {
        const std::string name = std::string(LmdTonnetzVisualizer::kRootNames[static_cast<std::size_t>(i % 12)]) +
                                 (i >= 12 ? "m" : "");
        GameObject* l = GameObject::Create("Label " + name, labels->transform());
        l->transform()->setLocalPosition(table[static_cast<std::size_t>(i)] + Vector3(0, 0.01f, 0));
        // Turned a quarter about x, the text lies flat and reads from above; the TV camera has the
        // same angles, so the names stand upright in its picture.
        l->transform()->setLocalEulerAngles({90, 0, 0});
        auto* text = l->AddComponent<TextMesh>();
        text->setText(name);
        text->fontSize = 10;
        text->characterSize = 0.45f;
        text->color = i >= 12 ? Color(0.9f, 0.95f, 1, 1) : Color(0.12f, 0.08f, 0.02f, 1);
    }
    // The template itself is not shown: SpawnTonnetz copies it in its Start and switches each copy
    // on.
    root->SetActive(false);
    return root;
}

// The follower's parts that the visualizer needs separately. Ball, label, top and clef are all
// children of `root`, so moving the root carries them along.
struct Follower {
    GameObject* root = nullptr;
    GameObject* top = nullptr;
    GameObject* clef = nullptr;
};

Follower PlaceFollower() {
    Follower f;
    f.root = GameObject::Create("TonnetzFollower");
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
    ball->setName("Ball");
    ball->transform()->setParent(f.root->transform());
    ball->transform()->setLocalPosition({0, 0.25f, 0});
    ball->transform()->setLocalScale(Vector3(0.55f));
    ball->GetComponent<MeshRenderer>()->setSharedMaterial(Flat("Tonnetz Follower", {1, 1, 1, 1}));
    GameObject* label = GameObject::Create("Label", f.root->transform());
    label->transform()->setLocalPosition({0, 1.0f, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->fontSize = 10;
    text->characterSize = 0.9f;
    text->color = {1, 0.95f, 0.4f, 1};
    label->AddComponent<TextFacesMe>();

    f.top = CreatePrimitive(PrimitiveType::Cylinder);
    f.top->setName("Top");
    f.top->transform()->setParent(f.root->transform());
    f.top->transform()->setLocalPosition({0, 3.0f, 0});
    f.top->transform()->setLocalScale({0.08f, 1.6f, 0.08f});
    f.top->GetComponent<MeshRenderer>()->setSharedMaterial(Flat("Tonnetz Follower Top", {1, 0.95f, 0.4f, 1}));

    // The treble clef: a note's head and stem beside the ball.
    f.clef = GameObject::Create("TrebleClef", f.root->transform());
    f.clef->transform()->setLocalPosition({0.6f, 0.3f, 0});
    // One material for head and stem, so the clef keeps a single colour.
    auto clefMat = Flat("Tonnetz Treble Clef", {0.95f, 0.3f, 0.5f, 1});
    GameObject* head = CreatePrimitive(PrimitiveType::Sphere);
    head->setName("Head");
    head->transform()->setParent(f.clef->transform());
    head->transform()->setLocalScale({0.3f, 0.22f, 0.22f});
    head->GetComponent<MeshRenderer>()->setSharedMaterial(clefMat);
    GameObject* stem = CreatePrimitive(PrimitiveType::Cylinder);
    stem->setName("Stem");
    stem->transform()->setParent(f.clef->transform());
    stem->transform()->setLocalPosition({0.13f, 0.45f, 0});
    stem->transform()->setLocalScale({0.04f, 0.45f, 0.04f});
    stem->GetComponent<MeshRenderer>()->setSharedMaterial(clefMat);
    // The root carries its own reference to the clef, besides the one returned in `f` for the
    // visualizer.
    f.root->AddComponent<TonnetzFollowerRefs>()->gKeyChild = f.clef;
    return f;
}

void PlaceGround() {
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Floor");
    // The floor spans x -45 to 115 and z -13 to 77, which leaves a margin around the copies on
    // every side.
    floor->transform()->setPosition({35, -0.8f, 32});
    floor->transform()->setLocalScale({160, 0.2f, 90});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(Flat("Tonnetz Floor", {0.07f, 0.075f, 0.1f, 1}));
    GameObject* sun = GameObject::Create("Directional Light");
    // The Flat materials are unlit, so this light does not change the look of the triangles, the
    // follower or the floor.
    sun->transform()->setEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
}

// `camera` and `cameraComp` belong to the same object: the visualizer takes both, and the song tab
// uses only the texture.
struct TvView {
    Transform* camera = nullptr;
    Camera* cameraComp = nullptr;
    std::shared_ptr<RenderTexture> texture;
};

// The top-down camera of the TV view, drawing into the picture on the song tab.
TvView PlaceSecondCamera(const Vector3& at) {
    TvView tv;
    GameObject* go = GameObject::Create("SecondCamera");
    go->transform()->setPosition(at);
    go->transform()->setEulerAngles({90, 0, 0});
    tv.cameraComp = go->AddComponent<Camera>();
    tv.texture = std::make_shared<RenderTexture>(480, 270, 16);
    tv.texture->setName("TonnetzTvTexture");
    // The camera gets the bare pointer, while BuildSongTab hands the shared pointer itself to the
    // picture. `tv` is a local of BuildTonnetzScene, so its own share of the texture ends with the
    // build.
    tv.cameraComp->targetTexture = tv.texture.get();
    tv.cameraComp->clearFlags = CameraClearFlags::SolidColor;
    tv.cameraComp->backgroundColor = Vector4(0.02f, 0.02f, 0.05f, 1);
    tv.cameraComp->depth = -1;
    // A 50 mm lens spans this angle across 36 mm: 2 atan(18 / 50) is 39.6 degrees. The lens label
    // on the song tab starts as "50mm", so change the two together.
    tv.cameraComp->fieldOfView = 39.6f;
    tv.camera = go->transform();
    return tv;
}

// Takes no anchor, so the text gets Label's default alignment; call Label directly where another
// is needed, as for the centred chord names.
TextBase* Text16(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s,
                 float size = 18) {
    return Label(name, parent, x, y, w, h, s, size);
}

// Carries the panel and the toggles out to BuildTonnetzScene, which connects them to the
// visualizer; BuildSongTab does not know the visualizer.
struct Tab {
    LmdTonnetzGUI* gui = nullptr;
    Toggle* top = nullptr;
    Toggle* ride = nullptr;
    Toggle* clef = nullptr;
    Toggle* tvFollow = nullptr;
};

// The song tab "ItemMidiSongs": cards and filters on the left; song, transport, read-outs,
// sliders, toggles and the TV view on the right.
Tab BuildSongTab(RoomMenu& menu, GameObject* panelObject, const TvView& tv) {
    GameObject* page = AddMenuTab(menu, "Songs", "MidiSongsTab");
    for (int i = 0; i < menu.tabList->childCount(); ++i) {
        GameObject* t = menu.tabList->GetChild(i)->gameObject();
        // GameManagerTonnetz compares the selected tab's object name with "ItemMidiSongs". Under
        // the name "Songs" the panel would get neither OnTabActive nor card clicks.
        if (t->name() == "Songs") t->setName("ItemMidiSongs");
    }
    Transform* p = page->transform();
    Tab tab;
    // The panel component sits on the object that also carries the visualizer, not on the page, so
    // hiding the page does not disable it.
    auto* gui = panelObject->AddComponent<LmdTonnetzGUI>();
    tab.gui = gui;

    // Left: the filters and the list.
    PlaceSongFilters(*gui, p, 10, 8);
    const SongList list = PlaceSongList(p, 10, 52, 410, 486);
    gui->listVerticalLMD = list.content;
    gui->lmdSongEntryPrefab = list.cardTemplate;
    gui->textLmdStatus = Text16("Status", p, 10, 542, 410, 32, "Loading LMD songs...", 17);

    // Right: the song and the transport.
    const float x = 436;
    gui->tmpInfoTitle = Text16("InfoTitle", p, x, 8, 330, 32, "", 22);
    gui->tmpInfoArtist = Text16("InfoArtist", p, x, 40, 330, 26, "", 17);
    gui->tmpInfoDuration = Text16("InfoDuration", p, x, 66, 120, 26, "", 17);
    gui->tmpInfoChordCount = Text16("InfoChordCount", p, x + 124, 66, 200, 26, "", 17);
    Button* load = MakeButton("ButtonLoad", p, x, 100, 104, 40, "Play", 20);
    gui->tmpPlayPauseLabel = load->GetComponentInChildren<TextBase>(true);   // the tab is hidden as it is built
    // The play button pauses and resumes too ("Pause" while the song plays): a button of its
    // own for the pause would only say the same.
    MakeButton("ButtonStop", p, x + 112, 100, 104, 40, "Stop", 20);
    gui->tmpCurrentTime = Text16("CurrentTime", p, x, 146, 160, 30, "0:00 / 0:00", 20);
    gui->tmpCurrentChord = Text16("CurrentChord", p, x + 170, 146, 160, 30, "", 24);
    const char* names[5] = {"ChordPrev", "ChordCurrent", "ChordNext1", "ChordNext2", "ChordNext3"};
    // Pointers to the panel's fields let one loop fill them in the order of `names`. The last
    // field ends at 436 + 4 * 66 + 62 = 762, just left of the TV view at 776.
    Ref<TextBase>* fields[5] = {&gui->tmpChordPrev, &gui->tmpChordCurrent, &gui->tmpChordNext1, &gui->tmpChordNext2,
                                &gui->tmpChordNext3};
    for (int i = 0; i < 5; ++i)
        *fields[i] = Label(names[i], p, x + i * 66.0f, 180, 62, 34, "", i == 1 ? 24 : 20, TextAnchor::MiddleCenter);

    // Sliders: the sync in quarter seconds, the travel time in seconds.
    Text16("SyncCaption", p, x, 222, 90, 30, "Sync", 17);
    Slider* sync = MakeSlider("sync", p, x + 90, 226, 240, 24);
    // Whole steps from -8 to 8 in quarter seconds give a shift of up to two seconds either way; a
    // value of 3 means 0.75 s.
    sync->setMinValue(-8);
    sync->setMaxValue(8);
    sync->setWholeNumbers(true);
    sync->SetValueWithoutNotify(0);
    Text16("TtGoCaption", p, x, 258, 90, 30, "Travel", 17);
    Slider* ttgo = MakeSlider("ttGo", p, x + 90, 262, 240, 24);
    // The minimum stays above zero, so the slider cannot ask for a glide that takes no time.
    ttgo->setMinValue(0.1f);
    ttgo->setMaxValue(2);
    ttgo->SetValueWithoutNotify(0.5f);

    // The four toggles.
    tab.top = MakeCheckBox("ToggleFollowerTop", p, x, 300, "Follower top", true);
    tab.ride = MakeCheckBox("ToggleMe", p, x + 170, 300, "Ride along", false);
    tab.clef = MakeCheckBox("ToggleTrebleClef", p, x, 340, "Treble clef", false);
    tab.tvFollow = MakeCheckBox("ToggleCam2", p, x + 170, 340, "TV follow", true);
    gui->tvFollowToggle = tab.tvFollow;
    // This toggle reports to the panel. "Ride along" gets its listener in BuildTonnetzScene,
    // because its target is the visualizer.
    tab.tvFollow->onValueChanged.AddPersistentListener(gui, "OnTvFollowChanged", &LmdTonnetzGUI::OnTvFollowChanged);

    // The TV view: the second camera's picture and its lens.
    GameObject* screen = Placed("TvView", p, 776, 8, 214, 120);
    auto* picture = screen->AddComponent<RawImage>();
    picture->texture = tv.texture;
    picture->raycastTarget = false;
    gui->tmpTvInfoTitle = Text16("TvInfoTitle", p, 776, 130, 214, 26, "", 14);
    gui->tmpTvCurrentChord = Text16("TvCurrentChord", p, 776, 156, 100, 30, "", 22);
    gui->tvFocalLengthLabel = Text16("TvFocalLength", p, 880, 156, 110, 30, "50mm", 17);
    auto tvButton = [&](const char* name, float bx, float by, const char* caption, void (LmdTonnetzGUI::*call)()) {
        Button* b = MakeButton(name, p, bx, by, 104, 36, caption, 16);
        // `call` is captured by value because the listener outlives this lambda's arguments. The
        // listener receives its target as a plain Object, hence the cast; a target of another type
        // makes the click do nothing.
        b->onClick.AddPersistentListener(gui, name, [call](Object* o) {
            if (auto* g = dynamic_cast<LmdTonnetzGUI*>(o)) (g->*call)();
        });
    };
    tvButton("TvFovPlus", 776, 192, "Wider", &LmdTonnetzGUI::OnTvFovPlus);
    tvButton("TvFovMinus", 886, 192, "Closer", &LmdTonnetzGUI::OnTvFovMinus);
    tvButton("TvAutoCenter", 776, 234, "Centre", &LmdTonnetzGUI::OnTvAutoCenter);
    tvButton("TvAutoZoom", 886, 234, "Fit", &LmdTonnetzGUI::OnTvAutoZoom);
    Label("TabNote", p, x, 384, 554, 150,
          "Choose a song: the white ball glides over the Tonnetz from chord to chord with the music. Sync moves "
          "the chords against the music in quarter seconds; Travel is how long each glide takes. Ride along "
          "carries you after the ball; the TV view watches it from above.",
          16, TextAnchor::UpperLeft);
    return tab;
}

}  // namespace

void BuildTonnetzScene(Scene&) {
    PlaceMusicClock();
    PlaceGround();
    GameObject* planetTemplate = PlaceTemplate();
    auto* spawner = GameObject::Create("SpawnTonnetz")->AddComponent<SpawnTonnetz>();
    // Must be set before the spawner's Start, which returns without a prefab and would leave the
    // room without copies and TargetClone null.
    spawner->planetPrefab = planetTemplate;

    PlayerRig rig = CreatePlayerRig({kTonnetzStartX, kTonnetzStartY, kTonnetzStartZ});
    rig.camera->clearFlags = CameraClearFlags::SolidColor;
    rig.camera->backgroundColor = Vector4(0.02f, 0.02f, 0.05f, 1);
    rig.camera->farClipPlane = 300;
    auto* loco = rig.root->AddComponent<LocoMainMini_v2>();
    loco->restoreHubPositionAtStart = false;   // the hub's coordinates mean nothing here
    // The copies reach from x -25 to 106 and z 0 to 66.
    loco->boundaryX = 110;
    // The outermost copies have their origins at x 95 and z 62.5; the rest of the reach is the
    // size of a planet. If CopyPosition changes, these limits and the floor must follow.
    loco->boundaryZ = 80;
    loco->respawnPosition = {kTonnetzStartX, kTonnetzStartY, kTonnetzStartZ};
    rig.camera->transform()->setLocalEulerAngles({28, 0, 0});

    const Follower follower = PlaceFollower();
    // Used both to place the camera and as the visualizer's fixed position, so the two agree from
    // the start.
    const Vector3 cam2At{50, 25, 30};
    const TvView tv = PlaceSecondCamera(cam2At);

    RoomMenu menu = BuildRoomMenu();
    // Created before the tab is built, since BuildSongTab adds the panel component to it.
    GameObject* songs = GameObject::Create("LmdTonnetz");
    auto* vis = songs->AddComponent<LmdTonnetzVisualizer>();
    const Tab tab = BuildSongTab(menu, songs, tv);
    vis->tonnetzFollowerRoot = follower.root;
    vis->followerTop = follower.top;
    vis->trebleClef = follower.clef;
    vis->playerRig = rig.root->transform();
    vis->secondCamera = tv.camera;
    vis->secondCameraComp = tv.cameraComp;
    vis->cam2FixedPosition = cam2At;
    vis->toggleFollowerTop = tab.top;
    vis->toggleMe = tab.ride;
    vis->toggleTrebleClef = tab.clef;
    vis->toggleCam2 = tab.tvFollow;
    vis->spawnTonnetz = spawner;
    vis->musicState = MusicState::Shared();
    tab.ride->onValueChanged.AddPersistentListener(vis, "SetOnPath", &LmdTonnetzVisualizer::SetOnPath);
    tab.gui->visualizer = vis;

    auto* manager = GameObject::Create("GameManagerTonnetz")->AddComponent<GameManagerTonnetz>();
    // Without this reference `onGuiTab` would stay "ItemInfo" and Update would never get as far as
    // the panel.
    manager->theGUI = menu.tabs;
    manager->lmdTonnetzGUI = tab.gui;
    PlaceSongData();
    // No TonnetzParameters is added here; its Update would overwrite the fade distances from a
    // favourite in every frame.
    GameObject::Create("VodaviTonnetz")->AddComponent<VodaviTonnetz>();
    auto* favourite = GameObject::Create("FavoriteApplicator_Tonnetz")->AddComponent<FavoriteApplicator_Tonnetz>();
    favourite->visualizer = vis;
}

}  // namespace museum
