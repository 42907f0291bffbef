// Cost of the logical input layer: the reads of a busy frame (every button, edge and axis
// as rooms, locomotion and panels ask for them), from the hand controllers and from the
// keyboard and mouse. One engine owns the process; the frame step alone is measured too.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_main.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "frame/input/zelm_input.hpp"

using namespace engine;
using namespace ZELMInputSystem;

namespace {

TestLoop& Loop() {
    static TestLoop* loop = [] {
        setenv("ZELM_QUIET", "1", 1);
        InputDevices::Install();
        auto* l = new TestLoop(1.0f / 60);
        l->start({{"Room", nullptr}});
        xr::ScriptedXR::AddControllers();
        l->step();
        return l;
    }();
    return *loop;
}

// Ten readers' worth: every logical button, its two edges, the four triggers and both sticks.
float ReadAFrame() {
    float sum = 0;
    for (int reader = 0; reader < 10; ++reader) {
        for (int b = 0; b < ButtonCount; ++b) {
            sum += ZELMInput::Get(Button(b)) + ZELMInput::GetDown(Button(b)) + ZELMInput::GetUp(Button(b));
        }
        for (int a = 0; a < 4; ++a) sum += ZELMInput::Get(Axis1D(a));
        sum += ZELMInput::Get(Axis2D::PrimaryThumbstick).x + ZELMInput::Get(Axis2D::SecondaryThumbstick).y;
    }
    return sum;
}

void BM_FrameStepOnly(benchmark::State& state) {
    TestLoop& loop = Loop();
    xr::ScriptedXR::SetDisplayRunning(state.range(0) != 0);
    for (auto _ : state) loop.step();
}
BENCHMARK(BM_FrameStepOnly)->Arg(0)->Arg(1);

// Arg 1: a headset display runs and the controllers are read; 0: keyboard and mouse.
void BM_FrameWith570Reads(benchmark::State& state) {
    TestLoop& loop = Loop();
    xr::ScriptedXR::SetDisplayRunning(state.range(0) != 0);
    for (auto _ : state) {
        loop.step();
        benchmark::DoNotOptimize(ReadAFrame());
    }
    state.SetItemsProcessed(state.iterations() * 10 * (3 * ButtonCount + 6));
}
BENCHMARK(BM_FrameWith570Reads)->Arg(0)->Arg(1);

}  // namespace

ZELM_BENCHMARK_MAIN();
