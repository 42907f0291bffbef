// The room as a visitor meets it: from the hub through door 17 into "17RizezOvorido", a left
// click on a cube of the centre's green ring, a picture of the tiling on the vertical plane,
// and home by Escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    fs::path dir, png;
    RoomRun() = default;
    RoomRun(RoomRun&& o) noexcept : r(std::move(o.r)), dir(std::move(o.dir)), png(std::move(o.png)) { o.dir.clear(); }
    ~RoomRun() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

RoomRun RunRoom(const std::string& name, const std::string& script, int frames, bool picture) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-tilings-room-app-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    RoomRun run;
    run.dir = dir;
    std::string args = "--headless --seed 5 --frames " + std::to_string(frames) + " --data " + (dir / "data").string() +
                       " --input-script " + (dir / "script.txt").string();
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("rizezovorido-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

}  // namespace

TEST(RizezOvoridoRoomApp, FromTheHubThroughDoorSeventeenAClickSelectsACubeAndEscapeGoesHome) {
    int x = 0, y = 0;
    ASSERT_TRUE(ScreenPointOf("B1", x, y));
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    const std::string script =
        // Door 17 is to the right of the spawn point, a little ahead.
        "frame 30 key down Up\n"
        "frame 68 key up Up\n"
        "frame 68 key down Right\n"
        "frame 262 key up Right\n"
        "frame 320 mouse move " + at + "\n"
        "frame 322 mouse down Left\n"
        "frame 324 mouse up Left\n"
        "frame 400 key down Escape\n"
        "frame 406 key up Escape\n";

    const RoomRun full = RunRoom("full", script, 560, false);
    const std::string& out = full.r.output;
    ASSERT_EQ(full.r.code, 0) << out;
    const std::vector<std::string> inOrder = {
        "Exit from  0Main -> 17:17RizezOvorido",
        "[RizezOvoridoScene] Penrose tiling built: 3005 tiles (354 in the core), 150 click targets, 360 back faces",
        "[RizezOvoridoObserverPlacement] PlaneVertical: camera target=(0.00, 0.00, -10.00)",
        "[RizezOvoridoTilesController] === Click: element B1, clicked tile",
        "  VERDICT: MATCH",
        "  back faces shown: 3/3",
        "Escape pressed - returning to main menu",
        "sceneLoaded:0Main",
    };
    std::size_t pos = 0;
    for (const std::string& line : inOrder) {
        const std::size_t found = out.find(line, pos);
        ASSERT_NE(found, std::string::npos) << "missing after position " << pos << ": " << line << "\n" << out;
        pos = found + line.size();
    }
    EXPECT_EQ(out.find("did NOT stick"), std::string::npos) << out;

    // The picture in the room after the click: the violet and green tiling fills the view.
    const RoomRun shot = RunRoom("picture", script, 380, true);
    ASSERT_EQ(shot.r.code, 0) << shot.r.output;
    if (shot.r.has("no off-screen OpenGL") || !fs::exists(shot.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(shot.png.string());
    ASSERT_EQ(b.width, 1280);
    int violet = 0, green = 0;
    for (int py = 0; py < b.height; ++py)
        for (int px = 560; px < b.width; ++px) {   // right of the attached menu
            const engine::Color32 c = b.at(px, py);
            violet += c.r > 70 && c.b > 70 && c.g + 30 < c.r;
            green += c.g > 70 && c.g > c.r + 30 && c.g > c.b + 30;
        }
    const int area = (b.width - 560) * b.height;
    EXPECT_GT(violet, area / 4);
    EXPECT_GT(green, area / 20);
}
