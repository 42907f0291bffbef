#include "editions/tiling/ombrix_scene.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "editions/analytics/ombrix_session_analytics.hpp"
#include "editions/tiling/ombrix_bookend_sound.hpp"
#include "editions/tiling/ombrix_close_cross.hpp"
#include "editions/tiling/ombrix_help_pages.hpp"
#include "editions/tiling/safe_area_fitter.hpp"
#include "editions/tiling/ombrix_narration_guard.hpp"
#include "editions/tiling/ombrix_phone_startup.hpp"
#include "editions/tiling/ombrix_screen_awake.hpp"
#include "editions/tiling/ombrix_session_hooks.hpp"
#include "editions/tiling/ombrix_skies.hpp"
#include "editions/tiling/ombrix_touch_input.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/panels/widgets.hpp"
#include "frame/phone/phone_screen.hpp"
#include "frame/phone/phone_touch_module.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/penrose/panel/main_gui_panel.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/tilings_scene.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;
using namespace museum::RizezOvorido;

namespace {

constexpr float kStripHeight = 100, kPageHeight = 760;
// The room panel's groups are drawn this much larger on the phone, its tab bar a little less
// (its captions are larger): their smallest texts (18 and 20 units) at the phone's size.
constexpr float kGroupScale = 2.0f, kTabBarScale = 1.8f;

constexpr const char* kBookendClip = "Audio/RizezOvorido/OmbrixStar";

// The phone's one camera, orbiting the tiling; it carries the user's light, the ears and the
// hat's bridge. Taps reach the tiles through the touch input, which clicks them directly, so the
// Penrose tiling's per-frame mouse bridge is left out (a tap would otherwise click twice).
Camera* PlacePortraitCamera(const RizezOvoridoRoomContent& room) {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    phone::AskForPortraitScreen(*go);
    cam->farClipPlane = 300;
    cam->clearFlags = CameraClearFlags::Skybox;
    go->AddComponent<AudioListener>();
    go->AddComponent<OmbrixOrbitCamera>();
    go->AddComponent<HatRaycastBridge>();
    if (Light* light = room.userLight) {
        light->transform()->SetParent(go->transform(), false);
        light->transform()->setLocalEulerAngles({25, 0, 0});
    }
    return cam;
}

// The menu's tabs: the room panel's three pages, then the paged help. Opening the Penrose or
// the Hat tab also shows its tiling, so that what the page plays is the tiling on the screen.
struct TabSpec {
    const char* item;
    const char* label;
    const char* page;   // a page of the room's panel, or none for the help
    std::optional<TilingType> tiling;
};

const std::array<TabSpec, 4> kTabs = {{
    {"ItemMain", "Main", kTilingsTabName, std::nullopt},
    {"ItemPenrose", "Penrose", kTilingsPenroseTabName, TilingType::Penrose},
    {"ItemHat", "Hat", kTilingsHatTabName, TilingType::Hat},
    {"ItemHelp", "Help", nullptr, std::nullopt},
}};

// The tab menu at the bottom of the screen: the strip of tabs with the close cross at its
// right end, over the page of the selected tab; the Main tab's page is the room's own panel.
// Made under an inactive root and woken whole.
OmbrixHelpTabButtons& HelpTabButtons() {
    static OmbrixHelpTabButtons add;
    return add;
}

// A panel page's groups, each drawn at its own scale and centred, stacked from the top with the
// inactive ones left out (the panel shows the Penrose or the hat groups); the column is as tall as
// they are, for the scroll view it sits in.
class ScaledColumn final : public Component {
public:
    float spacing = 16, padding = 10;
    void LateUpdate() override {
        float y = padding;
        Transform* t = transform();
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* child = t->GetChild(i);
            RectTransform* r = RectTransform::Of(child->gameObject());
            if (!r || !child->gameObject()->activeSelf()) continue;
            const Vector3 s = child->localScale();
            const Vector2 at{(phone::kCanvasWidth - r->rect().width * s.x) / 2, -y};
            if (r->anchoredPosition() != at) r->setAnchoredPosition(at);
            y += r->rect().height * s.y + spacing;
        }
        RectTransform* self = RectTransform::Of(gameObject());
        const float h = y - spacing + padding;
        if (std::abs(self->sizeDelta().y - h) > 0.01f) self->setSizeDelta({self->sizeDelta().x, h});
    }
};

