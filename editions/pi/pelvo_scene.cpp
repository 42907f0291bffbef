#include "editions/pi/pelvo_scene.hpp"

#include <array>
#include <cmath>
#include <string>

#include "editions/analytics/apk_session_analytics.hpp"
#include "editions/pi/apk_pi_anchor_fly.hpp"
#include "editions/pi/apk_pi_flat_ostrel.hpp"
#include "editions/pi/apk_pi_help_link_opener.hpp"
#include "editions/pi/apk_pi_help_tab_buttons.hpp"
#include "editions/pi/apk_pi_quit.hpp"
#include "editions/pi/apk_pi_sky_toggle.hpp"
#include "editions/pi/apk_pi_text_zoom.hpp"
#include "editions/pi/apk_pi_touch_input.hpp"
#include "editions/pi/pi_session_flush.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/phone/phone_screen.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_panel.hpp"
#include "rooms/others/pi/pi_scene.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;
using namespace museum::piroom;

namespace {

constexpr float kControlsHeight = 430;

// One view anchor per gallery: eye height on the gallery, looking at the tower's axis at that
// height; the sky anchor looks down at the catching sphere.
std::array<Transform*, 4> PlaceViewAnchors(const Tower& tower) {
    std::array<Transform*, 4> out{};
    for (int k = 0; k < 4; ++k) {
        GameObject* go = GameObject::Create("ViewAnchor" + std::to_string(k));
        const Vector3 at = tower.anchors[k]->position() + Vector3(0, 1.7f, 0);
        const Vector3 lookAt = k == 3 ? Vector3(0, kSphereY, 0) : Vector3(0, at.y, 0);
        go->transform()->setPosition(at);
        go->transform()->setRotation(LookRotation(lookAt - at));
        out[k] = go->transform();
    }
    return out;
}

Camera* PlacePhoneCamera(Transform* sphere) {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(sphere->position() + Vector3(0, 6, -26));
    auto* cam = go->AddComponent<Camera>();
    phone::AskForPortraitScreen(*go);
    cam->farClipPlane = 400;
    cam->clearFlags = CameraClearFlags::Skybox;   // the edition's two skies
    // The ears of the scene, where the replay's capture listens.
    go->AddComponent<AudioListener>();
    return cam;
}

// Twelve dots on a circle, C at the top, in the top right corner of the screen.
Apk_PiFlatOstrel* PlaceFlatCircle(Transform* canvas, GameManagerPI& gm) {
    GameObject* go = Rect("FlatOstrel", canvas, {1, 1}, {1, 1}, {-260, -260}, {-20, -20});
    auto* circle = go->AddComponent<Apk_PiFlatOstrel>();
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* dot = CreateUIObject("Dot" + std::to_string(pc), go->transform());
        const float a = 2 * Mathf::PI * pc / 12;
        RectTransform* r = RectTransform::Of(dot);
        r->setSizeDelta({22, 22});
        r->setAnchoredPosition({100 * std::sin(a), 100 * std::cos(a)});
        auto* img = dot->AddComponent<Image>();
        img->raycastTarget = false;
        circle->dots[pc] = img;
        circle->colors.push_back(NoteColor(pc));
    }
    gm.flatOstrel = circle;
    return circle;
}

// The room's Up and Down fly the camera to the next view anchor above or below.
void FlyOnUpAndDown(Transform* controls, Apk_PiAnchorFly& fly) {
    const std::array<std::pair<const char*, void (Apk_PiAnchorFly::*)()>, 2> kButtons = {
        std::pair{"GoUp", &Apk_PiAnchorFly::FlyNext}, std::pair{"GoDown", &Apk_PiAnchorFly::FlyPrev}};
    for (auto& [name, fn] : kButtons) {
        Transform* t = controls->Find(name);
        Button* b = t ? t->gameObject()->GetComponent<Button>() : nullptr;
        if (!b) continue;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self = Ref<Apk_PiAnchorFly>(&fly), fn = fn] {
            if (Apk_PiAnchorFly* f = self.get()) (f->*fn)();
        });
    }
}

// The portrait panel: the room's controls, a row of anchor buttons and the auto storm.
void PlacePanel(Transform* canvas, GameManagerPI& gm, Apk_PiAnchorFly& fly, GameObject* help) {
    const float h = kControlsHeight + 126;
    GameObject* panel = Rect("PortraitPanel", canvas, {0, 0}, {1, 0}, {0, 0}, {0, h});
    AddImage(panel, kPanelColour);
    GameObject* controls = Placed("PiControls", panel->transform(), 10, 10, 980, kControlsHeight);
    BuildPiControls(controls->transform(), gm);
    FlyOnUpAndDown(controls->transform(), fly);

    static constexpr std::array<const char*, 4> kViews = {"Ground", "Sphere", "Top", "Sky"};
    Label("Views Caption", panel->transform(), 30, kControlsHeight + 10, 110, 44, "Views", 22);
    for (int i = 0; i < 4; ++i)
        fly.anchorButtons.push_back(
            MakeButton(std::string("Anchor") + kViews[i], panel->transform(), 140 + i * 150.0f, kControlsHeight + 10, 142, 44,
                       kViews[i], 18));
    Button* storm = MakeButton("AutoStorm", panel->transform(), 760, kControlsHeight + 10, 210, 44, "Storm on / off", 18);
    storm->onClick.AddListener([self = Ref<GameManagerPI>(&gm)] {
        if (GameManagerPI* m = self.get()) m->SetAutoStorm(!m->_autoStorm);
    });

    // The help and the sky, on the last row.
    const float row = kControlsHeight + 66;
    Button* helpButton = MakeButton("HelpTab", panel->transform(), 140, row, 292, 44, "Help", 18);
    helpButton->onClick.AddListener([help = Ref<GameObject>(help)] {
        if (GameObject* g = help.get()) g->SetActive(!g->activeSelf());
    });
    Button* skyButton = MakeButton("SkyToggle", panel->transform(), 440, row, 292, 44, "My sky", 18);
    auto* sky = panel->AddComponent<Apk_PiSkyToggle>();
    sky->mySky = MakeStarSky(314);
    sky->jorvelsWorld = MakeNightGradientSky();
    sky->toggleButton = skyButton;
    sky->toggleLabel = skyButton->gameObject()->GetComponentInChildren<Text>();

    // The recap opens over the top of the screen, below the flat circle.
    BuildRecapPanel(panel->transform(), gm);
    if (GameObject* recap = gm.panelRecap.get()) {
        RectTransform* r = RectTransform::Of(recap);
        recap->transform()->SetParent(canvas, false);
        r->setAnchors({0.5f, 1}, {0.5f, 1});
        r->setPivot({0.5f, 1});
        r->setAnchoredPosition({0, -280});
    }
}

