/*
 * Runs the zelm program with different SDL drivers and reads its exit code and printed log to see
 * which audio output it picked: the stepped null device, the real-time null device or a sound
 * device.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_zelm.hpp"

using testsupport::RunZelm;
using testsupport::ZelmRun;

namespace {
// Resumes one character after each hit, so overlapping matches count too.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(AppAudio, HeadlessRunsMixOnTheSteppedNullDevice) {
    // The process id keeps test processes running at the same time out of each other's data
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("zelm-audio-headless-" + std::to_string(getpid()));
    ZelmRun r = RunZelm("--headless --frames 10 --data " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("[Audio] Output: null device stepped by the frame at 48000 Hz.")) << r.output;
}

// Window runs: the GL driver leaks a small block at exit under the leak checker.
TEST(AppAudio, AWindowRunWithoutASoundCardFallsBackToRealTimeAndSaysSoOnce) {
    auto dir = std::filesystem::temp_directory_path() / ("zelm-audio-nocard-" + std::to_string(getpid()));
    // No SDL driver has this name, so opening the sound device must fail, while the offscreen
    // video driver still provides a window.
    ZelmRun r = RunZelm("--frames 20 --data " + dir.string(), "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=nosuchdriver");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Count(r.output, "[Audio] No sound device could be opened"), 1) << r.output;
    EXPECT_TRUE(r.has("playing on the null device in real time.")) << r.output;
    EXPECT_TRUE(r.has("[zelm] Started in scene 0")) << r.output;
}

TEST(AppAudio, AWindowRunOpensTheSoundDevice) {
    auto dir = std::filesystem::temp_directory_path() / ("zelm-audio-device-" + std::to_string(getpid()));
    // SDL's dummy driver opens without any hardware, so the normal device path runs on a machine
    // with no sound card.
    ZelmRun r = RunZelm("--frames 20 --data " + dir.string(), "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("[Audio] Output: sound device (SDL driver dummy")) << r.output;
}
