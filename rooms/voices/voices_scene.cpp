#include "rooms/voices/voices_scene.hpp"

#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "frame/locomotion/loco_theater.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/voices/move_probe.hpp"
#include "rooms/voices/vodavi_sheppard.hpp"
#include "rooms/voices/voices_models.hpp"
#include "rooms/voices/voices_pointer.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;

namespace {

void PlaceViewpoint() {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(kVoicesViewPosition);
    go->transform()->LookAt(kVoicesViewTarget);
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Vector4(0.03f, 0.03f, 0.06f, 1);
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 300;
}

void PlaceLight() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles(Vector3(40, -25, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

// The record with its sound sets, and the clip scale that the frame's note gadgets read.
void PlaceRecord() {
    GameObject* go = GameObject::Create("VodaviVoices");
    go->AddComponent<VodaviVoices>();
    auto* sets = go->AddComponent<VodaviSheppard>();
    LoadVoiceClipSets(*sets);
    auto* scale = go->AddComponent<SheppardScale>();
    scale->theScale.assign(sets->pianoSound.begin(), sets->pianoSound.end());
}

// Blocks beside the model that a double click presses: the families and the next scale.
void PlaceSceneControls() {
    GameObject* console = GameObject::Create("SceneControls");
    console->transform()->setPosition({-3.4f, -0.9f, -2});
    const std::pair<const char*, const char*> controls[] = {
        {"SetGeoMode01", "Free"}, {"SetGeoMode11", "Notes"}, {"SetGeoMode21", "Pairs"}, {"SetGeoMode31", "Triples"},
        {"ScP", "Scale"}};
    for (int i = 0; i < 5; ++i)
        voices::MakeSceneControl(controls[i].first, controls[i].second, console->transform(), {0, 0.4f * (4 - i), 0},
                                 Color::HSVToRGB(0.55f + 0.06f * i, 0.45f, 0.6f));
}

// The voices tab: a button per voice step, named by its action.
void PlaceVoiceTab(RoomMenu& menu) {
    GameObject* page = AddMenuTab(menu, "Voices", "VoicesTab");
    Transform* p = page->transform();
    panelkit::Label("Voices Caption", p, 20, 10, 400, 40, "One voice a scale step up or down", 22);
    const char* up[] = {"V1P", "V2P", "V3P", "V4P"};
    const char* down[] = {"V1M", "V2M", "V3M", "V4M"};
    for (int v = 0; v < 4; ++v) {
        const float y = 60 + v * 48.0f;
        panelkit::Label("Voice" + std::to_string(v + 1) + " Caption", p, 20, y, 100, 40, "Voice " + std::to_string(v + 1), 20);
        panelkit::MakeButton(up[v], p, 130, y + 2, 60, 36, "+", 24)->gameObject()->AddComponent<MouseClicker>();
        panelkit::MakeButton(down[v], p, 200, y + 2, 60, 36, "-", 24)->gameObject()->AddComponent<MouseClicker>();
    }
    panelkit::MakeButton("VAP", p, 300, 60, 120, 36, "All +", 20)->gameObject()->AddComponent<MouseClicker>();
    panelkit::MakeButton("VAM", p, 300, 108, 120, 36, "All -", 20)->gameObject()->AddComponent<MouseClicker>();
    panelkit::MakeButton("Order", p, 300, 156, 120, 36, "Sort", 20)->gameObject()->AddComponent<MouseClicker>();
    panelkit::MakeButton("ModRReset", p, 300, 204, 120, 36, "Home", 20)->gameObject()->AddComponent<MouseClicker>();
    for (int n = 1; n <= 4; ++n)
        panelkit::MakeButton("V" + std::to_string(n) + "On", p, 460 + (n - 1) * 70.0f, 60, 60, 36, std::to_string(n), 20)
            ->gameObject()
            ->AddComponent<MouseClicker>();
}

}  // namespace

void BuildVoicesScene(Scene&) {
    PlaceMusicClock();
    PlaceRecord();

    GameObject* model = GameObject::Create("ModelRoot");
    model->transform()->setLocalScale(Vector3(kVoicesModelScale));
    voices::MakeNoteBalls(model->transform());
    GameObject* probe = voices::MakeProbe(model->transform());
    probe->transform()->setLocalPosition({0, -6, 0});
    GameObject::Create("MoveProbe")->AddComponent<MoveProbe>()->probe = probe;

    PlaceSceneControls();
    PlaceLight();
    PlaceViewpoint();
    PlayerRig rig = CreatePlayerRigAtViewpoint();
    rig.root->AddComponent<ZELM::Locomotion::LocoTheaterV4>();
    rig.root->AddComponent<GameMannegerVoices>();
    RoomMenu menu = BuildRoomMenu();
    PlaceVoiceTab(menu);
}

}  // namespace museum
