// The theater's library and player: sorting picked files into 360 and flat, the HEVC and
// extension checks, the info side files, the external folders, zoom, and the room menu's
// toggler leaving its keys to the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/paths.hpp"
#include "engine/base/prefs.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/light.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "engine/xr/xr.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/theater/populate_theater.hpp"
#include "rooms/theater/theater_controller.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;
namespace fs = std::filesystem;

namespace {

// A file of `size` bytes of zeros with `marker` written at `at`.
void WriteWithMarker(const std::string& file, std::size_t size, std::size_t at, const std::string& marker) {
    // The length is given explicitly, because a literal made of zero bytes would end at its first
    // one.
    std::string bytes(size, '\0');
    // Overwrites as many bytes as the marker has, so the file keeps exactly `size` bytes as long
    // as at + marker.size() does not exceed it.
    bytes.replace(at, marker.size(), marker);
    WriteText(file, bytes);
}

// Writes a w by h picture with all four channels at 200. The content is PNG whatever the name
// says, and the tests below use it for names ending in .jpg. The ASSERT returns only from this
// helper: a failed write marks the test as failed but does not stop it.
void WritePng(const std::string& file, int w, int h) {
    Bitmap img;
    img.width = w;
    img.height = h;
    // The cast comes first, so the whole product is computed in size_t and not in int.
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
    fs::create_directories(fs::path(file).parent_path());
    ASSERT_TRUE(img.WritePNG(file));
}

}  // namespace

// Pins the order in which the clues are tried: a folder named in the path, then tokens in the file
// name, then marker strings near the start of the file. An earlier clue settles the matter, which
// is why most of the paths here need not exist.
TEST(TheaterSorting, Detect360ByFolderThenNameThenMarkers) {
    TempFolder tmp;
    WriteWithMarker(tmp / "marked.mp4", 70000, 1000, "sv3d");
    WriteWithMarker(tmp / "google.mp4", 70000, 30000, "GSpherical:Spherical");
    // 64 KiB is 65536 bytes, so a marker at 66000 lies beyond the part that is searched although
    // the file goes on to 70000.
    WriteWithMarker(tmp / "late.mp4", 70000, 66000, "equirectangular");
    // Holds a string common in such files but no 360 marker, so that being readable is not enough
    // to count as 360.
    WriteWithMarker(tmp / "plain.mp4", 70000, 1000, "moov");
    struct Case {
        std::string path;
        bool is360;
    };
    const Case cases[] = {
        {"/nowhere/360/film.mp4", true},          // the folder decides; the file is never read
        {"/nowhere/Flat/my360.mp4", false},       // "/flat/" comes before the name's tokens
        {"C:\\Videos\\360\\film.mp4", true},      // back slashes count as separators
        {"/nowhere/Concert_VR.mp4", true},        // "_vr" after lower-casing
        {"/nowhere/vr_tour.mkv", true},
        {"/nowhere/Equirect Night.mov", true},
        {"/nowhere/movie.mp4", false},            // unreadable: flat
        {tmp / "marked.mp4", true},
        {tmp / "google.mp4", true},
        {tmp / "late.mp4", false},                // beyond the first 64 KiB
        {tmp / "plain.mp4", false},
    };
    // The path is streamed into the message, since every case fails on the same line.
    for (const Case& c : cases) EXPECT_EQ(TheaterControllerV3::Detect360(c.path), c.is360) << c.path;
}

