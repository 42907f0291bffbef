#include "rooms/others/pi/pi_scene.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/mode/gui_scale_manager.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/ostrel_sphere_trigger.hpp"
#include "rooms/others/pi/pi_panel.hpp"
#include "rooms/others/pi/pi_structure.hpp"
#include "services/music/music_carrier.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using namespace engine;
using namespace museum::piroom;

namespace {

std::shared_ptr<Material> BallMaterial(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->setName(name);
    m->setColor(c);
    m->SetFloat("_Glossiness", 0.75f);
    return m;
}

// A label over a ball that turns to the visitor; the ball keeps its rotation frozen, so the
// label stays on top of it.
TextMesh* BallLabel(const char* name, GameObject* ball, float up, float size, const std::string& text) {
    GameObject* go = GameObject::Create(name, ball->transform());
    go->transform()->setLocalPosition({0, up, 0});
    auto* t = go->AddComponent<TextMesh>();
    t->setText(text);
    t->fontSize = 10;
    t->characterSize = size;
    go->AddComponent<TextFacesMe>();
    return t;
}

// A ball template: a sphere of the ball's size, its colour, a collider and a body whose
// rotation is frozen; the note objects on show hold still (kinematic) until copied.
GameObject* Ball(const std::string& name, Transform* parent, const Color& c, float diameter, bool still) {
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
    ball->setName(name);
    if (parent) ball->transform()->SetParent(parent, false);
    ball->transform()->setLocalScale(Vector3(diameter));
    ball->GetComponent<MeshRenderer>()->setSharedMaterial(BallMaterial(name, c));
    ball->GetComponent<SphereCollider>()->setFriction(0.2f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->setDrag(0.5f);
    body->setFreezeRotation(true);
    body->setIsKinematic(still);
    body->setUseGravity(!still);
    return ball;
}

// The twelve note objects, an arc of balls on the ground before the tower, C on the left:
// they show the colours of the notes and are the templates of the falling balls.
GameObject* PlaceNoteObjects(GameManagerPI& gm) {
    GameObject* notes = GameObject::Create("12ChroNotes");
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* ball = Ball(Format("C{0:00}", pc), notes->transform(), NoteColor(pc), kBallDiameter, true);
        const float a = Mathf::Deg2Rad * (-55.0f + 10.0f * pc);
        ball->transform()->setLocalPosition({11.0f * std::sin(a), kBallDiameter / 2, -11.0f * std::cos(a)});
        BallLabel("PName", ball, 0.95f, 0.3f, GameManagerPI::noteLetters[pc]);
    }
    gm.allPlanetObjects = notes;
    return notes;
}

void PlaceTemplates(GameManagerPI& gm) {
    GameObject* holder = GameObject::Create("PiTemplates");
    holder->SetActive(false);
    GameObject* first = Ball("FirstNote", holder->transform(), {0.96f, 0.96f, 0.92f, 1}, 1.3f, false);
    BallLabel("PName", first, 1.05f, 0.45f, "10");
    BallLabel("PNameB", first, 0.75f, 0.2f, "base");
    gm.firstNote = first;
    GameObject* black = Ball("BlackNote", holder->transform(), {0.05f, 0.05f, 0.06f, 1}, kBallDiameter, false);
    BallLabel("PName", black, 0.95f, 0.3f, "");
    gm.blackNote = black;
}

TextMesh* BoardText(const char* name, Transform* board, const Vector3& at, float size, TextAnchor anchor,
                    const std::string& text) {
    GameObject* go = GameObject::Create(name, board);
    go->transform()->setLocalPosition(at);
    auto* t = go->AddComponent<TextMesh>();
    t->setText(text);
    t->fontSize = 10;
    t->characterSize = size;
    t->anchor = anchor;
    t->alignment = anchor == TextAnchor::UpperLeft ? TextAlignment::Left : TextAlignment::Center;
    return t;
}

// The end of a run, on the interval board: a small world-space panel, hidden until then.
void PlaceEndMessage(GameManagerPI& gm, Transform* board) {
    using namespace engine::ui;
    GameObject* cv = CreateUIObject("EndMessageCanvas", board);
    cv->setTag(GUIScaleManager::k_FixedScaleTag);
    RectTransform::Of(cv)->setSizeDelta({480, 160});
    cv->transform()->setLocalPosition({0, -1.0f, -0.05f});
    cv->transform()->setLocalScale(Vector3(0.01f));
    auto* canvas = cv->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    GameObject* panel = panelkit::Stretch("EndMessagePanel", cv->transform());
    panelkit::AddImage(panel, {0.16f, 0.1f, 0.2f, 0.95f})->raycastTarget = false;
    Text* text = panelkit::AddText(panelkit::Rect("EndMessageText", panel->transform(), {0, 0}, {1, 1}, {14, 10}, {-14, -10}),
                                   "", 26, TextAnchor::MiddleCenter);
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    panel->SetActive(false);
    gm.endMessagePanel = panel;
    gm.endMessageText = text;
}

// Two boards on the middle gallery, turned to the visitor: on the left the status head and
// the mode's caption; on the right the spawn interval with its spinning cube, and the
// message that ends a run. They hang high, so that from the start every line of the status
// head (three once a digit has fallen) shows above the menu in the screen's corner.
void PlaceBoards(GameManagerPI& gm) {
    const float floor = kGalleryFloors[1];
    auto dark = std::make_shared<Material>("Unlit/Color");
    dark->setColor({0.11f, 0.12f, 0.18f, 1});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -6.0f : 6.0f;
        GameObject* board = GameObject::Create(side == 0 ? "StatusBoard" : "IntervalBoard");
        board->transform()->setPosition({x, floor + 4.4f, kGalleryZ + 11.0f});
        board->transform()->setRotation(LookRotation(Vector3(x, 0, 8)));
        GameObject* panel = CreatePrimitive(PrimitiveType::Cube);
        panel->setName("Panel");
        panel->transform()->SetParent(board->transform(), false);
        panel->transform()->setLocalPosition({0, 0, 0.12f});
        panel->transform()->setLocalScale({4.0f, 3.4f, 0.1f});
        panel->GetComponent<MeshRenderer>()->setSharedMaterial(dark);
        Transform* b = board->transform();
        if (side == 0) {
            gm.statusTextMode = BoardText("ModeCaption", b, {0, 1.6f, 0}, 0.36f, TextAnchor::UpperCenter, "");
            gm.statusText = BoardText("StatusHead", b, {-1.75f, 0.6f, 0}, 0.3f, TextAnchor::UpperLeft,
                                      "Drizzon " + std::to_string(gm.SnapDisplay(gm.drizzonIntensity)) + "%");
        } else {
            BoardText("IntervalCaption", b, {0, 1.5f, 0}, 0.3f, TextAnchor::UpperCenter, "next digit in (s)");
            gm.texttogo = BoardText("TextToGo", b, {0.7f, 0.95f, 0}, 0.8f, TextAnchor::UpperCenter,
                                    Format("{0:F1}", gm.dtSpawn));
            GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
            cube->setName("SpeedCube");
            if (auto* c = cube->GetComponent<BoxCollider>()) DestroyImmediate(c);
            cube->transform()->SetParent(b, false);
            cube->transform()->setLocalPosition({-1.1f, 0.5f, -0.3f});
            cube->transform()->setLocalScale(Vector3(0.8f));
            auto m = std::make_shared<Material>("Standard");
            m->setColor({0.35f, 0.75f, 1.0f, 1});
            m->EnableKeyword("_EMISSION");
            m->SetColor("_EmissionColor", {0.1f, 0.25f, 0.4f, 1});
            cube->GetComponent<MeshRenderer>()->setSharedMaterial(m);
            gm.speedcude = cube->transform();
            PlaceEndMessage(gm, b);
        }
    }
}

