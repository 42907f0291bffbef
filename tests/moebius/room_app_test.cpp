// The room as a visitor meets it: from the hub through its door, H to ride, the view carried
// along the strip (two pictures two seconds apart), the planets heard one after another as
// they pass, and Escape back to the hub.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/texture.hpp"
#include "support/chroma.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// From the hub's spawn point the door of room 8 lies 22 degrees left of straight ahead, 20.5 m
// away: a right-button turn of −110 px (0.2 degrees a pixel), then the Up key.
const char* kWalkToRoom8 =
    "frame 30 mouse down right\n"
    "frame 31 mouse delta -110 0\n"
    "frame 33 mouse up right\n"
    "frame 40 key down Up\n"
    "frame 560 key up Up\n";

// In the room: the menu closed (F1), the debug overlay on (its line 8 follows the carrier), H to
// ride, and a half turn (900 px) to look along the strip towards its middle.
const char* kRide =
    "frame 600 key down F1\n"
    "frame 601 key up F1\n"
    "frame 640 key down Tab\n"
    "frame 641 key up Tab\n"
    "frame 660 key down H\n"
    "frame 661 key up H\n"
    "frame 670 mouse down right\n"
    "frame 671 mouse delta 900 0\n"
    "frame 673 mouse up right\n";

constexpr int kFirstPicture = 840, kSecondPicture = 960;   // 2 s apart, riding

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path png, wav;
};

struct Folder {
    fs::path dir;
    explicit Folder(const std::string& name)
        : dir(fs::temp_directory_path() / ("zelm-moebius-room-app-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

RoomRun RunRoom(const Folder& f, const std::string& name, const std::string& script, int frames, bool picture, bool sound) {
    std::ofstream(f.dir / (name + ".txt")) << script;
    RoomRun run;
    std::string args = "--headless --seed 8 --frames " + std::to_string(frames) + " --data " +
                       (f.dir / ("data-" + name)).string() + " --input-script " + (f.dir / (name + ".txt")).string();
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : f.dir) / ("moebius-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    if (sound) {
        run.wav = f.dir / (name + ".wav");
        args += " --record-audio " + run.wav.string();
    }
    run.r = testsupport::RunZelm(args);
    return run;
}

int DominantClass(const std::vector<float>& stereo, double from, double to) {
    const auto c = testsupport::Chroma(stereo, 48000, from, to);
    int best = 0;
    for (int pc = 1; pc < 12; ++pc)
        if (c[pc] > c[best]) best = pc;
    return best;
}

}  // namespace

TEST(MoebiusRoomApp, FromTheHubHRidesTheViewAlongTheStripThePlanetsRiseBySemitonesAndEscapeGoesHome) {
    Folder f("ride");
    const std::string escape = "frame 1000 key down Escape\nframe 1006 key up Escape\n";
    // The three runs are independent: they run side by side.
    auto runFull = std::async(std::launch::async, [&] {
        return RunRoom(f, "full", std::string(kWalkToRoom8) + kRide + escape, 1200, false, true);
    });
    auto runFirst = std::async(std::launch::async, [&] {
        return RunRoom(f, "first", std::string(kWalkToRoom8) + kRide, kFirstPicture, true, false);
    });
    auto runSecond = std::async(std::launch::async, [&] {
        return RunRoom(f, "second", std::string(kWalkToRoom8) + kRide, kSecondPicture, true, false);
    });
    const RoomRun full = runFull.get();
    const RoomRun first = runFirst.get();
    const RoomRun second = runSecond.get();
    ASSERT_EQ(full.r.code, 0) << full.r.output;
    std::string missing;
    ASSERT_NE(testsupport::FindInOrder(full.r.output,
                                       {"Exit from  0Main -> 8:8Moebius", "sceneLoaded:8Moebius",
                                        "[GammeManagerMoebius] onStrip: True", "Escape pressed - returning to main menu",
                                        "sceneLoaded:0Main"},
                                       missing),
              std::string::npos)
        << "missing: " << missing << "\n"
        << full.r.output;
    EXPECT_FALSE(full.r.has("[DrawMoebius] No GammeManagerMoebius")) << full.r.output;

    // Riding, a planet passes every two seconds, each a semitone above the one before.
    const auto clip = engine::AudioClip::LoadFromFile(full.wav.string());
    ASSERT_TRUE(clip && clip->channels() == 2 && clip->frequency() == 48000);
    std::vector<float> sound(static_cast<std::size_t>(clip->samples()) * 2);
    ASSERT_TRUE(clip->GetData(sound.data(), sound.size(), 0));
    std::vector<int> heard;
    for (double t = 700 / 60.0; t + 2 < 1000 / 60.0; t += 2) heard.push_back(DominantClass(sound, t, t + 2));
    ASSERT_GE(heard.size(), 2u);
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_EQ((heard[i] - heard[i - 1] + 12) % 12, 1) << i;

    ASSERT_EQ(first.r.code, 0) << first.r.output;
    ASSERT_EQ(second.r.code, 0) << second.r.output;
    if (first.r.has("no off-screen OpenGL") || !fs::exists(first.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap a = engine::Bitmap::LoadFile(first.png.string());
    const engine::Bitmap b = engine::Bitmap::LoadFile(second.png.string());
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);
    // Carried 20 degrees along the strip, most of the picture has changed.
    long changed = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2) {
            const engine::Color32 p = a.at(x, y), q = b.at(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    EXPECT_GT(changed, 1280L * 720 / 4 / 20) << "of " << 1280L * 720 / 4;
}
