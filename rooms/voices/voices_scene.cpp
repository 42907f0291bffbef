/*
 * Assembles the Voices room: record and clips, model, panels, light, camera, rig, menu and chord
 * walk. BuildVoicesScene runs the helpers in a fixed sequence, because later steps read what
 * earlier ones made, either through a pointer or by looking up an object's name. DrawVoices is the
 * hub of the model, and most of the parts built here are handed to its fields. The navigator and
 * the autopilot share one object. The control panel is filled at the end, since it needs the menu,
 * the tipis and the autopilot.
 */
#include "rooms/voices/voices_scene.hpp"

#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "frame/locomotion/loco_theater.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "frame/rig/player_rig.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/tags.hpp"
#include "engine/ui/text.hpp"
#include "frame/dev/dev_tools.hpp"
#include "rooms/voices/draw_voices.hpp"
#include "rooms/voices/move_probe.hpp"
#include "rooms/voices/vodavi_sheppard.hpp"
#include "rooms/voices/voices_models.hpp"
#include "rooms/voices/voices_pointer.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "rooms/voices/voices_navigator.hpp"
#include "rooms/voices/voices_panel.hpp"
#include "services/music/music_carrier.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using namespace engine;

namespace {

void PlaceViewpoint() {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(kVoicesViewPosition);
    go->transform()->LookAt(kVoicesViewTarget);
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Vector4(0.03f, 0.03f, 0.06f, 1);
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 300;
}

void PlaceLight() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles(Vector3(40, -25, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

// Looks the record up by object name, so the string must match the one PlaceRecord uses. The
// result is null until PlaceRecord has run, and callers have to test it.
VodaviSheppard* FindSheppard() {
    GameObject* go = GameObject::Find("VodaviVoices");
    return go ? go->GetComponent<VodaviSheppard>() : nullptr;
}

// The record with its sound sets, and the clip scale that the frame's note gadgets read.
void PlaceRecord() {
    GameObject* go = GameObject::Create("VodaviVoices");
    go->AddComponent<VodaviVoices>();
    auto* sets = go->AddComponent<VodaviSheppard>();
    LoadVoiceClipSets(*sets);
    auto* scale = go->AddComponent<SheppardScale>();
    // The scale gets its own list of the piano clips, taken at this moment. It therefore has to
    // follow LoadVoiceClipSets, and a later change to pianoSound does not reach it.
    scale->theScale.assign(sets->pianoSound.begin(), sets->pianoSound.end());
}

// Blocks beside the model that a double click presses: the families and the next scale.
void PlaceSceneControls() {
    GameObject* console = GameObject::Create("SceneControls");
    console->transform()->setPosition({-2.6f, -0.9f, -2});
    const std::pair<const char*, const char*> controls[] = {
        {"SetGeoMode01", "Free"}, {"SetGeoMode11", "Notes"}, {"SetGeoMode21", "Pairs"}, {"SetGeoMode31", "Triples"},
        {"ScP", "Scale"}};
    // The blocks stack downwards in table order: the first sits 1.6 above the console's origin,
    // the last at 0. The hue climbs from 0.55 to 0.79 over the same five steps. The bound is
    // written out, so a new table row needs a new count here too.
    for (int i = 0; i < 5; ++i)
        voices::MakeSceneControl(controls[i].first, controls[i].second, console->transform(), {0, 0.4f * (4 - i), 0},
                                 Color::HSVToRGB(0.55f + 0.06f * i, 0.45f, 0.6f));
}

// The key lights: every room key's name, lit while its action flag is up. At its first size
// step the names are at least 11 pixels high from the start viewpoint at 1280 x 720.
GameObject* PlaceHotKeysPanel() {
    GameObject* holder = voices::MakeRoomPanel("canvasHotkeys", 420, 300, 0.0045f);
    holder->transform()->setPosition({3.0f, 0.3f, 0.3f});
    holder->transform()->setRotation(AngleAxis(25, Vec3::up));
    Transform* cv = holder->transform()->Find("Canvas");
    auto* show = holder->AddComponent<HotKeysShow>();
    // Each row ties a key's caption to the address of the HotKeysShow field that will hold its lit
    // label. The addresses point into the component created just above, and the loop below fills
    // the fields through them.
    const std::pair<const char*, Ref<ui::Text>*> keys[] = {
        {"E", &show->TextE},   {"R", &show->TextR},   {"T", &show->TextT},   {"Y", &show->TextY},
        {"U", &show->TextU},   {"I", &show->TextI},   {"O", &show->TextO},   {"S", &show->TextS},
        {"D", &show->TextD},   {"F", &show->TextF},   {"G", &show->TextG},   {"H", &show->TextH},
        {"J", &show->TextJ},   {"X", &show->TextX},   {"C", &show->TextC},   {"V", &show->TextV},
        {"B", &show->TextB},   {"N", &show->TextN},   {"Spc", &show->TextSpace}, {"0", &show->Text0},
        {"1", &show->Text1},   {"2", &show->Text2},   {"3", &show->Text3},   {"Esc", &show->TextEscape},
        {"F1", &show->TextF1}, {"F2", &show->TextF2}, {"F3", &show->TextF3}, {"F4", &show->TextF4}};
    // The bound equals the number of table rows and has to change with them; a larger one would
    // read past the array.
    for (int n = 0; n < 28; ++n) {
        // Seven keys to a row: n = 9 falls in column 2 of row 1, at x = 126 and y = 80. The last
        // key, n = 27, ends at x = 412 and y = 280, just inside the 420 by 300 panel, so an eighth
        // column or a fifth row would need a larger panel.
        const float x = 10 + (n % 7) * 58.0f, y = 10 + (n / 7) * 70.0f;
        ui::Text* dim = panelkit::Label(std::string("Key ") + keys[n].first, cv, x, y, 54, 60, keys[n].first, 24,
                                        TextAnchor::MiddleCenter);
        dim->color = Color(0.62f, 0.65f, 0.75f, 1);
        // The lit label shares the dim one's box and is slightly larger. The dim label is not kept
        // in any field and stays on, so the key's name remains readable when the lit one is off.
        ui::Text* lit = panelkit::Label(std::string("Lit ") + keys[n].first, cv, x, y, 54, 60, keys[n].first, 28,
                                        TextAnchor::MiddleCenter);
        lit->color = Color(1, 0.85f, 0.2f, 1);
        // Keys start unlit; the label becomes visible when it is enabled through the field stored
        // on the next line.
        lit->setEnabled(false);
        *keys[n].second = lit;
    }
    return holder;
}

// The help panel beside the model, with the room's help text; F1 steps its size.
GameObject* PlaceHelpPanel() {
    GameObject* holder = voices::MakeRoomPanel("canvasHelp", 600, 700, 0.003f);
    holder->transform()->setPosition({-3.0f, 0.5f, 0.3f});
    holder->transform()->setRotation(AngleAxis(-25, Vec3::up));
    Transform* cv = holder->transform()->Find("Canvas");
    // A help text that cannot be loaded leaves an empty panel rather than stopping the room from
    // being built.
    const std::string help = Resources::LoadText("Texts/LevelHelp10").value_or("");
    panelkit::Label("HelpText", cv, 20, 20, 560, 660, help, 18, TextAnchor::UpperLeft);
    return holder;
}

// The follower of the chord walk: a faint shell with the chord's name above it.
GameObject* PlaceFollower() {
    GameObject* f = GameObject::Create("VoicesFollower");
    auto shell = std::make_shared<Material>("Unlit/Transparent");
    shell->setName("VoicesFollowerShell");
    shell->setColor({1, 1, 1, 0.3f});
    GameObject* ball = GameObject::Create("Shell", f->transform());
    ball->AddComponent<MeshFilter>()->setSharedMesh(voices::SphereMesh(0.3f));
    ball->AddComponent<MeshRenderer>()->setSharedMaterial(shell);
    GameObject* label = voices::MakeRoomPanel("Label", 200, 60, 0.004f);
    // Parented before its local position is set, so the 0.32 is measured from the follower and the
    // label travels along with it.
    label->transform()->SetParent(f->transform(), false);
    label->transform()->setLocalPosition({0, 0.32f, 0});
    panelkit::Label("ChordName", label->transform()->Find("Canvas"), 0, 0, 200, 60, "", 40, TextAnchor::MiddleCenter);
    return f;
}

}  // namespace

void BuildVoicesScene(Scene&) {
    PlaceMusicClock();
    // The record comes before the model because FindSheppard, further down, takes the piano clips
    // for DrawVoices from it.
    PlaceRecord();

    // The tag names are registered before the model's objects are created.
    for (const char* tag : {"Clone", "ActiveClone", "PlanetNote", "Probe"}) Tags::Add(tag);
    // Both ends count, which gives thirteen tags, CLevel0 to CLevel12.
    for (int z = 0; z <= 12; ++z) Tags::Add("CLevel" + std::to_string(z));

    GameObject* model = GameObject::Create("ModelRoot");
    // Everything parented to this root shrinks with it, so lengths below are in model units: the
    // probe's local height of -6 ends up 1.5 room units below the root.
    model->transform()->setLocalScale(Vector3(kVoicesModelScale));
    Transform* root = model->transform();
    GameObject* balls = voices::MakeNoteBalls(root);
    GameObject* probe = voices::MakeProbe(root);
    probe->transform()->setLocalPosition({0, -6, 0});
    // The mover stands outside the model root and holds the probe by reference, so the model's
    // scale does not apply to the mover itself.
    GameObject::Create("MoveProbe")->AddComponent<MoveProbe>()->probe = probe;

    auto* draw = GameObject::Create("DrawVoices")->AddComponent<DrawVoices>();
    draw->modelRoot = root;
    draw->modelRootA = GameObject::Create("ModelRootA", root)->transform();
    draw->modelRootB = GameObject::Create("ModelRootB", root)->transform();
    draw->modelRootC = GameObject::Create("ModelRootC", root)->transform();
    draw->allPlanetObjects = balls;
    const voices::Axes axes = voices::MakeAxes(root);
    draw->cubeX = axes.x;
    draw->cubeY = axes.y;
    draw->cubeZ = axes.z;
    // The cubes are built with the spaceRadius that DrawVoices holds at this moment; a value
    // assigned to it later would not resize them here.
    draw->varnowCubes = voices::MakeVarnowCubes(root, draw->spaceRadius);
    draw->probe = probe;
    draw->tipis2D = voices::MakeTipi("tipis2D", 2, root);
    draw->tipis3D = voices::MakeTipi("tipis3D", 3, root);
    draw->tipis4D = voices::MakeTipi("tipis4D", 4, root);
    // The one-voice tipi goes into no DrawVoices field. The panel's parts pick it up by name under
    // the root near the end of this function, so the name has to stay the same in both places.
    voices::MakeTipi("tipis1D", 1, root);
    draw->myLineRendererQ = voices::MakeLineTemplate(root);
    if (auto* sets = FindSheppard()) draw->audioClips = sets->pianoSound;
    // The note tracks restrike every beat at the room's track volume (0.8); their group brings
    // them near the museum's loudness without touching that volume, under the master volume.
    static const std::shared_ptr<AudioMixerGroup> tracks = [] {
        // The static variable makes this run once per process, so building the room again reuses
        // the group instead of adding a second one to the mixer. A gain of -13.6 dB is a factor of
        // about 0.21 in amplitude.
        auto g = AudioMixer::Main()->AddGroup("VoicesTracks");
        g->setVolumeDb(-13.6f);
        return g;
    }();
    draw->tracksMixerGroup = tracks;

    GameObject* piano = voices::MakeRoomPanel("canvasPiano", 640, 240, 0.0067f);
    piano->transform()->setPosition({0, -2.0f, -0.8f});
    piano->transform()->setRotation(AngleAxis(20, Vec3::right));
    draw->canvasPiano = piano;
    draw->keyboard = voices::MakeKeyboard(piano->transform()->Find("Canvas"));
    draw->canvasHotkeys = PlaceHotKeysPanel();
    draw->canvasHelp = PlaceHelpPanel();
    GameObject* scaleLabel = voices::MakeRoomPanel("ScaleLabel", 400, 60, 0.004f);
    scaleLabel->transform()->setPosition({0, 1.9f, 0});
    draw->scaleModeText = panelkit::Label("scaleModeText", scaleLabel->transform()->Find("Canvas"), 0, 0, 400, 60, "", 36,
                                          TextAnchor::MiddleCenter);

    PlaceSceneControls();
    PlaceLight();
    // The camera is in place before the rig is created at the viewpoint in the next step.
    PlaceViewpoint();
    PlayerRig rig = CreatePlayerRigAtViewpoint();
    rig.root->AddComponent<ZELM::Locomotion::LocoTheaterV4>();
    rig.root->AddComponent<GameMannegerVoices>();
    RoomMenu menu = BuildRoomMenu();

    // The chord walk: its clock, its chord sound, the navigator with its follower over the
    // lattice of triples, and the autopilot beside it.
    auto* player = GameObject::Create("ShepardTonePlayer")->AddComponent<ShepardTonePlayer>();
    LoadChordClips(*player);
    RouteChordEngine(*player, "VoicesChords", -8.0f);
    GameObject* walk = GameObject::Create("VoicesNavigator");
    auto* navigator = walk->AddComponent<VoicesNavigator>();
    navigator->voicesFollowerRoot = PlaceFollower();
    // The navigator gets the same transform that DrawVoices holds as modelRootA, so both work on
    // one set of children. Replacing that root in DrawVoices later would leave the navigator with
    // the old one.
    navigator->varnowRoot = draw->modelRootA;
    auto* autopilot = walk->AddComponent<VoicesAutopilot>();

    VoicesPanelParts parts;
    parts.modelRoot = model;
    parts.autopilot = autopilot;
    const char* tipiNames[] = {"tipis1D", "tipis2D", "tipis3D", "tipis4D"};
    // Slot n takes the tipi of n + 1 voices. A name that is not found leaves its slot null, as
    // VoicesPanelParts starts it.
    for (int n = 0; n < 4; ++n)
        if (Transform* t = root->Find(tipiNames[n])) parts.tipis[n] = t->gameObject();
    BuildVoicesPanel(menu, parts);
}

}  // namespace museum
