#include "rooms/hub/hub_scene.hpp"

#include <cctype>
#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/doors/doors.hpp"
#include "frame/doors/room_sign.hpp"
#include "frame/doors/lift.hpp"
#include "frame/doors/path_accelerator.hpp"
#include "rooms/hub/floor_label.hpp"
#include "rooms/hub/game_manager_main.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/locomotion/loco_main_mini.hpp"
#include "frame/logs/logger.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/mode/xr_force_init.hpp"
#include "frame/panels/room_menu.hpp"
#include "services/favorites/explore_tab.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/player_rig.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;

std::string HubDoorName(int buildIndex) {
    return "Door " + std::to_string(buildIndex) + " (" + SceneManager::SceneNameAtBuildIndex(buildIndex) + ")";
}

namespace {

std::shared_ptr<Material> lit(const char* name, const Color& c, float gloss = 0.2f) {
    auto m = std::make_shared<Material>("Standard");
    m->setName(name);
    m->setColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<Material> glowing(const char* name, const Color& c, float glow) {
    auto m = lit(name, c, 0.6f);
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", c * glow);
    return m;
}

// A box of the given size with its collider, placed in the parent's space.
GameObject* box(const char* name, Transform* parent, const Vector3& pos, const Vector3& size,
                const std::shared_ptr<Material>& mat) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    go->setName(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalScale(size);
    go->GetComponent<MeshRenderer>()->setSharedMaterial(mat);
    return go;
}

// A flat disc that only shows (no collider of its own).
GameObject* disc(const char* name, Transform* parent, const Vector3& pos, float diameter, float thickness,
                 const std::shared_ptr<Material>& mat) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalScale({diameter, thickness * 0.5f, diameter});
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Cylinder));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    return go;
}

TextMesh* text(const char* name, Transform* parent, const Vector3& pos, const std::string& s, float em,
               const Color& color, float maxWidth = 0) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    auto* t = go->AddComponent<TextMesh>();
    t->setText(s);
    t->fontSize = 10;
    t->characterSize = em;
    t->color = color;
    // Long names shrink to the width they have.
    if (maxWidth > 0) {
        const float w = t->textSize().x;
        if (w > maxWidth) t->characterSize = em * maxWidth / w;
    }
    return t;
}

struct Palette {
    std::shared_ptr<Material> floor = lit("Hub Floor", {0.50f, 0.46f, 0.42f, 1}, 0.35f);
    std::shared_ptr<Material> inlay = lit("Hub Inlay", {0.30f, 0.27f, 0.25f, 1}, 0.5f);
    std::shared_ptr<Material> wall = lit("Hub Wall", {0.86f, 0.83f, 0.77f, 1}, 0.1f);
    std::shared_ptr<Material> trim = lit("Hub Trim", {0.42f, 0.30f, 0.20f, 1}, 0.4f);
    std::shared_ptr<Material> plaque = lit("Hub Plaque", {0.10f, 0.11f, 0.14f, 1}, 0.5f);
};

// Direction from the centre to wall slot k of 20, counted from the south towards the west.
Vector3 slotDirection(int k) {
    const float a = Mathf::Deg2Rad * 18.0f * static_cast<float>(k);
    return {-std::sin(a), 0, -std::cos(a)};
}

// Width of one of the twenty wall faces at the inner radius.
float slotWidth() { return 2 * kHubRadius * std::tan(Mathf::Deg2Rad * 9.0f) + 0.02f; }

constexpr float kWallThickness = 0.4f;

// One face of the wall, its object placed on the inner face at floor level, facing out.
GameObject* wallSlot(const std::string& name, Transform* hall, int k) {
    GameObject* slot = GameObject::Create(name, hall);
    const Vector3 d = slotDirection(k);
    slot->transform()->setLocalPosition(d * kHubRadius);
    slot->transform()->setLocalRotation(LookRotation(d));
    return slot;
}

