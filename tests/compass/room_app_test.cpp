// The room as a visitor meets it: from the hub through door 15, then three clicks on the
// circle (C, E, G) that build an interval system, and a picture of the labelled circle
// with the role marks and the system's arrows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// Screen positions have their origin at the bottom left (1280 x 720).
const char* kScript =
    // In the hub: three metres east, north to the hall's middle row, then east into door 15.
    "frame 30 key down Right\n"
    "frame 90 key up Right\n"
    "frame 90 key down Up\n"
    "frame 280 key up Up\n"
    "frame 280 key down Right\n"
    "frame 468 key up Right\n"
    // In the room: C, E and G on the circle.
    "frame 520 mouse move 802 512\n"
    "frame 522 mouse down Left\n"
    "frame 524 mouse up Left\n"
    "frame 540 mouse move 946 263\n"
    "frame 542 mouse down Left\n"
    "frame 544 mouse up Left\n"
    "frame 560 mouse move 718 202\n"
    "frame 562 mouse down Left\n"
    "frame 564 mouse up Left\n"
    "frame 580 mouse move 1270 710\n";

// Orange pixels (the role lines' colour) in a box of the picture, rows from the top.
int OrangeIn(const engine::Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 c = b.at(x, y);
            n += c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80;
        }
    return n;
}

}  // namespace

TEST(CompassRoomApp, FromTheHubThroughDoorFifteenThreeClicksBuildASystemWithItsRoleMarks) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-compass-room-app-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << kScript;
    const char* keep = std::getenv("ZELM_KEEP_RENDERS");
    const fs::path png = (keep && *keep ? fs::path(".") : dir) / "compass-room-gis.png";
    const testsupport::ZelmRun r =
        testsupport::RunZelm("--headless --seed 3 --frames 620 --data " + (dir / "data").string() + " --input-script " +
                             (dir / "script.txt").string() + " --screenshot " + png.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const std::vector<std::string> inOrder = {
        "Exit from  0Main -> 15:15Compass",
        "sceneLoaded:15Compass",
        "[Compass] Click on Quark_00 (pc=0, pilot=GIS)",
        "[Compass] Click on Quark_04 (pc=4, pilot=GIS)",
        "[Compass] Click on Quark_07 (pc=7, pilot=GIS)",
    };
    std::size_t at = 0;
    for (const auto& line : inOrder) {
        const std::size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << r.output;
        at = found + line.size();
    }

    if (r.has("no off-screen OpenGL") || !fs::exists(png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(png.string());
    ASSERT_EQ(b.width, 1280);
    // The marks (a) over C at the top, (b) by E on the right, (c) by G below left; none by D.
    EXPECT_GT(OrangeIn(b, 740, 50, 870, 160), 30);
    EXPECT_GT(OrangeIn(b, 980, 420, 1130, 530), 30);
    EXPECT_GT(OrangeIn(b, 580, 550, 740, 670), 30);
    EXPECT_EQ(OrangeIn(b, 950, 220, 1070, 310), 0);
}
