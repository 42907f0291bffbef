/*
 * Builds the whole compass scene in code, from the circle in the world to the last button on the
 * panel. The circle comes first, because the panel and the note names need the pointers in the
 * CompassRoom it returns. The camera follows, then one canvas that carries the sky toggle, the
 * title bar and the tabbed panel. The Place functions create the objects and store them in the
 * public fields of the components that work them. The order in which buttons and tab pages are
 * pushed into the panel's lists sets their index, so it must match the order of the panel's
 * handlers.
 */
#include "editions/compass/quastel_scene.hpp"

#include <string>

#include "editions/analytics/apk_session_analytics.hpp"
#include "editions/compass/apk_compass_touch_input.hpp"
#include "editions/compass/apk_help_tab_buttons.hpp"
#include "editions/compass/quastel_compass_gui.hpp"
#include "editions/compass/quastel_sky_toggle.hpp"
#include "editions/compass/quastel_top_title.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/phone/phone_screen.hpp"
#include "frame/phone/phone_touch_module.hpp"
#include "rooms/compass/christoffel_word_display.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_scene.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

// The panel fills the lower part of the portrait screen and the title bar the top, and the
// circle shows between them.
constexpr float kTitleHeight = 150;
// A tab page is 1060 - 96 = 964 units tall. The credit line on the Info tab ends at 750 + 210 =
// 960, so a smaller panel or a larger kTabTop would push it over the edge.
constexpr float kPanelHeight = 1060;
constexpr float kTabTop = 96;   // below the row of tab buttons
const Color kWhite{1, 1, 1, 1};

// Looking along the world's forward axis at the upright circle, from far enough that the
// circle, its labels (a chosen note's larger one too) and the step word above it fit between the
// title bar and the panel.
Camera* PlacePortraitCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    // The camera stands 28.5 units back and 6.3 below the compass point, with no rotation set, so
    // that point appears above the middle of the view, clear of the panel. With 60 degrees as the
    // vertical angle, half the view at that distance is 28.5 × tan 30° ≈ 16.5 units, which puts
    // the point about 0.38 of the way from the middle to the top edge.
    go->transform()->setPosition(kCompassVerticalAt + Vector3(0, -6.3f, -28.5f));
    auto* cam = go->AddComponent<Camera>();
    phone::AskForPortraitScreen(*go);
    cam->fieldOfView = 60;
    cam->farClipPlane = 200;
    cam->clearFlags = CameraClearFlags::Skybox;   // the edition's two skies
    go->AddComponent<AudioListener>();
    // compassLayer takes a bit mask, not a layer number, hence the shift: layer 8 would give 256.
    go->AddComponent<Apk_CompassTouchInput>()->compassLayer = 1 << LayerMask::Register(kCompassLayer);
    return cam;
}

// A button whose highlight is a light colour: white when idle, so its caption is dark.
Button* LightButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                    const std::string& caption, float size = phone::kSmallText) {
    Button* b = MakeButton(name, parent, x, y, w, h, caption, size);
    // White is also the panel's inactive colour for tabs, label names and modes, so an idle button
    // looks the same before and after its first highlight.
    if (Image* img = b->image()) img->color = kWhite;
    DarkCaption(b);
    return b;
}

// Takes in inactive children too, so that a caption is found even if it is hidden when the scene
// is built.
TextBase* CaptionOf(Button* b) { return b->GetComponentInChildren<TextBase>(true); }

// The bar is anchored to both top corners, so it spans any screen width and keeps its 150 units of
// height. Both text lines start empty, and QuastelTopTitle writes them when it starts.
void PlaceTitle(Transform* canvas, QuastelSkyToggle& sky) {
    GameObject* bar = Rect("TitleBar", canvas, {0, 1}, {1, 1}, {0, -kTitleHeight}, {0, 0});
    AddImage(bar, kPanelColour);
    auto* title = bar->AddComponent<QuastelTopTitle>();
    title->primaryTitle = Label("PrimaryTitle", bar->transform(), 30, 14, 640, 64, "", phone::kLargeText);
    title->subtitle = Label("Subtitle", bar->transform(), 30, 78, 640, 52, "", phone::kSmallText);
    // The logo covers the same area as the two lines of text, since only one or the other is
    // shown.
    GameObject* logo = Placed("Logo", bar->transform(), 30, 14, 640, 120);
    title->logoImage = AddImage(logo, kTextColour);
    // The first caption equals the toggle's toBlackLabel, the label that goes with the photo sky
    // at launch.
    Button* skyButton = MakeButton("SkyToggle", bar->transform(), 690, 35, 280, 80, "QuorvinSky", phone::kSmallText);
    sky.toggleButton = skyButton;
    sky.toggleLabel = CaptionOf(skyButton);
}

// Each page stretches over the panel below the tab row, so the three pages lie on top of one
// another and only one should be active at a time.
GameObject* Tab(const std::string& name, Transform* panel) {
    return Rect(name, panel, {0, 0}, {1, 1}, {0, 0}, {0, -kTabTop});
}

