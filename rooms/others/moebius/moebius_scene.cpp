#include "rooms/others/moebius/moebius_scene.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/gadgets/room_lights.hpp"
#include "frame/gadgets/scene_materials.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "rooms/others/moebius/moebius_panel.hpp"

namespace museum {

using namespace engine;

namespace {

constexpr Color kBackground{0.02f, 0.025f, 0.06f, 1};
constexpr float kPlanetModelDiameter = 10;   // the planets' model, sized by the drawing's scale
constexpr float kHearingRadius = 6;          // the visitor's at arrival: a planet passing close sounds
constexpr float kBoundary = 60;              // the visitor stays within this of the centre
constexpr const char* kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// The built-in sphere at `diameter`, with its coarser levels, and for the thousands of balls a
// few pixels wide on screen a sphere impostor (two triangles shaded as the sphere).
std::shared_ptr<Mesh> sphere(const char* name, float diameter, bool impostor) {
    const std::shared_ptr<Mesh> unit = Mesh::GetPrimitive(PrimitiveType::Sphere);
    auto scaled = [diameter](const Mesh& m) {
        auto copy = std::make_shared<Mesh>(m);
        std::vector<Vector3> v = copy->vertices();
        for (Vector3& p : v) p *= diameter;
        copy->setVertices(std::move(v));
        copy->RecalculateBounds();
        return copy;
    };
    auto mesh = scaled(*unit);
    mesh->setName(name);
    std::vector<Mesh::Lod> lods;
    for (const Mesh::Lod& l : unit->lods()) lods.push_back({scaled(*l.mesh), l.belowPixels});
    if (impostor) lods.push_back({nullptr, 12.0f, true});
    mesh->setLods(std::move(lods));
    return mesh;
}

GameObject* drawn(const std::string& name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& m) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m);
    return go;
}

// The four templates, hidden: the edge line pale, the middle lines blue, the centre circle
// gold, the rungs grey. All copies of one template share its mesh and material, so that each
// line draws as one batch.
std::array<GameObject*, 4> templates() {
    GameObject* holder = GameObject::Create("BallTemplates");
    const std::shared_ptr<Mesh> ballMesh = sphere("Moebius Ball", 1, true);
    struct Kind {
        const char* name;
        Color colour;
    };
    const Kind kinds[4] = {{"RefPBall", {0.92f, 0.93f, 0.97f, 1}},
                           {"RefQBall", {0.35f, 0.6f, 0.95f, 1}},
                           {"RefCBall", {0.98f, 0.78f, 0.3f, 1}},
                           {"RefVBall", {0.5f, 0.52f, 0.58f, 1}}};
    std::array<GameObject*, 4> out{};
    for (std::size_t k = 0; k < 4; ++k) {
        out[k] = drawn(kinds[k].name, holder->transform(), ballMesh,
                       LitMaterial(std::string("Moebius ") + kinds[k].name, kinds[k].colour, 0.4f));
        out[k]->SetActive(false);
    }
    return out;
}

std::shared_ptr<AudioClip> clip(const std::string& path) {
    auto c = AudioClip::LoadResource(path);
    if (!c) Debug::LogWarning("[DrawMoebius] Missing clip " + path + ".");
    return c;
}

// "allPlanetObjects" with "C00" .. "C11": planet k in the colour of pitch class k on the colour
// wheel (C red; a tritone apart, opposite colours), its name above it, its Shepard tone looping,
// heard within the visitor's hearing radius (the sources carry the tag the locomotion sizes).
GameObject* planets() {
    Tags::Add("PlanetNote");
    GameObject* all = GameObject::Create("allPlanetObjects");
    const std::shared_ptr<Mesh> mesh = sphere("Moebius Planet", kPlanetModelDiameter, false);
    for (int k = 0; k < 12; ++k) {
        const std::string nn = std::string(k < 10 ? "0" : "") + std::to_string(k);
        GameObject* p = drawn("C" + nn, all->transform(), mesh,
                              LitMaterial("Moebius Planet " + nn, Color::HSVToRGB(k / 12.0f, 0.8f, 1.0f), 0.6f));
        p->setTag("PlanetNote");
        auto* source = p->AddComponent<AudioSource>();
        source->clip = clip("Audio/Shepard/Shepard_" + nn);
        source->loop = true;
        source->playOnAwake = true;
        source->volume = 0.7f;
        source->spatialBlend = 1;
        source->rolloffMode = AudioRolloffMode::Linear;
        GameObject* label = GameObject::Create("Name", p->transform());
        label->transform()->setLocalPosition({0, kPlanetModelDiameter * 0.8f, 0});
        auto* text = label->AddComponent<TextMesh>();
        text->setText(kNoteNames[k]);
        text->fontSize = 10;
        text->characterSize = 5;
        text->color = Color(0.95f, 0.95f, 0.97f, 1);
        label->AddComponent<TextFacesMe>();
    }
    return all;
}

