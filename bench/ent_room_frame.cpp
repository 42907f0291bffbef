// A frame of the finished Ent room ("12Ent" as the museum builds it, with every system of the
// app, see room_world.hpp) while the lattice glides on and on (the P, L and R demonstration,
// moves of a quarter second), so that the planets, the lines and all 1,400 ring balls are
// placed in every measured frame, drawn off-screen at 1280x720:
// - simulation and draw submission: the loop's step with the drawing off, then the gathering
//   for the main camera as its pass does it;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/others/ent/ent_scene.hpp"
#include "rooms/others/ent/game_manager_ent.hpp"

using namespace engine;
using namespace museum;

namespace {

using World = bench::Room<bench::NoParts>;

World& world() {
    return World::Once({{{12, "12Ent", BuildEntScene}}}, [](World& w) {
        auto* gm = FindObjectOfType<GameManagerEnt>();
        gm->TtGoBar->SetValue(1);
        gm->DemoClickChicken();
        w.loop.step(3);
    });
}

void BM_EntRoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    long moving = 0, frames = 0;
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] {
        moving += DodovuPilotP4D::isMoving;
        ++frames;
    });
    state.counters["moving_share"] = frames ? static_cast<double>(moving) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_EntRoomFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_EntRoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_EntRoomOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
