/*
 * Runs the program headless on small input scripts and judges it by its exit code and printed
 * output. Each script is written into a temporary folder and its path put on the command line, so
 * the option, the reading and the replay are tested together. Good scripts must end with code 0
 * and print their events; bad ones must end with code 2. One test also calls the option parser
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/app.hpp"
#include "support/run_zelm.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"

using testsupport::RunZelm;

namespace {
// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is handed to another process.
std::string WriteScript(const TempFolder& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(App, InputScriptIsReplayedFrameByFrame) {
    // The Up arrow held for one second at 60 frames a second.
    const TempFolder dir;
    std::string script = WriteScript(dir, "zelm-hold-up.txt",
                                     "frame 1 key down Up\n"
                                     "frame 61 key up Up\n"
                                     "frame 70 mouse move 640 360\n");
    // The last event is at frame 70, so 90 frames leave room for all three to be replayed.
    auto r = RunZelm("--headless --frames 90 --data " + dir / "data" + " --input-script " + script);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("[zelm] Replaying 3 input events from " + script)) << r.output;
    EXPECT_TRUE(r.has("[InputScript] frame 1: key down Up")) << r.output;
    EXPECT_TRUE(r.has("[InputScript] frame 61: key up Up")) << r.output;
    EXPECT_TRUE(r.has("[InputScript] frame 70: mouse move 640 360")) << r.output;

    EXPECT_EQ(museum::ParseOptions({"--input-script", "x.txt"}).inputScript, "x.txt");
    // The option as last word, without its value, must give an error text.
    EXPECT_FALSE(museum::ParseOptions({"--input-script"}).error.empty());
}

TEST(App, BadInputScriptsStopTheStart) {
    const TempFolder dir;
    std::string script = WriteScript(dir, "zelm-bad-script.txt", "frame 1 key down Up\nframe 2 key down Hyper\n");
    auto r = RunZelm("--headless --frames 5 --input-script " + script);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.has("zelm: input script " + script + " line 2: unknown key 'Hyper'")) << r.output;
    EXPECT_FALSE(r.has("Started in scene"));
    r = RunZelm("--headless --frames 5 --input-script /nonexistent/zelm.txt");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.has("cannot read /nonexistent/zelm.txt")) << r.output;
    // A named pipe is refused at once (timeout(1) ends the run that would wait for a writer).
    const testsupport::Fifo pipe((std::filesystem::temp_directory_path() / ("zelm-script-pipe-" + std::to_string(::getpid()))).string());
    // timeout exits with 124 when it has to end the command, so the 2 expected below also shows
    // that the program stopped by itself.
    r = testsupport::RunShell("ZELM_QUIET=0 timeout 60 " + std::string(ZELM_BINARY) + " --headless --frames 5 --input-script " +
                              pipe.path);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.has("zelm: input script cannot read " + pipe.path + ": Not a regular file")) << r.output;
}

TEST(App, TapsWithinOneFrameAreNotLost) {
    // F1 pressed and released in one frame closes the hub's menu (open at start) and opens it
    // again; a click within one frame on its "Help" tab selects the tab.
    const TempFolder dir;
    // Down and up share a frame number: comparing key states between frames alone would show no
    // change. The pointer moves ten frames before the click, so it already rests on the tab.
    std::string script = WriteScript(dir, "zelm-taps.txt",
                                     "frame 200 key down F1\n"
                                     "frame 200 key up F1\n"
                                     "frame 240 key down F1\n"
                                     "frame 240 key up F1\n"
                                     "frame 280 mouse move 224 443\n"
                                     "frame 290 mouse down left\n"
                                     "frame 290 mouse up left\n");
    // The process id keeps test runs side by side out of each other's data.
    auto data = std::filesystem::temp_directory_path() / ("zelm-taps-" + std::to_string(getpid()));
    auto r = RunZelm("--headless --frames 320 --data " + data.string() + " --input-script " + script);
    std::filesystem::remove_all(data);
    EXPECT_EQ(r.code, 0) << r.output;
    auto count = [&](const std::string& s) {
        int n = 0;
        // Resumes one character after each hit; no hit gives 0.
        for (auto p = r.output.find(s); p != std::string::npos; p = r.output.find(s, p + 1)) ++n;
        return n;
    };
    // Once as the menu opens at start, once more after the second tap.
    EXPECT_EQ(count("[SettingsPanel] RestoreFromPersistedState"), 2) << r.output;
    EXPECT_TRUE(r.has("EXECUTING CLICK ON: Help")) << r.output;
    EXPECT_TRUE(r.has("Closing via tab-click FIX 3: tab='Help'")) << r.output;
}
