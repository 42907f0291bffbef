/*
 * Builds the tilings room entirely in code, in two stages. The first makes the content: light,
 * settings, the Penrose tiling with its players, the inactive hat and the selector that switches
 * between them. The second calls the first, then adds the viewer's rig, hangs the user's light on
 * the camera and builds the menu and panel. One TilingFactor record is handed to both tilings and
 * also decides where the rig starts. The order matters, because later steps link to or search for
 * objects made by earlier ones.
 */
#include "rooms/tilings/tilings_scene.hpp"

#include <array>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/music_state.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/hat/hat_tiling_builder.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/sound_sets.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/panel/main_gui_panel.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/raycast_bridge.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

namespace {

using namespace RizezOvorido;

// A dark room: the tiling is the light in it, and the user's light is the one under the
// camera, which turns with the viewer.
engine::Light* PlaceSkyAndLight() {
    // This plain sky is the one the selector remembers as the scene's own. It is replaced at
    // Start, when the selector puts up its Penrose sky or leaves the choice to an active sky
    // toggle.
    auto sky = std::make_shared<engine::Material>("Skybox/Solid");
    sky->setName("RizezOvoridoSky");
    sky->setColor({0.015f, 0.015f, 0.035f, 1});
    engine::RenderSettings::setSkybox(sky);
    // With flat ambient light the tiles are lit by the colour below and not by the sky. The
    // selector saves these values when the hat's soft lighting begins and restores them when it
    // ends.
    engine::RenderSettings::setAmbientMode(engine::AmbientMode::Flat);
    engine::RenderSettings::setAmbientLight({0.32f, 0.3f, 0.36f, 1});
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({25, 15, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.0f;
    return light;
}

// Six balls, each with a point light in its voice's colour; hidden until a tour takes one.
std::array<engine::Ref<engine::GameObject>, 6> PlaceVoiceFollowers(engine::Transform* parent, const TilingFactor& settings) {
    // Voices are numbered from 1 and array slots from 0, so voice 1 is in slot 0 and voice 6 in
    // slot 5.
    std::array<engine::Ref<engine::GameObject>, 6> followers{};
    auto material = std::make_shared<engine::Material>("Standard");
    material->setName("RizezOvoridoFollowerBall");
    material->setColor({0.95f, 0.95f, 0.9f, 1});
    for (int v = 1; v <= 6; ++v) {
        engine::GameObject* ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
        ball->setName(engine::Format("VoiceFollower_{0}", v));
        ball->transform()->SetParent(parent, false);
        ball->transform()->setLocalScale({0.16f, 0.16f, 0.16f});
        // All six balls share one material, so a change to its colour would show on every ball;
        // here only the lights tell the voices apart.
        if (auto* r = ball->GetComponent<engine::MeshRenderer>()) r->setSharedMaterial(material);
        engine::GameObject* glow = engine::GameObject::Create("Light", ball->transform());
        auto* light = glow->AddComponent<engine::Light>();
        light->type = engine::LightType::Point;
        // The colour is read once, while building; a later change of the voice hues does not reach
        // the light through this function.
        light->color = settings.VoiceLightColor(v);
        light->intensity = RizezOvoridoInstrumentsController::DefaultFollowerLightIntensity;
        light->range = 1.26f;
        // The light is a child of the ball, so hiding the ball puts it out as well.
        ball->SetActive(false);
        followers[static_cast<std::size_t>(v - 1)] = ball;
    }
    return followers;
}

// Each tiling's sky: a deep night blue behind the Penrose tiling, a softer dusk behind the hat,
// whose ambient light is taken from it.
std::shared_ptr<engine::Material> MakeSky(const char* name, const engine::Color& sky, const engine::Color& horizon,
                                          const engine::Color& ground) {
    auto m = std::make_shared<engine::Material>("Skybox/Procedural");
    m->setName(name);
    m->SetColor("_SkyColor", sky);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_GroundColor", ground);
    return m;
}

// Sets only the two skies. The selector finds the tilings and players by type when it wakes, so
// this has to be called after both tilings have been built.
void PlaceTilingSelector() {
    engine::GameObject* go = engine::GameObject::Create("RizezOvoridoTilingSelector");
    auto* selector = go->AddComponent<RizezOvoridoTilingSelector>();
    selector->skyboxPenrose =
        MakeSky("RizezOvoridoPenroseSky", {0.01f, 0.012f, 0.04f, 1}, {0.04f, 0.04f, 0.07f, 1}, {0.01f, 0.01f, 0.015f, 1});
    selector->skyboxHat =
        MakeSky("RizezOvoridoHatSky", {0.30f, 0.36f, 0.52f, 1}, {0.56f, 0.52f, 0.54f, 1}, {0.24f, 0.23f, 0.25f, 1});
}

// A missing crop is logged and gives an empty CropFile, so the rest of the room is still built and
// can be opened.
CropFile LoadCrop() {
    const std::optional<std::string> text = engine::Resources::LoadText(kPenroseCropResource);
    if (!text) {
        engine::Debug::LogError(std::string("[RizezOvoridoScene] The crop ") + kPenroseCropResource +
                                " is missing — the room has no tiles.");
        return {};
    }
    return PenroseMeshBuilder::Parse(*text);
}

}  // namespace

// Makes everything that does not depend on a viewer and returns pointers to the parts that the
// caller still has to connect.
RizezOvoridoRoomContent BuildRizezOvoridoRoomContent() {
    RizezOvoridoRoomContent room;
    PlaceMusicClock();
    engine::Light* userLight = PlaceSkyAndLight();

    engine::GameObject* root = engine::GameObject::Create("PenroseTilesRoot");
    auto* settings = root->AddComponent<TilingFactor>();
    // Inside the sphere the tiles look down at the viewer, away from the room's light.
    settings->fillLightInSphere = true;
    // The materials are made before the tiling because BuildPenroseTiling receives the same
    // settings record that holds them.
    MakeTileMaterials(*settings);
    const CropFile crop = LoadCrop();
    const PenroseTilingCounts counts = BuildPenroseTiling(root->transform(), crop, *settings);
    auto* controller = root->AddComponent<RizezOvoridoTilesController>();
    controller->tilingFactor = settings;
    // The instruments sit on the Penrose root and are therefore inactive while the hat is shown.
    // The selector still reads userLightIntensity from them then, as a plain field.
    auto* instruments = root->AddComponent<RizezOvoridoInstrumentsController>();
    instruments->tilesController = controller;
    instruments->tours = LoadTours();
    instruments->songs = LoadSoundSets();
    // As children of the Penrose root, the balls disappear together with that tiling.
    instruments->voiceFollowers = PlaceVoiceFollowers(root->transform(), *settings);
    instruments->userLight = userLight;
    // The controller and the instruments refer to each other, so this second link can be made only
    // once both exist.
    controller->instrumentsController = instruments;
    auto* work = root->AddComponent<RizezOvoridoWorkPlayer>();
    work->instrumentsController = instruments;
    work->workAudio = LoadWorkRecording();
    work->musicState = MusicState::Shared();
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoScene] Penrose tiling built: {0} tiles ({1} in the core), {2} click targets, {3} back faces; {4} tours.",
        counts.tiles, counts.coreTiles, counts.clickTargets, counts.backFaces, static_cast<int>(instruments->tours.size())));
    // The hat waits, inactive, until the room shows it instead of the Penrose tiling.
    HatTilingCounts hat;
    // The hat is given the Penrose tiling's settings record, so both tilings share one projection
    // mode and a switch between them keeps it.
    engine::GameObject* hatRoot = BuildHatTiling(settings, &hat);
    // Relies on BuildHatTiling having put a HatFactor on the root it returns.
    hatRoot->GetComponent<HatFactor>()->shepardSets = LoadHatShepardSets();
    hatRoot->AddComponent<HatPlayer>();
    hatRoot->AddComponent<HatWorkPlayer>();
    engine::Debug::Log(engine::Format("[RizezOvoridoScene] Hat tiling built: {0} kites, {1} sides, {2} labels.",
                                      hat.kites, hat.segments, hat.labels));
    // Comes after both roots and all the players, which the selector looks up by type.
    PlaceTilingSelector();
    room.settings = settings;
    room.instruments = instruments;
    room.work = work;
    room.hatRoot = hatRoot;
    room.userLight = userLight;
    return room;
}

