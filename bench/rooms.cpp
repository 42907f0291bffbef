// Frames of the built rooms as the museum runs them (every system installed, see
// room_world.hpp), at rest after loading: the hub (scene 0), the Orbifold room (1) at its
// default view and with every figure shown (the panel's "Spheres" button), and the
// theater (6) playing its first video.
// - simulation and draw submission: the frame's step with the drawing off, then the
//   gathering for the main camera as its pass does it (the interface's items included);
// - whole off-screen frames at 1280x720, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/game_object.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "rooms/theater/theater_scene.hpp"

using namespace engine;
using namespace museum;

namespace {

// Scene and view of a case: 0 the hub, 1 the Orbifold room, 2 the Orbifold room with every
// figure, 6 the theater.
bench::RoomWorld& Show(int which) {
    const int scene = which == 2 ? 1 : which;
    bench::RoomWorld& w = bench::RoomWorld::Get(
        {{{0, "0Main", BuildHubScene}, {1, "1Orbifold", BuildOrbifoldScene}, {6, "6.Theater", BuildTheaterScene}}});
    w.Load(scene);
    if (scene == 1) {
        if (auto* gui = FindObjectOfType<OrbifoldGUI>(true))
            gui->SetVisualType(which == 2 ? VisualType::OnlyTetraquarks : VisualType::OnlyPyramids);
        w.loop.step(2);
    }
    return w;
}

void BM_RoomFrameSimulationAndSubmission(benchmark::State& state) {
    bench::RoomWorld& w = Show(static_cast<int>(state.range(0)));
    roombench::SimulatedFrames(state, w.loop, Camera::main());
}
BENCHMARK(BM_RoomFrameSimulationAndSubmission)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(6)
    ->ArgName("room")
    ->Unit(benchmark::kMillisecond);

void BM_RoomOffscreen1280x720(benchmark::State& state) {
    bench::RoomWorld& w = Show(static_cast<int>(state.range(0)));
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_RoomOffscreen1280x720)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(6)
    ->ArgName("room")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