// The sections are pushed in the order of SECTION_KEYS, so index 0 is Enjoy, as ShowSection(0)
// expects. The third button runs from 20 + 2 × 250 = 520 to 760, which leaves room for the
// narration button at 800.
void PlaceInfoTab(QuastelCompassGUI& gui, Transform* tab) {
    static constexpr const char* kSections[] = {"Enjoy", "Understand", "Deepen"};
    for (int i = 0; i < 3; ++i)
        gui.infoSectionButtons.push_back(
            LightButton(std::string("Section") + kSections[i], tab, 20 + i * 250.0f, 10, 240, 74, kSections[i]));
    Button* narration = MakeButton("Narration", tab, 800, 10, 180, 74, QuastelCompassGUI::PlayGlyph, 38);
    gui.narrationButton = narration;
    gui.narrationLabel = CaptionOf(narration);
    gui.infoContentText = ScrollText("InfoContent", tab, 20, 100, 960, 640, phone::kText);
    Text* credit = Label("Credit", tab, 20, 750, 960, 210, "", phone::kSmallText, TextAnchor::UpperLeft);
    // Wrapping keeps a long credit inside its 960 units of width and lets it run down the 210
    // units below the manual text.
    credit->horizontalOverflow = HorizontalWrapMode::Wrap;
    gui.infoCreditText = credit;
}

// Two rows of choices stand above two panels, one for each pilot mode. Whatever the mode, the
// names row stays in view, because it belongs to the tab and not to either panel.
void PlacePilotTab(QuastelCompassGUI& gui, Transform* tab) {
    Label("Names Caption", tab, 20, 10, 200, 74, "Names", phone::kText);
    gui.symbol012Button = LightButton("Symbol012", tab, 220, 10, 240, 74, "0 1 2");
    gui.symbolAbcButton = LightButton("SymbolAbc", tab, 475, 10, 240, 74, "C D E");
    gui.symbolDoremiButton = LightButton("SymbolDoremi", tab, 730, 10, 250, 74, "Do Re Mi");
    gui.modeGISButton = LightButton("ModeGIS", tab, 20, 104, 470, 84, "Interval systems");
    gui.modeWFButton = LightButton("ModeWF", tab, 510, 104, 470, 84, "Well-formed scales");

    // GISPanel and WFPanel have the same rectangle, starting at 210, just below the mode buttons
    // that end at 104 + 84 = 188. They must not be active together, or their buttons would
    // overlap.
    GameObject* gis = Placed("GISPanel", tab, 0, 210, 1000, 700);
    gui.gisPanel = gis;
    Transform* g = gis->transform();
    Label("GISHelp", g, 20, 0, 960, 120, "Touch three notes in turn: a, then b, then c.", phone::kText,
          TextAnchor::UpperLeft);
    gui.gisResetButton = MakeButton("GISReset", g, 20, 130, 300, 90, "Reset", phone::kText);
    gui.gisReplayButton = MakeButton("GISReplay", g, 350, 130, 300, 90, "Replay", phone::kText);
    Button* flip = MakeButton("GISReverse", g, 680, 130, 300, 90, "Flip", phone::kText);
    gui.gisReverseButton = flip;
    gui.gisReverseLabel = CaptionOf(flip);

    GameObject* wf = Placed("WFPanel", tab, 0, 210, 1000, 700);
    gui.wfPanel = wf;
    Transform* w = wf->transform();
    Label("WFHelp", w, 20, 0, 960, 120, "Touch a root, then a second note: the generator.", phone::kText,
          TextAnchor::UpperLeft);
    gui.wfRemoveButton = MakeButton("WFRemove", w, 20, 130, 200, 90, "−", 44);
    gui.wfAddButton = MakeButton("WFAdd", w, 240, 130, 200, 90, "+", 44);
    Button* wflip = MakeButton("WFReverse", w, 460, 130, 250, 90, "Flip", phone::kText);
    gui.wfReverseButton = wflip;
    gui.wfReverseLabel = CaptionOf(wflip);
    gui.wfResetButton = MakeButton("WFReset", w, 730, 130, 250, 90, "Reset", phone::kText);
    Label("Presets Caption", w, 20, 250, 960, 60, "Notes in the scale", phone::kText);
    // The list index is the place in WF_PRESET_NOTE_COUNTS, not the note count: index 6 is the
    // 12-note scale. Seven buttons just fit, the last running from 20 + 6 × 138 = 848 to 974. A
    // further count would need a narrower step.
    for (std::size_t i = 0; i < QuastelCompassGUI::WF_PRESET_NOTE_COUNTS.size(); ++i) {
        const std::string n = std::to_string(QuastelCompassGUI::WF_PRESET_NOTE_COUNTS[i]);
        gui.wfPresetButtons.push_back(
            MakeButton("WFPreset" + n, w, 20 + static_cast<float>(i) * 138, 320, 126, 90, n, phone::kText));
    }
}

