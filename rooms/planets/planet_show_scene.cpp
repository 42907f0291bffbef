/*
 * Builds the room in one pass: the clock, the visitor, the labelled notes, the ground, the line
 * template and last the component that turns the notes. PlaceVisitor hands back the dummy object
 * whose size the locomotion changes, and the show receives that same object, so the two share the
 * hearing distance through its scale. The notes are not handed to the show here; they are created
 * under the names in PlanetShow::kNoteNames, so those names must stay as the table has them.
 */
#include "rooms/planets/planet_show_scene.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/planets/planet4d_objects.hpp"
#include "rooms/planets/planet_names.hpp"
#include "rooms/planets/planet_show.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;

namespace {

// Where the visitor stands (feet), looking along -x at the notes round the origin.
constexpr Vector3 kShowStand{19, -1.4f, 0};

// Each call makes a new material, so recolouring one object leaves the others as they are.
std::shared_ptr<Material> Made(const char* shader, const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>(shader);
    m->setName(name);
    m->setColor(c);
    return m;
}

// A note: a lit sphere of its colour with its name above it and its soft tone, looping on a
// spatial source.
TextMesh* PlaceNote(int pc) {
    GameObject* n = GameObject::Create(PlanetShow::kNoteNames[static_cast<std::size_t>(pc)]);
    GameObject* body = GameObject::Create("Body", n->transform());
    // The scale sits on the body and not on the note, so the name and the tone source hung on the
    // note are not shrunk with the sphere.
    body->transform()->setLocalScale(Vector3(0.8f));
    body->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
    body->AddComponent<MeshRenderer>()->setSharedMaterial(
        Made("Standard", std::string("PlanetShow ") + PlanetShow::kNoteNames[static_cast<std::size_t>(pc)], planets::NoteColour(pc)));
    // Names of 0.48 m: the farthest note's at least 11 pixels from the stand.
    TextMesh* name = planets::AddPlanetName(n->transform(), 0.4f, 0.48f);
    name->setText(PlanetShow::kNoteNames[static_cast<std::size_t>(pc)]);
    planets::AddNoteTone(n, pc, planets::NoteToneGroup("PlanetShowNotes", 17.5f));
    return name;
}

void PlaceGround() {
    GameObject* platform = CreatePrimitive(PrimitiveType::Cube);
    platform->setName("Platform");
    // For a cube of side 1 the centre lies half the thickness below the feet: -1.4 - 0.15 = -1.55,
    // and the top comes out at -1.4, where the visitor stands.
    platform->transform()->setPosition({kShowStand.x + 0.5f, kShowStand.y - 0.15f, 0});
    platform->transform()->setLocalScale({6, 0.3f, 6});
    platform->GetComponent<MeshRenderer>()->setSharedMaterial(Made("Unlit/Color", "PlanetShow Platform", {0.2f, 0.22f, 0.3f, 1}));
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Floor");
    // The top of the floor is at -7.2 + 0.2 = -7, which is 5.6 below the top of the platform.
    floor->transform()->setPosition({0, -7.2f, 0});
    floor->transform()->setLocalScale({50, 0.4f, 50});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(Made("Unlit/Color", "PlanetShow Floor", {0.07f, 0.07f, 0.1f, 1}));
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({35, -120, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

// The visitor with the hearing radius: the keys (or the controller buttons) size the dummy,
// which the show follows.
GameObject* PlaceVisitor() {
    PlayerRig rig = CreatePlayerRig(kShowStand, LookRotation({-1, 0, 0}));
    rig.camera->clearFlags = CameraClearFlags::SolidColor;
    rig.camera->backgroundColor = Vector4(0.015f, 0.02f, 0.045f, 1);
    rig.camera->farClipPlane = 300;
    LocoPlanetAll_v3* loco = PlaceRoomLocomotion(rig.root);
    loco->canFly = false;
    // The same 10 that PlanetShow::soundMaxDist starts with; a change to one should be made to
    // both.
    loco->initialRadius = 10;
    GameObject* dummy = GameObject::Create("dummyPlanet", rig.root->transform());
    auto* ears = dummy->AddComponent<AudioSource>();
    // No clip is set on this source here, so it must not try to play by itself.
    ears->playOnAwake = false;
    ears->spatialBlend = 1;
    loco->dummyPlanet = dummy;
    // Shown while the radius changes: a faint shell of the radius round the visitor.
    GameObject* sphere = GameObject::Create("soundSphere");
    GameObject* shell = GameObject::Create("Shell", sphere->transform());
    shell->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
    shell->AddComponent<MeshRenderer>()->setSharedMaterial(Made("Unlit/Transparent", "PlanetShow Hearing Radius", {0.5f, 0.8f, 1.0f, 0.08f}));
    // A sphere of diameter 1 scaled by 2 has radius 1, so a scale of r on the parent gives a shell
    // of radius r.
    shell->transform()->setLocalScale(Vector3(2));
    sphere->SetActive(false);
    loco->soundSphere = sphere;
    return dummy;
}

}  // namespace

void BuildPlanetShowScene(Scene&) {
    PlaceMusicClock();
    GameObject* dummy = PlaceVisitor();
    auto* names = GameObject::Create("PlanetNames")->AddComponent<planets::PlanetNames>();
    // Added in the order 0 to 11, so a label's index in the list is its pitch class.
    for (int pc = 0; pc < 12; ++pc) names->names.emplace_back(PlaceNote(pc));
    PlaceGround();
    GameObject* templ = GameObject::Create("ShowLine");
    auto* line = templ->AddComponent<LineRenderer>();
    line->widthMultiplier = 0.05f;
    line->setStartColor({0.85f, 0.85f, 0.95f, 0.9f});
    line->setEndColor({0.85f, 0.85f, 0.95f, 0.9f});
    // Inactive, so that the template itself is not drawn as a line of its own.
    templ->SetActive(false);
    auto* show = GameObject::Create("PlanetShow")->AddComponent<PlanetShow>();
    show->dummyPlanet = dummy;
    show->myLineRenderer = templ;
    BuildRoomMenu();
}

}  // namespace museum