TEST(TheaterSorting, HevcScanReadsTheFirst512KiBOfContainerFilesOnly) {
    TempFolder tmp;
    WriteWithMarker(tmp / "early.mp4", 700 * 1024, 100 * 1024, "hvc1");
    // The marker fills the last four bytes of the first 512 KiB, 524284 to 524287, so a scan that
    // stops even one byte early misses it. The upper-case extension checks that case is ignored as
    // well.
    WriteWithMarker(tmp / "edge.MOV", 700 * 1024, 512 * 1024 - 4, "hev1");
    WriteWithMarker(tmp / "late.mp4", 700 * 1024, 600 * 1024, "hvc1");
    // The marker is at the very start, so only the extension can make the answer false.
    WriteWithMarker(tmp / "clip.avi", 1024, 0, "hvc1");
    WriteWithMarker(tmp / "clip.mkv", 1024, 10, "hev1");
    EXPECT_TRUE(TheaterControllerV3::IsHevcFile(tmp / "early.mp4"));
    EXPECT_TRUE(TheaterControllerV3::IsHevcFile(tmp / "edge.MOV"));
    EXPECT_FALSE(TheaterControllerV3::IsHevcFile(tmp / "late.mp4"));
    EXPECT_FALSE(TheaterControllerV3::IsHevcFile(tmp / "clip.avi"));
    EXPECT_TRUE(TheaterControllerV3::IsHevcFile(tmp / "clip.mkv"));
    // A file that cannot be opened, or no path at all, counts as not HEVC.
    EXPECT_FALSE(TheaterControllerV3::IsHevcFile(tmp / "missing.mp4"));
    EXPECT_FALSE(TheaterControllerV3::IsHevcFile(""));
}