void PlaceHelpTab(QuastelCompassGUI& gui, Transform* tab, const CompassRoom& room) {
    // The text ends at 10 + 730 = 740, which leaves 20 units above the first row of buttons.
    gui.helpPanelText = ScrollText("HelpText", tab, 20, 10, 960, 730, phone::kText);
    // These four buttons belong to a component of their own on the tab object, which also gets the
    // room's ring and step word. The panel itself holds only the help text.
    auto* buttons = tab->gameObject()->AddComponent<Apk_HelpTabButtons>();
    buttons->connectButton = MakeButton("Connect", tab, 20, 760, 470, 84, "Connect", phone::kText);
    buttons->manualButton = MakeButton("Manual", tab, 510, 760, 470, 84, "Manual", phone::kText);
    buttons->zelmButton = MakeButton("MuseumSite", tab, 20, 860, 470, 84, "Museum site", phone::kText);
    buttons->quitButton = MakeButton("Quit", tab, 510, 860, 470, 84, "Quit", phone::kText);
    buttons->quarkRing = room.ring;
    buttons->christoffelDisplay = room.word;
}

// The panel is anchored to both bottom corners, so it grows upwards from the screen's lower edge
// to a fixed height and takes the full width.
void PlacePanel(Transform* canvas, const CompassRoom& room) {
    GameObject* panel = Rect("PortraitPanel", canvas, {0, 0}, {1, 0}, {0, 0}, {0, kPanelHeight});
    AddImage(panel, kPanelColour);
    auto* gui = panel->AddComponent<QuastelCompassGUI>();
    gui->controller = room.controller;
    gui->gisSelector = room.gis;
    gui->wfSelector = room.wf;
    gui->compassAudio = room.audio;
    static constexpr const char* kTabs[] = {"Info", "Pilot", "Help"};
    // The steps of 323 put the tabs at 20, 343 and 666, and the last ends at 979.
    for (int i = 0; i < 3; ++i)
        gui->tabButtons.push_back(
            LightButton(std::string("Tab") + kTabs[i], panel->transform(), 20 + i * 323.0f, 10, 313, 76, kTabs[i],
                        phone::kText));
    GameObject* info = Tab("InfoTab", panel->transform());
    GameObject* pilot = Tab("PilotTab", panel->transform());
    GameObject* help = Tab("HelpTab", panel->transform());
    PlaceInfoTab(*gui, info->transform());
    PlacePilotTab(*gui, pilot->transform());
    PlaceHelpTab(*gui, help->transform(), room);
    // The pages go in the same order as the tab buttons, because SwitchTab uses one index: 0 for
    // Info, 1 for Pilot, 2 for Help.
    for (GameObject* t : {info, pilot, help}) gui->tabPanels.emplace_back(t);
}

// The note names a fifth larger than the room's, so that they read at the phone's size, each with
// a dark rim that holds them on the photo sky's light clouds as on the black sky.
constexpr float kNoteNameSize = 1.2f;
void FitNoteNames(const CompassRoom& room) {
    // The default is raised with the current size, so that going back to the default keeps the
    // larger names.
    room.controller->labelTextSize = room.controller->labelTextSizeDefault = kNoteNameSize;
    for (CompassQuark* q : room.quarks) {
        Transform* root = q ? q->transform()->Find(CompassQuark::kLabelName) : nullptr;
        // A missing quark or one without a label root is passed over, and the others are still
        // fitted.
        if (!root) continue;
        root->setLocalScale(Vector3(kNoteNameSize));
        // Inactive texts are included, so a name that is hidden now has its rim when it is shown
        // later.
        for (TextBase* t : root->gameObject()->GetComponentsInChildren<TextBase>(true)) {
            auto* rim = t->gameObject()->AddComponent<Outline>();
            rim->effectColor = {0, 0, 0, 0.85f};
            rim->effectDistance = {6, -6};
        }
    }
}

// The edition's session recorder; its addresses and secrets come from the analytics settings.
void PlaceRecorder() { GameObject::Create("Apk_Analytics")->AddComponent<Apk_Analytics>(); }

}  // namespace

void BuildQuastelCompassScene(Scene&) {
    PlaceCompassLight();
    const CompassRoom room = PlaceCompassCircle();
    // The clef at the size the room's panel starts it at, seen from twice as far.
    room.audio->followerSize = 1;
    FitNoteNames(room);
    PlacePortraitCamera();

    EventSystem::EnsureDefault();
    GameObject* cv = CreateUIObject("PhoneCanvas");
    cv->AddComponent<Canvas>();
    phone::AddPhoneScaler(*cv);
    cv->AddComponent<GraphicRaycaster>();
    cv->AddComponent<phone::TouchModuleAtStart>();

    // The toggle must exist before PlaceTitle, which gives it its button and label. It sits on the
    // canvas, not on the title bar.
    auto* sky = cv->AddComponent<QuastelSkyToggle>();
    // This may be null when the picture is missing or can't be read. The toggle then leaves the
    // sky as it is.
    sky->pyreneSky = MakeDedovaSky();
    sky->quorvinSky = MakeQuorvinSky();
    PlaceTitle(cv->transform(), *sky);
    PlacePanel(cv->transform(), room);
    PlaceRecorder();
}

}  // namespace museum
