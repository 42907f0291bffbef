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

// The room's controls at the phone's sizes: rows of a caption and up to three buttons.
PiControlsLayout PhoneControls() {
    PiControlsLayout l;
    l.width = 980;
    l.rowHeight = 72;
    l.rowStep = 80;
    l.captionWidth = 150;
    l.captionSize = phone::kText;
    l.buttonWidth = 256;
    l.wideButtonWidth = 360;
    l.buttonGap = 12;
    l.buttonSize = phone::kSmallText;
    l.barRowStep = 80;
    l.barButtonWidth = 80;
    l.barButtonSize = phone::kLargeText;
    l.valueWidth = 150;
    l.groupTitleSize = phone::kSmallText;
    return l;
}

constexpr float kRowHeight = 72, kRowStep = 80;
// The recap panel is drawn at this scale: its smallest texts (20 units) at the phone's size.
constexpr float kRecapScale = 1.7f;

// The portrait panel at the bottom of the screen: the room's controls, a row of anchor buttons,
// and the auto storm, the help and the sky. Gives its height.
float PlacePanel(Transform* canvas, GameManagerPI& gm, Apk_PiAnchorFly& fly, GameObject* help) {
    GameObject* panel = Rect("PortraitPanel", canvas, {0, 0}, {1, 0});
    AddImage(panel, kPanelColour);
    GameObject* controls = Placed("PiControls", panel->transform(), 10, 10, 980, 0);
    const float controlsHeight = BuildPiControls(controls->transform(), gm, PhoneControls());
    RectTransform::Of(controls)->setSizeDelta({980, controlsHeight});
    FlyOnUpAndDown(controls->transform(), fly);

    const float views = 10 + controlsHeight + 10;
    static constexpr std::array<const char*, 4> kViews = {"Ground", "Sphere", "Top", "Sky"};
    Label("Views Caption", panel->transform(), 30, views, 150, kRowHeight, "Views", phone::kText);
    for (int i = 0; i < 4; ++i)
        fly.anchorButtons.push_back(MakeButton(std::string("Anchor") + kViews[i], panel->transform(), 180 + i * 202.0f,
                                               views, 190, kRowHeight, kViews[i], phone::kSmallText));

    // The storm, the help and the sky, on the last row.
    const float row = views + kRowStep;
    Button* storm = MakeButton("AutoStorm", panel->transform(), 30, row, 300, kRowHeight, "Storm on / off", phone::kSmallText);
    storm->onClick.AddListener([self = Ref<GameManagerPI>(&gm)] {
        if (GameManagerPI* m = self.get()) m->SetAutoStorm(!m->_autoStorm);
    });
    Button* helpButton = MakeButton("HelpTab", panel->transform(), 342, row, 300, kRowHeight, "Help", phone::kSmallText);
    helpButton->onClick.AddListener([help = Ref<GameObject>(help)] {
        if (GameObject* g = help.get()) g->SetActive(!g->activeSelf());
    });
    Button* skyButton = MakeButton("SkyToggle", panel->transform(), 654, row, 300, kRowHeight, "My sky", phone::kSmallText);
    auto* sky = panel->AddComponent<Apk_PiSkyToggle>();
    sky->mySky = MakeStarSky(314);
    sky->jorvelsWorld = MakeNightGradientSky();
    sky->toggleButton = skyButton;
    sky->toggleLabel = skyButton->gameObject()->GetComponentInChildren<Text>();
    const float height = row + kRowStep + 10;
    RectTransform::Of(panel)->setOffsetMax({0, height});

    // The recap opens over the top of the screen, drawn larger, above the panel.
    BuildRecapPanel(panel->transform(), gm);
    if (GameObject* recap = gm.panelRecap.get()) {
        RectTransform* r = RectTransform::Of(recap);
        recap->transform()->SetParent(canvas, false);
        r->setAnchors({0.5f, 1}, {0.5f, 1});
        r->setPivot({0.5f, 1});
        r->setAnchoredPosition({0, -20});
        recap->transform()->setLocalScale(Vector3(kRecapScale));
    }
    return height;
}

// The help tab, over the screen above the panel and hidden at start: the edition's help text
// with its links, scrolled by a finger, and the registration page, the museum's site, the share
// and the goodbye.
void PlaceHelp(GameObject* help, float panelHeight) {
    RectTransform* r = RectTransform::Of(help);
    r->setAnchors({0, 0}, {1, 1});
    r->setOffsetMin({30, panelHeight + 20});
    r->setOffsetMax({-30, -20});
    AddImage(help, kPanelColour);
    const float h = phone::kCanvasHeight - panelHeight - 40;
    const float buttons = h - 24 - 2 * kRowHeight - 12;
    RichText* text = ScrollText("HelpText", help->transform(), 24, 24, 892, buttons - 24 - 12, phone::kText);
    text->text = Resources::LoadText("Texts/PelvoHelp").value_or("");
    text->gameObject()->AddComponent<Apk_PiHelpLinkOpener>();
    text->gameObject()->AddComponent<Apk_PiTextZoom>();
    auto* tab = help->AddComponent<Apk_PiHelpTabButtons>();
    const float second = buttons + kRowHeight + 12;
    tab->connectButton = MakeButton("Connect", help->transform(), 24, buttons, 440, kRowHeight, "Connect", phone::kSmallText);
    tab->zelmButton = MakeButton("MuseumSite", help->transform(), 476, buttons, 440, kRowHeight, "Museum site", phone::kSmallText);
    tab->shareButton = MakeButton("Share", help->transform(), 24, second, 440, kRowHeight, "Share", phone::kSmallText);
    tab->quitButton = MakeButton("Quit", help->transform(), 476, second, 440, kRowHeight, "Goodbye", phone::kSmallText);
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
    GameObject* help = CreateUIObject("HelpTab", cv->transform());
    const float panelHeight = PlacePanel(cv->transform(), gm, *fly, help);
    PlaceHelp(help, panelHeight);
    // The tower is seen above the panel, centred there.
    const float below = panelHeight / phone::kCanvasHeight;
    cam->rect = engine::Rect{0, below, 1, 1 - below};
    help->transform()->SetAsLastSibling();
    help->SetActive(false);
    PlaceQuit(room.tower, gm);
    PlaceRecorder();
}

}  // namespace museum