// The help tab, over the upper screen and hidden at start: the edition's help text with its
// links, and the registration page, the museum's site, the share and the goodbye.
GameObject* PlaceHelp(Transform* canvas) {
    GameObject* help = Rect("HelpTab", canvas, {0.5f, 1}, {0.5f, 1}, {-470, -1180}, {470, -280});
    AddImage(help, kPanelColour);
    GameObject* textGo = Rect("HelpText", help->transform(), {0, 0}, {1, 1}, {30, 100}, {-30, -24});
    auto* text = textGo->AddComponent<RichText>();
    text->text = Resources::LoadText("Texts/PelvoHelp").value_or("");
    text->fontSize = 30;
    text->color = kTextColour;
    text->alignment = TextAnchor::UpperLeft;
    textGo->AddComponent<Apk_PiHelpLinkOpener>();
    textGo->AddComponent<Apk_PiTextZoom>();
    auto* buttons = help->AddComponent<Apk_PiHelpTabButtons>();
    const float y = 900 - 80;
    buttons->connectButton = MakeButton("Connect", help->transform(), 30, y, 210, 56, "Connect", 20);
    buttons->zelmButton = MakeButton("MuseumSite", help->transform(), 250, y, 210, 56, "Museum site", 20);
    buttons->shareButton = MakeButton("Share", help->transform(), 470, y, 210, 56, "Share", 20);
    buttons->quitButton = MakeButton("Quit", help->transform(), 690, y, 220, 56, "Goodbye", 20);
    return help;
}

// The goodbye lets the structure go and the note objects on show fall.
void PlaceQuit(const Tower& tower, GameManagerPI& gm) {
    auto* quit = GameObject::Create("Apk_PiQuit")->AddComponent<Apk_PiQuit>();
    quit->structureToDisable = {tower.funnel, tower.ramp, tower.collector};
    if (GameObject* notes = gm.allPlanetObjects.get())
        for (auto* body : notes->GetComponentsInChildren<Rigidbody>()) quit->ballsToRelease.push_back(body);
}

// The goodbye's flush, handed to the edition's recorder while both live.
class PiRecorderFlush final : public Component, public IPiSessionFlush {
public:
    void OnEnable() override { Current = this; }
    void OnDisable() override {
        if (Current == this) Current = nullptr;
    }
    Routine FlushSessionRoutine() override { return Flush(); }

private:
    static Routine Flush() {
        if (Apk_PiAnalytics* recorder = Apk_PiAnalytics::Instance()) co_await recorder->FlushSessionRoutine();
    }
};

// The edition's session recorder; its addresses and secrets come from the analytics settings.
void PlaceRecorder() {
    GameObject* go = GameObject::Create("Apk_PiAnalytics");
    go->AddComponent<Apk_PiAnalytics>();
    go->AddComponent<PiRecorderFlush>();
}

}  // namespace

void BuildPelvoPiScene(Scene&) {
    PiRoom room = BuildPiRoomContent();
    GameManagerPI& gm = *room.manager;
    Transform* sphere = room.tower.sphere->transform();

    Camera* cam = PlacePhoneCamera(sphere);
    auto* orbit = cam->gameObject()->AddComponent<Apk_PiTouchInput>();
    orbit->orbitPivot = sphere;
    auto* fly = cam->gameObject()->AddComponent<Apk_PiAnchorFly>();
    fly->cameraTransform = cam->transform();
    fly->orbitController = orbit;
    for (Transform* a : PlaceViewAnchors(room.tower)) fly->anchors.push_back(a);

    EventSystem::EnsureDefault();
    GameObject* cv = CreateUIObject("PhoneCanvas");
    cv->AddComponent<Canvas>();
    phone::AddPhoneScaler(*cv);
    cv->AddComponent<GraphicRaycaster>();
    PlaceFlatCircle(cv->transform(), gm);
    GameObject* help = PlaceHelp(cv->transform());
    PlacePanel(cv->transform(), gm, *fly, help);
    help->transform()->SetAsLastSibling();
    help->SetActive(false);
    PlaceQuit(room.tower, gm);
    PlaceRecorder();
}

}  // namespace museum