TEST(TheaterInfo, SideFileLinesAndTheCardDescription) {
    auto info = PopulateTheater::ParseVideoInfoText(
        "Resolution: 3840x1920\r\n:starts with a colon\nno colon here\nDuration: 1:02:03\n Codec :  h264 \n"
        "Resolution: 1920x1080\n");
    // Six lines leave three keys: the line with an empty key and the one without a colon are
    // dropped, and the two Resolution lines share one entry.
    EXPECT_EQ(info.size(), 3u);
    EXPECT_EQ(info["Resolution"], "1920x1080") << "a later line wins";
    EXPECT_EQ(info["Duration"], "1:02:03") << "the value keeps its further colons";
    // Blanks are trimmed from both sides of the key and of the value: " Codec :  h264 " is found
    // under "Codec".
    EXPECT_EQ(info["Codec"], "h264");

    struct Case {
        const char* text;
        const char* description;
    };
    // Resolution and Duration must both be there, or the fallback text is used whole. Codec is
    // optional, and an empty one is left out together with its separator.
    const Case cases[] = {
        {"Resolution: 640x320\nDuration: 0:03\nCodec: h264",
         "Resolution: 640x320 | Duration: 0:03 | Codec: h264"},
        {"Resolution: 640x320\nDuration: 0:03\nCodec:", "Resolution: 640x320 | Duration: 0:03"},
        {"Resolution: 640x320", "none"},
        {"duration: 0:03\nResolution: 1x1", "none"},   // keys are case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopulateTheater::DescribeVideo(PopulateTheater::ParseVideoInfoText(c.text), "none"), c.description)
            << c.text;
    // A side file that does not exist gives an empty map, so callers need no check of their own.
    EXPECT_TRUE(PopulateTheater::ParseVideoInfoFile("/nowhere/x.info").empty());
}

TEST(TheaterWeb, AddressesAreCheckedAndNothingLoads) {
    // Nothing to open is told apart by nullopt and not by an empty address.
    EXPECT_EQ(TheaterWebBrowser::ValidateUrl(""), std::nullopt);
    // Blanks are trimmed first, and https is put in front only where no scheme is given.
    EXPECT_EQ(TheaterWebBrowser::ValidateUrl("  example.org "), "https://example.org");
    // The scheme is recognised in any case, and the address is returned as it was typed.
    EXPECT_EQ(TheaterWebBrowser::ValidateUrl("HTTP://example.org"), "HTTP://example.org");
    EXPECT_EQ(TheaterWebBrowser::ValidateUrl("https://example.org/a"), "https://example.org/a");
}

namespace {

// The theater's parts without its hall: a screen, a video player, the player, the library
// with both card lists, over a temporary persistent folder.
struct Theater : ::testing::Test {
    // Declared before the loop and so destroyed after it: members go in reverse order, and the
    // folder is still there while the scene is torn down.
    TempFolder tmp;
    TestLoop loop;
    // This pointer and the ones below stay null until start() has built the scene. The scene owns
    // the objects; the fixture only looks at them.
    TheaterControllerV3* player = nullptr;
    PopulateTheater* library = nullptr;
    ui::kit::CardList* list360 = nullptr;
    ui::kit::CardList* listFlat = nullptr;
    ui::Text* error = nullptr;
    GameObject* screen = nullptr;
    GameObject* menu = nullptr;
    // Two separate materials, so that the tests can tell by identity which sky the player has set.
    std::shared_ptr<Material> sky360 = std::make_shared<Material>("Skybox/Panoramic");
    std::shared_ptr<Material> skyDefault = std::make_shared<Material>("Skybox/Procedural");

    // Only sets the data folder and the input. The scene waits for start(), so a test can first
    // write the files and preferences that the library is to find.
    void SetUp() override {
        Paths::setPersistentDataPath(tmp / "data");
        InputDevices::Install();
    }
    // Builds the scene, wires its parts and runs one frame. When it returns, the library has
    // scanned its folders, filled both lists and handed the first flat clip to the player.
    void start() {
        loop.start({{"6.Theater", [this](Scene&) {
                         screen = GameObject::Create("Screen");
                         menu = GameObject::Create("Menu");
                         // Starts hidden, so that a test can see a refused file open it.
                         menu->SetActive(false);
                         auto* video = GameObject::Create("Video")->AddComponent<VideoPlayer>();
                         // Playback starts only through the theater's own code, not by the video
                         // component itself.
                         video->playOnAwake = false;
                         player = GameObject::Create("Player")->AddComponent<TheaterControllerV3>();
                         player->screenObject = screen;
                         player->mainGui = menu;
                         player->videoPlayer = video;
                         player->skybox360Video = sky360;
                         player->skyboxDefault = skyDefault;
                         player->texSoa1 = std::make_shared<RenderTexture>(64, 32, 0);
                         error = GameObject::Create("Error")->AddComponent<ui::Text>();
                         player->tmpErrorLabel = error;
                         list360 = GameObject::Create("List360")->AddComponent<ui::kit::CardList>();
                         listFlat = GameObject::Create("ListFlat")->AddComponent<ui::kit::CardList>();
                         library = GameObject::Create("Library")->AddComponent<PopulateTheater>();
                         library->theaterController = player;
                         library->cardListManager360 = list360;
                         library->cardListManagerFlat = listFlat;
                         library->defaultThumbnail = std::make_shared<Texture2D>(2, 2);
                         // These links are what make items()[i]->Click() in the tests reach the
                         // library.
                         listFlat->onCardClicked.AddListener([this] { library->OnCardClickedFlat(); });
                         list360->onCardClicked.AddListener([this] { library->OnCardClicked360(); });
                     }}});
        loop.step();
    }
};

}  // namespace

TEST_F(Theater, ExternalFoldersWithSideFilesAfterTheBuiltInClips) {
    // The default root spelled otherwise on disk: "VIDEOS" and "Flat".
    const std::string root = tmp / "data/VIDEOS";
    const std::string d360 = root + "/360/", dFlat = root + "/Flat/";
    WriteText(d360 + "a.mp4", "v");
    // The Type line overrules the folder for the mode only: a.mp4 stays in the 360 list, but its
    // entry in videoModes360 is false.
    WriteText(d360 + "a.mp4.info", "Type: flat\nResolution: 1920x1080\nDuration: 0:42\nCodec: h264\n");
    WritePng(d360 + "a.mp4.thumbnail.jpg", 16, 8);
    WriteText(d360 + "b.MP4", "v");
    // One byte over the limit, so it fails on size alone.
    WriteText(d360 + "b.MP4.info", std::string(PopulateTheater::kMaxInfoBytes + 1, 'x'));
    // Few pixels, but 5000 in one direction: it is the width that gets it refused, not the amount
    // of data.
    WritePng(d360 + "b.MP4.thumbnail.jpg", 5000, 2);
    WriteText(d360 + "notes.txt", "not a video");
    WriteText(tmp / "elsewhere/secret.mp4", "v");
    // The link has a video's name and points at an existing file, so only its being a link can
    // keep it off the list.
    fs::create_symlink(tmp / "elsewhere/secret.mp4", d360 + "linked.mp4");
    WriteText(dFlat + "c.mp4", "v");
    WriteText(dFlat + "c.mp4.info", "Type: 360\n");
    // Has to exist before start(), because the scan writes its lines while the scene comes up.
    LogCapture log;
    start();

    // The 360 tab: the built-in clip first, then the folder's files; the link is not listed.
    ASSERT_EQ(library->videoPaths360.size(), 3u);
    EXPECT_EQ(library->videoPaths360[0], "resources://360/NumberedFrames360");
    EXPECT_EQ(library->videoPaths360[1], "file://" + d360 + "a.mp4");
    EXPECT_EQ(library->videoPaths360[2], "file://" + d360 + "b.MP4");
    // The modes run parallel to videoPaths360: index i of one belongs to index i of the other.
    EXPECT_EQ(library->videoModes360, (std::vector<bool>{true, false, true})) << "a's info says flat";
    const auto& cards = list360->cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->description, "No information available");
    EXPECT_EQ(cards[1]->title, "a.mp4");
    EXPECT_EQ(cards[1]->description, "Resolution: 1920x1080 | Duration: 0:42 | Codec: h264");
    ASSERT_TRUE(cards[1]->image);
    // 16 is the width of the picture written for a.mp4, which tells it from the default
    // thumbnail's 2.
    EXPECT_EQ(cards[1]->image->texture()->width(), 16);
    // b's side files are too large: skipped with a warning, defaults in their place.
    EXPECT_EQ(cards[2]->description, "No information available");
    // Compares the pointer: the card shows the shared default itself and not a picture that looks
    // like it.
    EXPECT_EQ(cards[2]->image->texture(), library->defaultThumbnail);
    EXPECT_TRUE(log.contains("[PopulateTheater] Info file skipped"));
    EXPECT_TRUE(log.contains("[PopulateTheater] Thumbnail skipped, the picture claims 5000x2"));
    EXPECT_TRUE(log.contains("[PopulateTheater] Added external file: a.mp4 to Flat tab"));

    ASSERT_EQ(library->videoPathsFlat.size(), 2u);
    EXPECT_EQ(library->videoModesFlat, (std::vector<bool>{false, true})) << "c's info says 360";
    // The player receives the flat list in the library's order, so an index means the same entry
    // in both.
    EXPECT_EQ(player->local2DVideos, library->videoPathsFlat);
    // The built-in clips are counted: 360 has its own plus a and b, Flat has its own plus c.
    EXPECT_TRUE(log.contains("[PopulateTheater] Scan complete \xE2\x80\x94 360: 3 videos, Flat: 2 videos"));
    // Without a headset the first flat entry starts.
    EXPECT_TRUE(log.contains("[PopulateTheater] Auto-loading startup video (PC/flat): resources://flat/NumberedFrames"));
    EXPECT_EQ(player->videoPlayer->clip()->name(), "NumberedFrames");
    EXPECT_TRUE(library->_flatTabActive);
}

