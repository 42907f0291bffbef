// F9 and F8 in every scene of the cycle, pressed as a visitor presses them: keys of a virtual X
// server reaching the museum's window. Each run walks a quarter of the cycle one way, so that
// every scene of it takes both keys once over the eight runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/build_list.hpp"
#include "support/run_zelm.hpp"
#include "support/temp_folder.hpp"
#include "support/virtual_display.hpp"

namespace fs = std::filesystem;

namespace {

struct KeyWalk {
    std::string name;
    std::string key;          // "F9" or "F8"
    std::vector<int> scenes;  // the start, then each scene a press leads to
};

void PrintTo(const KeyWalk& c, std::ostream* os) { *os << c.name; }

std::string SceneName(int buildIndex) { return museum::BuildList()[static_cast<std::size_t>(buildIndex)].name; }

class WindowKeys : public testing::TestWithParam<KeyWalk> {
protected:
    // Waits until `what` stands in the log more than `after` times.
    bool WaitFor(const std::string& what, int after, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (testsupport::Count(ReadText(log_), what) > after) return true;
            if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void TearDown() override {
        testsupport::Stop(pid_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string log_;
    fs::path dir_;
    pid_t pid_ = -1;
};

TEST_P(WindowKeys, EachPressGoesOnToTheNextSceneOfTheCycle) {
    const KeyWalk& walk = GetParam();
    testsupport::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << x.why();
    if (!testsupport::OnPath("xdotool")) GTEST_SKIP() << "xdotool is missing (scripts/install-deps installs it)";
    dir_ = fs::temp_directory_path() / ("zelm-window-keys-" + walk.name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = (dir_ / "out.txt").string();
    std::vector<std::string> argv{"env"};
    for (const auto& v : x.env()) argv.push_back(v);
    argv.insert(argv.end(), {"ZELM_QUIET=0", ZELM_BINARY, "--scene", std::to_string(walk.scenes.front()), "--frames",
                             "1000000", "--data", (dir_ / "data").string()});
    pid_ = testsupport::Spawn(argv, log_);
    ASSERT_GT(pid_, 0);
    const std::string xdo = "DISPLAY=" + x.display() + " xdotool ";
    const std::string kind = walk.key == "F9" ? "GoToNextScene: " : "GoPreviousScene: ";
    for (std::size_t k = 0; k + 1 < walk.scenes.size(); ++k) {
        const int from = walk.scenes[k], to = walk.scenes[k + 1];
        const std::string loaded = "sceneLoaded:" + SceneName(from) + " ";
        // Each scene of a walk comes once.
        ASSERT_TRUE(WaitFor(loaded, 0, 40))
            << "scene " << from << " did not load\n" << ReadText(log_);
        if (k == 0) {
            const auto id = testsupport::RunShell(xdo + "search --name '^ZELM$'");
            ASSERT_FALSE(id.output.empty()) << "no window";
            testsupport::RunShell(xdo + "windowfocus --sync " + id.output.substr(0, id.output.find('\n')));
        }
        // The scene's first frames go by before the visitor's finger does.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::string moved = kind + std::to_string(from) + " -> " + std::to_string(to);
        const int before = testsupport::Count(ReadText(log_), moved);
        testsupport::RunShell(xdo + "key " + walk.key);
        EXPECT_TRUE(WaitFor(moved, before, 20))
            << walk.key << " in scene " << from << " \"" << SceneName(from) << "\" did not go on to scene " << to
            << "\n" << ReadText(log_);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Cycle, WindowKeys,
                         testing::Values(KeyWalk{"F9FromTheHub", "F9", {0, 1, 2, 3, 4}},
                                         KeyWalk{"F9FromThePlanet4DRoom", "F9", {4, 5, 6, 8}},
                                         KeyWalk{"F9FromTheMoebiusRoom", "F9", {8, 10, 11, 12}},
                                         KeyWalk{"F9FromTheEntRoom", "F9", {12, 13, 14, 0}},
                                         KeyWalk{"F8FromTheHub", "F8", {0, 14, 13, 12}},
                                         KeyWalk{"F8FromTheEntRoom", "F8", {12, 11, 10, 8}},
                                         KeyWalk{"F8FromTheMoebiusRoom", "F8", {8, 6, 5, 4}},
                                         KeyWalk{"F8FromThePlanet4DRoom", "F8", {4, 3, 2, 1, 0}}),
                         [](const testing::TestParamInfo<KeyWalk>& i) { return i.param.name; });

}  // namespace
