// The tiling room's view presets: a glide that reshapes the tiles, between the shipped half
// cylinder (preset 3) and full cylinder (preset 5), in the room as the museum builds it
// ("17RizezOvorido"), drawn off-screen at 1280x720 on Mesa's software rasteriser. Each
// iteration is one whole glide (half a second at 60 frames a second, the tiles rebuilt every
// tenth of a second on the way and once at the end); every frame is timed on its own:
// - without the picture (every per-frame step and the draw submission);
// - as a whole off-screen frame, GPU finished.
// The counters give the slowest and the mean frame of the glides, and how many frames of a
// glide took more than 16 ms (the frames that rebuild the tiles).
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "room_frame.hpp"
#include "room_world.hpp"

#include <algorithm>
#include <chrono>

#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

constexpr int kRoom = 17;

void Glides(benchmark::State& state, bool picture) {
    bench::RoomWorld& w = bench::RoomWorld::Get(kRoom);
    RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance();
    if (!presets) {
        state.SkipWithError("no presets in the room");
        return;
    }
    presets->transitionSeconds = 0;
    presets->Load(3);
    w.loop.step(2);
    presets->transitionSeconds = 0.5f;
    double slowest = 0, total = 0;
    long frames = 0, over16 = 0;
    int slot = 5;
    for (auto _ : state) {
        presets->Load(slot);
        slot = slot == 5 ? 3 : 5;
        while (presets->Gliding()) {
            const auto t0 = std::chrono::steady_clock::now();
            if (picture) {
                w.loop.step();
                w.render->finishGpu();
            } else {
                roombench::SimulateAndSubmit(w.loop, Camera::main());
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, ms);
            total += ms;
            over16 += ms > 16.0;
            ++frames;
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frames_over_16ms_per_glide"] = static_cast<double>(over16) / static_cast<double>(state.iterations());
    state.counters["frames_per_glide"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void BM_GlideThatReshapesTheTilesWithoutThePicture(benchmark::State& state) { Glides(state, false); }
BENCHMARK(BM_GlideThatReshapesTheTilesWithoutThePicture)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GlideThatReshapesTheTilesOffscreen1280x720(benchmark::State& state) { Glides(state, true); }
BENCHMARK(BM_GlideThatReshapesTheTilesOffscreen1280x720)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