TEST_F(Theater, ClicksPlayTheirEntryAndAMissingClipStillLogsThePlayingLine) {
    start();
    LogCapture log;
    // Changed after start(), so the card is still there to click while its entry points at a clip
    // that does not exist.
    library->videoPathsFlat[0] = "resources://flat/Gone";
    listFlat->items()[0]->Click();
    EXPECT_TRUE(log.contains("[PopulateTheater] Resources clip not found: flat/Gone"));
    // The line about the choice is logged even though no clip was found, so it is no proof that
    // something plays.
    EXPECT_TRUE(log.contains("[PopulateTheater] Playing: resources://flat/Gone (2D)"));

    // A 360 entry turns the view round: the panoramic sky takes the picture and the flat screen is
    // hidden.
    list360->items()[0]->Click();
    EXPECT_EQ(player->currentMode, TheaterControllerV3::Mode::Mode360);
    EXPECT_EQ(RenderSettings::skybox(), sky360);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(log.contains("[PopulateTheater] Playing: resources://360/NumberedFrames360 (360)"));

    // The global one-shot flag is handled in the next frame.
    Vodavi::HorizontalMovieCardClicked = true;
    // The flag does not say which list is meant; the active tab does, and with this false the 360
    // list is played.
    library->_flatTabActive = false;
    loop.step();
    // The library clears the flag when it handles it, so one click starts one playback and not one
    // in each frame.
    EXPECT_FALSE(Vodavi::HorizontalMovieCardClicked);
    // One line comes from the click above and one from the flag; the capture spans both.
    EXPECT_EQ(log.count("[PopulateTheater] Playing: resources://360/NumberedFrames360 (360)"), 2);
    EXPECT_TRUE(menu->activeSelf() == false) << "autoHide off and the menu untouched";
}

