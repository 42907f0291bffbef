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
#include "rooms/voices/hamil_marnet_controller.hpp"

using namespace engine;
using namespace museum;

namespace {

struct World {
    TestLoop& loop;
    RenderSystem* render = nullptr;
    HamilMarnetController* controller = nullptr;
    Camera* camera = nullptr;
};

World& world() {
    static World* w = [] {
        bench::RoomWorld& room = bench::RoomWorld::Get(5);
        auto* made = new World{room.loop, room.render};
        made->controller = FindObjectOfType<HamilMarnetController>();
        made->controller->Play();
        made->loop.step(30);
        made->camera = Camera::main();
        return made;
    }();
    return *w;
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
    long items = 0;
    for (auto _ : state) {
        KeepPlaying(state, w);
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
    }
    state.counters["draw_items"] = static_cast<double>(items);
}
BENCHMARK(BM_VideoPlayingFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_VideoPlayingOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    KeepPlaying(state, w);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_VideoPlayingOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
