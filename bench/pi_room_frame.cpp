// A frame of the pi room ("13Pi" with its menu closed, with every system of a run, see
// room_world.hpp) during a heavy rain: 200 balls in the tower, some falling from the sky, some
// sliding and resting in the funnel, the throat and the collector, the rest falling out of
// the room below the floor; drawn off-screen at 1280x720 from the middle gallery:
// - simulation and draw submission (room_frame.hpp), also with the menu and the recap panel
//   open and a replay running;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_scene.hpp"

using namespace engine;
using namespace museum;

namespace {

constexpr int kBalls = 200;

struct Parts {
    GameManagerPI* gm = nullptr;
    SimpleGUIToggler* toggler = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{13, "13Pi", BuildPiScene}}}, [](World& w) {
        w.gm = FindObjectOfType<GameManagerPI>();
        w.toggler = FindObjectOfType<SimpleGUIToggler>();
        if (w.toggler) w.toggler->CloseGUI();
        // The heaviest rain, widely spread, until the tower holds its balls.
        w.gm->drizzonIntensity = 200;
        w.gm->spawnSpreadXZ = 16;
        w.loop.runFor(45);
    });
}

// Tops the tower up to 200 balls: new balls from the sky where balls have gone.
void TopUp(World& w) {
    int live = 0;
    for (const auto& b : w.gm->_spawnedBalls) live += b ? 1 : 0;
    for (int i = live; i < kBalls; ++i) w.gm->SpawnNote(i % 7, std::to_string(i % 7));
}

void BM_RainFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] {
        state.PauseTiming();
        TopUp(w);
        state.ResumeTiming();
    });
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
}
BENCHMARK(BM_RainFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

// The same with the menu and the recap panel open and its fast replay running (started again
// whenever it ends), the capture on.
void BM_RainFrameWithTheRecapReplaying(benchmark::State& state) {
    World& w = world();
    if (w.toggler) w.toggler->SetGUIOpen(true);
    w.gm->ShowRecap();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] {
        state.PauseTiming();
        TopUp(w);
        if (!w.gm->IsReplaying()) w.gm->StartReplayFast();
        state.ResumeTiming();
    });
    state.counters["recorded"] = w.gm->RecordedNoteCount();
    state.counters["replaying"] = w.gm->IsReplaying() ? 1 : 0;
    w.gm->HideRecap();
    if (w.toggler) w.toggler->CloseGUI();
}
BENCHMARK(BM_RainFrameWithTheRecapReplaying)->Unit(benchmark::kMillisecond);

void BM_RainOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    TopUp(w);
    roombench::OffscreenFrames(state, w.loop, w.render);
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
}
BENCHMARK(BM_RainOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