GameObject* carrier() {
    GameObject* c = drawn("DummyPos", nullptr, sphere("Moebius Carrier", 0.6f, false),
                          UnlitMaterial("Moebius Carrier", {0.6f, 1.0f, 0.7f, 1}));
    return c;
}

GameObject* floor() {
    GameObject* f = CreatePrimitive(PrimitiveType::Cube);
    f->setName("Floor");
    f->transform()->setPosition({0, kMoebiusFloorY - 0.1f, 0});
    f->transform()->setLocalScale({2 * kBoundary + 10, 0.2f, 2 * kBoundary + 10});
    // Unlit: the floor fills half the picture and costs little to draw in software.
    f->GetComponent<MeshRenderer>()->setSharedMaterial(UnlitMaterial("Moebius Floor", {0.07f, 0.075f, 0.1f, 1}));
    return f;
}

// The headset's controls, written high over the arrival point; shown only in a headset.
GameObject* skyBoard() {
    GameObject* board = GameObject::Create("ControllersInSky");
    board->transform()->setPosition({0, 9, -30});
    auto* text = board->AddComponent<TextMesh>();
    text->setText(
        "Left stick: walk    Right stick: turn\n"
        "A: the menu    Laser + trigger: its buttons\n"
        "Strip tab: Ride the strip, or walk again\n"
        "Hold X for 3 seconds: back to the hub");
    text->fontSize = 10;
    text->characterSize = 0.6f;
    text->color = Color(0.8f, 0.85f, 0.95f, 1);
    board->AddComponent<TextFacesMe>();
    return board;
}

}  // namespace

MoebiusRoomParts BuildMoebiusRoom() {
    MoebiusRoomParts parts;
    PlaceRoomLights({{0.45f, 0.48f, 0.58f, 1}, {0.32f, 0.33f, 0.38f, 1}, {0.18f, 0.18f, 0.2f, 1}, {50, 30, 0}, 0.9f,
                     {-30, -150, 0}, 0.35f});
    parts.floor = floor();
    parts.templates = templates();
    parts.planets = planets();
    parts.carrier = carrier();
    parts.sky = skyBoard();

    // The visitor arrives outside the strip, facing its centre, and walks the floor.
    parts.rig = CreatePlayerRig(kMoebiusStandFeet);
    PlayerRig& rig = parts.rig;
    GameObject* home = GameObject::Create(kMoebiusTrackingHomeName, rig.root->transform());
    home->transform()->setLocalPosition(rig.cameraOffset->transform()->localPosition());
    if (rig.camera) {
        rig.camera->clearFlags = CameraClearFlags::SolidColor;
        rig.camera->backgroundColor = kBackground;
        rig.camera->farClipPlane = 400;
    }
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    loco->respawnPosition = kMoebiusStandFeet;
    loco->boundaryX = loco->boundaryZ = kBoundary;
    loco->initialRadius = kHearingRadius;

    parts.draw = GameObject::Create("DrawMoebius")->AddComponent<DrawMoebius>();
    DrawMoebius& draw = *parts.draw;
    draw.allPlanetObjects = parts.planets;
    draw.refPBall = parts.templates[0];
    draw.refQBall = parts.templates[1];
    draw.refCBall = parts.templates[2];
    draw.refVBall = parts.templates[3];
    draw.dummyPos = parts.carrier;
    draw.playerCC = rig.controller;
    draw.playerTrackingSpace = rig.cameraOffset;
    draw.ovrRig = home;

    parts.menu = BuildRoomMenu();
    parts.manager = GameObject::Create("GammeManagerMoebius")->AddComponent<GammeManagerMoebius>();
    GammeManagerMoebius& manager = *parts.manager;
    draw.gammeManager = parts.manager;
    loco->moebiusManager = parts.manager;
    manager.guiTop = parts.menu.canvasObject;
    // A recording shows the strip alone: no floor, and no menu (nor its toggler, which would
    // open it again).
    manager.toHideForRecordingOnStrip = {parts.floor, parts.menu.canvasObject};
    if (parts.menu.toggler) manager.toHideForRecordingOnStrip.emplace_back(parts.menu.toggler->gameObject());
    manager.hControllersInSky = {parts.sky};
    parts.followMe = BuildMoebiusPanel(parts.menu, parts.manager);
    manager.followMeToggle = parts.followMe;
    return parts;
}

void BuildMoebiusScene(Scene&) { BuildMoebiusRoom(); }

}  // namespace museum
