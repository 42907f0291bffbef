// The memory of long runs of the app itself, as a user starts it:
// `zelm --headless --scene N --frames F --screenshot FILE` for 300 and for 3,000 frames, in
// the built rooms (the hub 0, the Orbifold room 1, the theater 6) and in a room not built
// yet (3); the peak resident memory of each finished process, in MB, and the ratio of the
// long run's to the short one's. With a display (DISPLAY set, a virtual X server will do)
// the same runs in a window too (`--screenshot` without `--headless`).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/child_run.hpp"

namespace {

// The peak resident memory of one run, in MB (negative when it failed).
double PeakMegabytes(int scene, int frames, bool window) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zelm-bench-memory-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args{ZELM_APP_PATH, "--scene", std::to_string(scene), "--frames", std::to_string(frames),
                                  "--seed", "7", "--data", (dir / "data").string(), "--screenshot",
                                  (dir / "shot.png").string()};
    if (!window) args.insert(args.begin() + 1, "--headless");
    rusage usage{};
    if (!benchsupport::RunQuietly(std::move(args), usage)) {
        fs::remove_all(dir);
        return -1;
    }
    fs::remove_all(dir);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void BM_PeakMemoryOf300And3000Frames(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const bool window = state.range(1) != 0;
    double shortRun = 0, longRun = 0;
    for (auto _ : state) {
        shortRun = PeakMegabytes(scene, 300, window);
        longRun = PeakMegabytes(scene, 3000, window);
    }
    if (shortRun <= 0 || longRun <= 0) state.SkipWithError("the app did not finish its run");
    state.counters["MB_at_300"] = shortRun;
    state.counters["MB_at_3000"] = longRun;
    state.counters["ratio"] = shortRun > 0 ? longRun / shortRun : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    for (int window : {0, 1}) {
        if (window && !display) continue;
        for (int scene : {0, 1, 3, 6})
            benchmark::RegisterBenchmark("BM_PeakMemoryOf300And3000Frames", BM_PeakMemoryOf300And3000Frames)
                ->Args({scene, window})
                ->ArgNames({"scene", "window"})
                ->Iterations(1)
                ->Unit(benchmark::kSecond)
                ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
