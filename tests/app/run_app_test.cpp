/*
 * Runs the built program through a command line and judges it by its exit code and printed output,
 * while the option parser is called directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/app.hpp"
#include "support/run_zelm.hpp"

using testsupport::RunZelm;
using testsupport::ZelmRun;

TEST(App, HeadlessRunOfAFixedNumberOfFramesExitsCleanly) {
    // The process id keeps test runs going on at the same time out of each other's data folder.
    auto dir = std::filesystem::temp_directory_path() / ("zelm-app-test-" + std::to_string(getpid()));
    // Without the tests' folder setting the app reads the streaming folder the build made.
    ZelmRun r = RunZelm("--headless --frames 120 --seed 7 --data " + dir.string(), "env -u ZELM_STREAMING");
    EXPECT_EQ(r.code, 0) << r.output;
    // No --scene is passed, so the start falls to scene 0.
    EXPECT_NE(r.output.find("[zelm] Started in scene 0 \"0Main\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("after 120 frames"), std::string::npos) << r.output;
}

TEST(App, OptionsAreReadAndBadOnesRefused) {
    auto o = museum::ParseOptions({"--scene", "3", "--frames", "10", "--headless", "--seed", "42", "--data", "/tmp/x"});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.scene, 3);
    EXPECT_EQ(o.frames, 10);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // A value that is no number, a missing value and an unknown option must each leave an error
    // text.
    EXPECT_FALSE(museum::ParseOptions({"--scene", "x"}).error.empty());
    EXPECT_FALSE(museum::ParseOptions({"--frames"}).error.empty());
    EXPECT_FALSE(museum::ParseOptions({"--bogus"}).error.empty());
    // Unlike x, 99 is a number, but no scene has that index.
    ZelmRun r = RunZelm("--scene 99 --headless");
    EXPECT_EQ(r.code, 2);
}