void solidWall(Transform* slot, const Palette& p) {
    const float w = slotWidth(), t = kWallThickness;
    box("Wall", slot, {0, kHubWallHeight * 0.5f, t * 0.5f}, {w, kHubWallHeight, t}, p.wall);
    box("Cornice", slot, {0, kHubWallHeight - 0.15f, t * 0.3f}, {w, 0.3f, t * 1.6f}, p.trim);
    box("Skirting", slot, {0, 0.1f, 0}, {w, 0.2f, 0.06f}, p.trim);
}

// A doorway to room `index`: pillars and lintel, the glowing leaf set into the wall, the
// light over it, the sign with the room's name, the trigger volume in the opening and the
// marker in front of it where the visitor comes back to.
void door(int index, const std::string& sceneName, Transform* hall, int k, const Palette& p) {
    GameObject* slot = wallSlot(HubDoorName(index), hall, k);
    Transform* s = slot->transform();
    const float w = slotWidth(), t = kWallThickness, dw = kHubDoorWidth, dh = kHubDoorHeight;
    const float pillar = (w - dw) * 0.5f;
    box("Pillar L", s, {-(dw + pillar) * 0.5f, kHubWallHeight * 0.5f, t * 0.5f}, {pillar, kHubWallHeight, t}, p.wall);
    box("Pillar R", s, {(dw + pillar) * 0.5f, kHubWallHeight * 0.5f, t * 0.5f}, {pillar, kHubWallHeight, t}, p.wall);
    box("Lintel", s, {0, (kHubWallHeight + dh) * 0.5f, t * 0.5f}, {dw, kHubWallHeight - dh, t}, p.wall);
    box("Cornice", s, {0, kHubWallHeight - 0.15f, t * 0.3f}, {w, 0.3f, t * 1.6f}, p.trim);
    box("Skirting L", s, {-(dw + pillar) * 0.5f, 0.1f, 0}, {pillar, 0.2f, 0.06f}, p.trim);
    box("Skirting R", s, {(dw + pillar) * 0.5f, 0.1f, 0}, {pillar, 0.2f, 0.06f}, p.trim);
    // The frame around the opening.
    box("Jamb L", s, {-dw * 0.5f - 0.06f, dh * 0.5f, -0.02f}, {0.16f, dh + 0.12f, 0.1f}, p.trim);
    box("Jamb R", s, {dw * 0.5f + 0.06f, dh * 0.5f, -0.02f}, {0.16f, dh + 0.12f, 0.1f}, p.trim);
    box("Head", s, {0, dh + 0.06f, -0.02f}, {dw + 0.28f, 0.14f, 0.1f}, p.trim);

    // Each room has its own hue around the hall.
    const int rooms = SceneManager::sceneCountInBuildSettings() - 1;
    const float hue = static_cast<float>(index - 1) / static_cast<float>(rooms > 0 ? rooms : 1);
    const Color tint = Color::HSVToRGB(hue, 0.55f, 0.95f);
    GameObject* leaf = box("ScreenCube", s, {0, dh * 0.5f, t * 0.6f}, {dw, dh, 0.1f}, glowing("Door Leaf", tint, 0.55f));
    GameObject* light = GameObject::Create("InLight", s);
    light->transform()->setLocalPosition({0, dh - 0.3f, -0.8f});
    auto* l = light->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = tint;
    l->intensity = 1.2f;
    l->range = 3.0f;

    // The sign: a dark plaque over the door, the room's name and its number.
    box("Plaque", s, {0, dh + 0.85f, -0.04f}, {w - 0.5f, 1.3f, 0.06f}, p.plaque);
    TextMesh* above =
        text("TxtAbove", s, {0, dh + 1.08f, -0.09f}, RoomSignName(sceneName), 0.42f, {1.0f, 0.93f, 0.75f, 1}, w - 0.8f);
    TextMesh* tablet = text("TxtTablet", s, {0, dh + 0.5f, -0.09f}, "Room " + std::to_string(index), 0.45f, tint);

    // Walking into the opening passes through this volume.
    GameObject* trigger = GameObject::Create("DoorTrigger", s);
    trigger->transform()->setLocalPosition({0, dh * 0.5f, -0.2f});
    auto* col = trigger->AddComponent<BoxCollider>();
    col->setSize({dw, dh, 0.5f});
    col->setIsTrigger(true);

    GameObject* back = GameObject::Create("ReturnPosition", s);
    back->transform()->setLocalPosition({0, 1.0f, -2.5f});

    auto* doorScript = trigger->AddComponent<NewDoorScript>();
    doorScript->tabText = "Room " + std::to_string(index);
    doorScript->gotoSceneNr = index;
    doorScript->scrCube = leaf;
    doorScript->inLight = l;
    doorScript->txtAbove = above;
    doorScript->txtTablet = tablet;
    doorScript->ReturnPosition = back;
}

