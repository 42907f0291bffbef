// The room as a visitor meets it: from the hub through door 13, the Pi tab of the menu, the
// rain raised five times to its highest, the default song of 314 digits to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include <sndfile.h>

#include <cmath>

#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// The hub's door 13 is ahead and to the right of the spawn point. Screen positions (origin
// bottom left) of the attached menu at 1280 x 720: the Pi tab, then the rain's plus button.
std::string Clicks(int frame, int x, int y) {
    return "frame " + std::to_string(frame) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           "frame " + std::to_string(frame + 2) + " mouse down Left\nframe " + std::to_string(frame + 3) +
           " mouse up Left\n";
}

// After the rain is raised: the recap panel opened, its fast replay, and the save once the
// replay has ended (the menu and the panel side by side, as attached).
std::string RecapScript() {
    std::string s;
    const std::string rain = "frame 30 key down Up\nframe 372 key up Up\nframe 372 key down Right\nframe 600 key up Right\n";
    s += rain + Clicks(640, 359, 444);
    s += "frame 650 mouse move 560 213\n";
    for (int f = 652; f <= 668; f += 4)
        s += "frame " + std::to_string(f) + " mouse down Left\nframe " + std::to_string(f + 1) + " mouse up Left\n";
    return s + Clicks(1500, 612, 279) + Clicks(1520, 791, 88) + Clicks(1780, 920, 88);
}

std::string Script() {
    std::string s =
        "frame 30 key down Up\n"
        "frame 372 key up Up\n"
        "frame 372 key down Right\n"
        "frame 600 key up Right\n"
        "frame 640 mouse move 359 444\n"
        "frame 642 mouse down Left\n"
        "frame 643 mouse up Left\n"
        "frame 650 mouse move 560 213\n";
    for (int f = 652; f <= 668; f += 4)
        s += "frame " + std::to_string(f) + " mouse down Left\nframe " + std::to_string(f + 1) + " mouse up Left\n";
    // The menu closed, so that the picture shows the tower.
    return s + "frame 700 key down F1\nframe 701 key up F1\n";
}

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path png;
};

RoomRun RunRoom(const std::string& name, int frames, bool picture, const std::string& script = Script()) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-pi-room-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    RoomRun run;
    std::string args = "--headless --seed 3 --frames " + std::to_string(frames) + " --data " + (dir / "data").string() +
                       " --input-script " + scriptFile.string();
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("pi-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    // With the picture, the software rasteriser builds its shaders on the main thread, whose
    // thread-local blocks of the driver's late-loaded libraries the leak checker's thread-local
    // scan misreads and crashes on at exit. Without that scan the check can only find more,
    // never less; what those libraries keep in their thread-locals is suppressed.
    run.r = testsupport::RunZelm(args, picture ? "LSAN_OPTIONS=\"$LSAN_OPTIONS:use_tls=0\"" : "");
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

TEST(PiRoomApp, CaughtBallsSoundAndTheRecapReplaysThemIntoAWavWithThePianosOnsets) {
    const RoomRun run = RunRoom("recap", 1840, false, RecapScript());
    const std::string& out = run.r.output;
    ASSERT_EQ(run.r.code, 0) << out;
    const std::vector<std::string> inOrder = {"sceneLoaded:13Pi", "[OstrelSphereTrigger] Caught ",
                                              "EXECUTING CLICK ON: RecapPanel", "EXECUTING CLICK ON: RecapFast",
                                              "EXECUTING CLICK ON: RecapSave", "Pi replay WAV saved: "};
    std::size_t at = 0;
    for (const auto& line : inOrder) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << out;
        at = found + line.size();
    }
    // The caught notes before the replay, and the file the save names.
    int caught = 0;
    for (std::size_t p = out.find("Caught "); p != std::string::npos && p < at; p = out.find("Caught ", p + 1)) ++caught;
    EXPECT_GE(caught, 5);
    const std::string path = out.substr(at, out.find('\n', at) - at);
    EXPECT_NE(path.find("/ZelM_PiReplays/PiReplay_"), std::string::npos) << path;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_GT(info.frames, 48000);
    std::vector<float> wav(static_cast<std::size_t>(info.frames) * 2);
    sf_read_float(f, wav.data(), static_cast<sf_count_t>(wav.size()));
    sf_close(f);
    // Onsets: the loudness of 10 ms windows jumping up (the piano's hammer).
    std::vector<double> rms;
    for (std::size_t i = 0; i + 960 <= wav.size(); i += 960) {
        double sum = 0;
        for (std::size_t k = i; k < i + 960; ++k) sum += double(wav[k]) * wav[k];
        rms.push_back(std::sqrt(sum / 960));
    }
    int onsets = 0;
    for (std::size_t w = 1; w < rms.size(); ++w)
        if (rms[w] > 0.01 && rms[w] > 1.8 * rms[w - 1] + 1e-4) ++onsets;
    EXPECT_GE(onsets, 5) << "the replayed notes";
}
