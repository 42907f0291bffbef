// The Voices room ("10Voices" as the museum builds it) with three voices in the chord lattice
// of triples ("All Space", 5,184 copies of the note balls), drawn off-screen at 1280x720:
// - a reset to three voices (all copies destroyed and made again) and the lattice's redraw;
// - a frame with the spin running, at rest or with both autopilots on (the random voice steps
//   on the beat and the chord walk twice a bar), with every system of the app (see
//   room_world.hpp): the loop's step with the drawing off, then the gathering for the main
//   camera as its pass does it;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_system.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/draw_voices.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "rooms/voices/voices_scene.hpp"
#include "services/autopilot/autopilot_manager.hpp"

using namespace engine;
using namespace museum;
using V = VodaviVoices;

namespace {

struct Parts {
    DrawVoices* draw = nullptr;
};
using World = bench::Room<Parts>;

// Both autopilots on or off.
void Autopilots(bool on) {
    if (V::autoPilot == on) return;
    V::autoPilot = on;
    if (on) AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
    if (auto* pilot = FindObjectOfType<VoicesAutopilot>()) pilot->SetActive(on);
}

World& world() {
    return World::Once({{{10, "10Voices", BuildVoicesScene}}}, [](World& w) {
        w.draw = FindObjectOfType<DrawVoices>();
        // Three voices in the lattice of triples, every level shown, the model spinning.
        V::KeyClicked("SetGeoMode31");
        w.loop.step(3);
        V::cLevelVisible.fill(true);
        V::applyFilters = true;
        for (int n = 0; n < 3; ++n) {
            V::KeyClicked("C");
            V::KeyClicked("B");
            w.loop.step();
        }
        w.loop.step(3);
    });
}

void BM_ResetToThreeVoices(benchmark::State& state) {
    World& w = world();
    Autopilots(false);
    for (auto _ : state) {
        w.draw->Reset();
        state.PauseTiming();
        w.loop.step();   // the old copies leave at the end of the frame
        state.ResumeTiming();
    }
    state.counters["copies"] = w.draw->CloneCount();
}
BENCHMARK(BM_ResetToThreeVoices)->Unit(benchmark::kMillisecond);

void BM_AllSpaceRedraw(benchmark::State& state) {
    World& w = world();
    Autopilots(false);
    for (auto _ : state) w.draw->DrawTripleNotes();
    state.counters["copies"] = w.draw->CloneCount();
}
BENCHMARK(BM_AllSpaceRedraw)->Unit(benchmark::kMillisecond);

void BM_ThreeVoicesFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    Autopilots(state.range(0) != 0);
    roombench::SimulatedFrames(state, w.loop, w.camera);
}
BENCHMARK(BM_ThreeVoicesFrameSimulationAndSubmission)->Arg(0)->Arg(1)->ArgName("autopilots")->Unit(benchmark::kMillisecond);

void BM_ThreeVoicesOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    Autopilots(state.range(0) != 0);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_ThreeVoicesOffscreen1280x720)->Arg(0)->Arg(1)->ArgName("autopilots")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
