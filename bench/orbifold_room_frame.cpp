// A frame of the finished Orbifold room ("1Orbifold" with its panel and menu) while it is
// busy: the view turning (the ring layout turning about its vertical axis, or the cube
// rotating by itself in the x-w and y-w planes), the autopilot moving twice a bar, and the
// chord-type filter on (dominant and minor sevenths, chord mode), with every system of the
// app (see room_world.hpp), drawn off-screen at 1280x720:
// - simulation and draw submission: the frame's step with the drawing off, then the
//   gathering for the main camera as its pass does it (the interface's items included);
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_autopilot.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_panel_buttons.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "services/autopilot/autopilot_manager.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    OrbifoldGUI* gui = nullptr;
    int ringShown = -1;  // layout the room is in: -1 not set up yet, 0 cube, 1 ring
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{1, "1Orbifold", BuildOrbifoldScene}}}, [](World& w) {
        w.camera = Camera::main();
        w.gui = FindObjectOfType<OrbifoldGUI>(true);
        // Chord mode with two chord types, and the autopilot on.
        OrbifoldGUI& g = *w.gui;
        g.SetMode_ChordVsScale(true);
        for (auto* item : FindObjectsOfType<Orbifold::ChordFilterItem>(true))
            if (item->chordType == ChordType::Dom7 || item->chordType == ChordType::Min7) g.OnFilterItemToggled(item, true);
        AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
        g.SetAutopilotActive(true);
    });
}

// The ring turning at its start speed about y, or the cube turning by itself.
void Turning(World& w, bool ring) {
    const int want = ring ? 1 : 0;
    if (w.ringShown == want) return;
    LayoutManager* lm = LayoutManager::Instance;
    lm->SwitchTo(ring ? LayoutManager::LayoutType::RingRadial : LayoutManager::LayoutType::Cube);
    while (lm->IsTransitioning()) w.loop.step();
    w.loop.step();
    auto* r = dynamic_cast<RingRadialLayout*>(lm->ringLayout.get());
    if (ring) {
        w.gui->OnRotPause();  // the cube's rotation off first: the pause stops the ring instead
        r->AccelWorldRotationY(+1);
    } else {
        r->StopAllWorldRotations();
        w.gui->OnRotXWPlus();
        w.gui->OnRotYWPlus();
    }
    w.ringShown = want;
}

void BM_BusyRoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    Turning(w, state.range(0) != 0);
    const int seq0 = OrbifoldAutopilot::AutopilotLogSeq;
    roombench::SimulatedFrames(state, w.loop, w.camera);
    state.counters["log_lines"] = OrbifoldAutopilot::AutopilotLogSeq - seq0;  // autopilot moves and filter lines
    state.counters["shown"] = OrbifoldRenderer::Instance->ActiveChordCount();
}
BENCHMARK(BM_BusyRoomFrameSimulationAndSubmission)->Arg(1)->Arg(0)->ArgName("ring")->Unit(benchmark::kMillisecond);

void BM_BusyRoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    Turning(w, state.range(0) != 0);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_BusyRoomOffscreen1280x720)->Arg(1)->Arg(0)->ArgName("ring")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
