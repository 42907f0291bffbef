// Every scene as a visitor first meets it in a real window, on a virtual X server of 1600 x 900
// without a window manager, whose pointer stands in the middle of the screen and so in the
// window as it opens: the first frames show what the off-screen run of the same scene shows.
// A view turned away by the pointer's first place, covered, or black shows other things almost
// everywhere; what moves on its own (films, autopilots) changes a few parts only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/build_list.hpp"
#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"
#include "support/virtual_display.hpp"

namespace fs = std::filesystem;

namespace {

struct SceneCase {
    std::string name;      // the test's name
    std::string program;   // "zelm" or an edition's program
    int scene = -1;        // the museum's --scene, -1 for an edition
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

std::vector<SceneCase> Cases() {
    std::vector<SceneCase> cases;
    const auto list = museum::BuildList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        std::string name = "Scene" + std::to_string(i) + "_";
        for (char c : list[static_cast<std::size_t>(i)].name)
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        cases.push_back({name, "zelm", i});
    }
    for (const char* p : {"zelm-pelvo", "zelm-quastel", "zelm-ombrix"}) {
        std::string name = p;
        std::replace(name.begin(), name.end(), '-', '_');
        cases.push_back({name, p, -1});
    }
    return cases;
}

// The picture as a grid of cells, whatever its size (the editions' window is fitted to the
// display, their off-screen picture is the phone's own size): a cell shows something when its
// brightness varies within it (an edge, a label, a shape), and is plain otherwise.
constexpr int kCols = 32, kRows = 18;

std::vector<bool> Detailed(const engine::Bitmap& b) {
    std::vector<double> sum(kCols * kRows, 0), sum2(kCols * kRows, 0);
    std::vector<int> count(kCols * kRows, 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const std::size_t k = static_cast<std::size_t>(y * kRows / b.height * kCols + x * kCols / b.width);
            const engine::Color32 c = b.at(x, y);
            const double l = (c.r + c.g + c.b) / 3.0;
            sum[k] += l;
            sum2[k] += l * l;
            ++count[k];
        }
    std::vector<bool> detailed(sum.size());
    for (std::size_t k = 0; k < sum.size(); ++k) {
        const double n = std::max(1, count[k]), mean = sum[k] / n;
        detailed[k] = sum2[k] / n - mean * mean > 8.0 * 8.0;
    }
    return detailed;
}

// Of the cells that show something in either picture, the share that shows it in one only. The
// pictures' colours are not compared: a film or an autopilot changes them in a second.
float DifferingShare(const engine::Bitmap& a, const engine::Bitmap& b) {
    const auto da = Detailed(a), db = Detailed(b);
    int either = 0, one = 0;
    for (std::size_t k = 0; k < da.size(); ++k) {
        either += da[k] || db[k];
        one += da[k] != db[k];
    }
    return either ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

int DetailedCells(const engine::Bitmap& b) {
    const auto d = Detailed(b);
    return static_cast<int>(std::count(d.begin(), d.end(), true));
}

// The game time a run's screenshot was taken at, from its log; -1 when it is not there.
double ShotTime(const std::string& log) {
    const std::size_t at = log.find("[Screenshot] ");
    const std::size_t t = at == std::string::npos ? at : log.find(") at ", at);
    return t == std::string::npos ? -1 : std::atof(log.c_str() + t + 5);
}

class WindowScenes : public testing::TestWithParam<SceneCase> {};

TEST_P(WindowScenes, TheFirstFramesInAWindowShowWhatTheOffScreenRunShows) {
    const SceneCase& c = GetParam();
    testsupport::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << x.why();
    const char* keep = std::getenv("ZELM_KEEP_RENDERS");
    const fs::path dir = fs::temp_directory_path() / ("zelm-window-scene-" + c.name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shots = keep && *keep ? fs::path(keep) : dir;
    const std::string program = (fs::path(ZELM_BINARY).parent_path() / c.program).string();
    const std::string scene = c.scene >= 0 ? " --scene " + std::to_string(c.scene) : "";
    const std::string window = (shots / (c.name + "-window.png")).string();
    const std::string offscreen = (shots / (c.name + "-offscreen.png")).string();
    const std::string run = "ZELM_QUIET=0 " + program + scene + " --seed 7 --data ";
    // The window first; the off-screen run then takes its picture at about the same game time,
    // which the window's frames reach sooner or later as the machine is loaded (within its
    // first one and a half seconds, which the off-screen frames draw in a few seconds).
    constexpr int kWindowFrames = 12;
    const testsupport::ZelmRun w = testsupport::RunShell(x.envPrefix() + run + (dir / "w").string() + " --frames " +
                                                         std::to_string(kWindowFrames) + " --screenshot " + window);
    const double t = ShotTime(w.output);
    ASSERT_TRUE(w.code == 0 && t >= 0) << w.output;
    const int frames = std::clamp(static_cast<int>(std::lround(t * 60)), kWindowFrames, 90);
    const testsupport::ZelmRun h = testsupport::RunShell(run + (dir / "h").string() + " --headless --frames " +
                                                         std::to_string(frames) + " --screenshot " + offscreen);
    ASSERT_EQ(h.code, 0) << h.output;
    const engine::Bitmap wp = engine::Bitmap::LoadFile(window), hp = engine::Bitmap::LoadFile(offscreen);
    ASSERT_FALSE(wp.empty() || hp.empty());
    if (c.scene < 0) {   // an edition's phone window, fitted to the display's 900 pixels
        EXPECT_EQ(wp.width, 364);
        EXPECT_EQ(wp.height, 810);
    }
    EXPECT_GT(DetailedCells(wp), kCols * kRows / 20) << c.name << ": the window shows an empty or black picture";
    EXPECT_LT(DifferingShare(wp, hp), 0.25f)
        << c.name << ": the window's first frames do not show what the off-screen run shows at " << t
        << " s (the view faces elsewhere or is covered); the pictures are kept in ZELM_KEEP_RENDERS when it is set";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, WindowScenes, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SceneCase>& i) { return i.param.name; });

}  // namespace