// A night without a sky dome: the camera clears to the night's colour (see BuildPiScene).
void PlaceLight() {
    RenderSettings::setAmbientMode(AmbientMode::Trilight);
    RenderSettings::setAmbientSkyColor({0.42f, 0.44f, 0.58f, 1});
    RenderSettings::setAmbientEquatorColor({0.34f, 0.32f, 0.4f, 1});
    RenderSettings::setAmbientGroundColor({0.16f, 0.15f, 0.18f, 1});
    GameObject* sun = GameObject::Create("Moon");
    sun->transform()->setRotation(Euler(55, 20, 0));
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = {0.9f, 0.92f, 1.0f, 1};
    l->intensity = 1.0f;
}

}  // namespace

PiRoom BuildPiRoomContent() {
    PlaceMusicClock();
    PlaceLight();
    Tower tower = BuildTower();

    GameObject* managerGo = GameObject::Create("GameManagerPI");
    auto* gm = managerGo->AddComponent<GameManagerPI>();
    gm->modeColors = {{0.45f, 0.95f, 0.55f, 1}, {1.0f, 0.85f, 0.35f, 1}, {0.45f, 0.8f, 1.0f, 1},
                      {1.0f, 0.55f, 0.8f, 1},   {0.8f, 0.6f, 1.0f, 1}};
    PlaceNoteObjects(*gm);
    PlaceTemplates(*gm);
    PlaceBoards(*gm);
    gm->downAnchor = tower.anchors[0];
    gm->middleAnchor = tower.anchors[1];
    gm->topAnchor = tower.anchors[2];
    gm->skyAnchor = tower.anchors[3];
    gm->verticalOscillator = tower.jamBreaker->GetComponent<Orbifold::VerticalOscillator>();
    gm->structureToHide = {tower.funnel, tower.ramp, tower.collector};
    auto* sphere = tower.sphere->AddComponent<OstrelSphereTrigger>();
    for (int pc = 0; pc < 12; ++pc) sphere->nodes[pc] = tower.nodes[pc];
    sphere->gameManager = gm;

    // The piano of the caught notes.
    auto* piano = GameObject::Create("ShepardTonePlayer")->AddComponent<ShepardTonePlayer>();
    LoadChordClips(*piano);
    static const std::shared_ptr<AudioMixerGroup> pianoGroup = AudioMixer::Main()->AddGroup("PiPiano");
    piano->SetChordEngineGroup(pianoGroup);
    gm->pianoGroup = pianoGroup;
    return {tower, gm};
}

void BuildPiScene(Scene&) {
    PiRoom room = BuildPiRoomContent();
    Tower& tower = room.tower;
    GameManagerPI* gm = room.manager;

    // The visitor starts on the middle gallery, level with the catching sphere.
    PlayerRig rig = CreatePlayerRig(tower.anchors[1]->position(), Quaternion(1, 0, 0, 0));
    rig.camera->farClipPlane = 400;
    rig.camera->clearFlags = CameraClearFlags::SolidColor;
    rig.camera->backgroundColor = Vector4(0.05f, 0.06f, 0.13f, 1);
    // The ears of the room, where the replay's capture listens.
    rig.camera->gameObject()->AddComponent<AudioListener>();
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    loco->variableRadius = false;
    loco->respawnPosition = tower.anchors[0]->position();
    loco->respawnYMax = 130;
    loco->boundaryX = 45;
    loco->boundaryZ = 45;
    gm->playerRoot = rig.root->transform();

    RoomMenu menu = BuildRoomMenu();
    BuildPiPanel(menu, *gm);
    BuildRecapPanel(menu, *gm);
}

}  // namespace museum
