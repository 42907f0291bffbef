// The tiling edition's help as a visitor meets it in "zelm-ombrix": Help from the Hat tab,
// About, then Quit and Yes, by taps at the places the portrait screen shows them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_zelm.hpp"

namespace fs = std::filesystem;

TEST(OmbrixHelpProgram, HelpFromHatThenAboutThenQuitAndYesEndsOnceTheSoundAndTheFlushAreDone) {
    // The process id keeps test processes running at the same time out of each other's folder, and
    // the removal below clears what an earlier process with the same id left behind.
    const fs::path dir = fs::temp_directory_path() / ("zelm-ombrix-help-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "taps.txt";
    // Every tap goes down in one frame and up in the next, and ten frames lie between taps so that
    // the page or dialog is there before it is touched.
    std::ofstream(script) << "frame 30 touch down 1 244 365\nframe 31 touch up 1\n"    // Hat
                             "frame 40 touch down 1 341 365\nframe 41 touch up 1\n"    // Help
                             "frame 50 touch down 1 405 85\nframe 51 touch up 1\n"     // About
                             "frame 60 touch down 1 373 124\nframe 61 touch up 1\n"    // Quit
                             "frame 70 touch down 1 201 488\nframe 71 touch up 1\n";   // Yes
    const std::string bin = (fs::path(ZELM_BINARY).parent_path() / "zelm-ombrix").string();
    // The 600 frames are only an upper limit in case the quit never comes; the last tap ends at
    // frame 71.
    auto r = testsupport::RunShell("ZELM_QUIET=0 " + bin + " --headless --frames 600 --data " + (dir / "data").string() +
                                   " --input-script " + script.string());
    EXPECT_EQ(r.code, 0) << r.output;
    const char* inOrder[] = {"[OmbrixHelpPages] Help pages: 1 ItemHelpIntro,", "[InputScript] frame 70:",
                             "[Apk_HelpTabButtons] Quit: \"Bye...\"", "[Ombrix_SessionAnalytics]",
                             "[Apk_HelpTabButtons] Quitting, ", "[zelm] Quitting after"};
    std::size_t at = 0;
    for (const char* line : inOrder) {
        // Each search starts where the previous line was found, so the lines must appear in this
        // order and not merely somewhere in the output.
        const std::size_t found = r.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << r.output;
        at = found;
    }
    // Reaching the frame limit would also end the run, so that ending is ruled out explicitly.
    EXPECT_FALSE(r.has("[zelm] Quitting after 600 frames")) << "the program ends by its quit";
    fs::remove_all(dir);
}
