#include "rooms/orbifold/orbifold_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/tags.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_autopilot.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_gui_scene.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_templates.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"
#include "rooms/orbifold/orbifold_raycast_bridge.hpp"
#include "rooms/orbifold/ostrel_raycast_bridge.hpp"
#include "rooms/orbifold/orbifold_scene_filters.hpp"
#include "rooms/orbifold/state_ring.hpp"
#include "services/music/music_carrier.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

engine::Camera* PlaceOrbifoldViewpoint() {
    using engine::GameObject;
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(kOrbifoldViewPosition);
    go->transform()->LookAt(kOrbifoldViewTarget);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Vector4(0.02f, 0.02f, 0.05f, 1);
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 500;
    return cam;
}

// The control panel in the room's menu; the autopilot reads its filters and redundancy limit.
OrbifoldGUI* PlaceOrbifoldPanel(RoomMenu& menu, OrbifoldRenderer* renderer, OrbifoldProjector* projector,
                                OrbifoldAutopilot* autopilot) {
    OrbifoldPanelParts parts;
    parts.renderer = renderer;
    parts.projector = projector;
    parts.autopilot = autopilot;
    return BuildOrbifoldPanel(menu, parts);
}

void BuildOrbifoldScene(engine::Scene&) {
    using engine::GameObject;

    GameObject::Create("OrbifoldDatabase")->AddComponent<OrbifoldDatabase>();

    auto* projector = GameObject::Create("OrbifoldProjector")->AddComponent<OrbifoldProjector>();
    // The panel's start value: at the code default most chords sit on the perspective floor.
    projector->projectionFactor = 10;

    GameObject* layouts = GameObject::Create("ChordLayouts");
    auto* manager = layouts->AddComponent<LayoutManager>();
    auto* cube = GameObject::Create("CubeLayout", layouts->transform())->AddComponent<CubeLayout>();
    auto* ring = GameObject::Create("RingRadialLayout", layouts->transform())->AddComponent<RingRadialLayout>();
    // The widest cross-section: a chord's neighbours stand a name's width apart in the ring too.
    ring->shapeScale = 2;
    manager->cubeLayout = cube;
    manager->ringLayout = ring;
    manager->activeLayout = cube;

    auto* clock = GameObject::Create("MusicClock")->AddComponent<MusicClock>();
    auto* player = GameObject::Create("ShepardTonePlayer")->AddComponent<ShepardTonePlayer>();
    LoadChordClips(*player);
    RouteChordEngine(*player, "OrbifoldChords", -7.0f);
    player->musicClock = clock;

    OrbifoldTemplates templates = MakeOrbifoldTemplates();

    auto* renderer = GameObject::Create("OrbifoldRenderer")->AddComponent<OrbifoldRenderer>();
    for (int pc = 0; pc < 12; ++pc) renderer->pitchClassPrefabs[pc] = templates.pitchClassSpheres[pc];
    renderer->pointMarkerPrefab = templates.pointMarker;
    // Names of 0.45 m: at least 11 pixels from the start viewpoint in both layouts, and narrow
    // enough that most of the current chord's neighbours keep their names apart.
    renderer->labelSize = 0.45f;
    renderer->edgeWidth = 0.1f;

    // The autopilot, off until switched on; the navigator follows its announcements.
    auto* autopilot = GameObject::Create("OrbifoldAutopilot")->AddComponent<OrbifoldAutopilot>();
    autopilot->orbifoldRenderer = renderer;

    auto* navigator = GameObject::Create("OrbifoldNavigator")->AddComponent<OrbifoldNavigator>();
    navigator->followerPrefab = templates.follower;

    // Light for the spheres; the pyramids and lines are unlit.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles(engine::Vector3(50, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.1f;

    // The visitor's rig replaces this camera when it comes with the room's locomotion.
    PlaceOrbifoldViewpoint();
    PlayerRig rig = CreatePlayerRigAtViewpoint();
    // The visitor flies through the cloud of chords; a fall or a climb out of it brings them
    // back to the start viewpoint.
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    loco->canFly = true;
    loco->variableRadius = false;
    loco->respawnPosition = rig.root->transform()->position();
    // The start viewpoint is below the cloud: only a fall well under it counts as one.
    loco->respawnY = rig.root->transform()->position().y - 30;
    loco->boundaryX = 60;
    loco->boundaryZ = 60;
    // Mouse look goes on from the start viewpoint's downward look instead of levelling it.
    if (rig.camera) {
        const float pitch = rig.camera->transform()->localEulerAngles().x;
        loco->mousePitchAngle = pitch > 180 ? pitch - 360 : pitch;
    }
    RoomMenu menu = BuildRoomMenu();
    // The ring of the current chord, beside the menu ("MiniOstrelState", the panel's state ring).
    Orbifold::MiniOstrel* stateRing = BuildStateRing(menu);
    OrbifoldGUI* gui = PlaceOrbifoldPanel(menu, renderer, projector, autopilot);
    gui->miniOstrelState = stateRing;
    Orbifold::MiniOstrel* scaleRing = PlaceOrbifoldFilterControls(*gui, menu);

    // Pointing at chords and at the ring widget's balls: the mouse in flat mode, the right
    // laser in VR, both from the rig's camera.
    const int chordLayer = engine::LayerMask::Register(OrbifoldRenderer::k_ChordLayer);
    const int ballLayer = engine::LayerMask::Register("OstrelBalls");
    auto* interaction = GameObject::Create("ChordInteractionManager")->AddComponent<ChordInteractionManager>();
    interaction->orbifoldRenderer = renderer;
    renderer->interaction = interaction;
    if (rig.camera) {
        auto* chords = rig.camera->gameObject()->AddComponent<OrbifoldRaycastBridge>();
        chords->chordLayer = 1 << chordLayer;
        auto* balls = rig.camera->gameObject()->AddComponent<Orbifold::OstrelRaycastBridge>();
        balls->ostrelLayer = 1 << ballLayer;
        balls->miniOstrel = scaleRing;
    }
}

}  // namespace museum
