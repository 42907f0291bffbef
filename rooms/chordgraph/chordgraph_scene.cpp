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
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"
#include "services/music/music_carrier.hpp"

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

}  // namespace

void BuildChordGraphScene(engine::Scene&) {
    using engine::GameObject;
    PlaceMusicClock();

    GameObject::Create("TetraquarkDatabase")->AddComponent<TetraquarkDatabase>();
    GameObject::Create("TetraquarkProjector")->AddComponent<TetraquarkProjector>();

    const ChordGraphTemplates templates = MakeChordGraphTemplates();
    auto* renderer = GameObject::Create("TetraquarkRenderer")->AddComponent<TetraquarkRenderer>();
    for (int pc = 0; pc < 12; ++pc) renderer->pitchClassPrefabs[pc] = templates.pitchClassSpheres[pc];
    renderer->haloSource = templates.halo;
    renderer->labelFont = ChordGraphLabelFont();

    // The lattice: lines in the line shader, faces and level solids translucent in vertex colours.
    auto* lattice = GameObject::Create("EdgeFaceRenderer")->AddComponent<EdgeFaceRenderer>();
    lattice->edgeMaterial = std::make_shared<engine::Material>("Lines/Default");
    lattice->faceMaterial = std::make_shared<engine::Material>("Unlit/Transparent Vertex Color");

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
    BuildRoomMenu();
}

}  // namespace museum
