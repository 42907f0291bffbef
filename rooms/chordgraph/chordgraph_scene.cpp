#include "rooms/chordgraph/chordgraph_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "frame/locomotion/loco_theater.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/chordgraph/chordgraph_templates.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_gui.hpp"
#include "rooms/chordgraph/hypervosk_gui_scene.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tesseract_view_panel.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"
#include "frame/panels/panel_kit.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/music_carrier.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

namespace {

void PlaceViewpoint() {
    using engine::GameObject;
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(kChordGraphViewPosition);
    go->transform()->LookAt(kChordGraphViewTarget);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Vector4(0.02f, 0.02f, 0.05f, 1);
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 300;
}

// The view panel's tab: the four necklace presets, solo and the active tesseract's name.
TesseractViewPanel* PlaceViewPanel(RoomMenu& menu) {
    using namespace panelkit;
    engine::Transform* page = AddMenuTab(menu, "Tesseracts", "TesseractsTab")->transform();
    auto* panel = menu.mainGui->AddComponent<TesseractViewPanel>();
    Label("Necklace Caption", page, 20, 16, 600, 40, "Tesseracts along the diagonal, centred on", 22);
    panel->btnNecklaceNo = MakeButton("NecklaceNo", page, 20, 66, 200, 50, "All together", 20);
    panel->btnNecklaceT1 = MakeButton("NecklaceT1", page, 240, 66, 150, 50, "T1", 22);
    panel->btnNecklaceT2 = MakeButton("NecklaceT2", page, 410, 66, 150, 50, "T2", 22);
    panel->btnNecklaceT3 = MakeButton("NecklaceT3", page, 580, 66, 150, 50, "T3", 22);
    panel->tglSolo = MakeCheckBox("Solo", page, 20, 146, "Only the active tesseract", false);
    Label("Active Caption", page, 20, 206, 220, 40, "Active tesseract", 22);
    panel->currentTesseractText = Label("ActiveTesseract", page, 240, 206, 200, 40, "", 26);
    return panel;
}

}  // namespace

void BuildChordGraphScene(engine::Scene&) {
    using engine::GameObject;
    PlaceMusicClock();

    GameObject::Create("TetraquarkDatabase")->AddComponent<TetraquarkDatabase>();
    auto* projector = GameObject::Create("TetraquarkProjector")->AddComponent<TetraquarkProjector>();

    const ChordGraphTemplates templates = MakeChordGraphTemplates();
    auto* renderer = GameObject::Create("TetraquarkRenderer")->AddComponent<TetraquarkRenderer>();
    for (int pc = 0; pc < 12; ++pc) renderer->pitchClassPrefabs[pc] = templates.pitchClassSpheres[pc];
    renderer->haloSource = templates.halo;
    renderer->labelFont = ChordGraphLabelFont();

    // The lattice: lines in the line shader, faces and level solids translucent in vertex colours.
    auto* lattice = GameObject::Create("EdgeFaceRenderer")->AddComponent<EdgeFaceRenderer>();
    lattice->edgeMaterial = std::make_shared<engine::Material>("Lines/Default");
    lattice->faceMaterial = std::make_shared<engine::Material>("Unlit/Transparent Vertex Color");

    // The walk: the navigator with its follower, the autopilot it listens to, and the chord
    // engine that sounds every arrival.
    auto* player = GameObject::Create("ShepardTonePlayer")->AddComponent<ShepardTonePlayer>();
    LoadChordClips(*player);
    RouteChordEngine(*player, "ChordGraphChords", -4.5f);
    auto* autopilot = GameObject::Create("HyperVoskAutopilot")->AddComponent<HyperVoskAutopilot>();
    auto* navigator = GameObject::Create("HyperVoskNavigator")->AddComponent<HyperVoskNavigator>();
    navigator->tetraquarkRenderer = renderer;
    navigator->edgeFaceRenderer = lattice;
    navigator->followerTemplate = templates.follower;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles(engine::Vector3(50, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.1f;

    // The rig takes the place of the viewpoint. The theater's walking leaves R, B and Space
    // (home, next room, jump in the other variants) to the room's own keys.
    PlaceViewpoint();
    PlayerRig rig = CreatePlayerRigAtViewpoint();
    auto* loco = rig.root->AddComponent<ZELM::Locomotion::LocoTheaterV4>();
    if (rig.camera) {
        const float pitch = rig.camera->transform()->localEulerAngles().x;
        loco->mousePitchAngle = pitch > 180 ? pitch - 360 : pitch;
    }
    RoomMenu menu = BuildRoomMenu();
    HyperVoskGUI* gui = BuildChordGraphPanel(menu, {renderer, lattice,
                                                    projector,
                                                    autopilot});
    gui->errorClickClip = engine::AudioClip::LoadResource("Audio/Clicks/Click");
    PlaceViewPanel(menu);
    BuildTristanDemo(menu);
}

}  // namespace museum
