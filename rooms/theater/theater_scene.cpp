/*
 * Builds the theater room in code: sky, light, stage, screen, video player, the visitor's rig and
 * the menu, then joins them by handing pointers from one object to the next. The video player
 * draws into one render texture that both the flat screen and the 360 sky show. Clicks on video
 * cards go to PopulateTheater, which holds a pointer to TheaterControllerV3, while the Player
 * tab's buttons call the controller directly. The videos folder passes through the preferences:
 * StoreTheaterVideosFolder writes it, and BuildTheaterScene reads it once while setting up the
 * library.
 */
#include "rooms/theater/theater_scene.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/prefs.hpp"
#include "engine/core/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "frame/locomotion/loco_theater.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/theater/populate_theater.hpp"
#include "rooms/theater/theater_controller.hpp"
#include "services/video/vr_file_browser.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;

namespace {

using panelkit::AddText;
using panelkit::Label;
using panelkit::Placed;
using panelkit::Rect;

Button* button(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s) {
    return panelkit::MakeButton(name, parent, x, y, w, h, s, 22);
}

// A clipped, vertically scrolling list; returns its content, which grows with its rows.
Transform* scrollList(const std::string& name, Transform* parent, Vector2 oMin, Vector2 oMax) {
    // The view stretches with its parent, and the two offsets are insets from its corners: {20,
    // 20} and {-380, -56} leave 20 free at the left and bottom, 380 at the right and 56 at the
    // top.
    GameObject* view = Rect(name, parent, {0, 0}, {1, 1}, oMin, oMax);
    view->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    GameObject* content = panelkit::MakeVerticalScroll(view);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // Rows keep their own height instead of being stretched to fill the column, so a list with one
    // card does not show one huge card.
    column->childForceExpandHeight = false;
    column->spacing = 6;
    column->padding = {8, 8, 8, 8};
    // Ties the content's height to the sum of its rows. Without it the content would keep its
    // first height, and the scroll range would not follow the number of cards.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return content->transform();
}

// A video card: picture on the left, title and description beside it.
GameObject* cardTemplate(const std::string& name, Transform* parent) {
    // Serves both the video lists and the file browser's entries, so a change of size or layout
    // here shows in both.
    GameObject* go = CreateUIObject(name, parent);
    RectTransform::Of(go)->setSizeDelta({560, 96});
    // The column layout takes a row's height from here; it repeats the 96 of the size above, and
    // the two should change together.
    go->AddComponent<LayoutElement>()->preferredHeight = 96;
    Image* back = go->AddComponent<Image>();
    back->color = {0.16f, 0.17f, 0.21f, 0.97f};
    auto* item = go->AddComponent<kit::CardItem>();
    // Pinned to the card's left edge and stretched in height: 144 wide, and 84 tall on a card of
    // 96. The texts start at 160, just past it.
    GameObject* pic = Rect("Image", go->transform(), {0, 0}, {0, 1}, {6, 6}, {150, -6});
    item->image = pic->AddComponent<Image>();
    item->image->preserveAspect = true;
    // The picture lets the pointer through, so a click on it lands on the card behind.
    item->image->raycastTarget = false;
    item->titleText = AddText(Rect("Title", go->transform(), {0, 1}, {1, 1}, {160, -40}, {-8, -6}), "", 24);
    item->subtitleText = AddText(Rect("Subtitle", go->transform(), {0, 1}, {1, 1}, {160, -40}, {-8, -40}), "", 16);
    item->descriptionText = AddText(Rect("Description", go->transform(), {0, 0}, {1, 1}, {160, 6}, {-8, -44}), "", 16);
    // The template stays hidden and serves as a pattern for copies; a copy has to be switched on
    // before it shows.
    go->SetActive(false);
    return go;
}

// One tab of video cards with the hovered card's details beside the list.
kit::CardList* videoTab(RoomMenu& menu, const std::string& tabLabel, const std::string& page, const std::string& heading,
                        Text** details) {
    // Writes the text for the hovered card's details through the last argument, which must not be
    // null, and returns the list so that the caller can attach its listeners.
    GameObject* root = AddMenuTab(menu, tabLabel, page);
    Label("Heading", root->transform(), 24, 12, 600, 36, heading, 26);
    Transform* content = scrollList("Cards", root->transform(), {20, 20}, {-380, -56});
    GameObject* tpl = cardTemplate("VideoCard", root->transform());
    auto* list = root->AddComponent<kit::CardList>();
    list->content = content;
    list->cardTemplate = tpl;
    // A strip 340 wide along the right edge. The list stops 380 from that edge and the strip
    // begins at 360, which leaves a gap of 20.
    GameObject* box = Rect("Details", root->transform(), {1, 0}, {1, 1}, {-360, 20}, {-20, -56});
    box->AddComponent<Image>()->color = {0, 0, 0, 0.25f};
    Text* t = AddText(Rect("Text", box->transform(), {0, 0}, {1, 1}, {12, 12}, {-12, -12}), "", 20, TextAnchor::UpperLeft);
    *details = t;
    return list;
}

// Hands the ordinary sky back through its argument, because the controller needs this same
// material to restore it after a 360 video.
void lightAndSky(std::shared_ptr<Material>& skyDefault) {
    skyDefault = std::make_shared<Material>("Skybox/Procedural");
    skyDefault->setName("Theater Sky");
    skyDefault->SetColor("_SkyColor", {0.03f, 0.03f, 0.07f, 1});
    skyDefault->SetColor("_HorizonColor", {0.10f, 0.08f, 0.12f, 1});
    skyDefault->SetColor("_GroundColor", {0.02f, 0.02f, 0.03f, 1});
    RenderSettings::setSkybox(skyDefault);
    // One fixed ambient colour, so the room's fill light does not depend on which sky is showing.
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.22f, 0.21f, 0.24f, 1});

    GameObject* lamp = GameObject::Create("House Light");
    lamp->transform()->setRotation(Euler(60, 20, 0));
    auto* l = lamp->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = {0.9f, 0.85f, 1.0f, 1};
    l->intensity = 0.35f;
}

