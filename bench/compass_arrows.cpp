// The compass room's well-formed pilot at its busiest announcement: root C, generator a
// fifth, and the stack count set to the whole orbit (eleven steps), so that one selection
// change clears and spawns the full chain of eleven generator arrows (their lines, heads and
// labels), fades them and refreshes the step word. The frame that follows (removing the
// cleared arrows) runs outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/bench_main.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "rooms/compass/compass_arrow_manager.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_scene.hpp"
#include "rooms/compass/well_formed_selector.hpp"

using namespace engine;
using namespace museum;

namespace {

struct World {
    TestLoop loop{1.0f / 60};
    CompassRoom room;
};

World& world() {
    static World* w = [] {
        setenv("ZELM_QUIET", "1", 1);
        Paths::setPersistentDataPath((std::filesystem::temp_directory_path() / "zelm-bench-compass").string());
        auto* made = new World();
        made->loop.start({{"15Compass", [made](Scene&) {
                               made->room = PlaceCompassCircle();
                               GameObject* cam = GameObject::Create("Main Camera");
                               cam->setTag("MainCamera");
                               cam->AddComponent<Camera>();
                           }}});
        made->loop.step();
        made->room.controller->SetActivePilot(CompassController::PilotMode::WellFormed);
        made->room.quarks[0]->OnRaycastClick();
        made->room.quarks[7]->OnRaycastClick();
        made->loop.step();
        return made;
    }();
    return *w;
}

void BM_FullGeneratorChainOnOneAnnouncement(benchmark::State& state) {
    World& w = world();
    WellFormedSelector* wf = w.room.wf;
    for (auto _ : state) {
        wf->SetStackCount(wf->MaxStackCount());
        state.PauseTiming();
        w.loop.step();
        state.ResumeTiming();
    }
    state.counters["arrows"] = static_cast<double>(w.room.arrows->GeneratorArrows().size());
}
BENCHMARK(BM_FullGeneratorChainOnOneAnnouncement)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