// A page of the room's panel on the phone: its groups in one column, larger, scrolled by a finger.
void FitPanelPage(GameObject* page) {
    GameObject* view = Stretch("MainScroll", page->transform());
    AddImage(view, {0, 0, 0, 0});   // a drag anywhere on the page scrolls it
    GameObject* content = MakeVerticalScroll(view);
    content->AddComponent<ScaledColumn>();
    std::vector<Transform*> groups;
    for (int i = 0; i < page->transform()->childCount(); ++i)
        if (Transform* g = page->transform()->GetChild(i); g != view->transform()) groups.push_back(g);
    for (Transform* g : groups) {
        g->SetParent(content->transform(), false);
        g->setLocalScale(Vector3(g->gameObject()->name() == "TabBar" ? kTabBarScale : kGroupScale));
    }
    // The tab bar's buttons side by side, Reset View after the two tilings.
    if (Transform* bar = content->transform()->Find("TabBar")) {
        if (Transform* reset = bar->Find("ResetViewButton"))
            RectTransform::Of(reset->gameObject())->setAnchoredPosition({360, 0});
        RectTransform::Of(bar->gameObject())->setSizeDelta({530, 44});
    }
}

ListSelectionHelper* PlaceMenu(Transform* canvas) {
    GameObject* menuGo = Rect("MainGuiMenu", canvas, {0, 0}, {1, 0}, {0, 0}, {0, kStripHeight + kPageHeight});
    menuGo->SetActive(false);
    GameObject* tabPanel = Rect("TabPanel", menuGo->transform(), {0, 0}, {1, 0}, {0, 0}, {0, kPageHeight});
    AddImage(tabPanel, kPanelColour);
    GameObject* contents = Stretch("Contents", tabPanel->transform());
    GameObject* strip = Rect("TabList", menuGo->transform(), {0, 1}, {1, 1}, {0, -kStripHeight}, {0, 0});
    AddImage(strip, {0.10f, 0.12f, 0.17f, 0.96f});

    auto* menu = menuGo->AddComponent<ListSelectionHelper>();
    menu->list = strip->transform();
    menu->collapseOnReTap = true;
    menu->collapsePanel = tabPanel;
    // The room's panel builds its pages through the room menu's tab maker, whose own tab buttons
    // stay on a strip of their own, unused.
    GameObject* panelTabs = Rect("PanelTabs", menuGo->transform(), {0, 0}, {0, 0});
    panelTabs->SetActive(false);
    RoomMenu roomMenu;
    roomMenu.tabList = panelTabs->transform();
    roomMenu.contents = contents;
    RizezOvorido::BuildRizezOvoridoPanel(roomMenu);

    const float tabWidth = 205;
    GameObject* helpTab = nullptr;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const TabSpec& spec = kTabs[i];
        GameObject* page = nullptr;
        if (spec.page) {
            page = contents->transform()->Find(spec.page)->gameObject();
            FitPanelPage(page);
        } else {
            page = helpTab = Stretch("HelpTab", contents->transform());
            page->SetActive(false);
        }

        Button* b = MakeButton(spec.item, strip->transform(), 10 + i * (tabWidth + 10), 8, tabWidth, kStripHeight - 16,
                               spec.label, phone::kText);
        auto* item = b->gameObject()->AddComponent<TabItem>();
        item->button = b;
        GameObject* hl = Rect("Highlight", b->transform(), {0, 0}, {1, 0}, {0, 0}, {0, 6});
        AddImage(hl, {0.3f, 0.7f, 1, 1})->raycastTarget = false;
        hl->SetActive(false);
        item->highlight = hl;
        item->content = page;
        if (spec.tiling)
            b->onClick.AddListener([t = *spec.tiling] {
                if (auto* selector = RizezOvoridoTilingSelector::Instance()) selector->Select(t);
            });
        if (i == 0) menu->initialActivatedItem = item;
    }
    menu->closeMenuButton = MakeButton(OmbrixCloseCross::DefaultCrossName, strip->transform(), 1000 - 10 - 80, 8, 80,
                                       kStripHeight - 16, "X", phone::kText);
    const OmbrixHelpPanel help = PlaceOmbrixHelpPanel(helpTab->transform(), menu);
    if (HelpTabButtons()) HelpTabButtons()(help);
    menuGo->SetActive(true);
    return menu;
}