// The lift in the north-east of the hall: a glass cage round a plateau with its call
// button; it carries the visitor 12 m up over the hall.
void lift(Transform* hall, const Palette& p) {
    const Vector3 at = kHubCentre + Vector3{6.5f, 0, 5.5f};
    GameObject* liftObj = GameObject::Create("Lift", hall);
    liftObj->transform()->setPosition(at);
    liftObj->transform()->setRotation(LookRotation(Vector3{-1, 0, -0.2f}));

    auto glass = [](const char* name, const Color& c) {
        auto m = std::make_shared<Material>("Unlit/Transparent");
        m->setName(name);
        m->setColor(c);
        return m;
    };
    auto cageOn = glass("Lift Cage On", {0.4f, 0.8f, 1.0f, 0.25f});
    auto cageOff = glass("Lift Cage Off", {0.4f, 0.8f, 1.0f, 0.08f});
    // The cage only shows: a collider round the plateau would hold the visitor or the button.
    GameObject* cage = box("Cage", liftObj->transform(), {0, 0.05f, 0}, {2.4f, 6.0f, 2.4f}, cageOff);
    DestroyImmediate(cage->GetComponent<BoxCollider>());

    GameObject* plateau = box("Moving Plateau", hall, {0, 0, 0}, {2.0f, 0.1f, 2.0f}, p.trim);
    GameObject* button = GameObject::Create("Button in Lift", plateau->transform());
    // 0.3 m to 1.3 m over the plateau, clear of it: only a visitor standing there touches it.
    button->transform()->setLocalPosition({0.3f, 8.0f, 0.3f});
    button->transform()->setLocalScale({0.3f, 10.0f, 0.3f});
    auto* buttonBox = button->AddComponent<BoxCollider>();
    buttonBox->setIsTrigger(true);
    button->AddComponent<CollideLiftButton>();
    GameObject* pad = box("Button Pad", plateau->transform(), {0.3f, 0.6f, 0.3f}, {0.3f, 0.3f, 0.3f},
                          glowing("Lift Button", {1.0f, 0.55f, 0.2f, 1}, 0.6f));
    pad->GetComponent<BoxCollider>()->setEnabled(false);

    GameObject* kick = GameObject::Create("KickSphere", hall);
    kick->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
    kick->AddComponent<MeshRenderer>()->setSharedMaterial(glass("Lift Kick", {1.0f, 0.8f, 0.4f, 0.15f}));

    // Its sign stands low before the cage, turned to the arrival point: from there it lies
    // below the doors behind it, clear of their signs and of the middle of their leaves.
    Vector3 toArrival = VodaviPersistent::HubSafeSpawn - at;
    toArrival.y = 0;
    toArrival = glm::normalize(toArrival);
    GameObject* sign = GameObject::Create("Lift Sign", hall);
    sign->transform()->setPosition(at + toArrival * 1.45f + Vector3{0, 0.65f, 0});
    sign->transform()->setRotation(LookRotation(-toArrival, Vec3::up));
    GameObject* plaque = box("Plaque", sign->transform(), {0, 0, 0.04f}, {2.5f, 1.0f, 0.05f}, p.plaque);
    DestroyImmediate(plaque->GetComponent<BoxCollider>());
    text("Label", sign->transform(), {0, 0.18f, 0}, "Lift", 0.5f, {1.0f, 0.75f, 0.4f, 1});
    text("Hint", sign->transform(), {0, -0.25f, 0}, "on the button, then off it", 0.26f, {0.9f, 0.9f, 0.9f, 1}, 2.3f);

    auto* up = liftObj->AddComponent<LiftUp>();
    up->cage = cage;
    up->plateau = plateau;
    up->kickSphere = kick;
    up->touchButton = pad;
    up->matCageOn = cageOn;
    up->matCageOff = cageOff;
}

