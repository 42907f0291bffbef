/*
 * Builds a complete room in code: light, ground, visitor rig, chord spheres, drawing templates,
 * menu and song tab. BuildPhases4DScene runs the helpers in order and joins the components by
 * assigning their fields. The tab builders read the manager's flags, store their labels in it and
 * bind their buttons to its methods, so the manager must exist before them. One function gives the
 * viewing positions to the platforms, the rig and the manager, which keeps the three in agreement.
 * The class-wide flight and redraw flags are set last, when everything is in place.
 */
#include "rooms/planets/phases4d_scene.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/tags.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/controls.hpp"
#include "frame/locomotion/simple_locomotion.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/music_state.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/game_manager_phases4d.hpp"
#include "rooms/planets/lmd_phases_gui.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/song_data.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

namespace {

// Viewing positions lie this far below y = 0, so a head 1.6 above the rig's root is level with y =
// 0.
constexpr float kEye = 1.6f;

// Makes a new material on each call, so changing one object's colour does not touch another's
// unless the caller shares the pointer.
std::shared_ptr<Material> Unlit(const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->setColor(c);
    return m;
}

std::shared_ptr<Material> Lit(const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->setColor(c);
    return m;
}

// Puts only a mesh and a renderer on the new object, without adding a collider. The scale is
// local, so a scaled parent would multiply it.
GameObject* Shape(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& scale,
                  std::shared_ptr<Material> mat) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(type));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    go->transform()->setLocalScale(scale);
    return go;
}

// The family colours of the twelve chord types, in the record's order.
const Color kFamilyColour[12] = {{0.95f, 0.95f, 0.95f, 1}, {0.35f, 0.75f, 1.0f, 1}, {1.0f, 0.45f, 0.35f, 1},
                                 {0.4f, 1.0f, 0.55f, 1},   {0.45f, 0.45f, 1.0f, 1}, {1.0f, 0.8f, 0.25f, 1},
                                 {0.7f, 0.4f, 1.0f, 1},    {1.0f, 0.5f, 0.8f, 1},   {0.3f, 0.9f, 0.9f, 1},
                                 {0.95f, 0.65f, 0.4f, 1},  {0.55f, 0.7f, 0.35f, 1}, {0.85f, 0.35f, 0.55f, 1}};

// Makes one sphere for each entry of the phase constants, tagged with its chord type. The tag
// decides both colour and size, so the tag list and the colour table must keep the same order.
GameObject* PlacePhaseObjects(Transform* parent) {
    GameObject* all = GameObject::Create("allPhasesObjects", parent);
    const auto& tags = DrawAnyPhases::PhaseTags();
    std::shared_ptr<Material> mats[12];
    // One material per family, shared by all its spheres: a change to a shared material shows on
    // the whole family.
    for (int i = 0; i < 12; ++i) mats[i] = Lit(kFamilyColour[i]);
    bool first = true;
    for (const DrawAnyPhases::PhaseConstant& c : DrawAnyPhases::PhaseConstants()) {
        // A tag that matches none of the twelve leaves family at 0, so its sphere gets the first
        // colour and the largest size.
        int family = 0;
        for (int i = 0; i < 12; ++i)
            if (std::string(c.tag) == tags[static_cast<std::size_t>(i)]) family = i;
        // Three sizes by position in the tag list: family 0 gets 0.7, families 1 to 3 get 0.55 and
        // families 4 to 11 get 0.45.
        const float size = family == 0 ? 0.7f : family < 4 ? 0.55f : 0.45f;
        GameObject* go = Shape(PrimitiveType::Sphere, c.name, all->transform(), Vector3(size), mats[family]);
        go->setTag(c.tag);
        if (first) {
            // The tone of the first phase object, for the hearing-distance control of the song.
            auto* ton = GameObject::Create("Ton", go->transform())->AddComponent<AudioSource>();
            ton->playOnAwake = false;
            ton->clip = AudioClip::LoadResource("Audio/Shepard/Shepard_00");
            first = false;
        }
    }
    return all;
}