// The sky button in the top right corner, and the toggle between the mountains and the
// model's own sky.
void PlaceSky(Transform* canvas) {
    GameObject* corner = Rect("SkyCorner", canvas, {1, 1}, {1, 1}, {-230, -110}, {-20, -20});
    Button* button = MakeButton("ButtonSky", corner->transform(), 0, 0, 210, 90, "Sky", phone::kText);
    GameObject* go = GameObject::Create("OmbrixSkyToggle");
    go->SetActive(false);
    auto* sky = go->AddComponent<OmbrixSkyToggle>();
    sky->pyreneSky = MakeMountainPanoramaSky();
    sky->blackSky = MakeBlackSky();
    sky->toggleButton = button;
    go->SetActive(true);
}

// The phone's start: stereo mix, the "High" level, and the controls a headset alone uses grayed.
void PlacePhoneStartup() {
    GameObject* go = GameObject::Create("OmbrixPhoneStartup");
    auto* startup = go->AddComponent<OmbrixPhoneStartup>();
    startup->phoneDefaultSpatialMode = SpatialMode::StereoMix;
    startup->phoneQualityLevelName = "High";
}

void PlaceBookend() {
    GameObject* go = GameObject::Create("OmbrixBookendSound");
    go->SetActive(false);
    auto* bookend = go->AddComponent<OmbrixBookendSound>();
    bookend->clip = Resources::Load<AudioClip>(kBookendClip);
    bookend->volume = 0.7f;   // near the museum's loudness, like the room's tours
    go->SetActive(true);
}

}  // namespace

void SetOmbrixHelpTabButtons(OmbrixHelpTabButtons add) { HelpTabButtons() = std::move(add); }

void BuildOmbrixRizezOvoridoScene(Scene&) {
    const RizezOvoridoRoomContent room = BuildRizezOvoridoRoomContent();
    PlacePortraitCamera(room);
    // The five view presets of the Main tab's buttons; on the phone they keep the orbit
    // camera's pose and the sky.
    GameObject::Create("RizezOvoridoPresets")->AddComponent<RizezOvoridoPresets>();

    EventSystem::EnsureDefault();
    GameObject* cv = CreateUIObject("OmbrixMenuCanvas");
    auto* canvas = cv->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    phone::AddPhoneScaler(*cv);
    cv->AddComponent<GraphicRaycaster>();
    // Fingers and the mouse work the menu, in place of the museum's laser.
    cv->AddComponent<phone::TouchModuleAtStart>();
    // The menu's root covers the part of the screen no notch or corner takes.
    GameObject* safe = Stretch("SafeArea", cv->transform());
    safe->AddComponent<SafeAreaFitter>();
    PlaceMenu(safe->transform());
    PlaceSky(cv->transform());
    PlacePhoneStartup();
    GameObject::Create("OmbrixTouchInput")->AddComponent<OmbrixTouchInput>();
    PlaceBookend();
    AddOmbrixSessionAnalytics();
}

void InstallTilingEdition() {
    Engine& engine = Engine::instance();
    engine.addStartupHook(StartupHook::AfterFirstScene, [] { OmbrixScreenAwake::Bootstrap(); });
    engine.addStartupHook(StartupHook::AfterFirstScene, [] { OmbrixNarrationGuard::Bootstrap(); });
    engine.addStartupHook(StartupHook::AfterFirstScene, [] { OmbrixSessionHooks::Init(); });
    engine.addStartupHook(StartupHook::AfterFirstScene, [] { OmbrixCloseCross::Bootstrap(); });
    engine.addStartupHook(StartupHook::AfterFirstScene, [] { OmbrixHelpPages::Bootstrap(); });
}

}  // namespace museum
