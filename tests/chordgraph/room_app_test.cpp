// The chord graph room as a visitor meets it, through the museum binary: from the hub through
// the third door into the room; steps by key, a change of tesseract, the parsimony walk and
// the autopilot from the panel, and home by Escape, twice with one seed and once with another;
// and the room's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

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

// In the room (the menu open, at 1280 x 720, origin bottom left): D up voice 1 and back, T to
// the other tesseract at the diminished seventh, the Tristan tab's parsimony walk (25 s), then
// the Autopilot tab: twice a bar, and on for 12 s; Escape.
const char* kVisit =
    "frame 450 key down D\n"
    "frame 452 key up D\n"
    "frame 540 key down D\n"
    "frame 542 key up D\n"
    "frame 630 key down T\n"
    "frame 632 key up T\n"
    "frame 660 mouse move 689 444\n"
    "frame 661 mouse down left\n"
    "frame 662 mouse up left\n"
    "frame 670 mouse move 451 361\n"
    "frame 671 mouse down left\n"
    "frame 672 mouse up left\n"
    "frame 2200 mouse move 548 444\n"
    "frame 2201 mouse down left\n"
    "frame 2202 mouse up left\n"
    "frame 2210 mouse move 314 322\n"
    "frame 2211 mouse down left\n"
    "frame 2212 mouse up left\n"
    "frame 2220 mouse move 62 399\n"
    "frame 2221 mouse down left\n"
    "frame 2222 mouse up left\n"
    "frame 2940 key down Escape\n"
    "frame 2942 key up Escape\n";

struct MuseumRun {
    testsupport::ZelmRun r;
    fs::path dir, png;
    MuseumRun() = default;
    MuseumRun(MuseumRun&& o) noexcept : r(std::move(o.r)), dir(std::move(o.dir)), png(std::move(o.png)) { o.dir.clear(); }
    ~MuseumRun() {  // the run's folder goes with it
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

MuseumRun RunMuseum(const std::string& name, const std::string& script, const std::string& options, bool picture,
                    int seed = 5) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-chordgraph-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string args = "--headless --seed " + std::to_string(seed) + " --data " + (dir / "data").string() + " " + options;
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        args += " --input-script " + (dir / "script.txt").string();
    }
    MuseumRun run;
    run.dir = dir;
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("chordgraph-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

// The autopilot's moves: the navigator's lines from its switching on to Escape.
std::vector<std::string> AutopilotMoves(const std::string& out) {
    std::vector<std::string> moves;
    std::size_t at = out.find("[MyToggle:Autopilot] → ON");
    const std::size_t end = out.find("Escape pressed");
    while (at != std::string::npos && (at = out.find("[Nav] TryMove(", at)) < end) {
        const std::size_t eol = out.find('\n', at);
        moves.push_back(out.substr(at, eol - at));
        at = eol;
    }
    return moves;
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

TEST(ChordGraphRoomApp, StepsByKeyChangesTesseractWalksTheParsimonyAndTheAutopilotAndGoesHome) {
    const std::string script = std::string(kWalkToDoor3) + kVisit;
    const MuseumRun run = RunMuseum("visit", script, "--frames 3100", false);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    const std::string& out = run.r.output;
    ExpectInOrder(out, {"Exit from  0Main -> 3:3ChordGraph", "sceneLoaded:3ChordGraph",
                        "[TetraquarkDatabase] Loaded 45 nodes.",
                        "[Nav] TryMove(X+) OK — moving 'Cdim7' → 'D#m7b5' in T1",
                        "[Nav] TryMove(X-) OK — moving 'D#m7b5' → 'Cdim7' in T1",
                        "[Nav] TesseractSwitch(T3) OK — 'Cdim7' from T1 to T3",
                        "EXECUTING CLICK ON: TristanParsimony", "[TristanDemo] Parsimony started",
                        // From Cdim7 to the Tristan chord is no edge; every later step is one.
                        "[TristanDemo] Parsimony ended: 9 edges and 1 trail segments traced",
                        "[AutopilotManager] Rate → TwicePerBar", "[MyToggle:Autopilot] → ON",
                        "Escape pressed - returning to main menu", "sceneLoaded:0Main"});
    // A move a second for 12 s, less the wait for the first tick.
    const std::vector<std::string> moves = AutopilotMoves(out);
    EXPECT_GE(moves.size(), 8u) << out;
    EXPECT_LE(moves.size(), 13u) << out;

    // The same seed walks the same way; another seed another.
    const MuseumRun again = RunMuseum("visit-again", script, "--frames 3100", false);
    const MuseumRun other = RunMuseum("visit-other", script, "--frames 3100", false, 6);
    ASSERT_EQ(again.r.code, 0) << again.r.output;
    ASSERT_EQ(other.r.code, 0) << other.r.output;
    EXPECT_EQ(AutopilotMoves(again.r.output), moves);
    EXPECT_NE(AutopilotMoves(other.r.output), moves);
}

TEST(ChordGraphRoomApp, PictureShowsTheColouredTetraquarks) {
    const MuseumRun run = RunMuseum("picture", "", "--scene 3 --frames 60", true);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    if (run.r.has("no off-screen OpenGL") || !fs::exists(run.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(run.png.string());
    ASSERT_EQ(b.width, 1280);
    EXPECT_GT(Coloured(b), 2000);
}
