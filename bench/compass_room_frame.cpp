// A frame of the finished compass room ("15Compass" as the museum builds it, its menu open on
// the panel's Pilot tab, with every system of the app, see room_world.hpp) while a well-formed
// chain of fifths over the whole orbit (eleven generator arrows, the step word) plays with its
// gliding clef, drawn off-screen at 1280x720:
// - simulation and draw submission: the loop's step with the drawing off, then the gathering
//   for the main camera as its pass does it;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_gui.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_scene.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    CompassAudio* audio = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{15, "15Compass", BuildCompassScene}}}, [](World& w) {
        w.audio = FindObjectOfType<CompassAudio>();
        CompassGUI* gui = FindObjectOfType<CompassGUI>();
        gui->OnTabPilot();
        gui->OnSelectWFMode();
        CompassController* c = CompassController::Instance();
        GISSelector::FindQuarkAtPc(c->quarks, 0)->OnRaycastClick();
        GISSelector::FindQuarkAtPc(c->quarks, 7)->OnRaycastClick();
        // Four seconds a note: the twelve notes last 48 s, longer than a measurement.
        w.audio->SetTempoIndex(4);
        WellFormedSelector::Instance()->SetStackCount(11);
        w.loop.step(2);
    });
}

// The chain plays again whenever it has ended, so that every measured frame has it running.
void KeepPlaying(World& w) {
    if (!w.audio->SequenceRunning()) w.audio->PlayWFScale();
}

void BM_CompassRoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] { KeepPlaying(w); });
}
BENCHMARK(BM_CompassRoomFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_CompassRoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    KeepPlaying(w);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_CompassRoomOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