TEST_F(Theater, RefusedFilesOpenTheMenuAndTheMessageClearsAfterEightSeconds) {
    start();
    // A marker alone is enough: the file is refused by its bytes before any decoding, so it need
    // not be a real video.
    WriteWithMarker(tmp / "clips/hevc.mp4", 2048, 100, "hvc1");
    WriteText(tmp / "clips/old.wmv", "v");
    LogCapture log;
    player->PlayVideo("file://" + tmp / "clips/hevc.mp4", true);
    EXPECT_TRUE(log.contains("[TheaterControllerV3] HEVC not supported: hevc.mp4\nInstall HEVC Video Extensions"));
    EXPECT_EQ(error->text, "HEVC not supported: hevc.mp4\nInstall HEVC Video Extensions or convert to H.264.");
    EXPECT_TRUE(menu->activeSelf());
    // The mode is applied before the file is checked, and a refusal does not take it back.
    EXPECT_EQ(player->currentMode, TheaterControllerV3::Mode::Mode360) << "the mode stays as applied";
    EXPECT_FALSE(player->videoPlayer->isPlaying());
    // 7.5 seconds and then 1 more bracket the eight at which the message goes, so the checks do
    // not hang on a single frame.
    loop.runFor(7.5);
    EXPECT_FALSE(error->text.empty());
    loop.runFor(1.0);
    EXPECT_TRUE(error->text.empty());

    player->PlayVideo(tmp / "clips/old.wmv", false);
    EXPECT_TRUE(log.contains("[TheaterControllerV3] PlayVideo skipped: unsupported extension '.wmv' \xE2\x80\x94 "));
    // Folders and empty paths are turned away with a line of their own, without an exception.
    player->PlayVideo(tmp / "clips", false);
    EXPECT_TRUE(log.contains("PlayVideo skipped: path is a directory"));
    player->PlayVideo("", false);
    EXPECT_TRUE(log.contains("[TheaterControllerV3] PlayVideo skipped: path is null or empty."));

    // A file that does not decode: skipped with its first line, the screen hidden.
    WriteText(tmp / "clips/broken.mp4", "not a video at all");
    // Closed again, because the refusal above had opened it; otherwise the last check would pass
    // without this failure doing anything.
    menu->SetActive(false);
    player->OnFileSelected(tmp / "clips/broken.mp4");
    EXPECT_TRUE(log.contains("[TheaterControllerV3] VRFileBrowser selected: broken.mp4 \xE2\x86\x92 flat"));
    // Name and extension pass the checks, so the error comes only from the video player, some
    // frames later.
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("[TheaterControllerV3] Video error (skipping): "); }, 300));
    EXPECT_EQ(error->text.rfind("Skipped: ", 0), 0u) << error->text;
    EXPECT_FALSE(screen->activeSelf());
    // A failed file leaves the default sky behind, not a panorama without a picture.
    EXPECT_EQ(RenderSettings::skybox(), skyDefault);
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(Theater, ZoomKeysClampInFlatModeAndDoNothingIn360) {
    start();
    ASSERT_EQ(player->currentMode, TheaterControllerV3::Mode::Mode2D);
    // One full press, released again in its own frame, so that each call counts as one zoom step.
    auto press = [&](Key k) {
        ScriptedInput::KeyDown(k);
        loop.step();
        ScriptedInput::KeyUp(k);
        loop.step();
    };
    // Each press multiplies the scale by 1.05. Fourteen give about 1.98, the last value below the
    // limit of 2; the fifteenth would give about 2.08.
    for (int i = 0; i < 14; ++i) press(Key::Equals);
    EXPECT_NEAR(player->flatScreenScale, std::pow(1.05f, 14), 1e-4);
    press(Key::NumpadPlus);
    EXPECT_FLOAT_EQ(player->flatScreenScale, 2.0f) << "1.05^15 is clamped to 2";
    // The clamped scale has to reach the object itself: at 2 the screen is 20 by 10, with a depth
    // of 0.1.
    const Vector3 s = screen->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 20);
    EXPECT_FLOAT_EQ(s.y, 10);
    EXPECT_FLOAT_EQ(s.z, 0.1f);
    press(Key::Minus);
    // Zooming out starts from the clamped 2 and gives about 1.905. Had the excess been kept, 2.08
    // / 1.05 would give about 1.98 here.
    EXPECT_NEAR(player->flatScreenScale, 2.0f / 1.05f, 1e-4);

    player->SetMode(TheaterControllerV3::Mode::Mode360);
    const float before = player->flatScreenScale;
    press(Key::Equals);
    press(Key::NumpadMinus);
    // Compared exactly, since in 360 mode the value must not be touched at all.
    EXPECT_EQ(player->flatScreenScale, before);
}

