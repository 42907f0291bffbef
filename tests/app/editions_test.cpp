// The three phone editions as desktop programs: each starts in its own scene, in flat mode at
// once, on a portrait screen of phone proportions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/app.hpp"
#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

namespace {
namespace fs = std::filesystem;

// Looks for the edition in the folder that holds the zelm binary, so the programs have to be built
// side by side.
testsupport::ZelmRun RunEdition(const std::string& program, const std::string& args) {
    const std::string bin = (fs::path(ZELM_BINARY).parent_path() / program).string();
    return testsupport::RunShell("ZELM_QUIET=0 " + bin + " " + args);
}

}  // namespace

TEST(Editions, EachStartsInItsSceneInFlatModeOnAPortraitScreen) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-editions-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by an earlier run could still hold an old
    // screenshot.
    fs::remove_all(dir);
    struct Case {
        const char* program;
        int scene;
        const char* name;
    };
    for (Case c : {Case{"zelm-quastel", 16, "QuastelCompass"}, Case{"zelm-pelvo", 18, "PELVOPi"},
                   Case{"zelm-ombrix", 19, "OmbrixRizezOvorido"}}) {
        // Each edition gets its own picture and data folder, so none can pass on the files of the
        // one before.
        const fs::path shot = dir / (std::string(c.program) + ".png");
        auto r = RunEdition(c.program, "--headless --frames 30 --data " + (dir / c.program).string() + " --screenshot " +
                                           shot.string());
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(r.has(std::string("[zelm] ") + c.program + ": the phone edition in flat mode (no headset runtime), "
                                                                  "450x1000 portrait"))
            << r.output;
        EXPECT_TRUE(r.has("[zelm] Started in scene " + std::to_string(c.scene) + " \"" + c.name + "\"")) << r.output;
        EXPECT_FALSE(r.has("init attempt")) << "no headset runtime is tried";
        // Without off-screen OpenGL there is no picture to load. Only the size checks are skipped;
        // the checks on the log have already run for this edition.
        if (r.has("no off-screen OpenGL")) continue;
        const engine::Bitmap img = engine::Bitmap::LoadFile(shot.string());
        // The picture must have the same 450x1000 that the log line announced.
        EXPECT_EQ(img.width, 450);
        EXPECT_EQ(img.height, 1000);
    }
    // Their options are the museum's but for the scene, the headset and the theater's folder.
    auto bad = RunEdition("zelm-pelvo", "--scene 1 --headless --frames 1");
    // An edition's scene is fixed, so the option is refused with exit code 2 instead of being
    // ignored.
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.has("zelm-pelvo: --scene is not an option of zelm-pelvo")) << bad.output;
    // These ask the edition table directly, without starting a program. The museum itself is not
    // an edition, so its name gives a null pointer.
    EXPECT_EQ(museum::FindEdition("quastel")->scene, 16);
    EXPECT_TRUE(museum::FindEdition("quastel")->mouseAsTouch);
    EXPECT_FALSE(museum::FindEdition("pelvo")->mouseAsTouch);
    EXPECT_EQ(museum::FindEdition("museum"), nullptr);
    fs::remove_all(dir);
}

TEST(Editions, ThePiEditionsRainIsCaughtAndDrawnAndATapOnTheSkyButtonTurnsTheSky) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-pelvo-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The sky button sits at the right end of the panel's last row, at (362, 24) of the 450 × 1000 screen.
    const fs::path script = dir / "taps.txt";
    {
        // Closed at the end of this block, so the taps are on disk before the program starts and
        // reads them.
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Pressed at frame 100 and released at frame 102, which makes a short tap at one spot.
        std::fputs("frame 100 touch down 1 362 24\nframe 102 touch up 1\n", f);
        std::fclose(f);
    }
    // Of the 900 frames about 800 remain after the tap, time for the rain to fall and be caught.
    // The log is searched for "Caught " without a number, as the count is not fixed here.
    auto r = RunEdition("zelm-pelvo", "--headless --frames 900 --data " + (dir / "data").string() +
                                          " --input-script " + script.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("[Apk_PiEventSystemFix] EventSystem now uses the touch and mouse UI module in PELVOPi.")) << r.output;
    EXPECT_TRUE(r.has("[Apk_PiSkyToggle] Sky → My sky (rotating)")) << r.output;
    EXPECT_TRUE(r.has("[OstrelSphereTrigger] Caught ")) << r.output;
    fs::remove_all(dir);
}
