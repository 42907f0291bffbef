// A frame of the finished chord graph room ("3ChordGraph" as the museum builds it, with every
// system of a run, see room_world.hpp: its panel, view panel, Tristan tab and menu), drawn off-screen at 1280x720, in two states:
// - walking: the autopilot on at 120 beats a minute, twice a bar, so that a glide runs for half
//   of every second;
// - busy: the same with the four-dimensional view spinning in the x-w and y-w planes (every
//   frame a new projection: chords, edges, faces and solids moved) and the three level
//   surfaces shown.
// Measured: simulation and draw submission (the loop's step with the camera off, then the
// gathering of every renderer for the main camera), and whole off-screen frames, GPU finished.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/render_system.hpp"
#include "rooms/chordgraph/chordgraph_scene.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_gui.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "services/autopilot/autopilot_manager.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    HyperVoskGUI* gui = nullptr;
    int arrivals = 0;
    int busy = -1;  // the state the room is in: -1 not set up yet, 0 walking, 1 busy
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{3, "3ChordGraph", BuildChordGraphScene}}}, [](World& w) {
        w.loop.runUntil([] { return HyperVoskNavigator::Instance && !HyperVoskNavigator::Instance->CurrentNodeId.empty(); },
                        600);
        w.loop.step(3);
        w.gui = FindObjectOfType<HyperVoskGUI>(true);
        HyperVoskNavigator::Instance->OnNodeChanged.add([&w] { ++w.arrivals; });
        AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
        w.gui->tglAutopilot->SetOn(true, true);
    });
}

void Into(World& w, bool busy) {
    const int want = busy ? 1 : 0;
    if (w.busy == want) return;
    HyperVoskGUI& g = *w.gui;
    if (busy) {
        g.MRotXWP();
        g.MRotYWP();
        for (auto* b : {&g.btnLowerTetra, &g.btnOcta, &g.btnUpperTetra}) (*b)->onClick.Invoke();
    } else if (w.busy == 1) {
        g.ResetRotAngles();
        for (auto* b : {&g.btnLowerTetra, &g.btnOcta, &g.btnUpperTetra}) (*b)->onClick.Invoke();
    }
    w.loop.step(2);
    w.busy = want;
}

void BM_ChordGraphFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    Into(w, state.range(0) != 0);
    const int arrivals0 = w.arrivals;
    roombench::SimulatedFrames(state, w.loop, w.camera);
    state.counters["arrivals"] = w.arrivals - arrivals0;
}
BENCHMARK(BM_ChordGraphFrameSimulationAndSubmission)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kMillisecond);

void BM_ChordGraphOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    Into(w, state.range(0) != 0);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_ChordGraphOffscreen1280x720)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
