// The cube-dance room ("5CubeDance" as the museum builds it, with every system of the app, see
// room_world.hpp) while its music video plays, the follower gliding and the visitor watching
// from the sky, drawn off-screen at 1280x720:
// - a frame without its picture: the loop's step with the drawing off, then the gathering for
//   the main camera as its pass does it;
// - whole off-screen frames, GPU finished ("fps").
// The video is started again whenever it has ended, outside the measured time.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "rooms/voices/cube_dance_scene.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    HamilMarnetController* controller = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{5, "5CubeDance", BuildCubeDanceScene}}}, [](World& w) {
        w.controller = FindObjectOfType<HamilMarnetController>();
        w.controller->Play();
        w.loop.step(30);
    });
}

// Keeps the video playing: a run longer than the video starts it again, unmeasured.
void KeepPlaying(benchmark::State& state, World& w) {
    if (w.controller->videoPlayer->isPlaying()) return;
    state.PauseTiming();
    w.controller->Play();
    w.loop.step(2);
    state.ResumeTiming();
}

void BM_VideoPlayingFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] { KeepPlaying(state, w); });
}
BENCHMARK(BM_VideoPlayingFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_VideoPlayingOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    roombench::OffscreenFrames(state, w.loop, w.render, [&] { KeepPlaying(state, w); });
}
BENCHMARK(BM_VideoPlayingOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