// Creates the drawing component and fills its references: the phase objects, the ball templates,
// the origin marker and what belongs to the built-in song. Objects meant only for later moments
// are made here and switched off.
DrawAnyPhases* PlaceDrawing() {
    GameObject* go = GameObject::Create("DrawAnyPhases");
    auto* draw = go->AddComponent<DrawAnyPhases>();
    draw->allPhasesObjects = PlacePhaseObjects(go->transform());
    // The templates: small cubes, which a software rasteriser draws a thousand of cheaply.
    GameObject* templates = GameObject::Create("Templates", go->transform());
    draw->refABall = Shape(PrimitiveType::Cube, "ABall", templates->transform(), Vector3(0.18f), Unlit({1.0f, 0.55f, 0.2f, 1}));
    draw->refBBall = Shape(PrimitiveType::Cube, "BBall", templates->transform(), Vector3(0.18f), Unlit({0.3f, 0.9f, 1.0f, 1}));
    draw->refXBall = Shape(PrimitiveType::Cube, "XBall", templates->transform(), Vector3(0.08f), Unlit({0.45f, 0.45f, 0.6f, 1}));
    draw->refYBall = Shape(PrimitiveType::Cube, "YBall", templates->transform(), Vector3(0.08f), Unlit({0.6f, 0.5f, 0.45f, 1}));
    // Switching off the parent hides all four templates at once, without touching each cube's own
    // active flag.
    templates->SetActive(false);
    draw->nBallsAB = 120;
    GameObject* origin = GameObject::Create("Origin", go->transform());
    // A cube is centred on its position, so moving it by half its length makes it start at the
    // origin: 1.2 long and centred at 0.6, the arrow runs from z = 0 to z = 1.2. The upright bar
    // does the same in y, from 0 to 0.7.
    Shape(PrimitiveType::Cube, "Arrow", origin->transform(), {0.12f, 0.12f, 1.2f}, Unlit({1, 1, 0.2f, 1}))
        ->transform()
        ->setLocalPosition({0, 0, 0.6f});
    Shape(PrimitiveType::Cube, "Up", origin->transform(), {0.1f, 0.7f, 0.1f}, Unlit({0.2f, 1, 0.4f, 1}))
        ->transform()
        ->setLocalPosition({0, 0.35f, 0});
    draw->origin = origin;

    // The built-in song: its recording, the skies and what shows while it plays.
    auto* song = GameObject::Create("dremont", go->transform())->AddComponent<AudioSource>();
    song->playOnAwake = false;
    song->clip = AudioClip::LoadResource("Audio/Songs/dremont");
    draw->dremont = song;
    GameObject* kelvane = Shape(PrimitiveType::Sphere, "Kelvane", go->transform(), Vector3(1.2f), Unlit({1, 0.3f, 0.8f, 1}));
    kelvane->transform()->setLocalPosition({0, 12, 0});
    // Starts hidden, like the group of cubes and the user marker below.
    kelvane->SetActive(false);
    draw->Kelvane = kelvane;
    GameObject* group = GameObject::Create("ObjectsWhileSongPlaying", go->transform());
    for (int i = 0; i < 8; ++i) {
        GameObject* c = Shape(PrimitiveType::Cube, "Glow" + std::to_string(i), group->transform(), Vector3(0.6f),
                              Unlit({0.9f, 0.5f, 1.0f, 1}));
        // Eight equal steps of a full turn in radians. For i = 2 the angle is a quarter turn,
        // which puts the cube at about (0, 14, 30) on a ring of radius 30.
        const float a = 6.2831853f * static_cast<float>(i) / 8;
        c->transform()->setLocalPosition({30 * std::cos(a), 14, 30 * std::sin(a)});
    }
    group->SetActive(false);
    draw->ObjectsWhileSongPlaying = group;
    GameObject* user = Shape(PrimitiveType::Sphere, "userPositionObject", go->transform(), Vector3(0.9f),
                             Unlit({1, 1, 1, 0.6f}));
    user->SetActive(false);
    draw->userPositionObject = user;
    // The room's own sky is none: the camera clears to its dark background colour, which costs
    // a software rasteriser nothing, where a sky pass over the whole view halves its frame rate.
    draw->skyMatDefault = nullptr;
    draw->skyMatOnSong = std::make_shared<Material>("Skybox/Procedural");
    draw->skyMatOnSong->setName("Phases Song Sky");
    draw->skyMatOnSong->SetColor("_SkyColor", {0.25f, 0.05f, 0.3f, 1});
    draw->skyMatOnSong->SetColor("_HorizonColor", {0.7f, 0.3f, 0.35f, 1});
    draw->skyMatOnSong->SetColor("_GroundColor", {0.06f, 0.02f, 0.06f, 1});
    // Set explicitly even though it is null, so that a sky left in the global render settings does
    // not stay on in this room.
    RenderSettings::setSkybox(draw->skyMatDefault);
    // The song visualiser is given the same shared object, so both work on one music state.
    draw->_musicState = MusicState::Shared();
    return draw;
}