TEST(TheaterMenu, WithATheaterPlayerTheTogglerLeavesAAndF1Alone) {
    Screen::setSize(1280, 720);
    InputDevices::Install();
    ui::Install();
    // A static flag that outlives a test in this process, so it is put into a known state first.
    Vodavi::guiAttached = false;
    TestLoop loop;
    // Filled by the scene builder through the reference capture, so it must outlive the builder
    // and is usable only after loop.start().
    RoomMenu menu;
    loop.start({{"6.Theater", [&](Scene&) {
                     CreatePlayerRig();
                     menu = BuildRoomMenu();
                     // A player without a menu of its own: nothing may toggle the room menu.
                     GameObject::Create("Player")->AddComponent<TheaterControllerV3>();
                 }}});
    loop.step(4);
    // Without a player found, or with the menu already closed, the checks below would say nothing
    // about the keys.
    ASSERT_TRUE(menu.toggler->theaterPresent());
    ASSERT_TRUE(menu.canvasObject->activeSelf());
    ScriptedInput::KeyDown(Key::F1);
    // Several frames pass with the key down and again with it up, so a toggle on the press or on
    // the release would both show.
    loop.step(3);
    ScriptedInput::KeyUp(Key::F1);
    loop.step(3);
    EXPECT_TRUE(menu.canvasObject->activeSelf()) << "F1";

    // The order matters: the scripted device is installed, then the loader is initialised, then
    // the subsystems are started, and only then are the controllers added. The extra step lets the
    // scene see them before a button changes.
    xr::ScriptedXR::Install(1);
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    auto hands = xr::ScriptedXR::AddControllers();
    loop.step();
    xr::ScriptedXR::SetButton(hands.right, "primaryButton", true);
    loop.step(3);
    xr::ScriptedXR::SetButton(hands.right, "primaryButton", false);
    loop.step(3);
    EXPECT_TRUE(menu.canvasObject->activeSelf()) << "A";
}

