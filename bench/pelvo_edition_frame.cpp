// A frame of the pi edition ("PELVOPi", with every system of the app, see room_world.hpp) on
// its portrait screen of 450x1000 during a heavy rain: 200 balls in the tower, the flat circle
// drawing the caught notes and the orbit camera turning round the sphere:
// - simulation and draw submission (room_frame.hpp);
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "editions/pi/apk_pi_touch_input.hpp"
#include "editions/pi/apk_pi_event_system_fix.hpp"
#include "editions/pi/pelvo_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"

using namespace engine;
using namespace museum;

namespace {

constexpr int kBalls = 200;
constexpr int kEdition = 18;

struct Parts {
    GameManagerPI* gm = nullptr;
    Apk_PiTouchInput* orbit = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    bench::RoomSetup setup{{{kEdition, "PELVOPi", BuildPelvoPiScene}}, 450, 1000, Apk_PiEventSystemFix::Install};
    return World::Once(setup, [](World& w) {
        w.gm = FindObjectOfType<GameManagerPI>();
        w.orbit = FindObjectOfType<Apk_PiTouchInput>();
        w.gm->drizzonIntensity = 200;
        w.gm->spawnSpreadXZ = 16;
        w.loop.runFor(45);
    });
}

// Tops the tower up to 200 balls and turns the camera a little, as a slow drag would.
void Prepare(World& w) {
    int live = 0;
    for (const auto& b : w.gm->_spawnedBalls) live += b ? 1 : 0;
    for (int i = live; i < kBalls; ++i) w.gm->SpawnNote(i % 7, std::to_string(i % 7));
    if (w.orbit) w.orbit->Orbit(Vector2(2, 0));
}

void BM_EditionRainFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] {
        state.PauseTiming();
        Prepare(w);
        state.ResumeTiming();
    });
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
}
BENCHMARK(BM_EditionRainFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_EditionRainOffscreen450x1000(benchmark::State& state) {
    World& w = world();
    Prepare(w);
    roombench::OffscreenFrames(state, w.loop, w.render);
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
}
BENCHMARK(BM_EditionRainOffscreen450x1000)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