// Places the component whose class-wide flags BuildPhases4DScene sets at its end, together with an
// audio source on the same object and its two click sounds.
void PlaceRecord() {
    GameObject* go = GameObject::Create("VodaviPilotPhases");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->volume = 0.6f;
    auto* record = go->AddComponent<VodaviPilotPhases>();
    record->tickHigh = AudioClip::LoadResource("Audio/Clicks/TickAccent");
    record->tickLow = AudioClip::LoadResource("Audio/Clicks/Tick");
}

void PlaceLight() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({40, -120, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    // Flat ambient light gives the sides turned away from the sun one even tone. These are global
    // render settings, not properties of the light object.
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.3f, 0.3f, 0.35f, 1});
}

// A platform under each viewing position and a floor far below, so a visitor who walks off
// lands somewhere.
void PlaceGround() {
    auto mat = Unlit({0.2f, 0.21f, 0.28f, 1});
    for (int m = 0; m < 6; ++m) {
        GameObject* p = CreatePrimitive(PrimitiveType::Cube);
        p->setName("Platform" + std::to_string(m));
        // The cube is 0.3 thick, so lowering its centre by 0.15 puts its top exactly at the
        // viewing position: centre at -1.75, top at -1.6, where the rig stands.
        p->transform()->setPosition(Phases4DViewingPosition(m) - Vector3(0, 0.15f, 0));
        p->transform()->setLocalScale({4, 0.3f, 4});
        p->GetComponent<MeshRenderer>()->setSharedMaterial(mat);
    }
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Floor");
    floor->transform()->setPosition({0, -26, 0});
    floor->transform()->setLocalScale({140, 0.4f, 140});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(Unlit({0.06f, 0.06f, 0.09f, 1}));
}

// Gives the level direction from a model's viewing position to the point it looks at, which is (0,
// 0, -20) for the torus and the origin for the rest.
Quaternion ViewingRotation(int model) {
    const Vector3 at = model == 2 ? Vector3(0, 0, -20) : Vector3(0, 0, 0);
    Vector3 d = at - Phases4DViewingPosition(model);
    // Dropping the height keeps the rig upright. For model 2 the difference (0, 1.6, 14) becomes
    // (0, 0, 14), a look straight along z. A viewing position directly above or below its target
    // would leave no direction at all.
    d.y = 0;
    return LookRotation(d);
}

// Makes a button whose click calls the given function on the manager. The function is copied into
// the listener, so anything it captures must be held by value to last beyond the builder that made
// it.
template <class F>
ui::Button* Btn(Transform* parent, const std::string& name, float x, float y, float w, const std::string& caption,
                GameMagagerPhases4D* gm, F call) {
    ui::Button* b = MakeButton(name, parent, x, y, w, 40, caption, 18);
    Ref<GameMagagerPhases4D> ref(gm);
    b->onClick.AddListener([ref, call] {
        // The reference is resolved at each click, and a click does nothing when it gives null.
        if (GameMagagerPhases4D* m = ref.get()) call(*m);
    });
    return b;
}