TEST_F(Theater, RescanWalksTheStoredRootsAndLoadCurrentVideoPassesEntriesUnchecked) {
    const std::string roots = tmp / "roots";
    // Two folders deep and with an upper-case extension: the walk goes down into subfolders and
    // ignores case.
    WriteText(roots + "/360/a/b/deep.MKV", "v");
    WriteText(roots + "/360/notes.txt", "t");
    // Listed by the rescan although PlayVideo refuses .wmv, which is what lets the test see that
    // LoadCurrentVideo skips that check.
    WriteText(roots + "/flat/old.wmv", "v");
    WriteText(tmp / "elsewhere/secret.mp4", "v");
    fs::create_symlink(tmp / "elsewhere/secret.mp4", roots + "/flat/link.mp4");
    // A linked folder is not entered either; otherwise secret.mp4 would turn up through it in the
    // flat list.
    fs::create_directory_symlink(tmp / "elsewhere", roots + "/flat/linked");
    // Stored before start(), and deleted at the end of the test because preferences could
    // otherwise carry this root into another test.
    Prefs::SetString(TheaterControllerV3::k_VideoRootsKey, roots);
    start();
    LogCapture log;
    player->RescanVideoRoots();
    EXPECT_EQ(player->local360Videos, (std::vector<std::string>{"file://" + roots + "/360/a/b/deep.MKV"}));
    EXPECT_EQ(player->local2DVideos, (std::vector<std::string>{"file://" + roots + "/flat/old.wmv"}));
    EXPECT_TRUE(log.contains("[TheaterControllerV3] videoroots rescanned \xE2\x80\x94 360: 1, flat: 1"));

    // The flat mode's list reaches the video player as it is, without PlayVideo's checks.
    player->LoadCurrentVideo();
    EXPECT_EQ(player->videoPlayer->url(), "file://" + roots + "/flat/old.wmv");
    EXPECT_FALSE(log.contains("unsupported extension"));
    // Emptied so that the switch to 360 finds nothing to play. The mode changes all the same, as
    // the two lines below show.
    player->local360Videos.clear();
    player->ToggleMode();
    EXPECT_TRUE(log.contains("[TheaterControllerV3] No local videos found for current mode."));
    EXPECT_TRUE(log.contains("Mode now: Mode360"));
    Prefs::DeleteKey(TheaterControllerV3::k_VideoRootsKey);
}

TEST_F(Theater, TriggerTogglesOncePerPullAndTheDebugLinesFollowTheState) {
    start();
    xr::ScriptedXR::Install(1);
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    auto hands = xr::ScriptedXR::AddControllers();
    loop.step();
    LogCapture log;
    // Holds the value for three frames, so a pull that was counted in every frame would show up as
    // more than one.
    auto trigger = [&](float v) {
        xr::ScriptedXR::SetAxis(hands.right, "trigger", v);
        loop.step(3);
    };
    // The pull counts once until the trigger is let go: 0.8 fires, 0.3 is not low enough to
    // release it, so 0.9 does not fire again. After 0.05 the next 0.9 does.
    trigger(0.8f);
    trigger(0.3f);   // not released yet
    trigger(0.9f);
    EXPECT_EQ(log.count("Trigger pressed"), 1);
    // The first pull pauses because start() had already set the first flat clip playing.
    EXPECT_EQ(log.count("Paused"), 1);
    trigger(0.05f);
    trigger(0.9f);
    EXPECT_EQ(log.count("Trigger pressed"), 2);
    xr::ScriptedXR::SetButton(hands.right, "secondaryButton", true);
    loop.step(3);
    // The button stays down for three frames and still counts once.
    EXPECT_EQ(log.count("B button pressed"), 1);
    EXPECT_EQ(player->currentMode, TheaterControllerV3::Mode::Mode360);

    // The debug lines are static slots shared by the whole process and are filled in a later
    // frame, hence the step before they are read.
    Vodavi::showDebug = true;
    loop.step();
    EXPECT_EQ(Vodavi::debAddTxt[25], "Mode: Mode360 | Source: Local");
    EXPECT_EQ(Vodavi::debAddTxt[26], "Video: 1/1");
    EXPECT_EQ(Vodavi::debAddTxt[27], "NumberedFrames360");
    EXPECT_EQ(Vodavi::debAddTxt[28], "Seek: 10s (x4)");
    EXPECT_EQ(Vodavi::debAddTxt[29], "GUI: Hidden");
    EXPECT_EQ(Vodavi::debAddTxt[30], "Zoom: N/A (360 mode)");
    // Only the beginning is compared, since what follows is not fixed here.
    EXPECT_EQ(Vodavi::debAddTxt[24].rfind("Video: Playing ", 0), 0u) << Vodavi::debAddTxt[24];
    // Switched off again, because the flag is static and would stay on for the tests that follow.
    Vodavi::showDebug = false;
}

