// The room as a visitor meets it: from the hub through door 17 into "17RizezOvorido", a left
// click on a cube of the centre's green ring that plays its tour (heard in the recording), a
// picture of the tiling with the lit element and the ball, a second click that stops the
// tour, and home by Escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/resources.hpp"
#include "engine/render/texture.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;
using namespace museum::RizezOvorido;

// Where the click tile of an element shows at 1280 × 720 from the vertical plane's viewpoint
// (the camera at (0, 0, -10) looking along +z, 60° high), origin at the bottom left.
bool ScreenPointOf(const std::string& elementId, int& x, int& y) {
    const CropFile crop = PenroseMeshBuilder::Parse(engine::Resources::LoadText(kPenroseCropResource).value_or(""));
    for (const Tile& t : crop.tiles) {
        if (RizezOvoridoElementId::ComputeClickableElementId(t.thick, t.groupMask, t.names) != elementId) continue;
        float cx = 0, cy = 0, lift = 0;
        for (const Corner& c : t.corners) cx += c.x * 20 / 4, cy += c.y * 20 / 4, lift += 0.1f * c.index / 4;
        const float f = 360.0f / std::tan(30.0f * 3.14159265f / 180), depth = 10 - lift;
        x = static_cast<int>(std::lround(640 + cx * f / depth));
        y = static_cast<int>(std::lround(360 + cy * f / depth));
        return true;
    }
    return false;
}

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path dir, png, wav;
    RoomRun() = default;
    RoomRun(RoomRun&& o) noexcept
        : r(std::move(o.r)), dir(std::move(o.dir)), png(std::move(o.png)), wav(std::move(o.wav)) {
        o.dir.clear();
    }
    ~RoomRun() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

