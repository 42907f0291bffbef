#include "rooms/others/ent/ent_scene.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/impostor_sphere.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_player.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_contact.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/rig/player_rig.hpp"
#include "frame/widgets/pitch_class_color.hpp"
#include "rooms/others/ent/draw_ent.hpp"
#include "rooms/others/ent/game_manager_ent.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;

namespace {

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

std::shared_ptr<Material> Mat(const char* shader, const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>(shader);
    m->setName(name);
    m->setColor(c);
    return m;
}

// The ring balls: 1,400 of them, most a few pixels wide, drawn then as sphere impostors.
GameObject* BallTemplate(Transform* parent, const char* name, const Color& c) {
    GameObject* b = GameObject::Create(name, parent);
    b->transform()->setLocalScale(Vector3(0.07f));
    b->AddComponent<MeshFilter>()->setSharedMesh(ImpostorSphere());
    b->AddComponent<MeshRenderer>()->setSharedMaterial(Mat("Unlit/Color", std::string("Ent ") + name, c));
    return b;
}

GameObject* LineTemplate(Transform* parent, const char* name, const Color& c) {
    GameObject* go = GameObject::Create(name, parent);
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;   // the drawing's own frame, as every place it computes
    line->widthMultiplier = 0.04f;
    line->setStartColor(c);
    line->setEndColor(c);
    line->setSharedMaterial(Mat("Sprites/Default", std::string("Ent ") + name, {1, 1, 1, 1}));
    line->setPositionCount(0);
    return go;
}

// The 24 planets: pitch class i mod 12, sphere B a little lighter, each with its loop.
GameObject* MakePlanets(Transform* parent) {
    // The planets' volumes follow their sizes (half at the full size): their group lifts them
    // all alike to the museum's loudness.
    static const std::shared_ptr<AudioMixerGroup> group = [] {
        auto g = AudioMixer::Main()->AddGroup("EntPlanets");
        g->setVolumeDb(6.0f);
        return g;
    }();
    GameObject* all = GameObject::Create("allPlanetEntObjects", parent);
    for (int i = 0; i < DrawEnt::kPlanets; ++i) {
        GameObject* p = GameObject::Create("P" + Two(i), all->transform());
        p->setTag("EntNote");
        // Scaled by the drawing: 0.1 makes the body 1.2 m across.
        GameObject* body = GameObject::Create("Body", p->transform());
        body->transform()->setLocalScale(Vector3(12));
        body->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
        Color c = PitchClassColor(i % 12);
        if (i >= 12) c = Color(0.55f + 0.45f * c.r, 0.55f + 0.45f * c.g, 0.55f + 0.45f * c.b, 1);
        body->AddComponent<MeshRenderer>()->setSharedMaterial(Mat("Standard", "Ent Planet " + Two(i), c));
        auto* trigger = p->AddComponent<SphereCollider>();
        trigger->setRadius(6);
        trigger->setIsTrigger(true);
        // Its name above it, turned to the visitor: it grows and shrinks with the planet, so
        // a lit planet is named and a dark one keeps a speck of a name.
        GameObject* name = GameObject::Create("Name", p->transform());
        name->transform()->setLocalPosition({0, 10, 0});
        auto* text = name->AddComponent<TextMesh>();
        text->setText(kNoteNames[i % 12]);
        text->fontSize = 10;
        text->characterSize = 5;
        text->color = Color(0.95f, 0.95f, 0.97f, 1);
        name->AddComponent<TextFacesMe>();
        // Heard across the room: the loudness falls with the distance down to 10 m and stays
        // there, so that the lit planets hum wherever they stand when the visitor arrives.
        auto* tone = p->AddComponent<AudioSource>();
        tone->clip = AudioClip::LoadResource("Audio/Ent/P" + Two(i));
        tone->loop = true;
        tone->playOnAwake = true;
        tone->volume = 0.5f;
        tone->outputAudioMixerGroup = group;
        tone->spatialBlend = 1;
        tone->rolloffMode = AudioRolloffMode::Logarithmic;
        tone->minDistance = 2;
        tone->maxDistance = 10;
    }
    return all;
}

DrawEnt* PlaceDrawing() {
    GameObject* go = GameObject::Create("DrawEnt");
    go->transform()->setPosition(kEntCentre);
    auto* draw = go->AddComponent<DrawEnt>();
    draw->allPlanetEntObjects = MakePlanets(go->transform());

    GameObject* templates = GameObject::Create("EntTemplates", go->transform());
    templates->SetActive(false);
    Transform* t = templates->transform();
    draw->myLineRenderer = LineTemplate(t, "LineA", {0.6f, 0.8f, 1.0f, 0.85f});
    draw->myLineRendererE = LineTemplate(t, "LineB", {1.0f, 0.75f, 0.45f, 0.85f});
    draw->refAxBall = BallTemplate(t, "AxBall", {0.35f, 0.55f, 0.95f, 1});
    draw->refAyBall = BallTemplate(t, "AyBall", {0.3f, 0.85f, 0.9f, 1});
    draw->refBxBall = BallTemplate(t, "BxBall", {0.95f, 0.55f, 0.3f, 1});
    draw->refByBall = BallTemplate(t, "ByBall", {0.95f, 0.8f, 0.35f, 1});

    // The recorded track, streamed: it lasts the whole song.
    GameObject* track = GameObject::Create("dremont");
    auto* source = track->AddComponent<AudioSource>();
    source->clip = AudioClip::LoadResource("Audio/Ent/dremont");
    source->playOnAwake = false;
    source->volume = 0.7f;
    draw->dremont = source;

    // The score: a looping video on a sheet above the drawing, turned to the visitor.
    auto texture = std::make_shared<RenderTexture>(320, 160, 0);
    texture->setName("EntScore");
    GameObject* sheet = CreatePrimitive(PrimitiveType::Quad);
    sheet->setName("ScoreSheet");
    sheet->transform()->setPosition(kEntCentre + Vector3(0, 8.2f, 0));
    sheet->transform()->setRotation(LookRotation({-1, 0, 0}));   // its face toward the visitor
    sheet->transform()->setLocalScale({8, 4, 1});
    if (auto* col = sheet->GetComponent<Collider>()) col->setEnabled(false);
    auto screen = Mat("Video/Screen", "Ent Score Sheet", {1, 1, 1, 1});
    screen->setMainTexture(texture);
    auto* sheetRenderer = sheet->GetComponent<MeshRenderer>();
    sheetRenderer->setSharedMaterial(screen);
    draw->scoreSheet = sheetRenderer;
    GameObject* playerObject = GameObject::Create("ScoreAndSoundPlayer");
    auto* video = playerObject->AddComponent<VideoPlayer>();
    video->playOnAwake = false;
    video->isLooping = true;
    video->targetTexture = texture;
    video->setClip(VideoClip::LoadResource("Video/EntScore"));
    draw->scoreAndSoundPlayer = video;
    draw->_musicState = MusicState::Shared();

    // The contact probe where the planet at angles (0, 0) comes to face the visitor.
    GameObject* probe = GameObject::Create("CollideMain", go->transform());
    probe->transform()->setLocalPosition(draw->QtoXYZ(0, 0));
    auto* trigger = probe->AddComponent<SphereCollider>();
    trigger->setRadius(0.3f);
    trigger->setIsTrigger(true);
    probe->AddComponent<CollideMain>();
    return draw;
}

void PlaceGround() {
    GameObject* platform = CreatePrimitive(PrimitiveType::Cube);
    platform->setName("Platform");
    platform->transform()->setPosition(kEntStand + Vector3(-0.5f, -0.15f, 0));
    platform->transform()->setLocalScale({6, 0.3f, 5});
    platform->GetComponent<MeshRenderer>()->setSharedMaterial(Mat("Unlit/Color", "Ent Platform", {0.2f, 0.21f, 0.28f, 1}));
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Floor");
    floor->transform()->setPosition({0, -6, 0});
    floor->transform()->setLocalScale({40, 0.4f, 40});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(Mat("Unlit/Color", "Ent Floor", {0.06f, 0.06f, 0.09f, 1}));
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({35, -120, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

void PlaceVisitor() {
    PlayerRig rig = CreatePlayerRig(kEntStand, LookRotation({-1, 0, 0}));
    if (rig.camera) {
        rig.camera->clearFlags = CameraClearFlags::SolidColor;
        rig.camera->backgroundColor = Vector4(0.01f, 0.012f, 0.035f, 1);
        rig.camera->farClipPlane = 200;
    }
    PlaceRoomLocomotion(rig.root);
}

}  // namespace

void BuildEntScene(Scene&) {
    Tags::Add("EntNote");
    PlaceMusicClock();
    // The visitor first: the planets' tones start as the scene wakes, placed by the visitor's ears.
    PlaceVisitor();
    DrawEnt* draw = PlaceDrawing();
    PlaceGround();
    RoomMenu menu = BuildRoomMenu();
    auto* manager = GameObject::Create("GameManagerEnt")->AddComponent<GameManagerEnt>();
    manager->_drawEnt = draw;
    manager->theGUI = menu.tabs;
    BuildEntPanel(menu, *manager);
}

}  // namespace museum