// A button that repeats while held: down starts the repeat, up or leaving stops it.
template <class D, class E>
ui::Button* Hold(Transform* parent, const std::string& name, float x, float y, float w, const std::string& caption,
                 GameMagagerPhases4D* gm, D down, E exit) {
    ui::Button* b = MakeButton(name, parent, x, y, w, 40, caption, 20);
    Ref<GameMagagerPhases4D> ref(gm);
    auto* trigger = b->gameObject()->AddComponent<ui::EventTrigger>();
    trigger->Add(ui::EventTriggerType::PointerDown).callback.AddListener([ref, down](ui::BaseEventData&) {
        if (GameMagagerPhases4D* m = ref.get()) down(*m);
    });
    // Both events share one handler, so a release followed by leaving the button can call it twice
    // for one press; the handler has to tolerate a call when nothing is repeating.
    for (auto type : {ui::EventTriggerType::PointerUp, ui::EventTriggerType::PointerExit})
        trigger->Add(type).callback.AddListener([ref, exit](ui::BaseEventData&) {
            if (GameMagagerPhases4D* m = ref.get()) exit(*m);
        });
    return b;
}

// Lays out the flight controls and the compass rose. Labels whose text changes are stored in the
// manager as they are made, while fixed captions are not kept.
void BuildFlyTab(RoomMenu& menu, GameMagagerPhases4D* gm) {
    GameObject* page = AddMenuTab(menu, "Fly", "FlyTab");
    Transform* p = page->transform();
    Transform* fly = MakeGroup("Flight", p, 10, 8, 480, 300, "Flight over the surface")->transform();
    // The caption reads Stop at first because the room opens with flight on.
    ui::Button* start = Btn(fly, "Start", 12, 44, 140, "Stop", gm, [](GameMagagerPhases4D& m) { m.StartClicked(); });
    // The button's own text is kept so that the manager can reach the caption.
    gm->startText = start->GetComponentInChildren<ui::Text>();
    Label("HeadingCaption", fly, 12, 96, 110, 40, "Heading", 20);
    Hold(fly, "HeadingM", 124, 96, 60, "-", gm, [](GameMagagerPhases4D& m) { m.HeadingMDown(); },
         [](GameMagagerPhases4D& m) { m.HeadingMExit(); });
    gm->headingText = Label("HeadingValue", fly, 190, 96, 90, 40, "0°", 20, TextAnchor::MiddleCenter);
    Hold(fly, "HeadingP", 286, 96, 60, "+", gm, [](GameMagagerPhases4D& m) { m.HeadingPDown(); },
         [](GameMagagerPhases4D& m) { m.HeadingPExit(); });
    Label("SpeedCaption", fly, 12, 146, 110, 40, "Speed", 20);
    Hold(fly, "SpeedM", 124, 146, 60, "-", gm, [](GameMagagerPhases4D& m) { m.SpeedMDown(); },
         [](GameMagagerPhases4D& m) { m.SpeedMExit(); });
    gm->groundSpeedText = Label("SpeedValue", fly, 190, 146, 90, 40, "20 °/s", 20, TextAnchor::MiddleCenter);
    Hold(fly, "SpeedP", 286, 146, 60, "+", gm, [](GameMagagerPhases4D& m) { m.SpeedPDown(); },
         [](GameMagagerPhases4D& m) { m.SpeedPExit(); });
    Label("SlopeCaption", fly, 12, 196, 110, 40, "Slope x / y", 20);
    Btn(fly, "DxM", 124, 196, 44, "-", gm, [](GameMagagerPhases4D& m) { m.DxM(); });
    gm->dxSlopeText = Label("DxValue", fly, 170, 196, 40, 40, "1", 20, TextAnchor::MiddleCenter);
    Btn(fly, "DxP", 212, 196, 44, "+", gm, [](GameMagagerPhases4D& m) { m.DxP(); });
    Btn(fly, "DyM", 270, 196, 44, "-", gm, [](GameMagagerPhases4D& m) { m.DyM(); });
    gm->dySlopeText = Label("DyValue", fly, 316, 196, 40, 40, "1", 20, TextAnchor::MiddleCenter);
    Btn(fly, "DyP", 358, 196, 44, "+", gm, [](GameMagagerPhases4D& m) { m.DyP(); });
    ui::Button* demo = Btn(fly, "Demo", 12, 246, 140, "STOP", gm, [](GameMagagerPhases4D& m) { m.DemoClicked(); });
    gm->demoText = demo->GetComponentInChildren<ui::Text>();
    gm->tmpTtogo = Label("TimeToGo", fly, 170, 246, 120, 40, "", 18);
    Btn(fly, "Song", 300, 246, 168, "Play the song", gm, [](GameMagagerPhases4D& m) { m.SongClicked(); });

    // The compass rose: eight headings round a dial that turns with the heading.
    Transform* rose = MakeGroup("Rose", p, 510, 8, 480, 300, "Compass rose")->transform();
    static const char* const points[8] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    for (int i = 0; i < 8; ++i) {
        // Headings run in degrees anticlockwise from east: index 0 is E at 0, index 2 is N at 90,
        // index 7 is SE at 315.
        const float a = 45.0f * static_cast<float>(i), r = 100;
        // The buttons are placed by their corner, so half their size (28 and 20) is taken off, and
        // the sine is subtracted because y grows down the panel. N comes to (212, 50), which
        // centres it at (240, 70), 100 above the dial's centre at (240, 170).
        const float x = 240 + r * std::cos(a * 3.1415927f / 180) - 28, y = 170 - r * std::sin(a * 3.1415927f / 180) - 20;
        // The angle is captured by value, so each button keeps its own heading after the loop has
        // moved on.
        Btn(rose, std::string("Rose") + points[i], x, y, 56, points[i], gm, [a](GameMagagerPhases4D& m) { m.RoseClicked(a); });
    }
    GameObject* dial = Placed("Compass", rose, 225, 155, 30, 30);
    AddImage(dial, {0.9f, 0.8f, 0.3f, 1});
    gm->compass = dial->transform();
    GameObject* bar = Placed("HeadingSpeedBar", rose, 20, 60, 6, 6);
    AddImage(bar, {0.3f, 0.9f, 0.5f, 1});
    gm->headingSpeedBar = bar->transform();
    GameObject* cube = Placed("SpeedCube", rose, 420, 60, 30, 30);
    AddImage(cube, {0.5f, 0.6f, 1.0f, 1});
    gm->speedCube = cube->transform();
}

