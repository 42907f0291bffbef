// The whole application: a visitor walks from the hub into a room and comes back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_zelm.hpp"

using testsupport::RunZelm;

TEST(WalkApp, FromTheHubThroughTheFirstDoorAndBackWithEscape) {
    const auto dir = std::filesystem::temp_directory_path() / ("zelm-walk-through-door-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "walk.txt";
    // From the spawn point the first door is behind and to the left: arrow keys only.
    std::ofstream(script) << "frame 30 key down Left\n"
                             "frame 110 key up Left\n"
                             "frame 110 key down Down\n"
                             "frame 300 key up Down\n"
                             "frame 360 key down Escape\n"
                             "frame 366 key up Escape\n";
    auto r = RunZelm("--headless --frames 560 --data " + (dir / "data").string() + " --input-script " + script.string());
    EXPECT_EQ(r.code, 0) << r.output;
    const std::vector<std::string> inOrder = {
        "[LocoMainMini_v3] Position restored to: (10.00, 5.00, -7.00)",
        "--> Touch Cube CollXR Origin (XR Rig)",
        "Exit from  0Main -> 1:1Orbifold",
        "To Position (6.76, 5.00, -7.49)",
        "sceneLoaded:1Orbifold",
        "Escape pressed - returning to main menu",
        "Returning to main menu in 2 seconds...",
        "Returning to main menu after delay",
        "[LocoMainMini_v3] Position restored to: (10.00, 5.00, -7.00)",
    };
    std::string missing;
    ASSERT_NE(testsupport::FindInOrder(r.output, inOrder, missing), std::string::npos) << "missing: " << missing << "\n" << r.output;
    // Escape held only briefly: one return, not two.
    EXPECT_EQ(r.output.find("Escape pressed", r.output.find("Escape pressed") + 1), std::string::npos);
    std::filesystem::remove_all(dir);
}