// The floor the visitor stands on: a dark round stage, small enough to leave the sky around
// and below mostly free when a 360 video plays.
void stage() {
    auto floorMat = std::make_shared<Material>("Standard");
    floorMat->setName("Theater Floor");
    floorMat->setColor({0.09f, 0.08f, 0.10f, 1});
    GameObject* floor = GameObject::Create("Stage Floor");
    // With the scale below, the collider is 2 * 0.05 = 0.1 tall and centred at -0.05, so its top
    // lies exactly at height 0. Change position, thickness and collider size together, or the
    // visitor's ground moves.
    floor->transform()->setPosition({0, -0.05f, 1.5f});
    floor->transform()->setLocalScale({7, 0.05f, 7});
    floor->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Cylinder));
    floor->AddComponent<MeshRenderer>()->setSharedMaterial(floorMat);
    auto* col = floor->AddComponent<BoxCollider>();
    col->setSize({1, 2, 1});
}

}  // namespace

void StoreTheaterVideosFolder(const std::string& folder) {
    // An empty folder means back to the default: the key is removed rather than stored empty, and
    // the log names the default root.
    if (folder.empty()) {
        Prefs::DeleteKey(TheaterControllerV3::k_VideoRootsKey);
        Debug::Log("[Theater] Videos folder: " + PopulateTheater::DefaultExternalRoot());
    } else {
        // The full path is stored, so the setting does not depend on the working directory of a
        // later run.
        const std::string full = Paths::FullPath(folder);
        Prefs::SetString(TheaterControllerV3::k_VideoRootsKey, full);
        Debug::Log("[Theater] Videos folder: " + full);
        // A missing folder earns a warning and nothing more; the path is already set by now, so
        // the folder may be created afterwards.
        if (!Directory::Exists(full)) Debug::LogWarning("[Theater] The videos folder does not exist (yet): " + full);
    }
    std::string error;
    // FirstFailure is asked only after Save has failed, and its answer decides whether the warning
    // is logged. The changed preference still holds in memory either way.
    if (!Prefs::Save(&error) && DataFolder::FirstFailure(Prefs::filePath()))
        Debug::LogWarning("[Theater] The videos folder was not stored: " + error);
}

