// A frame of the pi room ("13Pi" with its menu closed, with every system of the app, see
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

using namespace engine;
using namespace museum;

namespace {

constexpr int kBalls = 200;

struct World {
    TestLoop& loop;
    RenderSystem* render = nullptr;
    GameManagerPI* gm = nullptr;
    Camera* camera = nullptr;
    SimpleGUIToggler* toggler = nullptr;
};

World& world() {
    static World* w = [] {
        bench::RoomWorld& room = bench::RoomWorld::Get(13);
        auto* made = new World{room.loop, room.render};
        made->camera = Camera::main();
        made->gm = FindObjectOfType<GameManagerPI>();
        made->toggler = FindObjectOfType<SimpleGUIToggler>();
        if (made->toggler) made->toggler->CloseGUI();
        // The heaviest rain, widely spread, until the tower holds its balls.
        made->gm->drizzonIntensity = 200;
        made->gm->spawnSpreadXZ = 16;
        made->loop.runFor(45);
        return made;
    }();
    return *w;
}

// Tops the tower up to 200 balls: new balls from the sky where balls have gone.
void TopUp(World& w) {
    int live = 0;
    for (const auto& b : w.gm->_spawnedBalls) live += b ? 1 : 0;
    for (int i = live; i < kBalls; ++i) w.gm->SpawnNote(i % 7, std::to_string(i % 7));
}

void BM_RainFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    long items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(w);
        state.ResumeTiming();
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
    }
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
    state.counters["draw_items"] = static_cast<double>(items);
}
BENCHMARK(BM_RainFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

// The same with the menu and the recap panel open and its fast replay running (started again
// whenever it ends), the capture on.
void BM_RainFrameWithTheRecapReplaying(benchmark::State& state) {
    World& w = world();
    if (w.toggler) w.toggler->SetGUIOpen(true);
    w.gm->ShowRecap();
    long items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(w);
        if (!w.gm->IsReplaying()) w.gm->StartReplayFast();
        state.ResumeTiming();
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
    }
    state.counters["draw_items"] = static_cast<double>(items);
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
