// A frame of the finished compass room ("15Compass" with its panel open in the menu, drawn) while a
// well-formed chain of fifths over the whole orbit (eleven generator arrows, the step word)
// plays with its gliding clef, drawn off-screen at 1280x720:
// - simulation and draw submission: the loop's step with the camera off, then the gathering
//   of every renderer for the main camera, as the drawing pass does it;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "room_frame.hpp"

#include <cstdlib>
#include <filesystem>

#include "app/build_list.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_gui.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

using namespace engine;
using namespace museum;

namespace {

struct World {
    TestLoop loop;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    CompassAudio* audio = nullptr;
    WellFormedSelector* wf = nullptr;
};

World& world() {
    static World* w = [] {
        setenv("ZELM_QUIET", "1", 1);
        auto* made = new World();
        Paths::setPersistentDataPath((std::filesystem::temp_directory_path() / "zelm-bench-compass-room").string());
        auto rs = RenderSystem::CreateOffscreen(1280, 720);
        made->render = rs.get();
        Engine::instance().addSystem(std::move(rs));
        // The menu with the panel is drawn and pointed at as the app does it.
        ui::Install();
        InstallLaserInput();
        museum::Install();
        made->loop.start(15);
        made->loop.step(3);
        made->camera = Camera::main();
        made->audio = FindObjectOfType<CompassAudio>();
        made->wf = WellFormedSelector::Instance();
        CompassGUI* gui = FindObjectOfType<CompassGUI>();
        gui->OnTabPilot();
        gui->OnSelectWFMode();
        CompassController* c = CompassController::Instance();
        GISSelector::FindQuarkAtPc(c->quarks, 0)->OnRaycastClick();
        GISSelector::FindQuarkAtPc(c->quarks, 7)->OnRaycastClick();
        // Four seconds a note: the twelve notes last 48 s, longer than a measurement.
        made->audio->SetTempoIndex(4);
        made->wf->SetStackCount(11);
        made->loop.step(2);
        return made;
    }();
    return *w;
}

// The chain plays again whenever it has ended, so that every measured frame has it running.
void KeepPlaying(World& w) {
    if (!w.audio->SequenceRunning()) w.audio->PlayWFScale();
}

void BM_CompassRoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    long items = 0;
    for (auto _ : state) {
        KeepPlaying(w);
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
    }
    state.counters["draw_items"] = static_cast<double>(items);
}
BENCHMARK(BM_CompassRoomFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_CompassRoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    KeepPlaying(w);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_CompassRoomOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
