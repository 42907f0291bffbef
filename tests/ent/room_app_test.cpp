// The room as a visitor meets it: from the hub through door 12 onto the platform, the menu's
// Moves tab, and P: the lattice glides (a picture before and one during the glide), and the
// planets' loops sound in the recording, fading as the planets that go dark shrink.
// ZELM_KEEP_RENDERS=1 keeps the pictures as "ent-room-*.png".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// From the hub's spawn point the door of room 12 lies 21 degrees right of straight ahead,
// 21 m away: a right-button turn of 104 px (0.2 degrees a pixel), then the Up key; then the
// menu's Moves tab (screen points from the bottom left, 1280 x 720).
const char* kToTheMovesTab =
    "frame 30 mouse down right\n"
    "frame 31 mouse delta 104 0\n"
    "frame 33 mouse up right\n"
    "frame 40 key down Up\n"
    "frame 480 key up Up\n"
    "frame 560 mouse move 360 444\n"
    "frame 562 mouse down Left\n"
    "frame 563 mouse up Left\n";
// P, at 9.7 s.
const char* kP =
    "frame 580 mouse move 439 371\n"
    "frame 582 mouse down Left\n"
    "frame 583 mouse up Left\n";

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path png, wav;
};

RoomRun RunRoom(const std::string& name, const std::string& script, bool sound) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-ent-room-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    const char* keep = std::getenv("ZELM_KEEP_RENDERS");
    RoomRun run;
    run.png = (keep && *keep ? fs::path(".") : dir) / ("ent-room-" + name + ".png");
    run.wav = dir / "room.wav";
    std::string args = "--headless --seed 3 --frames 640 --data " + (dir / "data").string() + " --input-script " +
                       (dir / "script.txt").string() + " --screenshot " + run.png.string();
    if (sound) args += " --record-audio " + run.wav.string();
    run.r = testsupport::RunZelm(args);
    return run;
}

double Rms(const std::vector<float>& stereo, int rate, double from, double to) {
    const auto a = static_cast<std::size_t>(from * rate) * 2, b = static_cast<std::size_t>(to * rate) * 2;
    double s = 0;
    for (std::size_t i = a; i < b && i < stereo.size(); ++i) s += double(stereo[i]) * stereo[i];
    return std::sqrt(s / static_cast<double>(b - a));
}

}  // namespace

TEST(EntRoomApp, FromTheHubPressingPGlidesTheLatticeWhileThePlanetsSound) {
    // The two runs are apart from each other: they go side by side.
    auto runBefore = std::async(std::launch::async, [] { return RunRoom("before", kToTheMovesTab, false); });
    auto runAfter = std::async(std::launch::async, [] { return RunRoom("glide", std::string(kToTheMovesTab) + kP, true); });
    const RoomRun before = runBefore.get();
    const RoomRun after = runAfter.get();
    ASSERT_EQ(before.r.code, 0) << before.r.output;
    ASSERT_EQ(after.r.code, 0) << after.r.output;
    std::string missing;
    ASSERT_NE(testsupport::FindInOrder(after.r.output,
                                       {"Exit from  0Main -> 12:12Ent", "**Game Manager Start**",
                                        "EXECUTING CLICK ON: ItemMoves", "EXECUTING CLICK ON: P"},
                                       missing),
              std::string::npos)
        << "missing: " << missing << "\n" << after.r.output;
    EXPECT_EQ(after.r.output.find("[DrawEnt] Missing"), std::string::npos);

    // The pictures: the menu stands as it was, the lattice to its right has moved.
    const engine::Bitmap a = engine::Bitmap::LoadFile(before.png.string());
    const engine::Bitmap b = engine::Bitmap::LoadFile(after.png.string());
    ASSERT_FALSE(a.empty() || b.empty());
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::Color32 p = a.at(x, y), q = b.at(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return n;
    };
    EXPECT_GT(changed(540, 60, 1000, 680), 8000);
    EXPECT_LT(changed(30, 420, 260, 600), 200);

    // The sound: the room's loops, heard from the platform, quieter as the glide goes on.
    const auto clip = engine::AudioClip::LoadFromFile(after.wav.string());
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->channels(), 2);
    std::vector<float> heard(static_cast<std::size_t>(clip->samples()) * 2);
    clip->GetData(heard.data(), heard.size(), 0);
    const int rate = clip->frequency();
    EXPECT_LT(Rms(heard, rate, 1, 6), 0.002) << "the hub is quiet";
    const double early = Rms(heard, rate, 9.75, 10.0), late = Rms(heard, rate, 10.35, 10.6);
    EXPECT_GT(early, 0.01);
    EXPECT_GT(late, 0.003);
    EXPECT_LT(late, early);
}
