#include "rooms/tilings/tilings_scene.hpp"

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/tilings/hat/hat_tiling_builder.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/raycast_bridge.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

namespace {

using namespace RizezOvorido;

// A dark room: the tiling is the light in it.
void PlaceSkyAndLight() {
    auto sky = std::make_shared<engine::Material>("Skybox/Solid");
    sky->setName("RizezOvoridoSky");
    sky->setColor({0.015f, 0.015f, 0.035f, 1});
    engine::RenderSettings::setSkybox(sky);
    engine::RenderSettings::setAmbientMode(engine::AmbientMode::Flat);
    engine::RenderSettings::setAmbientLight({0.32f, 0.3f, 0.36f, 1});
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({25, 15, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.0f;
}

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

void BuildRizezOvoridoScene(engine::Scene&) {
    PlaceMusicClock();
    PlaceSkyAndLight();

    engine::GameObject* root = engine::GameObject::Create("PenroseTilesRoot");
    auto* settings = root->AddComponent<TilingFactor>();
    // Inside the sphere the tiles look down at the viewer, away from the room's light.
    settings->fillLightInSphere = true;
    MakeTileMaterials(*settings);
    const CropFile crop = LoadCrop();
    const PenroseTilingCounts counts = BuildPenroseTiling(root->transform(), crop, *settings);
    auto* controller = root->AddComponent<RizezOvoridoTilesController>();
    controller->tilingFactor = settings;
    const std::vector<RizezOvoridoTour> tours = LoadTours();
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoScene] Penrose tiling built: {0} tiles ({1} in the core), {2} click targets, {3} back faces; {4} tours.",
        counts.tiles, counts.coreTiles, counts.clickTargets, counts.backFaces, static_cast<int>(tours.size())));
    // The hat waits, inactive, until the room shows it instead of the Penrose tiling.
    HatTilingCounts hat;
    BuildHatTiling(settings, &hat);
    engine::Debug::Log(engine::Format("[RizezOvoridoScene] Hat tiling built: {0} kites, {1} sides, {2} labels.",
                                      hat.kites, hat.segments, hat.labels));

    // The rig stands where the settings place the observer on the first frame; it flies, so
    // that every mode's viewpoint holds in mid-air.
    engine::Vector3 eye;
    engine::Quaternion look;
    RizezOvoridoObserverPlacement::TryComputeDefaultPose(settings->projectionMode, eye, look);
    PlayerRig rig = CreatePlayerRig();
    rig.root->transform()->setPosition(eye - engine::Vector3(0, rig.cameraOffset->transform()->localPosition().y, 0));
    rig.camera->farClipPlane = 300;
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    loco->canFly = true;
    loco->variableRadius = false;
    loco->respawnPosition = rig.root->transform()->position();
    // Room for the largest cylinder and sphere (radius 6.22 at scale 4).
    loco->boundaryX = 40;
    loco->boundaryZ = 40;
    loco->respawnY = -40;
    if (rig.camera) rig.camera->gameObject()->AddComponent<RizezOvoridoRaycastBridge>();
    BuildRoomMenu();
}

}  // namespace museum