// A ring on the floor round the centre: rides that pass it go twice as fast.
void pathAccelerator(Transform* hall) {
    GameObject* acc = GameObject::Create("PathAccelerator", hall);
    acc->transform()->setLocalPosition({0, 1.0f, 0});
    auto* col = acc->AddComponent<BoxCollider>();
    col->setSize({2.2f, 2.0f, 2.2f});
    col->setIsTrigger(true);
    auto* a = acc->AddComponent<PathAccelerator>();
    a->goalSpeed = 2;
    a->timeToGoalSpeed = 2;
}

// The south face, behind the visitor at the spawn point: the museum's name and how to move.
void entranceWall(Transform* hall, const Palette& p) {
    GameObject* slot = wallSlot("Entrance", hall, 0);
    Transform* s = slot->transform();
    solidWall(s, p);
    box("Board", s, {0, 2.3f, -0.04f}, {slotWidth() - 0.4f, 2.6f, 0.06f}, p.plaque);
    text("Title", s, {0, 3.1f, -0.09f}, "ZELM", 0.8f, {1.0f, 0.93f, 0.75f, 1});
    text("Subtitle", s, {0, 2.45f, -0.09f}, "Kessamic Virtual Museum", 0.22f, {0.9f, 0.9f, 0.9f, 1}, slotWidth() - 0.8f);
    auto* help = text("Help", s, {0, 1.65f, -0.09f},
                      "Walk through a door to enter its room.\nHold Escape (or X) to come back here.", 0.12f,
                      {0.75f, 0.8f, 0.85f, 1}, slotWidth() - 0.8f);
    help->lineSpacing = 1.2f;
}

// The floor: a disc of stone with a ring of the twelve pitch classes in the circle of fifths.
void floor(Transform* hall, const Palette& p) {
    GameObject* f = disc("Floor", hall, {0, -0.1f, 0}, 2 * kHubRadius + 1.2f, 0.2f, p.floor);
    // The walking surface: the disc's outline is under the wall, so a box serves.
    auto* col = f->AddComponent<BoxCollider>();
    col->setSize({1, 2, 1});
    disc("Inlay", hall, {0, 0.002f, 0}, 9.0f, 0.01f, p.inlay);
    disc("Centre", hall, {0, 0.004f, 0}, 2.2f, 0.01f, lit("Hub Centre", {0.78f, 0.66f, 0.42f, 1}, 0.7f));
    static const char* kFifths[] = {"C", "G", "D", "A", "E", "B", "F#", "Db", "Ab", "Eb", "Bb", "F"};
    for (int i = 0; i < 12; ++i) {
        const float a = Mathf::Deg2Rad * 30.0f * static_cast<float>(i);
        const Vector3 at{3.3f * std::sin(a), 0.006f, 3.3f * std::cos(a)};
        const Color c = Color::HSVToRGB(static_cast<float>(i) / 12.0f, 0.6f, 0.85f);
        std::string name = std::string("Pitch ") + kFifths[i];
        disc(name.c_str(), hall, at, 1.1f, 0.01f, glowing(name.c_str(), c, 0.25f));
        GameObject* label = GameObject::Create(name + " Label", hall);
        label->transform()->setLocalPosition(at + Vector3{0, 0.01f, 0});
        // Lying on the floor, read from outside the ring until the visitor's camera turns it.
        label->transform()->setLocalRotation(LookRotation(Vec3::down, Vector3{-std::sin(a), 0, -std::cos(a)}));
        label->AddComponent<FloorLabel>();
        auto* t = label->AddComponent<TextMesh>();
        t->setText(kFifths[i]);
        t->fontSize = 10;
        t->characterSize = 0.45f;
        t->color = {0.12f, 0.1f, 0.1f, 1};
    }
}

