/*
 * Builds a room's menu as a world-space canvas with a title bar, a strip of tabs, intro, help and
 * settings pages, a log reader and a tooltip, plus the separate toggler that opens and closes it.
 * BuildRoomMenu runs the build functions in a fixed order, and they pass pointers to one another
 * through the shared RoomMenu, so a field must be set before the function that reads it. A scene
 * registers its intro page filler before the build and adds its own tabs with AddMenuTab after it.
 * Built-in and added tabs alike go through makeTab, which lays out the whole strip again.
 */
#include "frame/panels/room_menu.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_anchor.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/rig/player_rig.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;

namespace {

// The title bar and the tab strip come off the height, leaving pages of 1000 × 580. The assertion
// stops the build when the intro page's own constants no longer match, since its fillers lay out
// their content by those.
constexpr float kWidth = 1000, kHeight = 700, kBar = 60, kStrip = 60;
static_assert(intropage::kWidth == kWidth && intropage::kHeight == kHeight - kBar - kStrip);

// The filler lives in a function-local static, which is set up on first use, so it can be
// registered even from another file's static initialiser. It is null until then.
IntroPageFiller& introPageFiller() {
    static IntroPageFiller filler = nullptr;
    return filler;
}
const Color kBarColour{0.10f, 0.12f, 0.16f, 0.95f};

using panelkit::AddImage;
using panelkit::AddText;
using panelkit::kButtonColour;
using panelkit::kPanelColour;
using panelkit::kTextColour;
using panelkit::Placed;
using panelkit::Rect;
using panelkit::Stretch;

Text* label(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s,
            float size = 24, TextAnchor align = TextAnchor::MiddleLeft) {
    return panelkit::Label(name, parent, x, y, w, h, s, size, align);
}

Button* button(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s,
               float size = 22) {
    return panelkit::MakeButton(name, parent, x, y, w, h, s, size);
}

// The kit's slider comes without a range, so the limits are set here, before the settings panel
// that uses it is woken.
Slider* slider(const std::string& name, Transform* parent, float x, float y, float w, float h, float lo, float hi) {
    Slider* s = panelkit::MakeSlider(name, parent, x, y, w, h);
    s->setMinValue(lo);
    s->setMaxValue(hi);
    return s;
}

// A larger switch than the kit's MakeSwitch, 90 × 40 with a caption of 22, to match the 40-high
// rows of the settings page.
MyToggle* toggle(const std::string& name, Transform* parent, float x, float y, const std::string& caption) {
    GameObject* go = Placed(name, parent, x, y, 90, 40);
    MyToggle* t = go->AddComponent<MyToggle>();
    t->targetImage = AddImage(go, t->colorOff);
    t->targetText = AddText(Stretch("State", go->transform()), "OFF", 20, TextAnchor::MiddleCenter);
    label(name + " Label", parent, x + 100, y, 200, 40, caption, 22);
    return t;
}

const char* kCommonHelp =
    "The menu: A on a controller or F1 on the keyboard opens and closes it; hold it for two seconds to bring the "
    "menu back in front of you. On the desktop the menu sits in the bottom-left corner of the screen; the pin "
    "button on its title bar sets it free in the room, where the mouse wheel moves it nearer or farther.\n\n"
    "The title bar: the cross closes the menu, Fix leaves it where it is, Follow lets it come with you, Face keeps "
    "it turned towards you, and minus and plus change its size. Drag the bar to move the menu.\n\n"
    "Settings: the gear on the title bar, or F2 on the keyboard, opens the settings page; F1 or any tab closes it.";

// Tabs are 180 wide while five fit on the strip; more share its width evenly.
void tabButton(RoomMenu& m, TabItem* item, const std::string& label, int index) {
    // The larger of the two counts keeps the divisor at one or more and makes room for the tab at
    // this index.
    const int count = std::max(m.tabList->childCount(), index + 1);
    // Each tab takes its width plus a gap of 10, after a first margin of 10. Five tabs could be
    // 990 / 5 - 10 = 188 wide and are held to 180; six get 990 / 6 - 10 = 155, and the last then
    // runs from 835 to 990, still inside the strip.
    const float w = std::min(180.0f, (kWidth - 10) / count - 10);
    RectTransform* r = RectTransform::Of(item->gameObject());
    r->setAnchors({0, 1}, {0, 1});
    r->setPivot({0, 1});
    r->setSizeDelta({w, kStrip - 12});
    r->setAnchoredPosition({10.0f + index * (w + 10), -6});
    (void)label;
}

// Needs m.tabList, and m.tabs as well if the tab is to be registered for selection. The content's
// active state is left alone, so the caller hides pages that should not show at first.
TabItem* makeTab(RoomMenu& m, const std::string& label, GameObject* content) {
    Button* b = button(label, m.tabList, 0, 0, 180, kStrip - 12, label, 24);
    // Many tabs share the strip: a caption too long for its tab is set smaller.
    if (auto* caption = b->GetComponentInChildren<Text>(true)) {
        caption->resizeTextForBestFit = true;
        caption->resizeTextMinSize = 12;
        caption->resizeTextMaxSize = 24;
    }
    TabItem* item = b->gameObject()->AddComponent<TabItem>();
    item->button = b;
    // The highlight is a bar 5 high along the tab's bottom edge, hidden to begin with.
    GameObject* hl = Rect("Highlight", b->transform(), {0, 0}, {1, 0}, {0, 0}, {0, 5});
    AddImage(hl, {0.3f, 0.7f, 1, 1})->raycastTarget = false;
    hl->SetActive(false);
    item->highlight = hl;
    item->content = content;
    // One more tab can narrow all the others, so every tab on the strip is placed again, not just
    // the new one. The new button is already a child here and gets its place in the same pass;
    // children without a TabItem are skipped.
    for (int i = 0; i < m.tabList->childCount(); ++i)
        if (auto* tab = m.tabList->GetChild(i)->gameObject()->GetComponent<TabItem>()) tabButton(m, tab, label, i);
    if (m.tabs) m.tabs->items.emplace_back(item);
    return item;
}

// Reads m.settings to hand it the title bar's settings button, so the settings panel must exist
// before this runs.
void buildTitleBar(RoomMenu& m, Transform* container) {
    GameObject* barGo = Rect("Gui Title Bar", container, {0, 1}, {1, 1}, {0, -kBar}, {0, 0});
    AddImage(barGo, kBarColour);
    Transform* row = Stretch("Container", barGo->transform())->transform();
    TitleBar* bar = barGo->AddComponent<TitleBar>();
    label("Title", row, 20, 0, 300, kBar, "ZELM", 28);
    // Buttons are laid from right to left, so the order of the calls below is their order on the
    // bar. Close takes x = 990 - 58 = 932 and Settings 932 - 118 = 814; the last, Fix, lands at
    // 366, clear of the title, which ends at 320. A further button has to fit into those 46 units.
    float x = kWidth - 10;
    auto next = [&](const char* name, const char* caption, float w, const char* tip) {
        x -= w + 8;
        Button* b = button(name, row, x, 8, w, kBar - 16, caption, 22);
        b->gameObject()->AddComponent<TooltipTrigger>()->message = tip;
        return b;
    };
    bar->btnClose = next("Close", "X", 50, "Close the menu");
    m.settings->_btnSettingsTitle = next("Settings", "Settings", 110, "Settings (F2)");
    bar->btnAttach = next("Attach", "Pin", 70, "Attach to the screen corner, or set free");
    bar->btnSizePlus = next("SizePlus", "+", 50, "Larger");
    bar->btnSizeMinus = next("SizeMinus", "-", 50, "Smaller");
    bar->btnFaceMe = next("FaceMe", "Face", 80, "Keep turned towards me");
    bar->btnFollow = next("Follow", "Follow", 90, "Follow my head");
    bar->btnFix = next("Fix", "Fix", 60, "Stay in place");
    // Stored before the next call, which does nothing while the menu has no title bar.
    m.titleBar = bar;
    SetAttachedMenuHeight(m, kAttachedMenuHeight);
}

// The intro tab: the room's title across the top (filled by GuiTextReader) and its
// introduction in the left column; the page filler (the scene's manual) adds the rest.
void buildIntro(RoomMenu& m, Transform* contents) {
    namespace page = intropage;
    GameObject* intro = Stretch("IntroTab", contents);
    Transform* p = intro->transform();
    label("TitleText", p, 30, 8, kWidth - 60, 50, "", 34, TextAnchor::MiddleLeft);
    Text* introText = label("IntroText", p, 30, page::kRowY, page::kLeftWidth, page::kHeight - page::kRowY - 80, "",
                            20, TextAnchor::UpperLeft);
    // Longer introductions are set smaller, from 20 down to 14, to fit the fixed box.
    introText->resizeTextForBestFit = true;
    introText->resizeTextMinSize = 14;
    introText->resizeTextMaxSize = 20;
    // The filler runs when the title and introduction labels already exist, so it can find them
    // under the page it is given. Without a filler the page has just those two.
    if (introPageFiller()) introPageFiller()(intro);
    m.introTab = makeTab(m, "Intro", intro);
}

// The intro tab is made first and so stands leftmost. Its page stays active while the help page is
// hidden, which agrees with the intro being the tab selected at the start.
void buildIntroAndHelp(RoomMenu& m) {
    Transform* contents = m.contents->transform();
    buildIntro(m, contents);

    GameObject* help = Stretch("HelpMainCommon", contents);
    // The nested objects each fill their parent, so only the innermost text has margins: 30 at the
    // sides, 20 above and below.
    Transform* t = Stretch("PanelWithPagination", help->transform())->transform();
    t = Stretch("Panel", t)->transform();
    t = Stretch("Contents", t)->transform();
    t = Stretch("ItemHelpText", t)->transform();
    GameObject* sceneHelp = Rect("SceneHelpText", t, {0, 0}, {1, 1}, {30, 20}, {-30, -20});
    AddText(sceneHelp, kCommonHelp, 22, TextAnchor::UpperLeft);
    help->SetActive(false);
    makeTab(m, "Help", help);
}

// The page is a sibling of the tab contents, not a tab itself, and is created after them, so it is
// drawn over whichever tab is showing. It needs m.settings and m.mainGui.
void buildSettingsPage(RoomMenu& m, Transform* tabPanel) {
    GameObject* page = Stretch("SettingsPage", tabPanel);
    AddImage(page, kPanelColour);
    Transform* p = page->transform();
    SettingsPanel* s = m.settings;
    s->_panelRoot = page;
    s->_mainGui = m.mainGui;
    label("Heading", p, 30, 10, 400, 44, "Settings", 32);
    s->_btnCloseSettings = button("Close", p, kWidth - 80, 10, 50, 40, "X");

    // y is the top of the next row and moves down as controls are added. It ends at 442, and the
    // last buttons, 44 high, reach 486 of the page's 580. One more row of 52 would fit, ending at
    // 538; two would not.
    float y = 64;
    // Makes one slider row and stores its three controls straight into the panel's fields, passed
    // by reference. The columns start at 30, 260, 680 and 820. The slider is 24 high and starts 8
    // lower, which puts its middle on that of the 40-high caption: 8 + 12 = 20.
    auto row = [&](const char* name, const char* caption, float lo, float hi, Ref<Slider>& sl, Ref<TextBase>& lbl,
                   Ref<Button>& reset) {
        label(std::string(name) + " Caption", p, 30, y, 220, 40, caption, 22);
        sl = slider(name, p, 260, y + 8, 400, 24, lo, hi);
        lbl = label(std::string(name) + " Value", p, 680, y, 120, 40, "", 22);
        reset = button(std::string(name) + " Reset", p, 820, y, 140, 40, "Reset", 20);
        y += 52;
    };
    row("Speed", "Walking speed", 0.5f, 2.0f, s->_sldSpeed, s->_lblSpeed, s->_btnSpeedReset);
    row("Height", "Height", SettingsPanel::k_HeightMin, SettingsPanel::k_HeightMax, s->_sldHeight, s->_lblHeight,
        s->_btnHeightReset);
    s->_sldHeight->gameObject()->AddComponent<SliderReleaseEvent>();
    // The four step buttons sit under the height slider and span the same 260 to 660, with a wider
    // gap of 20 between the minus pair and the plus pair.
    s->_btnHeightMinus50 = button("Height -50", p, 260, y, 90, 40, "-50 cm", 18);
    s->_btnHeightMinus = button("Height -10", p, 360, y, 90, 40, "-10 cm", 18);
    s->_btnHeightPlus = button("Height +10", p, 470, y, 90, 40, "+10 cm", 18);
    s->_btnHeightPlus50 = button("Height +50", p, 570, y, 90, 40, "+50 cm", 18);
    y += 52;
    row("Volume", "Volume", 0, 1, s->_sldVolume, s->_lblVolume, s->_btnVolumeReset);
    row("LoopVolume", "Background loop", 0, 1, s->_sldBackLoopVolume, s->_lblBackLoopVolume,
        s->_btnBackLoopVolumeReset);
    y += 6;
    s->_tglBackLoopEnabled = toggle("LoopEnabled", p, 30, y, "Loop on");
    s->_tglSnapTurn = toggle("SnapTurn", p, 340, y, "Turn in steps");
    s->_tglSeated = toggle("Seated", p, 650, y, "Seated");
    y += 52;
    s->_tglDebug = toggle("DebugWindow", p, 30, y, "Debug window");
    s->_tglForceFlight = toggle("ForceFlight", p, 340, y, "Flying allowed");
    s->_tglVerboseLog = toggle("VerboseLog", p, 650, y, "Verbose log");
    y += 60;
    s->_btnRecenter = button("Recenter", p, 30, y, 200, 44, "Recenter view");
    s->_btnOpenLogReader = button("OpenLogReader", p, 250, y, 200, 44, "Log reader");
}

// Also hands the reader to the settings panel, so m.settings must be set. Being created after the
// settings page, the reader is drawn over it.
void buildLogReader(RoomMenu& m, Transform* tabPanel) {
    GameObject* root = Stretch("LogReader", tabPanel);
    AddImage(root, {0.04f, 0.05f, 0.07f, 0.97f});
    Transform* p = root->transform();
    LogReaderPanel* reader = root->AddComponent<LogReaderPanel>();
    reader->_panelRoot = root;
    label("Heading", p, 30, 10, 300, 44, "Log reader", 32);
    Button* filter = button("FilterCycle", p, 340, 12, 240, 40, "All", 20);
    reader->_btnFilterCycle = filter;
    reader->_lblFilter = filter->GetComponentInChildren<TextBase>(true);
    reader->_btnClose = button("Close", p, kWidth - 80, 10, 50, 40, "X");
    reader->_lblCounters = label("Counters", p, 30, 60, kWidth - 60, 30, "", 20);

    // The 100 units left free at the top hold the heading, down to 54, and the counters, from 60
    // to 90. The list gets the remaining 960 × 460.
    GameObject* view = Rect("Scroll View", p, {0, 0}, {1, 1}, {20, 20}, {-20, -100});
    AddImage(view, {0, 0, 0, 0.35f});
    view->AddComponent<RectMask2D>();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    GameObject* content = Rect("Content", view->transform(), {0, 1}, {1, 1});
    // Pinned by its top edge, the list grows downwards as entries are added; the fitter below sets
    // its height from them.
    RectTransform::Of(content)->setPivot({0.5f, 1});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->childForceExpandHeight = false;
    list->spacing = 4;
    list->padding = {8, 8, 8, 8};
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = RectTransform::Of(content);
    reader->_scrollRect = scroll;
    reader->_entriesContainer = content->transform();

    // The row is a pattern for entries. It hangs under the view and not under the content, so the
    // list's layout does not count it, and it is kept inactive so that it does not show.
    GameObject* row = Placed("Row", view->transform(), 0, 0, kWidth - 60, 28);
    AddText(row, "", 18, TextAnchor::UpperLeft);
    reader->_entryPrefab = row->AddComponent<LogReaderEntry>();
    row->SetActive(false);
    m.logReader = reader;
    m.settings->_logReaderPanel = reader;
}

// The tooltip hangs under the canvas, beside the container and not in it, and is created after it,
// so the balloon is drawn over the whole menu.
void buildTooltip(RoomMenu&, Transform* canvas) {
    GameObject* host = GameObject::Create("Tooltip");
    host->transform()->SetParent(canvas, false);
    RectTransform* hr = AddRect(host);
    // The host has no size and serves as a point. The balloon's pivot is the middle of its bottom
    // edge, so it stands above that point.
    hr->setSizeDelta({0, 0});
    TooltipDisplay* display = host->AddComponent<TooltipDisplay>();
    GameObject* balloon = CreateUIObject("Balloon", host->transform());
    RectTransform::Of(balloon)->setSizeDelta({360, 50});
    RectTransform::Of(balloon)->setPivot({0.5f, 0});
    // The balloon lets rays through; otherwise it could cover the button it explains and take the
    // pointer away from it.
    AddImage(balloon, {0.98f, 0.95f, 0.80f, 0.97f})->raycastTarget = false;
    Text* t = AddText(Stretch("Text", balloon->transform()), "", 20, TextAnchor::MiddleCenter);
    // AddText gives the menus' light text colour, which would hardly show on this pale balloon.
    t->color = {0.1f, 0.1f, 0.1f, 1};
    display->tooltipBalloon = balloon;
    display->tooltipText = t;
}

}  // namespace

