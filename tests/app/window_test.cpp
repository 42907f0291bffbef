// The museum in a real window under a virtual X server, worked with instant input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>


namespace {

// Hands the work to a shell script, which gets the program and a scratch folder, and judges the
// run by the words the script prints.
TEST(Window, AnInstantF1TogglesTheMenuAndAnInstantClickChangesTheTab) {
    const std::string work = (std::filesystem::temp_directory_path() / ("zelm-window-" + std::to_string(getpid()))).string();
    const std::string script = std::string(ZELM_SOURCE_DIR) + "/tests/app/window_taps.sh";
    std::string output;
    {
        // Error output is merged in, so a failed expectation below shows it too.
        FILE* p = popen(("bash " + script + " " + ZELM_BINARY + " " + work + " 2>&1").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) output += buf;
        pclose(p);
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    // Only output that begins with the marker skips the test; the same word further on does not.
    if (output.rfind("SKIP:", 0) == 0) GTEST_SKIP() << output;
    EXPECT_NE(output.find("MENU CLOSED"), std::string::npos) << output;
    EXPECT_NE(output.find("MENU OPENED"), std::string::npos) << output;
    EXPECT_NE(output.find("HELP SELECTED"), std::string::npos) << output;
}

}  // namespace
