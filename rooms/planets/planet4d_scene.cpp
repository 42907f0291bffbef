#include "rooms/planets/planet4d_scene.hpp"

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/favorite_applicators.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_path_player.hpp"
#include "rooms/planets/planet4d_panel.hpp"
#include "rooms/planets/song_data.hpp"
#include "rooms/planets/planet4d_objects.hpp"
#include "rooms/planets/planet_watchers.hpp"
#include "rooms/planets/set_txt_and_mat.hpp"
#include "rooms/planets/song_manager.hpp"
#include "frame/records/music_state.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;

namespace {

// The ground is unlit: it covers much of the view, and a flat colour costs a software
// rasteriser far less per pixel than the lit shader.
std::shared_ptr<Material> Solid(const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->setColor(c);
    return m;
}

GameObject* Block(const char* name, const Vector3& at, const Vector3& size, const Color& c, const Vector3& euler = {}) {
    GameObject* b = CreatePrimitive(PrimitiveType::Cube);
    b->setName(name);
    b->transform()->setPosition(at);
    b->transform()->setEulerAngles(euler);
    b->transform()->setLocalScale(size);
    b->GetComponent<MeshRenderer>()->setSharedMaterial(Solid(c));
    return b;
}

// The platform before the drawing, level with the place that faces the visitor, and a ramp
// down to the floor below the drawing.
void PlaceGround() {
    const float top = kPlanet4DStand.y;
    Block("Platform", {kPlanet4DStand.x + 0.5f, top - 0.15f, 0}, {7, 0.3f, 7}, {0.22f, 0.23f, 0.3f, 1});
    Block("Ramp", {kPlanet4DStand.x + 0.5f, top - 2.6f, 7.6f}, {3, 0.3f, 10}, {0.22f, 0.23f, 0.3f, 1}, {-29, 0, 0});
    Block("Floor", {0, -7.2f, 0}, {48, 0.4f, 48}, {0.1f, 0.1f, 0.14f, 1});
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({35, -120, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

// The room state's component with its tick source and clips.
void PlaceRecord() {
    GameObject* go = GameObject::Create("DodovuPilotP4D");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->volume = 0.6f;
    auto* record = go->AddComponent<DodovuPilotP4D>();
    record->tickHigh = AudioClip::LoadResource("Audio/Clicks/TickAccent");
    record->tickLow = AudioClip::LoadResource("Audio/Clicks/Tick");
}

DrawAny* PlaceDrawing() {
    GameObject* go = GameObject::Create("DrawAny");
    // The cycle colours start before the drawing, which keeps the notes' first materials to
    // come back to after greying them.
    SetTxtandMat* colours = AddCycleColours(go, "Planet4D");
    auto* draw = go->AddComponent<DrawAny>();
    draw->allPlanetObjects = planets::MakeNotes(go->transform(), planets::NoteToneGroup("Planet4DNotes", 9.0f));
    draw->allMinor = planets::MakeChords(go->transform(), true);
    draw->allMajor = planets::MakeChords(go->transform(), false);
    colours->allPlanet = draw->allPlanetObjects;
    colours->allMinor = draw->allMinor;
    colours->allMajor = draw->allMajor;
    const planets::Planet4DTemplates t = planets::MakeTemplates();
    draw->myLineRenderer = t.planetLine;
    draw->myLineRendererP = t.pLine;
    draw->myLineRendererL = t.lLine;
    draw->myLineRendererR = t.rLine;
    Ref<GameObject>* balls[12] = {&draw->refPBall,   &draw->refLBall,   &draw->refRBall,  &draw->refJBall,
                                  &draw->refQBall,   &draw->refZBall,   &draw->refT1Ball, &draw->refT2aBall,
                                  &draw->refT2bBall, &draw->refT3Ball,  &draw->refT4Ball, &draw->refT5Ball};
    for (int i = 0; i < 12; ++i) *balls[i] = t.balls[static_cast<std::size_t>(i)];
    draw->refUserCircle = t.userCircle;
    draw->refPlanetIndicator = t.planetIndicator;
    draw->matNorth = t.hexatonic[0];
    draw->matEast = t.hexatonic[1];
    draw->matSouth = t.hexatonic[2];
    draw->matWest = t.hexatonic[3];
    draw->surface.isTorus = false;   // the two-circle map: the whole drawing within 10 m
    return draw;
}

// The watcher's trigger at the place that faces the visitor, which the notes and chords pass.
void PlaceWatchers(DrawAny* draw) {
    GameObject* watcher = GameObject::Create("CollideMain", draw->transform());
    watcher->transform()->setLocalPosition(draw->QtoXYZ(0, 0));
    auto* trigger = watcher->AddComponent<SphereCollider>();
    trigger->setRadius(0.2f);
    trigger->setIsTrigger(true);
    watcher->AddComponent<CollideMain>();
    auto* chords = GameObject::Create("CreateChordSounds")->AddComponent<CreateChordSounds>();
    chords->allMinor = draw->allMinor;
    chords->allMajor = draw->allMajor;
    auto* names = GameObject::Create("ChangeTonnetzTexts")->AddComponent<ChangeTonnetzTexts>();
    names->nameWanted = 2;   // the English names
}

// The visitor on the platform, walking with gravity; the hearing radius reaches the note that
// faces them.
void PlaceVisitor() {
    PlayerRig rig = CreatePlayerRig(kPlanet4DStand, LookRotation({-1, 0, 0}));
    rig.camera->clearFlags = CameraClearFlags::SolidColor;
    rig.camera->backgroundColor = Vector4(0.015f, 0.015f, 0.04f, 1);
    rig.camera->farClipPlane = 300;
    LocoPlanetAll_v3* loco = PlaceRoomLocomotion(rig.root);
    loco->canFly = false;
    loco->initialRadius = 8;
    GameObject* dummy = GameObject::Create("dummyPlanet", rig.root->transform());
    // The locomotion scales this object to the radius; its shell of diameter 2 then reaches it.
    GameObject* sphere = GameObject::Create("soundSphere");
    GameObject* shell = GameObject::Create("Shell", sphere->transform());
    shell->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    glass->setName("P4D Hearing Radius");
    glass->setColor({0.5f, 0.8f, 1.0f, 0.08f});
    shell->AddComponent<MeshRenderer>()->setSharedMaterial(glass);
    shell->transform()->setLocalScale(Vector3(2));
    sphere->SetActive(false);
    loco->dummyPlanet = dummy;
    loco->soundSphere = sphere;
}

// The path player with its three Shepard voices (root, third, fifth) and the twelve clips.
LmdPathPlayer* PlacePathPlayer() {
    GameObject* go = GameObject::Create("LmdPathPlayer");
    auto* player = go->AddComponent<LmdPathPlayer>();
    for (int v = 0; v < 3; ++v) {
        auto* source = GameObject::Create("ShepardVoice" + std::to_string(v), go->transform())->AddComponent<AudioSource>();
        source->playOnAwake = false;
        player->shepardSources.emplace_back(source);
    }
    for (int pc = 0; pc < 12; ++pc)
        player->shepardClips.push_back(
            AudioClip::LoadResource(std::string("Audio/Shepard/Shepard_") + (pc < 10 ? "0" : "") + std::to_string(pc)));
    return player;
}

// Two markers on the platform's edge: a lamp lit while the torus moves, and a cube that spins
// at the travel speed.
void PlaceMarkers(GameManagerP4D& gm) {
    const Vector3 edge{kPlanet4DStand.x - 2.6f, kPlanet4DStand.y + 0.35f, 2.6f};
    GameObject* lamp = CreatePrimitive(PrimitiveType::Sphere);
    lamp->setName("WhoChanges");
    lamp->transform()->setPosition(edge);
    lamp->transform()->setLocalScale(Vector3(0.3f));
    gm.materialOn = Solid({1.0f, 0.55f, 0.1f, 1});
    gm.materialOff = Solid({0.25f, 0.25f, 0.3f, 1});
    lamp->GetComponent<MeshRenderer>()->setSharedMaterial(gm.materialOff);
    gm.whoChanges = lamp;
    GameObject* cube = Block("SpeedCube", edge + Vector3{0, 0, -5.2f}, Vector3(0.35f), {0.3f, 0.6f, 0.9f, 1});
    gm.speedCube = cube;
}

}  // namespace

void BuildPlanet4DScene(Scene&) {
    for (const char* tag : {"PlanetNote", "MajorChord", "MinorChord", "Undefined"}) Tags::Add(tag);
    PlaceMusicClock();
    PlaceRecord();
    // The visitor first: the notes' tones start as the scene wakes, and they are placed by the
    // ears of the visitor's camera, not of a listener at the origin.
    PlaceVisitor();
    DrawAny* draw = PlaceDrawing();
    PlaceWatchers(draw);
    PlaceGround();
    // The visitor's own songs: after the drawing, whose stop request at a song's end it reads
    // in the same frame, and before the manager, which clears that request.
    GameObject* recorded = GameObject::Create("SongManager");
    auto* recording = recorded->AddComponent<AudioSource>();
    recording->playOnAwake = false;
    auto* songManager = recorded->AddComponent<SongManager>();
    songManager->songAudioSource = recording;
    songManager->_musicState = MusicState::Shared();
    RoomMenu menu = BuildRoomMenu();
    // Created after the drawing, so that in each frame it sees the moving flag the drawing wrote.
    auto* manager = GameObject::Create("GameManagerP4D")->AddComponent<GameManagerP4D>();
    manager->theGUI = menu.tabs;
    manager->songManager = songManager;
    LmdPathPlayer* pathPlayer = PlacePathPlayer();
    manager->walkPathPlayer = pathPlayer;
    PlaceSongData();
    // The songs of the data set on the planets, their panel, and a favourite of this room
    // reopening one.
    GameObject* songs = GameObject::Create("LmdPlanetVisualizer");
    auto* visualizer = songs->AddComponent<LmdPlanetVisualizer>();
    songs->AddComponent<FavoriteApplicator_Planet4D>()->visualizer = visualizer;
    BuildPlanet4DPanel(menu, *manager, songs, pathPlayer);
    PlaceMarkers(*manager);
    // The drawing shows the room state's view flags from its first frame.
    DodovuPilotP4D::forceRedraw = true;
}

}  // namespace museum
