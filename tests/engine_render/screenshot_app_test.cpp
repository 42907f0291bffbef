// The museum binary's screenshot option, headless (off-screen through EGL).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <filesystem>

#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

using testsupport::RunZelm;

TEST(ScreenshotOption, HeadlessRunWritesThePictureAfterItsFrames) {
    auto dir = std::filesystem::temp_directory_path() / ("zelm-shot-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = (dir / "hub.png").string();
    std::filesystem::remove(file);
    auto r = RunZelm("--headless --frames 3 --screenshot " + file + " --data " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("[Screenshot] " + file + " (1280x720, frame 3)")) << r.output;
    EXPECT_TRUE(r.has("after 3 frames")) << r.output;
    engine::Bitmap img = engine::Bitmap::LoadFile(file);
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    // The tests' runs draw only the picture's frame and the one before it; drawn at every frame,
    // it is the same picture (the rasteriser's threads may round a few pixels by a step).
    auto every = RunZelm("--headless --frames 3 --screenshot " + (dir / "every.png").string() + " --data " + (dir / "every").string(),
                         "ZELM_SCREENSHOT_FRAME_ONLY=0");
    ASSERT_EQ(every.code, 0) << every.output;
    const engine::Bitmap drawnEachFrame = engine::Bitmap::LoadFile((dir / "every.png").string());
    ASSERT_EQ(drawnEachFrame.width, img.width);
    int differing = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const engine::Color32 p = img.at(x, y), q = drawnEachFrame.at(x, y);
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6;
        }
    EXPECT_EQ(differing, 0);

    // A file that cannot be written is a failed run, not a silent one.
    auto bad = RunZelm("--headless --screenshot " + (dir / "no-such-dir" / "x.png").string() + " --data " + dir.string());
    EXPECT_NE(bad.code, 0) << bad.output;
    EXPECT_TRUE(bad.has("was not written")) << bad.output;
}
