// The room as a visitor meets it: from the hub through door 13, the Pi tab of the menu, the
// rain raised five times to its highest, the default song of 314 digits to its end.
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

// The hub's door 13 is ahead and to the right of the spawn point. Screen positions (origin
// bottom left) of the attached menu at 1280 x 720: the Pi tab, then the rain's plus button.
std::string Script() {
    std::string s =
        "frame 30 key down Up\n"
        "frame 372 key up Up\n"
        "frame 372 key down Right\n"
        "frame 600 key up Right\n"
        "frame 640 mouse move 262 320\n"
        "frame 642 mouse down Left\n"
        "frame 643 mouse up Left\n"
        "frame 650 mouse move 406 155\n";
    for (int f = 652; f <= 668; f += 4)
        s += "frame " + std::to_string(f) + " mouse down Left\nframe " + std::to_string(f + 1) + " mouse up Left\n";
    // The menu closed, so that the picture shows the tower.
    return s + "frame 700 key down F1\nframe 701 key up F1\n";
}

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path png;
};

RoomRun RunRoom(const std::string& name, int frames, bool picture) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-pi-room-app-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << Script();
    RoomRun run;
    std::string args = "--headless --seed 3 --frames " + std::to_string(frames) + " --data " + (dir / "data").string() +
                       " --input-script " + script.string();
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("pi-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

}  // namespace

TEST(PiRoomApp, FromTheHubIntoTheRainWhichEndsTheDefaultSongOnceAfter313Digits) {
    const RoomRun run = RunRoom("song", 7000, false);
    const std::string& out = run.r.output;
    ASSERT_EQ(run.r.code, 0) << out;
    std::vector<std::string> inOrder = {"Exit from  0Main -> 13:13Pi", "sceneLoaded:13Pi", "EXECUTING CLICK ON: Pi"};
    for (int i = 0; i < 5; ++i) inOrder.push_back("EXECUTING CLICK ON: RainPlus");
    inOrder.insert(inOrder.end(), {"[GameManagerPI] Digit #0001 '0' (7)", "[GameManagerPI] Digit #0002 '6' (7)",
                                   "[GameManagerPI] Digit #0313 ",
                                   "[GameManagerPI] End of the run after 313 digits (song length 314)."});
    std::size_t at = 0;
    for (const auto& line : inOrder) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << out;
        at = found + line.size();
    }
    EXPECT_EQ(run.r.output.find("[GameManagerPI] Digit #0314"), std::string::npos);
    int ends = 0;
    for (std::size_t p = out.find("End of the run"); p != std::string::npos; p = out.find("End of the run", p + 1)) ++ends;
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(run.r.has("[GameManagerPI] piNotes[")) << "every digit found its ball";
}

TEST(PiRoomApp, APictureOfTheRainShowsBallsInTheFunnelsColumn) {
    const RoomRun run = RunRoom("picture", 1100, true);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    if (run.r.has("no off-screen OpenGL") || !fs::exists(run.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(run.png.string());
    ASSERT_EQ(b.width, 1280);
    // Saturated pixels (the coloured balls and nodes) in the middle third of the picture.
    int coloured = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 430; x < 850; ++x) {
            const engine::Color32 c = b.at(x, y);
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi > 120 && hi - lo > 90) ++coloured;
        }
    EXPECT_GT(coloured, 400);
}