void BuildRizezOvoridoScene(engine::Scene&) {
    const RizezOvoridoRoomContent room = BuildRizezOvoridoRoomContent();
    TilingFactor* settings = room.settings;
    engine::Light* userLight = room.userLight;

    // The rig stands where the settings place the observer on the first frame; it flies, so
    // that every mode's viewpoint holds in mid-air.
    engine::Vector3 eye;
    engine::Quaternion look;
    RizezOvoridoObserverPlacement::TryComputeDefaultPose(settings->projectionMode, eye, look);
    PlayerRig rig = CreatePlayerRig();
    // The pose describes the eye, but what is moved is the rig's root, so the height of the camera
    // offset is taken off. For an eye at height 3 and an offset of 1.6, the root goes to 1.4 and
    // the camera ends up at 3.
    rig.root->transform()->setPosition(eye - engine::Vector3(0, rig.cameraOffset->transform()->localPosition().y, 0));
    rig.camera->farClipPlane = 300;
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    loco->canFly = true;
    loco->variableRadius = false;
    // Read after the rig has been moved, so that a respawn returns the visitor to the opening
    // viewpoint and not to where the rig was created.
    loco->respawnPosition = rig.root->transform()->position();
    // Room for the largest cylinder and sphere (radius 6.22 at scale 4).
    loco->boundaryX = 40;
    // The largest radius is 6.22 * 4 = 24.88, which leaves about 15 units between the tiles and
    // the boundary when the shape is centred on the origin. Raising the scale or radius limits
    // means checking these values again.
    loco->boundaryZ = 40;
    // Also lies below the lowest point of such a sphere, at -24.88, so flying under the tiles does
    // not reach it.
    loco->respawnY = -40;
    if (rig.camera) {
        // Both bridges stay on the camera for the whole visit, whichever tiling is shown.
        rig.camera->gameObject()->AddComponent<RizezOvoridoRaycastBridge>();
        rig.camera->gameObject()->AddComponent<HatRaycastBridge>();
        // The user's light keeps its direction relative to the camera.
        userLight->transform()->SetParent(rig.camera->transform(), false);
        // These angles count from the camera and replace the ones given at creation: the light
        // points 25 degrees below the line of sight, and the earlier sideways turn of 15 degrees
        // is dropped.
        userLight->transform()->setLocalEulerAngles({25, 0, 0});
    }
    // The five view presets, loaded and overwritten by the panel's preset buttons.
    engine::GameObject::Create("RizezOvoridoPresets")->AddComponent<RizezOvoridoPresets>();
    // The menu has to exist first, because the panel is built into it.
    RoomMenu menu = BuildRoomMenu();
    BuildRizezOvoridoPanel(menu);
}

}  // namespace museum