TEST_F(Theater, MirroredClipsKeepTheirMirrorThroughZoomAndTheMoviesTabPlaysItsClips) {
    start();
    auto plain = VideoClip::LoadResource("flat/NumberedFrames");
    ASSERT_TRUE(plain);
    // Has the same path and info as the plain clip and differs only in its name, so the name alone
    // is what makes the player mirror it.
    auto mirrored = std::make_shared<VideoClip>("Il DomeneDio", plain->originalPath(), plain->info());
    player->PlayVideoClip(mirrored, false);
    EXPECT_TRUE(player->_screenFlippedX);
    // Zooming writes the screen's scale anew; the sign of x has to survive that, or the picture
    // would flip back at the first zoom.
    player->IncreaseFlatScreenSize();
    EXPECT_LT(screen->transform()->localScale().x, 0);
    // The mirror belongs to the clip and not to the screen: the next clip without it gets a
    // positive x again.
    player->PlayVideoClip(plain, false);
    EXPECT_FALSE(player->_screenFlippedX);
    EXPECT_GT(screen->transform()->localScale().x, 0);

    // Buttons bound at start, thumbnails shown on their raw images, clips played in their mode.
    auto* tab = GameObject::Create("Movies")->AddComponent<MoviesTabController>();
    tab->theater = player;
    tab->infoLabel = GameObject::Create("Info")->AddComponent<ui::Text>();
    auto* b = GameObject::Create("Button")->AddComponent<ui::Button>();
    // A child of the button, which is how the tab finds the image that belongs to a slot.
    auto* raw = GameObject::Create("Thumb", b->transform())->AddComponent<ui::RawImage>();
    auto movie = std::make_shared<MovieEntry>();
    movie->video = VideoClip::LoadResource("360/NumberedFrames360");
    movie->thumbnail = std::make_shared<Texture2D>(4, 4);
    movie->infoText = std::make_shared<TextAsset>(TextAsset{"info", "Three seconds all around."});
    movie->is360 = true;
    tab->movies[2] = movie;
    tab->buttons[2] = b;
    // A button without a movie in the same slot, so binding has to cope with a gap.
    tab->buttons[3] = GameObject::Create("Unused")->AddComponent<ui::Button>();
    // The click handlers are bound and the thumbnails set in this frame, so Invoke() before it
    // would do nothing.
    loop.step();
    EXPECT_EQ(raw->texture, movie->thumbnail);
    b->onClick.Invoke();
    EXPECT_EQ(tab->infoLabel->text, "Three seconds all around.");
    EXPECT_EQ(player->currentMode, TheaterControllerV3::Mode::Mode360);
    EXPECT_EQ(player->videoPlayer->clip(), movie->video);
    tab->OnMovieClicked(3);   // an empty slot does nothing
    // The test puts neither a movie nor a button at 9; the call has to return without touching the
    // player.
    tab->OnMovieClicked(9);
    // Still the clip from the button press, so neither call has replaced it.
    EXPECT_EQ(player->videoPlayer->clip(), movie->video);
}
