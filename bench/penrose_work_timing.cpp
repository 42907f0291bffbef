// The Penrose recorded work's timing: the generated default timing read into its sorted
// events, as a press of play does it after a change of song (goal: at most 5 ms), from the
// text in memory and from the resource file.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

namespace {

using namespace museum::RizezOvorido;

void BM_ReadGeneratedTiming(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    const std::optional<std::string> text = engine::Resources::LoadText(RizezOvoridoWorkPlayer::DefaultTimingResource);
    if (!text) {
        state.SkipWithError("the generated timing is missing");
        return;
    }
    std::size_t events = 0;
    for (auto _ : state) {
        const RizezOvoridoWorkTiming::Result r = RizezOvoridoWorkTiming::Read(*text);
        events = r.events.size();
        benchmark::DoNotOptimize(r.events.data());
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["bytes"] = static_cast<double>(text->size());
}
BENCHMARK(BM_ReadGeneratedTiming)->Unit(benchmark::kMillisecond);

void BM_LoadAndReadGeneratedTiming(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    for (auto _ : state) {
        const std::optional<std::string> text =
            engine::Resources::LoadText(RizezOvoridoWorkPlayer::DefaultTimingResource);
        if (!text) {
            state.SkipWithError("the generated timing is missing");
            return;
        }
        const RizezOvoridoWorkTiming::Result r = RizezOvoridoWorkTiming::Read(*text);
        benchmark::DoNotOptimize(r.events.data());
    }
}
BENCHMARK(BM_LoadAndReadGeneratedTiming)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
