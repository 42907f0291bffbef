// The tiling edition as a program: "zelm-ombrix" starts in its scene in portrait, logs its
// render line once, and shows the tiling above its menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

namespace fs = std::filesystem;

TEST(OmbrixProgram, StartsInPortraitWithTheRenderLineLoggedAndTheTilingInView) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-ombrix-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path shot = dir / "ombrix.png";
    const std::string bin = (fs::path(ZELM_BINARY).parent_path() / "zelm-ombrix").string();
    auto r = testsupport::RunShell("ZELM_QUIET=0 " + bin + " --headless --frames 120 --data " + (dir / "data").string() +
                                   " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("450x1000 portrait")) << r.output;
    const std::string line = "[OmbrixPhoneStartup] Quality 'High' (level 2), render pipeline 'none'";
    ASSERT_TRUE(r.has(line)) << r.output;
    EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << "logged once";
    EXPECT_TRUE(r.has("screen 450x1000 @ 96 dpi, orientation Portrait, skybox 'Mountain panorama'.")) << r.output;
    EXPECT_TRUE(r.has("[RizezOvoridoWorkPlayer] Spatial mode at start: StereoMix (phone).")) << r.output;
    EXPECT_FALSE(r.has("[OmbrixCloseCross] No")) << r.output;
    if (r.has("no off-screen OpenGL")) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no off-screen drawing here";
    }
    const engine::Bitmap img = engine::Bitmap::LoadFile(shot.string());
    ASSERT_EQ(img.width, 450);
    ASSERT_EQ(img.height, 1000);
    // The upper part of the screen is the tiling: its violet and green rhombi, not the sky.
    int coloured = 0, total = 0;
    for (int y = 150; y < 650; y += 10)
        for (int x = 10; x < 440; x += 10) {
            const engine::Color32 c = img.at(x, y);
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            coloured += hi - lo > 50;
            ++total;
        }
    EXPECT_GT(coloured, total * 3 / 4);
    fs::remove_all(dir);
}