// Lays out the choice of surface and the sixteen check boxes that say what is shown.
void BuildModelTab(RoomMenu& menu, GameMagagerPhases4D* gm) {
    GameObject* page = AddMenuTab(menu, "Surface", "ModelTab");
    Transform* p = page->transform();
    Transform* models = MakeGroup("Models", p, 10, 8, 980, 150, "Surface")->transform();
    // The order is the model number: it must match the cases of Phases4DViewingPosition and the
    // manager's list of viewing positions, so Torus at index 2 belongs to case 2.
    static const char* const names[6] = {"Plane", "Moebius", "Torus", "Planet", "Klein", "Roman"};
    for (int i = 0; i < 6; ++i)
        Btn(models, std::string("Model") + names[i], 12 + i * 160.0f, 44, 150, names[i], gm,
            [i](GameMagagerPhases4D& m) { m.ModelClicked(i); });
    Btn(models, "Redraw", 12, 96, 150, "Redraw", gm, [](GameMagagerPhases4D& m) { m.RedrawClicked(); });
    ui::Toggle* flip = MakeCheckBox("Flip", models, 180, 96, "Flip", false);
    ui::Toggle* tilt = MakeCheckBox("Tilt", models, 340, 96, "Tilt", false);
    // One reference serves both boxes here and the sixteen below; every listener takes its own
    // copy.
    Ref<GameMagagerPhases4D> ref(gm);
    flip->onValueChanged.AddListener([ref](bool on) { if (auto* m = ref.get()) m->FlipClicked(on); });
    tilt->onValueChanged.AddListener([ref](bool on) { if (auto* m = ref.get()) m->TiltClicked(on); });

    Transform* shown = MakeGroup("Shown", p, 10, 168, 980, 220, "Shown")->transform();
    static const char* const captions[16] = {"Notes",      "Fourths",    "Semitones",  "Thirds",
                                             "Minor",      "Major",      "Fourth tr.", "Six-nine",
                                             "Minor 6th",  "Major 6th",  "Minor 7th",  "Seventh",
                                             "Knot A",     "Knot B",     "Grid",       "Origin"};
    for (int i = 0; i < 16; ++i) {
        // The index ties four lists together: these flags, the captions, ToggleNames and the
        // number given to Toggle. A new entry must take the same place in each. The flags are read
        // here only for the box's first state; later changes go through Toggle.
        bool* own[16] = {&gm->SingleOn,      &gm->DiadFPCOn,      &gm->DiadSemiOn,    &gm->DiadThirdOn,
                         &gm->TriadMinOn,    &gm->TriadMajOn,     &gm->TriadFourthOn, &gm->TriadSixNineOn,
                         &gm->TriadSixMinOn, &gm->TriadSixMajOn,  &gm->TriadMinSevenOn, &gm->TriadSevenOn,
                         &gm->aBallsOn,      &gm->bBallsOn,       &gm->xyBallsOn,     &gm->originOn};
        // Four boxes to a row: index 6 falls in column 2 of row 1, at x = 492 and y = 86.
        ui::Toggle* t = MakeCheckBox(GameMagagerPhases4D::ToggleNames()[static_cast<std::size_t>(i)], shown,
                                     12 + (i % 4) * 240.0f, 44 + (i / 4) * 42.0f, captions[i], *own[i]);
        t->onValueChanged.AddListener([ref, i](bool on) { if (auto* m = ref.get()) m->Toggle(i, on); });
    }
}

