// The allocations of the main thread in a steady frame of every scene of the build list, as
// the museum runs it (every system installed, see room_world.hpp), drawn off-screen at
// 1280x720: each scene is loaded and left to settle, then every timed iteration is one whole
// frame, GPU finished, with nothing added or changed by the benchmark. The counters give the
// median and the largest number of allocations in one frame (zero is the goal: a frame that
// only moves, turns, plays and draws what is there allocates nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "allocation_counter.hpp"
#include "app/build_list.hpp"
#include "bench/bench_main.hpp"
#include "bench/room_world.hpp"
#include "engine/core/scene.hpp"

namespace {

// The museum's whole build list, started in the hub.
bench::RoomWorld& Museum() {
    bench::RoomSetup setup;
    const std::vector<engine::SceneEntry> list = museum::BuildList();
    for (std::size_t i = 0; i < list.size(); ++i) setup.scenes.push_back({static_cast<int>(i), list[i].name, list[i].build});
    setup.install = museum::InstallEditions;
    return bench::RoomWorld::Get(setup);
}

void BM_SteadyFrameAllocations(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    bench::RoomWorld& w = Museum();
    w.Load(scene);
    w.loop.runFor(4);   // intro fades, first placements and the workers' loads
    std::vector<long> counts;
    counts.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const long before = benchsupport::ThreadAllocations();
        w.loop.step();
        w.render->finishGpu();
        counts.push_back(benchsupport::ThreadAllocations() - before);
    }
    std::sort(counts.begin(), counts.end());
    state.SetLabel(engine::SceneManager::SceneNameAtBuildIndex(scene));
    state.counters["median_allocs"] = counts.empty() ? 0 : static_cast<double>(counts[counts.size() / 2]);
    state.counters["max_allocs"] = counts.empty() ? 0 : static_cast<double>(counts.back());
}
BENCHMARK(BM_SteadyFrameAllocations)->DenseRange(0, 19)->ArgName("scene")->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

ZELM_BENCHMARK_MAIN();