void lightAndSky() {
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->setName("Hub Sky");
    sky->SetColor("_SkyColor", {0.26f, 0.42f, 0.78f, 1});
    sky->SetColor("_HorizonColor", {0.86f, 0.80f, 0.72f, 1});
    sky->SetColor("_GroundColor", {0.30f, 0.28f, 0.26f, 1});
    RenderSettings::setSkybox(sky);
    RenderSettings::setAmbientMode(AmbientMode::Trilight);
    RenderSettings::setAmbientSkyColor({0.55f, 0.58f, 0.66f, 1});
    RenderSettings::setAmbientEquatorColor({0.48f, 0.45f, 0.42f, 1});
    RenderSettings::setAmbientGroundColor({0.28f, 0.25f, 0.22f, 1});

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setRotation(Euler(50, 150, 0));
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = {1.0f, 0.95f, 0.86f, 1};
    l->intensity = 0.9f;

    GameObject* lamp = GameObject::Create("Hall Lamp");
    lamp->transform()->setPosition(kHubCentre + Vector3{0, 5.5f, 0});
    auto* pl = lamp->AddComponent<Light>();
    pl->type = LightType::Point;
    pl->color = {1.0f, 0.9f, 0.75f, 1};
    pl->intensity = 0.8f;
    pl->range = 22.0f;
}

// The hall: floor, wall with a door for every room of the build list, entrance board.
void hall() {
    Palette p;
    GameObject* hallObj = GameObject::Create("Hall");
    hallObj->transform()->setPosition(kHubCentre);
    Transform* h = hallObj->transform();
    floor(h, p);
    entranceWall(h, p);
    const int scenes = SceneManager::sceneCountInBuildSettings();
    for (int k = 1; k < 20; ++k) {
        if (k < scenes) door(k, SceneManager::SceneNameAtBuildIndex(k), h, k, p);
        else solidWall(wallSlot("Wall " + std::to_string(k), h, k)->transform(), p);
    }
    lift(h, p);
    pathAccelerator(h);
}

bool s_hubForcesVR = false;

// The input layer's initializer, the XR start-up with its developer key, and the rig's mode
// detector. No component of the hub may ask for the display mode while it is created: the
// first ask makes the detector, and with --vr the start-up must find the mode not yet settled.
void placeDisplayMode(const PlayerRig& rig) {
    GameObject::Create("ZELMInputSystem")->AddComponent<ZELMInputSystem::ZELMInputInitializer>();
    GameObject* startup = GameObject::Create("XRForceInit");
    startup->AddComponent<XRForceInit>()->forceVR = s_hubForcesVR;
    startup->AddComponent<VRModeToggle>();
    if (!s_hubForcesVR) rig.root->AddComponent<VRModeDetector>();
}

}  // namespace

void SetHubForcesVR(bool on) { s_hubForcesVR = on; }
bool HubForcesVR() { return s_hubForcesVR; }

void BuildHubScene(engine::Scene&) {
    // The log keeper and the settings store: the ones made at start-up stay, later ones leave again.
    engine::GameObject::Create("Logger")->AddComponent<Logger>();
    auto* store = engine::GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
    store->_mixer = engine::AudioMixer::Main();
    // The background loop and its director ride on an object that outlives the hub.
    CreateMusicCarrier(LoadBackLoopClips());
    PlaceMusicClock();

    lightAndSky();
    hall();
    // The visitor stands under the safe spawn point, looking north over the hall.
    PlayerRig rig = CreatePlayerRig({VodaviPersistent::HubSafeSpawn.x, kHubFloorY, VodaviPersistent::HubSafeSpawn.z});
    // It walks the hall on its character controller; a fall sends it back to the safe spawn.
    auto* loco = rig.root->AddComponent<LocoMainMini_v3>();
    loco->respawnPosition = VodaviPersistent::HubSafeSpawn;
    PlaceHubManager(rig.camera);
    // The hub's menu; the manager reads its selected tab.
    RoomMenu menu = BuildRoomMenu();
    PlaceExploreTab(menu);
    if (auto* manager = FindObjectOfType<GameManagerMain>(true)) manager->theGUI = menu.tabs;
    placeDisplayMode(rig);
}

}  // namespace museum
