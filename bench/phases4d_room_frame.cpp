// The Zadara-4D room ("11Phases4D" as the museum runs it, with every system of the app, see
// room_world.hpp) drawn off-screen at 1280x720 on the planet surface, with the default view
// (156 phase objects placed, 1,000 grid balls and 240 knot balls):
// - the phase drawing's own frame in flight and on an animation frame (where it maps the
//   whole drawing twice), with the allocations it makes per frame;
// - a flight frame: the loop's step with the camera off, then the gathering of every renderer
//   for the main camera, as the drawing pass does it;
// - whole off-screen frames of the flight, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/game_manager_phases4d.hpp"
#include "rooms/planets/phases4d_scene.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"

using namespace engine;
using namespace museum;
using VP = VodaviPilotPhases;

namespace {

struct Parts {
    DrawAnyPhases* draw = nullptr;
    GameMagagerPhases4D* gm = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{11, "11Phases4D", BuildPhases4DScene}}}, [](World& w) {
        w.draw = FindObjectOfType<DrawAnyPhases>();
        w.gm = FindObjectOfType<GameMagagerPhases4D>();
        w.gm->groundSpeed = 40;
        w.gm->heading = 30;
        w.loop.step(2);
    });
}

void BM_DrawingFrame(benchmark::State& state) {
    World& w = world();
    const bool animating = state.range(0) == 1;
    VP::isFlying = !animating;
    w.loop.step();
    const long before = benchsupport::Allocations();
    long frames = 0;
    for (auto _ : state) {
        if (animating && !w.draw->isMoving) {
            VP::Alpha0 = w.draw->Alpha;
            VP::Theta0 = w.draw->Theta;
            VP::Alpha1 = w.draw->Alpha + 120;
            VP::Theta1 = w.draw->Theta + 90;
            VP::timeToGo = 1000;
            VP::fireAnimation = true;
        }
        w.draw->Update();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames ? frames : 1);
    VP::isFlying = true;
}
BENCHMARK(BM_DrawingFrame)->Arg(0)->Arg(1)->ArgName("animation")->Unit(benchmark::kMillisecond);

void BM_FlightFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera);
}
BENCHMARK(BM_FlightFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_FlightOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_FlightOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
