// Costs of the autopilot's scheduler per subdivision event, of picking the nearest of a
// room's candidates, and of reading and converting a room manual.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_main.hpp"
#include "engine/base/resources.hpp"
#include "engine/ui/markdown.hpp"
#include "services/autopilot/autopilot_base.hpp"
#include "services/manual/manual_reader.hpp"

using namespace museum;

namespace {

class BenchPilot : public AutopilotBase {
public:
    int next = 0;
    int PickNextAutopilotState() override { return next++ % 1365; }
    void ExecuteMove(int index) override { benchmark::DoNotOptimize(index); }
    void activate() {
        _active = true;
        _nextTickSub = -1;
    }
};

// One subdivision event, announcements and ticks included (a move every 48 events).
void BM_SchedulerSubdivision(benchmark::State& state) {
    BenchPilot pilot;
    pilot.activate();
    int raw = 0;
    for (auto _ : state) {
        pilot.OnSubdivisionHandler(raw);
        raw = (raw + 1) % AutopilotBase::SubsPerLoop;
    }
}
BENCHMARK(BM_SchedulerSubdivision);

// The eight one-voice neighbours of a chord, by a distance.
void BM_PickNearestOfEight(benchmark::State& state) {
    std::vector<int> candidates{3, 17, 44, 101, 230, 512, 777, 1300};
    for (auto _ : state)
        benchmark::DoNotOptimize(AutopilotBase::PickNearest(candidates, [](int c) { return static_cast<float>(c % 7); }));
}
BENCHMARK(BM_PickNearestOfEight);

void BM_ParseHubManual(benchmark::State& state) {
    std::string text = engine::Resources::LoadText("Texts/Scene0").value_or("");
    for (auto _ : state) benchmark::DoNotOptimize(ZelM::Manual::ManualReader::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHubManual);

void BM_ConvertHubManual(benchmark::State& state) {
    std::string text = engine::Resources::LoadText("Texts/Scene0").value_or("");
    for (auto _ : state) benchmark::DoNotOptimize(engine::ui::MarkdownToRichText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertHubManual);

}  // namespace

ZELM_BENCHMARK_MAIN();