// Takes effect at the next BuildRoomMenu, as the filler is called while the intro page is being
// built. A null filler removes the current one.
void SetIntroPageFiller(IntroPageFiller filler) { introPageFiller() = filler; }

RoomMenu BuildRoomMenu() {
    RoomMenu m;
    GameObject* rigRoot = GameObject::Find(kRigName);

    // Everything is made under inactive roots and woken at the end, with its fields set.
    GameObject* cv = CreateUIObject("RoomMenu");
    cv->SetActive(false);
    m.canvasObject = cv;
    RectTransform::Of(cv)->setSizeDelta({kWidth, kHeight});
    // The layout is in canvas units, and this scale turns them into metres: kMenuUnitsPerMetre
    // units of width come out one metre wide.
    cv->transform()->setLocalScale(Vector3(1.0f / kMenuUnitsPerMetre));
    m.canvas = cv->AddComponent<Canvas>();
    m.canvas->renderMode = RenderMode::WorldSpace;
    cv->AddComponent<GraphicRaycaster>();

    // A fixed-size container: attached to the screen, it is scaled and placed as one piece.
    GameObject* containerGo = CreateUIObject("AttachContainer", cv->transform());
    RectTransform::Of(containerGo)->setSizeDelta({kWidth, kHeight});
    Transform* container = containerGo->transform();
    // The menu starts below the title bar and is 640 high. The bar is its sibling, so hiding this
    // object alone leaves the bar in view.
    GameObject* gui = Rect("MainGuiMenu", container, {0, 0}, {1, 1}, {0, 0}, {0, -kBar});
    m.mainGui = gui;
    // Created before the title bar and the pages, which all write their controls into it.
    m.settings = gui->AddComponent<SettingsPanel>();
    buildTitleBar(m, container);
    // The bar first in the container, the menu drawn after it.
    container->Find("Gui Title Bar")->SetSiblingIndex(0);

    GameObject* strip = Rect("TabList", gui->transform(), {0, 1}, {1, 1}, {0, -kStrip}, {0, 0});
    AddImage(strip, kBarColour);
    m.tabList = strip->transform();
    GameObject* tabPanel = Rect("TabPanel", gui->transform(), {0, 0}, {1, 1}, {0, 0}, {0, -kStrip});
    AddImage(Stretch("Background", tabPanel->transform()), kPanelColour);
    // Contents comes after the background and before the settings page and log reader, which is
    // also their drawing order from back to front.
    m.contents = Stretch("Contents", tabPanel->transform());

    // The selection helper has to exist before the first tab is made, because makeTab registers a
    // tab only when m.tabs is set.
    m.tabs = gui->AddComponent<ListSelectionHelper>();
    m.tabs->list = m.tabList;
    buildIntroAndHelp(m);
    m.tabs->initialActivatedItem = m.introTab;
    buildSettingsPage(m, tabPanel->transform());
    buildLogReader(m, tabPanel->transform());
    buildTooltip(m, cv->transform());
    m.textReader = cv->AddComponent<GuiTextReader>();

    // The menu's default place: 1.3 m ahead of the visitor, a little below the eyes.
    GameObject* dummy = GameObject::Create("DummyGuiPosition");
    // Under the rig, the default place travels with the visitor. In a scene without a rig it stays
    // at these coordinates in the world.
    if (rigRoot) dummy->transform()->SetParent(rigRoot->transform(), false);
    dummy->transform()->setLocalPosition({0, 1.35f, 1.3f});
    // The position is copied once and the canvas is not made a child, so the menu does not move
    // with the rig by itself.
    cv->transform()->setPosition(dummy->transform()->position());

    // The toggler has a root object of its own, outside the canvas, so making the canvas inactive
    // does not make the toggler inactive too.
    GameObject* tog = GameObject::Create("GUIToggler");
    tog->SetActive(false);
    m.toggler = tog->AddComponent<SimpleGUIToggler>();
    // This is the whole canvas, title bar included, whereas m.mainGui is only the part below the
    // bar.
    m.toggler->mainGui = cv;
    m.toggler->dummyGuiPosition = dummy->transform();
    // The laser's beam stays the rig's pointer's own: it shows it in VR mode only.

    cv->SetActive(true);
    // Woken after the canvas, so the toggler starts with a menu whose components are already
    // awake.
    tog->SetActive(true);
    return m;
}

// The scale limits move inversely to the share, so the smallest and largest heights on the screen
// stay the same whatever share is chosen. At kAttachedMenuHeight the limits are exactly
// kAttachedMenuSmallest and kAttachedMenuLargest; at twice that share both are halved.
void SetAttachedMenuHeight(RoomMenu& menu, float share) {
    // Written as a negation so that a NaN share is turned away along with zero and negative ones,
    // before the divisions below.
    if (!menu.titleBar || !(share > 0)) return;
    menu.titleBar->attachedHeight = share;
    menu.titleBar->minScale = kAttachedMenuSmallest * kAttachedMenuHeight / share;
    menu.titleBar->maxScale = kAttachedMenuLargest * kAttachedMenuHeight / share;
}

// Returns the empty page for the caller to fill; it starts hidden, as another tab is showing. With
// Intro and Help on the strip, three added tabs keep the full width of 180, and a fourth narrows
// all six to 155.
GameObject* AddMenuTab(RoomMenu& menu, const std::string& label, const std::string& contentName) {
    GameObject* page = Stretch(contentName, menu.contents->transform());
    page->SetActive(false);
    makeTab(menu, label, page);
    return page;
}

}  // namespace museum
