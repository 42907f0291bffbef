// A frame of the tiling edition ("OmbrixRizezOvorido", with every system of the app, see
// room_world.hpp) on its portrait screen of 450x1000 while the Penrose recorded work plays:
// the room's voices walking the tiling with the work's recording, the edition's helpers
// (screen awake, narration guard, session hooks, close cross, sky) and its menu:
// - simulation and draw submission (room_frame.hpp), goal at most 2 ms;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "editions/tiling/ombrix_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

constexpr int kEdition = 19;

struct Parts {
    RizezOvoridoWorkPlayer* work = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    bench::RoomSetup setup{{{kEdition, "OmbrixRizezOvorido", museum::BuildOmbrixRizezOvoridoScene}}, 450, 1000,
                           museum::InstallTilingEdition};
    return World::Once(setup, [](World& w) { w.work = FindObjectOfType<RizezOvoridoWorkPlayer>(); });
}

// The work plays, some seconds in, so that its voices run.
void EnsurePlaying(World& w) {
    if (w.work->CurrentState() == RizezOvoridoWorkPlayer::State::Playing) return;
    w.work->PlayWork();
    w.loop.runUntil([&] { return w.work->CurrentState() == RizezOvoridoWorkPlayer::State::Playing; }, 600);
    w.loop.runFor(8);
}

void BM_EditionWorkFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] {
        state.PauseTiming();
        EnsurePlaying(w);
        state.ResumeTiming();
    });
    state.counters["playing"] = w.work->IsPlaying() ? 1 : 0;
    state.counters["running_paths"] = w.work->RunningPathCount;
}
BENCHMARK(BM_EditionWorkFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_EditionWorkOffscreen450x1000(benchmark::State& state) {
    World& w = world();
    EnsurePlaying(w);
    roombench::OffscreenFrames(state, w.loop, w.render);
    state.counters["playing"] = w.work->IsPlaying() ? 1 : 0;
}
BENCHMARK(BM_EditionWorkOffscreen450x1000)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
