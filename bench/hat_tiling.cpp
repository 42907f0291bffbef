// The hat tiling's pure parts: the geometry's self-check (every level built and measured) and
// the reading of the single timing file of the whole recording, as the build generates it.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "engine/base/resources.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"

namespace {

using namespace museum::RizezOvorido;

void BM_HatSelfCheck(benchmark::State& state) {
    for (auto _ : state) {
        bool ok = false;
        const std::string report = HatGeometry::SelfCheck(ok);
        if (!ok) {
            state.SkipWithError("the self-check failed");
            return;
        }
        benchmark::DoNotOptimize(report.data());
    }
}
BENCHMARK(BM_HatSelfCheck)->Unit(benchmark::kMicrosecond);

void BM_ParseWholeRecordingTiming(benchmark::State& state) {
    const std::optional<std::string> text = engine::Resources::LoadText("RizezOvorido/Hat/Chapeau_timing");
    if (!text) {
        state.SkipWithError("no generated RizezOvorido/Hat/Chapeau_timing");
        return;
    }
    std::size_t events = 0;
    for (auto _ : state) {
        int skipped = 0;
        const std::vector<HatEvent> all = HatTiming::Parse(*text, HatTiming::AllFileName, 0, {}, skipped);
        events = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["bytes"] = static_cast<double>(text->size());
}
BENCHMARK(BM_ParseWholeRecordingTiming)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
