// The finished room as a visitor meets it: from the hub through the door, a chord clicked,
// chord mode with two chord types, the autopilot on, the ring layout by L, and home by Escape.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "rooms/orbifold/orbifold_state.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// Screen positions (origin bottom left) of the attached menu at 1280 x 720.
const char* kScript =
    // The hub's first door is behind and to the left of the spawn point.
    "frame 30 key down Left\n"
    "frame 110 key up Left\n"
    "frame 110 key down Down\n"
    "frame 153 key up Down\n"
    // In the room: a right click on the current chord, then the Filter tab, chord mode, two types.
    "frame 180 mouse move 1024 510\n"
    "frame 182 mouse down Right\n"
    "frame 184 mouse up Right\n"
    "frame 200 mouse move 549 444\n"
    "frame 202 mouse down Left\n"
    "frame 203 mouse up Left\n"
    "frame 210 mouse move 55 401\n"
    "frame 212 mouse down Left\n"
    "frame 213 mouse up Left\n"
    "frame 220 mouse move 527 283\n"
    "frame 222 mouse down Left\n"
    "frame 223 mouse up Left\n"
    "frame 230 mouse move 654 254\n"
    "frame 232 mouse down Left\n"
    "frame 233 mouse up Left\n"
    // The Autopilot tab and its switch.
    "frame 240 mouse move 667 444\n"
    "frame 242 mouse down Left\n"
    "frame 243 mouse up Left\n"
    "frame 250 mouse move 55 401\n"
    "frame 252 mouse down Left\n"
    "frame 253 mouse up Left\n"
    // The menu closed, for the pictures of both layouts.
    "frame 1400 key down F1\n"
    "frame 1401 key up F1\n"
    "frame 1460 key down L\n"
    "frame 1462 key up L\n"
    "frame 1610 key down Escape\n"
    "frame 1616 key up Escape\n";

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path png;
};

RoomRun RunRoom(const std::string& name, int frames, bool picture) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-orbifold-room-app-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << kScript;
    RoomRun run;
    std::string args = "--headless --seed 3 --frames " + std::to_string(frames) + " --data " + (dir / "data").string() +
                       " --input-script " + script.string();
    if (picture) {
        // Kept where ZELM_KEEP_RENDERS asks, to be looked at.
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("orbifold-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

// Lit pixels of the picture outside the attached menu (the chord cloud and the state ring).
int LitOutsideMenu(const engine::Bitmap& b) {
    int lit = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 540; x < b.width; ++x) {
            const engine::Color32 c = b.at(x, y);
            if (c.r + c.g + c.b > 120) ++lit;
        }
    return lit;
}

}  // namespace

TEST(OrbifoldRoomApp, FromTheHubIntoTheRoomChordModeAutopilotRingAndHome) {
    // The three runs are independent (the pictures stop the same script at its two layouts):
    // they run side by side.
    auto runFull = std::async(std::launch::async, [] { return RunRoom("full", 1800, false); });
    auto runCube = std::async(std::launch::async, [] { return RunRoom("cube", 1450, true); });
    auto runRing = std::async(std::launch::async, [] { return RunRoom("ring", 1600, true); });
    const RoomRun full = runFull.get();
    const RoomRun cube = runCube.get();
    const RoomRun ring = runRing.get();
    const std::string& out = full.r.output;
    ASSERT_EQ(full.r.code, 0) << out;
    const std::vector<std::string> inOrder = {
        "Exit from  0Main -> 1:1Orbifold",
        "sceneLoaded:1Orbifold",
        "[ChordInteractionManager] Click on chord",
        "EXECUTING CLICK ON: Filter",
        "[OrbifoldGUI] SetFilterActive: True renderer=True",
        "[OrbifoldGUI] Filter list: [Dom7, Min7] | active=True | renderer=True",
        "[MyToggle:Autopilot] → ON",
        "[Autopilot] CHORD seq=",
        "[LayoutManager] Transition Cube→RingRadial started",
        "[LayoutManager] Transition complete.",
        "Escape pressed - returning to main menu",
        "sceneLoaded:0Main",
    };
    std::string missing;
    ASSERT_NE(testsupport::FindInOrder(out, inOrder, missing), std::string::npos) << "missing: " << missing << "\n" << out;

    // Every move of the autopilot lands on a dominant or minor seventh.
    const std::regex move(R"(\[Autopilot\] CHORD seq=\d+ id=\d+ notes=\[([0-9,]+)\])");
    int moves = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), move); it != std::sregex_iterator(); ++it) {
        std::vector<int> notes;
        std::stringstream ss((*it)[1].str());
        for (std::string n; std::getline(ss, n, ',');) notes.push_back(std::stoi(n));
        const museum::ChordType t = museum::chords::ClassifyNotes(notes);
        EXPECT_TRUE(t == museum::ChordType::Dom7 || t == museum::ChordType::Min7) << (*it)[0].str();
        ++moves;
    }
    EXPECT_GE(moves, 4) << out;

    // Pictures of the room in both layouts, before and after L.
    ASSERT_EQ(cube.r.code, 0) << cube.r.output;
    ASSERT_EQ(ring.r.code, 0) << ring.r.output;
    if (cube.r.has("no off-screen OpenGL") || !fs::exists(cube.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap a = engine::Bitmap::LoadFile(cube.png.string());
    const engine::Bitmap b = engine::Bitmap::LoadFile(ring.png.string());
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);
    EXPECT_GT(LitOutsideMenu(a), 500);
    EXPECT_GT(LitOutsideMenu(b), 500);
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 540; x < a.width; ++x) differing += a.at(x, y).r != b.at(x, y).r;
    EXPECT_GT(differing, 1000) << "the ring looks like the cube";
}
