// A frame of the compass edition ("QuastelCompass", with every system of the app, see
// room_world.hpp) on its portrait screen of 450x1000 with the busiest picture it shows: the
// twelve-note scale of fifths (eleven generator arrows and the step word) played by the clef,
// the photo sky turning and the Pilot tab open:
// - simulation and draw submission (room_frame.hpp);
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "editions/compass/quastel_compass_gui.hpp"
#include "editions/compass/quastel_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

using namespace engine;
using namespace museum;

namespace {

constexpr int kEdition = 16;

struct Parts {
    CompassAudio* audio = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{kEdition, "QuastelCompass", BuildQuastelCompassScene}}, 450, 1000}, [](World& w) {
        w.audio = FindObjectOfType<CompassAudio>();
        QuastelCompassGUI* gui = FindObjectOfType<QuastelCompassGUI>();
        gui->OnTabPilot();
        gui->OnSelectWF();
        auto& quarks = CompassController::Instance()->quarks;
        GISSelector::FindQuarkAtPc(quarks, 0)->OnRaycastClick();
        GISSelector::FindQuarkAtPc(quarks, 7)->OnRaycastClick();
        gui->OnWFPreset12();
        w.loop.step(30);
    });
}

// Keeps the scale sounding, the clef travelling round it.
void Prepare(World& w) {
    if (w.audio && !w.audio->SequenceRunning()) w.audio->PlayWFScale();
}

void BM_EditionScaleFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] {
        state.PauseTiming();
        Prepare(w);
        state.ResumeTiming();
    });
    state.counters["stacks"] = static_cast<double>(WellFormedSelector::Instance()->StackCount());
}
BENCHMARK(BM_EditionScaleFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_EditionScaleOffscreen450x1000(benchmark::State& state) {
    World& w = world();
    roombench::OffscreenFrames(state, w.loop, w.render, [&] { Prepare(w); });
    state.counters["stacks"] = static_cast<double>(WellFormedSelector::Instance()->StackCount());
}
BENCHMARK(BM_EditionScaleOffscreen450x1000)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