// The song tab "ItemMidiSongs": the cards of every song of the data set, the status and the
// stop button, and what the tab does.
LmdPhasesGUI* BuildSongTab(RoomMenu& menu, GameObject* panelObject, LmdPhasesVisualizer* visualizer) {
    GameObject* page = AddMenuTab(menu, "Songs", "MidiSongsTab");
    // The new tab's object is found by its name and renamed.
    for (int i = 0; i < menu.tabList->childCount(); ++i) {
        GameObject* t = menu.tabList->GetChild(i)->gameObject();
        if (t->name() == "Songs") t->setName("ItemMidiSongs");
    }
    Transform* p = page->transform();
    // The tab's component sits on the object passed in, beside the visualiser, and not on the menu
    // page.
    auto* gui = panelObject->AddComponent<LmdPhasesGUI>();
    gui->visualizer = visualizer;
    // The builder supplies the scrolling content and the card template; the component receives
    // both, along with the status label.
    const SongList list = PlaceSongList(p, 10, 8, 470, 530);
    gui->listVerticalLMD = list.content;
    gui->lmdSongEntryPrefab = list.cardTemplate;
    gui->textLmdStatus = Label("Status", p, 10, 542, 470, 32, "Loading LMD songs...", 17);
    ui::Button* stop = MakeButton("ButtonStop", p, 500, 8, 160, 44, "Stop", 20);
    // This listener is registered with a target object and a method name. The cast back from the
    // base type makes the call do nothing if the target is of another type.
    stop->onClick.AddPersistentListener(gui, "LmdStopClicked", [](Object* o) {
        if (auto* g = dynamic_cast<LmdPhasesGUI*>(o)) g->LmdStopClicked();
    });
    Label("TabNote", p, 500, 70, 480, 200,
          "Choose a song: as the music plays, the surface turns each chord's phase object to you, a tenth of a "
          "second before the chord sounds. The flight stops while a song plays; start it again on the Fly tab. "
          "Stop ends the song.",
          17, TextAnchor::UpperLeft);
    return gui;
}

}  // namespace

// Where the rig's root stands for each model. The ground, the rig's start, the manager's view
// transforms and ViewingRotation all call this, so a changed position moves the platform and the
// view with it.
Vector3 Phases4DViewingPosition(int model) {
    switch (model) {
        case 0: return {16, -kEye, 0};          // the plane stands at x = 0
        case 1: return {29, -kEye, 0};          // the strip's place (0, 0) is at x = 17.5
        case 2: return {0, -kEye, -34};         // the torus's place (0, 0) is at z = -20
        case 4: return {24, -kEye, 0};          // the Klein bottle's at x = 12.07
        case 5: return {0, -kEye, 22};          // the Roman surface round the origin
        // Covers model 3 and any number outside the list, so an unknown model gets the planet's
        // view, 17 - 7.07 = 9.93 in front of its place.
        default: return {17, -kEye, 0};         // the planet's at x = 7.07
    }
}