RoomRun RunRoom(const std::string& name, const std::string& script, int frames, bool picture,
                const std::string& extraArgs = "") {
    const fs::path dir = fs::temp_directory_path() / ("zelm-tilings-room-app-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    RoomRun run;
    run.dir = dir;
    std::string args = "--headless --seed 5 --frames " + std::to_string(frames) + " --data " + (dir / "data").string() +
                       " --input-script " + (dir / "script.txt").string() + " " + extraArgs;
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("rizezovorido-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    } else {
        run.wav = dir / "room.wav";
        args += " --record-audio " + run.wav.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

}  // namespace

TEST(RizezOvoridoRoomApp, FromTheHubThroughDoorSeventeenAClickPlaysTheCentresRingBAndASecondStopsIt) {
    int x = 0, y = 0;
    ASSERT_TRUE(ScreenPointOf("B1", x, y));
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    const std::string script =
        // Door 17 is to the right of the spawn point, a little ahead.
        "frame 30 key down Up\n"
        "frame 68 key up Up\n"
        "frame 68 key down Right\n"
        "frame 262 key up Right\n"
        // The menu, which covers the wall's centre, closed for the clicks.
        "frame 300 key down F1\n"
        "frame 301 key up F1\n"
        "frame 320 mouse move " + at + "\n"
        "frame 322 mouse down Left\n"
        "frame 324 mouse up Left\n"
        "frame 400 mouse down Left\n"
        "frame 402 mouse up Left\n"
        "frame 420 key down Escape\n"
        "frame 426 key up Escape\n";

    const RoomRun full = RunRoom("full", script, 560, false);
    const std::string& out = full.r.output;
    ASSERT_EQ(full.r.code, 0) << out;
    const std::vector<std::string> inOrder = {
        "Exit from  0Main -> 17:17RizezOvorido",
        "[RizezOvoridoScene] Penrose tiling built: 3005 tiles (354 in the core), 150 click targets, 360 back faces",
        "[RizezOvoridoObserverPlacement] PlaneVertical: camera target=(0.00, 0.00, -10.00)",
        "[RizezOvoridoInstrumentsController] Sound mode applied: Ilvane -> activeSongIndex=0, "
        "starInstrumentAssignment=[Star0,MandoTreb,MandoBass,Star0,MandoTreb,MandoBass].",
        "[RizezOvoridoInstrumentsController] Path started: tour=centre/B, voice=1, element=B1, N=10, D=2.694 s, "
        "step=269.4 ms, clip=Ormeline_Star0_B, immediate start, path=[B1,B2,B3,B4,B5,B6,B7,B8,B9,B10].",
        "[RizezOvoridoInstrumentsController] Click on running tour centre/B (element B1) — stopped.",
        "Escape pressed - returning to main menu",
        "sceneLoaded:0Main",
    };
    std::size_t pos = 0;
    for (const std::string& line : inOrder) {
        const std::size_t found = out.find(line, pos);
        ASSERT_NE(found, std::string::npos) << "missing after position " << pos << ": " << line << "\n" << out;
        pos = found + line.size();
    }

    // The clip sounds from the click to the second click, and not before.
    const auto sound = engine::AudioClip::LoadFromFile(full.wav.string());
    ASSERT_TRUE(sound);
    std::vector<float> samples(static_cast<std::size_t>(sound->samples() * sound->channels()));
    ASSERT_TRUE(sound->GetData(samples.data(), samples.size(), 0));
    auto rms = [&](double from, double to) {
        const auto a = static_cast<std::size_t>(from * sound->frequency()) * 2;
        const auto b = std::min(samples.size(), static_cast<std::size_t>(to * sound->frequency()) * 2);
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += samples[i] * samples[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    const double fps = 60;
    const double before = rms(300 / fps, 320 / fps), during = rms(330 / fps, 395 / fps);
    EXPECT_LT(before, 0.001);
    EXPECT_GT(during, 0.003);

    // The picture while the tour plays: the lit element and the ball on it.
    const RoomRun shot = RunRoom("picture", script, 380, true);
    ASSERT_EQ(shot.r.code, 0) << shot.r.output;
    if (shot.r.has("no off-screen OpenGL") || !fs::exists(shot.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(shot.png.string());
    ASSERT_EQ(b.width, 1280);
    int violet = 0, green = 0, pale = 0;
    for (int py = 0; py < b.height; ++py)
        for (int px = 560; px < b.width; ++px) {   // right of the attached menu
            const engine::Color32 c = b.at(px, py);
            violet += c.r > 70 && c.b > 70 && c.g + 30 < c.r;
            green += c.g > 70 && c.g > c.r + 30 && c.g > c.b + 30;
            // The lit tile and the ball are pale where the tiling is violet and green.
            pale += std::min({c.r, c.g, c.b}) > 140 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40;
        }
    const int area = (b.width - 560) * b.height;
    EXPECT_GT(violet, area / 4);
    EXPECT_GT(green, area / 20);
    EXPECT_GT(pale, 400);
}

TEST(RizezOvoridoRoomApp, ThePanelsHatTabShowsTheHatEachProjectionPlacesTheViewerAndResetViewReturnsToTheWall) {
    // The menu is attached to the screen's lower left at 1280 × 720 (origin at the bottom left):
    // its "Tilings" tab, then the tab bar's hat tab, the four projection buttons, Reset View and
    // the Penrose tab.
    const auto click = [](int frame, int x, int y) {
        return "frame " + std::to_string(frame) + " mouse move " + std::to_string(x) + " " + std::to_string(y) +
               "\nframe " + std::to_string(frame + 1) + " mouse down left\nframe " + std::to_string(frame + 2) +
               " mouse up left\n";
    };
    const std::string script = click(20, 360, 444) + click(30, 215, 403) + click(60, 156, 342) + click(90, 238, 342) +
                               click(120, 322, 342) + click(150, 72, 342) + click(170, 238, 342) +
                               click(200, 661, 403) + click(230, 86, 403);
    const RoomRun run = RunRoom("panel", script, 260, false, "--scene 17");
    const std::string& out = run.r.output;
    ASSERT_EQ(run.r.code, 0) << out;
    const std::vector<std::string> inOrder = {
        "EXECUTING CLICK ON: HatTabButton",
        "[RizezOvoridoTilingSelector] Tiling = Hat: all voices/carriers/Work Player stopped, default view of "
        "PlaneVertical restored.",
        "[RizezOvoridoObserverPlacement] Plane: camera target=(0.00, 8.66, -5.00)",
        "[RizezOvoridoObserverPlacement] Cylinder: camera target=(0.00, 0.00, -5.00)",
        "[RizezOvoridoObserverPlacement] Sphere: camera target=(0.00, -4.00, 0.00)",
        "[RizezOvoridoObserverPlacement] PlaneVertical: camera target=(0.00, 0.00, -10.00)",
        "[RizezOvoridoObserverPlacement] Cylinder: camera target=(0.00, 0.00, -5.00)",
        "[RizezOvoridoMainGUI] Reset View clicked (model Hat, projection Cylinder).",
        "[RizezOvoridoObserverPlacement] PlaneVertical: camera target=(0.00, 0.00, -10.00)",
        "[RizezOvoridoTilingSelector] Tiling = Penrose: all voices/carriers/Work Player stopped, default view of "
        "PlaneVertical restored.",
    };
    std::string missing;
    EXPECT_NE(testsupport::FindInOrder(out, inOrder, missing), std::string::npos) << missing << "\n" << out;
    EXPECT_EQ(out.find("[RizezOvoridoMainGUI] Widget '"), std::string::npos);

    // The picture after the hat tab: the hat's hexagon, outlined in magenta, right of the menu, and
    // no Penrose tile.
    const RoomRun shot = RunRoom("panel-picture", script, 45, true, "--scene 17");
    ASSERT_EQ(shot.r.code, 0) << shot.r.output;
    if (shot.r.has("no off-screen OpenGL") || !fs::exists(shot.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(shot.png.string());
    int outline = 0, greenTiles = 0;
    for (int py = 0; py < b.height; ++py)
        for (int px = 560; px < b.width; ++px) {
            const engine::Color32 c = b.at(px, py);
            outline += c.r > 150 && c.b > 150 && c.g + 60 < c.r;
            greenTiles += c.g > 120 && c.g > c.r + 50 && c.g > c.b + 50;   // the Penrose tiling's thin tiles
        }
    EXPECT_GT(outline, 500);
    EXPECT_EQ(greenTiles, 0);
}

TEST(RizezOvoridoRoomApp, FromTheHubAPresetIsStoredByALongPressAndYesAndAnotherLoadsBackTheWall) {
    int x = 0, y = 0;
    ASSERT_TRUE(ScreenPointOf("B1", x, y));
    // The menu is attached to the screen's lower left at 1280 × 720 (origin at the bottom left);
    // the overwrite dialog shows in the middle of the screen.
    const auto move = [](int frame, int px, int py) {
        return "frame " + std::to_string(frame) + " mouse move " + std::to_string(px) + " " + std::to_string(py) + "\n";
    };
    const auto click = [&](int frame, int px, int py) {
        return move(frame, px, py) + "frame " + std::to_string(frame + 1) + " mouse down left\nframe " +
               std::to_string(frame + 2) + " mouse up left\n";
    };
    const std::string script =
        "frame 30 key down Up\nframe 68 key up Up\nframe 68 key down Right\nframe 262 key up Right\n"
        "frame 300 key down F1\nframe 301 key up F1\n" +   // the menu closed: it covers the wall's centre
        click(320, x, y) +                                   // a tour
        "frame 330 key down F1\nframe 331 key up F1\n" +   // and opened again
        click(340, 360, 444) +                               // the Tilings tab
        click(360, 156, 342) +                               // Floor
        move(380, 489, 93) + "frame 382 mouse down left\nframe 430 mouse up left\n" +   // hold preset 2
        click(440, 603, 340) +                               // Yes
        click(460, 422, 93) +                                // preset 1: the wall
        click(520, 661, 403) +                               // Reset View
        "frame 540 key down Escape\nframe 546 key up Escape\n";
    const RoomRun run = RunRoom("presets", script, 700, false);
    const std::string& out = run.r.output;
    ASSERT_EQ(run.r.code, 0) << out;
    const std::vector<std::string> inOrder = {
        "Exit from  0Main -> 17:17RizezOvorido",
        "[RizezOvoridoInstrumentsController] Path started: tour=centre/B, voice=1, element=B1",
        "EXECUTING CLICK ON: Tilings",
        "[RizezOvoridoObserverPlacement] Plane: camera target=(0.00, 1.00, 0.00)",
        "EXECUTING CLICK ON: Yes",
        "[RizezOvoridoPresets] Preset 2 saved in ",
        "EXECUTING CLICK ON: Preset1",
        "[RizezOvoridoMainGUI] Reset View clicked (model Penrose, projection PlaneVertical).",
        "Escape pressed - returning to main menu",
        "sceneLoaded:0Main",
    };
    std::string missing;
    EXPECT_NE(testsupport::FindInOrder(out, inOrder, missing), std::string::npos) << missing << "\n" << out;
    // The release of the long press loaded nothing, and the wall came back without a placement.
    EXPECT_EQ(out.find("EXECUTING CLICK ON: Preset2"), std::string::npos);
    EXPECT_EQ(out.find("[RizezOvoridoObserverPlacement] PlaneVertical", out.find("EXECUTING CLICK ON: Preset1")),
              out.find("[RizezOvoridoObserverPlacement] PlaneVertical", out.find("Reset View clicked")));

    std::ifstream file(run.dir / "data" / "RizezOvorido" / "RizezOvoridoPresets.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"slot\": 2"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"projectionMode\": \"Plane\""), std::string::npos) << text.str();
}
