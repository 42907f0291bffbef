// The theater scene of the museum's build list, drawn off-screen: the built-in flat clip
// chosen from its card plays on the screen and loops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/resources.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "rooms/theater/populate_theater.hpp"
#include "rooms/theater/theater_controller.hpp"
#include "rooms/theater/theater_scene.hpp"
#include "support/room_scenes.hpp"
#include "support/run_zelm.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

// Compares channel by channel and leaves alpha out. The channels are promoted to int before the
// subtraction, so 10 - 20 gives -10, not a wrapped byte, and abs makes the test symmetric.
bool Near(Color32 a, Color32 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace

TEST(TheaterScene, TheBuiltInFlatClipChosenFromItsCardPlaysOnTheScreenAndLoops) {
    TempFolder data;
    Application::setPersistentDataPath(data / "data");
    Screen::setSize(640, 360);
    InputDevices::Install();
    ui::Install();
    auto rs = RenderSystem::CreateOffscreen(640, 360);
    // The raw pointer is taken before the unique owner moves into the engine, because rs is empty
    // from then on and the test still needs the renderer for its capture.
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    TestLoop loop;
    LogCapture log;
    loop.start(roomtest::RoomList(6, "6.Theater", BuildTheaterScene), 6);
    // The first frames run before the lookups below, so that the scene's objects have been built
    // and started and the library has filled its card list.
    loop.step(4);

    auto* library = FindObjectOfType<PopulateTheater>();
    auto* player = FindObjectOfType<TheaterControllerV3>();
    ASSERT_TRUE(library && player);
    VideoPlayer* video = player->videoPlayer.get();
    ASSERT_TRUE(video);
    int loops = 0;
    video->loopPointReached.add([&](VideoPlayer*) { ++loops; });

    // The flat tab's built-in card.
    auto* list = library->cardListManagerFlat.get();
    // Has to be an ASSERT: items()[0] and cards()[0] below would read past the end of an empty
    // list, where an EXPECT would let the test run on.
    ASSERT_FALSE(list->items().empty());
    EXPECT_EQ(list->cards()[0]->title, "NumberedFrames");
    list->items()[0]->Click();
    EXPECT_TRUE(log.contains("[PopulateTheater] Playing: resources://flat/NumberedFrames (2D)"));
    EXPECT_EQ(player->currentMode, TheaterControllerV3::Mode::Mode2D);
    EXPECT_TRUE(player->screenObject->activeSelf());
    // Flat playback keeps the ordinary sky; only the screen object carries the picture.
    EXPECT_EQ(RenderSettings::skybox(), player->skyboxDefault);
    EXPECT_TRUE(video->isLooping);

    // Two seconds long, it comes round and goes on playing.
    ASSERT_TRUE(loop.runUntil([&] { return loops >= 1; }, 400));
    // Checked after loopPointReached has fired, so it tells a clip that went round from one that
    // merely stopped at its end.
    EXPECT_TRUE(video->isPlaying());
    loop.runFor(0.5);

    // The screen shows the texture's picture: a point of its background below the number, on
    // the right, clear of the menu.
    loop.step();
    Bitmap img = render->captureScreen();
    if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG("theater_flat.png");
    Bitmap tex = player->texSoa1->ReadPixels();
    ASSERT_FALSE(tex.empty());
    Transform* screen = player->screenObject->transform();
    // From the screen's centre, 0.3 of its width to the right and 0.2 of its height down. Measured
    // from the picture's top left corner that is 0.5 + 0.3 = 0.8 across and 0.5 + 0.2 = 0.7 down,
    // the same point that tex.at reads below as 8/10 and 7/10. Change one pair and the other has
    // to follow.
    const Vector3 world = screen->position() + screen->right() * (0.3f * screen->localScale().x) +
                          Vector3{0, -0.2f * screen->localScale().y, 0};
    const Vector3 at = Camera::main()->WorldToScreenPoint(world);
    // Screen points count up from the bottom and bitmap rows count down from the top, so y is
    // flipped: in a picture 360 high, y = 100 is row 259.
    const Color32 shown = img.at(static_cast<int>(at.x), img.height - 1 - static_cast<int>(at.y));
    const Color32 picture = tex.at(tex.width * 8 / 10, tex.height * 7 / 10);
    EXPECT_TRUE(Near(shown, picture, 48)) << int(shown.r) << "," << int(shown.g) << "," << int(shown.b) << " vs "
                                          << int(picture.r) << "," << int(picture.g) << "," << int(picture.b);

    // F1 is the player's: one press closes the menu, the next opens it again.
    GameObject* menu = player->mainGui.get();
    // The state is remembered instead of assumed, so the check holds whether the menu was open or
    // closed by now.
    const bool open = menu->activeSelf();
    // Down and up each get a frame of their own. Without the release in between, the second F1
    // would be the same key still held and not a new press.
    ScriptedInput::KeyDown(Key::F1);
    loop.step();
    ScriptedInput::KeyUp(Key::F1);
    loop.step();
    EXPECT_EQ(menu->activeSelf(), !open);
    ScriptedInput::KeyDown(Key::F1);
    loop.step();
    ScriptedInput::KeyUp(Key::F1);
    loop.step();
    EXPECT_EQ(menu->activeSelf(), open);
}

// Runs the program three times as a process of its own. The data folder is all that the runs
// share, so what the second run knows of the films folder must have been stored there by the
// first.
TEST(TheaterScene, TheVideosFolderOptionIsKeptForLaterRuns) {
    TempFolder tmp;
    const auto clip = Resources::Find("flat/NumberedFrames", {".mp4"});
    ASSERT_TRUE(clip);
    std::filesystem::create_directories(tmp / "films/flat");
    std::filesystem::copy_file(*clip, tmp / "films/flat/Concert.mp4");
    const std::string data = " --data " + tmp / "data";
    auto first = testsupport::RunZelm("--headless --scene 6 --frames 3 --videos " + tmp / "films" + data);
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_TRUE(first.has("[PopulateTheater] Added external file: Concert.mp4 to Flat tab")) << first.output;
    // No --videos here: finding Concert.mp4 again proves that the option was read back from the
    // data folder.
    auto again = testsupport::RunZelm("--headless --scene 6 --frames 3" + data);
    EXPECT_TRUE(again.has("[PopulateTheater] Added external file: Concert.mp4 to Flat tab")) << again.output;
    // Back to the data folder's own "videos".
    auto reset = testsupport::RunZelm("--headless --scene 6 --frames 3 --videos \"\"" + data);
    // An empty --videos puts the default root back. Nothing has made a flat folder under
    // data/videos, so the line that names it as skipped shows which root was scanned.
    EXPECT_TRUE(reset.has("[PopulateTheater] External folder not found (skipping): " + tmp / "data/videos/flat/"))
        << reset.output;
}

// A broken video clicked on the Flat tab: the message comes up on the screen (its page comes
// forward), and the screen is hidden.
TEST(TheaterScene, AFailedVideoShowsItsMessageOnScreenFromAnyTab) {
    TempFolder tmp;
    Application::setPersistentDataPath(tmp / "data");
    const auto clip = Resources::Find("flat/NumberedFrames", {".mp4"});
    ASSERT_TRUE(clip);
    std::filesystem::create_directories(tmp / "data/videos/flat");
    {
        // The file's first 600 bytes: its header stops short of what a player needs.
        std::ifstream in(*clip, std::ios::binary);
        // The buffer's length fixes the size of the broken file at 600 bytes, whatever the read
        // delivers.
        std::string head(600, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the scene lists the folder.
        std::ofstream(tmp / "data/videos/flat/Broken.mp4", std::ios::binary) << head;
    }
    Screen::setSize(1280, 720);
    InputDevices::Install();
    ui::Install();
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    TestLoop loop;
    LogCapture log;
    loop.start(roomtest::RoomList(6, "6.Theater", BuildTheaterScene), 6);
    loop.step(4);
    auto* library = FindObjectOfType<PopulateTheater>();
    auto* player = FindObjectOfType<TheaterControllerV3>();
    ASSERT_TRUE(library && player);
    auto* list = library->cardListManagerFlat.get();
    // The built-in clip keeps index 0 and the folder's file follows it, so the broken one is card
    // 1.
    ASSERT_GE(list->items().size(), 2u);
    EXPECT_EQ(list->cards()[1]->title, "Broken.mp4");
    list->items()[1]->Click();
    // The failure is reported some frames after the click, when the player has tried to open the
    // file, so the test steps until the line appears, within a limit.
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("[TheaterControllerV3] Video error (skipping): "); }, 300));
    loop.step(2);
    ui::TextBase* label = player->tmpErrorLabel.get();
    ASSERT_NE(label, nullptr);
    // rfind with position 0 can match only at the start, which makes this a "begins with" test;
    // the rest of the message may vary.
    EXPECT_EQ(label->text.rfind("Skipped: ", 0), 0u) << label->text;
    EXPECT_TRUE(label->gameObject()->activeInHierarchy()) << "the message's page is the one shown";
    EXPECT_FALSE(player->screenObject->activeSelf());

    // In the picture: the message's colour inside the label's rectangle.
    Bitmap img = render->captureScreen();
    if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG("theater_failed_video.png");
    // Corners 0 and 2 lie diagonally opposite, so these two are enough to span the label's
    // rectangle.
    auto c = ui::RectTransform::Of(label->gameObject())->GetWorldCorners();
    // A canvas may have no camera of its own; the main camera then does the projection.
    Camera* cam = label->GetComponentInParent<ui::Canvas>()->rootCanvas()->worldCamera.get();
    if (!cam) cam = Camera::main();
    const Vector3 a = cam->WorldToScreenPoint(c[0]), b = cam->WorldToScreenPoint(c[2]);
    int coloured = 0;
    // min and max put the two corners in order, so the loops work whichever of them is the lower
    // or the left one.
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
        for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x) {
            // The label may reach past the edge of the picture, where there is no pixel to read.
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const Color32 p = img.at(x, img.height - 1 - y);
            // A window around the message's colour: (230, 128, 110) counts, while white and grey
            // fail, since no grey has red above 180 and green below 170.
            if (p.r > 180 && p.g > 90 && p.g < 170 && p.b > 70 && p.b < 150) ++coloured;
        }
    EXPECT_GT(coloured, 50) << "the message is drawn";
}