// Builds the room step by step; several steps depend on earlier ones, so keep the order when
// adding to it. The scene argument is not used.
void BuildPhases4DScene(Scene&) {
    const auto& tags = DrawAnyPhases::PhaseTags();
    // Registered before PlaceDrawing, whose spheres are given these tags.
    for (const char* tag : tags) Tags::Add(tag);
    PlaceMusicClock();
    PlaceRecord();
    // The visitor starts at model 3, the planet, already turned towards it.
    PlayerRig rig = CreatePlayerRig(Phases4DViewingPosition(3), ViewingRotation(3));
    // The camera stays in sky mode although there is no sky at first, so a sky set later appears
    // without a change to the camera.
    rig.camera->clearFlags = CameraClearFlags::Skybox;
    rig.camera->backgroundColor = Vector4(0.02f, 0.025f, 0.06f, 1);
    rig.camera->farClipPlane = 400;
    rig.root->AddComponent<SimpleLocomotionV3>()->moveSpeed = 3;
    PlaceLight();
    PlaceGround();
    DrawAnyPhases* draw = PlaceDrawing();
    (void)draw;
    RoomMenu menu = BuildRoomMenu();
    GameObject* go = GameObject::Create("GameMagagerPhases4D");
    // Made before the tabs, because their builders store labels in it and read its flags.
    auto* gm = go->AddComponent<GameMagagerPhases4D>();
    gm->theGUI = menu.tabs;
    // The manager gets the rig's root, the same transform that was placed at the viewing position
    // above.
    gm->xrOrigin = rig.root->transform();
    GameObject* views = GameObject::Create("ModelViewingPositions");
    for (int m = 0; m < 6; ++m) {
        GameObject* v = GameObject::Create("View" + std::to_string(m), views->transform());
        v->transform()->setPosition(Phases4DViewingPosition(m));
        v->transform()->setRotation(ViewingRotation(m));
        // Stored under the model's own number, the same index the Surface tab's buttons pass on.
        gm->modelViewingPositions[static_cast<std::size_t>(m)] = v->transform();
    }
    auto* panelSound = go->AddComponent<AudioSource>();
    panelSound->playOnAwake = false;
    gm->asGui = panelSound;
    gm->acTickHigh = AudioClip::LoadResource("Audio/Clicks/TickAccent");
    gm->acTickLow = AudioClip::LoadResource("Audio/Clicks/Tick");
    gm->acStart = AudioClip::LoadResource("Audio/Clicks/PanelStart");
    gm->acStop = AudioClip::LoadResource("Audio/Clicks/PanelStop");
    gm->acSClick = AudioClip::LoadResource("Audio/Clicks/Click");
    // The flight tab must be added before the model tab, since the renaming below goes by
    // position.
    BuildFlyTab(menu, gm);
    BuildModelTab(menu, gm);
    // The tabs by the names the manager follows: the last two are the flight and the model.
    const int n = menu.tabList->childCount();
    // This must run before BuildSongTab adds one more tab: afterwards the last two would be the
    // model and the songs, and both names would land on the wrong tabs. With five tabs, children 3
    // and 4 are renamed.
    if (n >= 2) {
        menu.tabList->GetChild(n - 2)->gameObject()->setName("ItemFly");
        menu.tabList->GetChild(n - 1)->gameObject()->setName("ItemModel");
    }
    if (menu.introTab) menu.introTab->gameObject()->setName("ItemInfo");
    // The songs of the data set on the surface: the loader, the MIDI player, the visualiser and
    // the song tab.
    PlaceSongData();
    GameObject* songs = GameObject::Create("LmdPhases");
    // Created before the song tab, which needs the visualiser and puts its own component on the
    // same object.
    auto* visualizer = songs->AddComponent<LmdPhasesVisualizer>();
    visualizer->musicState = MusicState::Shared();
    gm->lmdPhasesGUI = BuildSongTab(menu, songs, visualizer);
    // Flight is on from the start; the drawing shows the toggles from its first frame.
    VodaviPilotPhases::isFlying = VodaviPilotPhases::modeFlying = true;
    // These three flags belong to the class and not to an object, so they can outlast a scene;
    // setting them here replaces what an earlier build of the room left behind.
    VodaviPilotPhases::forceRedraw = true;
}

}  // namespace museum
