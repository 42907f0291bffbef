// The chord graph room as a visitor meets it, through the museum binary: from the hub through
// the third door into the room, and the room's picture.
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

// From the hub's arrival point a step forward, then left along the hall to the third door.
const char* kWalkToDoor3 =
    "frame 30 key down Up\n"
    "frame 70 key up Up\n"
    "frame 70 key down Left\n"
    "frame 320 key up Left\n";

struct MuseumRun {
    testsupport::ZelmRun r;
    fs::path png;
};

MuseumRun RunMuseum(const std::string& name, const std::string& script, const std::string& options, bool picture) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-chordgraph-app-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string args = "--headless --seed 5 --data " + (dir / "data").string() + " " + options;
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        args += " --input-script " + (dir / "script.txt").string();
    }
    MuseumRun run;
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("chordgraph-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const auto& line : lines) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << out;
        at = found + line.size();
    }
}

// Pixels whose colour is strong (the spheres), outside the attached menu.
int Coloured(const engine::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 540; x < b.width; ++x) {
            const engine::Color32 c = b.at(x, y);
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi > 120 && hi - lo > 80) ++n;
        }
    return n;
}

}  // namespace

TEST(ChordGraphRoomApp, FromTheHubThroughTheThirdDoorTheDataSetLoadsAndTheChordsAreBuilt) {
    const MuseumRun run = RunMuseum("walk", kWalkToDoor3, "--frames 420", false);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    ExpectInOrder(run.r.output, {"Exit from  0Main -> 3:3ChordGraph", "sceneLoaded:3ChordGraph",
                                 "[TetraquarkDatabase] Loaded 45 nodes.", "[TetraquarkRenderer] Built 45 node objects."});
}

TEST(ChordGraphRoomApp, PictureShowsTheColouredTetraquarks) {
    const MuseumRun run = RunMuseum("picture", "", "--scene 3 --frames 60", true);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    if (run.r.has("no off-screen OpenGL") || !fs::exists(run.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(run.png.string());
    ASSERT_EQ(b.width, 1280);
    EXPECT_GT(Coloured(b), 2000);
}