// Paints the stand-by picture pixel by pixel, so it needs no image file: a strip of film with
// holes along the top and bottom and a play mark in the middle.
std::shared_ptr<Texture2D> MakeDefaultVideoThumbnail() {
    constexpr int w = 160, h = 90;
    Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    // Does no range check, so the loops must keep x below 160 and y below 90. Rows follow one
    // another at four bytes a pixel: x 1, y 2 starts at (2 * 160 + 1) * 4 = 1284.
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = y < 14 || y >= h - 14;
            // The remainder by 76 folds the bottom strip, rows 76 to 89, onto 0 to 13, so one test
            // cuts both strips. Holes are 7 wide and 6 tall, on rows 4 to 9 and 80 to 85, and
            // repeat every 16 columns, ten to a strip.
            const bool hole = edge && (x % 16) >= 4 && (x % 16) < 11 && (y % (h - 14)) >= 4 && (y % (h - 14)) < 10;
            if (hole) put(x, y, 200, 196, 186);
            else if (edge) put(x, y, 24, 22, 26);
            else put(x, y, 46, 52, 70);
        }
    // The play mark: a triangle pointing right.
    for (int y = 26; y < 64; ++y) {
        // Half the row's length, longest at row 45: there it is 19, giving 38 pixels from x 68 to
        // 105. Row 26 gives 0 and draws nothing; row 63 gives 1 and draws two pixels.
        const int half = 19 - std::abs(y - 45);
        for (int x = 68; x < 68 + half * 2 && x < w; ++x) put(x, y, 235, 232, 222);
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->setName("DefaultVideoThumbnail");
    // The bitmap is moved into the texture, so img must not be used after this.
    tex->setImage(std::move(img));
    return tex;
}

void BuildTheaterScene(Scene& scene) {
    std::shared_ptr<Material> skyDefault;
    lightAndSky(skyDefault);
    stage();

    // What the video player draws into, shown by the screen and by the 360 sky.
    auto texture = std::make_shared<RenderTexture>(1920, 1080, 0);
    texture->setName("TexSoa1");
    auto sky360 = std::make_shared<Material>("Skybox/Panoramic");
    sky360->setName("Skybox 360 Video");
    // The sky, the screen's material, the video player and the controller all get this same
    // texture. Replacing it later means replacing it in all four places.
    sky360->setMainTexture(texture);

    GameObject* screen = CreatePrimitive(PrimitiveType::Quad);
    screen->setName("Screen");
    screen->transform()->setPosition({0, kTheaterScreenHeight, kTheaterScreenDistance});
    auto screenMat = std::make_shared<Material>("Video/Screen");
    screenMat->setName("Theater Screen");
    screenMat->setMainTexture(texture);
    screen->GetComponent<MeshRenderer>()->setSharedMaterial(screenMat);

    GameObject* playerObject = GameObject::Create("VideoPlayer");
    auto* video = playerObject->AddComponent<VideoPlayer>();
    // Nothing plays by itself when the scene starts; playback waits for the controller.
    video->playOnAwake = false;
    video->isLooping = true;
    video->targetTexture = texture;
    // Videos come mixed for a screen of their own: this brings them near the rooms' loudness.
    video->audioVolume = 0.45f;

    // The theater walks flat at one speed.
    PlayerRig rig = CreatePlayerRig();
    rig.root->AddComponent<ZELM::Locomotion::LocoTheaterV4>();
    RoomMenu menu = BuildRoomMenu();

    // The player first: it is set up before the library starts a video.
    GameObject* controllerObject = GameObject::Create("TheaterController");
    auto* player = controllerObject->AddComponent<TheaterControllerV3>();
    // The controller gets both skies, since changing mode swaps one for the other.
    player->skybox360Video = sky360;
    player->skyboxDefault = skyDefault;
    player->screenObject = screen;
    player->mainGui = menu.canvasObject;
    // The reference stays empty if no object of this name exists by this point, so the look-up
    // comes after the rig and the menu are built.
    if (GameObject* dummy = GameObject::Find("DummyGuiPosition")) player->dummyGuiPosition = dummy;
    // The rig's pointer shows its own beam while it points, in VR only: no laser visuals here.
    player->texSoa1 = texture;
    player->videoPlayer = video;

    // The library's tabs.
    Text* details360 = nullptr;
    Text* detailsFlat = nullptr;
    // Both tabs must be built before the library is wired, because these calls fill in the two
    // details pointers it receives below.
    kit::CardList* list360 = videoTab(menu, "360", "Videos360Tab", "Videos all around you", &details360);
    kit::CardList* listFlat = videoTab(menu, "Flat", "VideosFlatTab", "Videos on the screen", &detailsFlat);

    GameObject* libraryObject = GameObject::Create("PopulateTheater");
    auto* library = libraryObject->AddComponent<PopulateTheater>();
    library->theaterController = player;
    library->cardListManager360 = list360;
    library->cardListManagerFlat = listFlat;
    library->textSongDetails360 = details360;
    library->textSongDetailsFlat = detailsFlat;
    library->defaultThumbnail = MakeDefaultVideoThumbnail();
    library->theaterMenuCanvas = menu.canvasObject;
    // The desktop's videos folder: the stored one, else the persistent folder's "videos".
    library->externalVideosRoot = Prefs::GetString(TheaterControllerV3::k_VideoRootsKey, "");
    // Each list has its own click handler, so the library knows whether the video is 360 or flat.
    // The listeners hold plain pointers: the library and the player must live as long as the menu
    // can call them.
    list360->onCardClicked.AddListener([library] { library->OnCardClicked360(); });
    listFlat->onCardClicked.AddListener([library] { library->OnCardClickedFlat(); });
    for (kit::CardList* l : {list360, listFlat}) {
        // Both lists share the hover handlers, which are not told which list the card belongs to.
        l->onCardEnter.AddListener([library] { library->OnCardHoverEnter(); });
        l->onCardExit.AddListener([library] { library->OnCardHoverExit(); });
    }

    // The player's own tab: its buttons, the messages, the file browser and the web panel.
    GameObject* page = AddMenuTab(menu, "Player", "PlayerTab");
    Transform* p = page->transform();
    Label("Heading", p, 24, 12, 600, 36, "Player", 26);
    button("PlayPause", p, 24, 60, 200, 50, "Play / Pause")->onClick.AddListener([player] { player->TogglePlayPause(); });
    button("Mode", p, 240, 60, 200, 50, "360 / Flat")->onClick.AddListener([player] { player->ToggleMode(); });
    button("ZoomIn", p, 456, 60, 120, 50, "Zoom +")->onClick.AddListener([player] { player->IncreaseFlatScreenSize(); });
    button("ZoomOut", p, 592, 60, 120, 50, "Zoom -")->onClick.AddListener([player] { player->DecreaseFlatScreenSize(); });
    button("Rescan", p, 24, 126, 200, 50, "Rescan folders")->onClick.AddListener([player] { player->RescanVideoRoots(); });
    // Browse and Web get their listeners further down, once the panels they open exist.
    Button* browse = button("Browse", p, 240, 126, 200, 50, "Browse files");
    Button* web = button("Web", p, 456, 126, 256, 50, "Web");
    Label("RootsCaption", p, 24, 196, 170, 34, "Video roots:", 20);
    player->tmpVideoRootsLabel = Label("Roots", p, 194, 196, 760, 34, "", 20);
    Text* error = Label("Error", p, 24, 240, 940, 90, "", 22, TextAnchor::UpperLeft);
    error->color = {1.0f, 0.55f, 0.45f, 1};
    // The label lives on the Player tab, so bringing an error forward means bringing this page
    // forward.
    player->tmpErrorLabel = error;
    Label("Keys", p, 24, 340, 940, 200,
          "Space: play or pause. Arrows: wind back and forward (Shift: faster). H or M: 360 or flat. "
          "U: library or web address. A or F1: this menu. Plus and minus: the screen's size.",
          20, TextAnchor::UpperLeft);

    // The file browser, over the player's page while open.
    GameObject* browserPanel = Rect("FileBrowser", p, {0, 0}, {1, 1});
    browserPanel->AddComponent<Image>()->color = {0.05f, 0.06f, 0.09f, 0.98f};
    Transform* bp = browserPanel->transform();
    Text* pathText = Label("Path", bp, 24, 10, 560, 40, "", 18);
    Button* up = button("Up", bp, 590, 10, 90, 40, "Up");
    Button* reload = button("Reload", bp, 690, 10, 110, 40, "Reload");
    Button* close = button("Close", bp, 810, 10, 150, 40, "Close");
    // Takes exactly the place of the Up button, so the two must not show together; this one starts
    // hidden.
    Button* pickFolder = button("SelectFolder", bp, 590, 10, 90, 40, "Pick");
    pickFolder->gameObject()->SetActive(false);
    Transform* entries = scrollList("Entries", bp, {20, 20}, {-20, -60});
    GameObject* entry = cardTemplate("Entry", bp);
    // The component sits on the very panel it shows, which is switched off below once all its
    // parts are wired. The Browse button switches that panel on.
    auto* browser = browserPanel->AddComponent<VRFileBrowser>();
    browser->panel = browserPanel;
    browser->listContent = entries;
    browser->itemTemplate = entry;
    browser->pathText = pathText;
    browser->backButton = up;
    browser->reloadButton = reload;
    browser->closeButton = close;
    browser->selectFolderButton = pickFolder;
    browserPanel->SetActive(false);
    player->vrFileBrowser = browser;
    browse->onClick.AddListener([browserPanel] { browserPanel->SetActive(true); });

    // The web panel, switched off in this build.
    GameObject* webPanel = Rect("WebBrowser", p, {0, 0}, {1, 1});
    webPanel->AddComponent<Image>()->color = {0.05f, 0.06f, 0.09f, 0.98f};
    Transform* wp = webPanel->transform();
    GameObject* field = Placed("UrlBar", wp, 24, 14, 560, 44);
    field->AddComponent<Image>()->color = {0.12f, 0.13f, 0.16f, 1};
    auto* input = field->AddComponent<InputField>();
    input->textComponent = AddText(Rect("Text", field->transform(), {0, 0}, {1, 1}, {10, 0}, {-10, 0}), "", 20);
    // On an object of its own, so that it starts with the scene and keeps the panel closed.
    auto* webPart = GameObject::Create("TheaterWebBrowser")->AddComponent<TheaterWebBrowser>();
    webPart->panelRoot = webPanel;
    webPart->urlInputField = input;
    webPart->btnBack = button("Back", wp, 600, 14, 80, 44, "<");
    webPart->btnForward = button("Forward", wp, 690, 14, 80, 44, ">");
    webPart->btnReload = button("Reload", wp, 780, 14, 80, 44, "R");
    button("Close", wp, 870, 14, 90, 44, "Close")->onClick.AddListener([webPart] { webPart->OnClosePressed(); });
    webPart->txtPcHint = Label("Hint", wp, 24, 80, 940, 40, "", 22);
    // The submitted text is dropped here, since OnUrlSubmit takes no argument; the component has
    // the input field itself.
    input->onSubmit.AddListener([webPart](std::string) { webPart->OnUrlSubmit(); });
    // Closed from the outset, so the panel does not cover the player's buttons before the web part
    // has started.
    webPanel->SetActive(false);
    web->onClick.AddListener([webPart] { webPart->ToggleBrowserPanel(); });
}

}  // namespace museum
