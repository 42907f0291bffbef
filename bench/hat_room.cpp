// The hat tiling in the room as the museum builds it ("17RizezOvorido"), shown as the tiling
// selector will show it (the Penrose root hidden, the hat's root active) with all five levels:
// - a rebuild of every hat piece (45 kites, 74 sides) on each of the four surfaces;
// - a frame of the room without its picture, every level and its labels shown;
// - the labels' refresh and placement alone, with the allocations it makes.
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "bench/bench_main.hpp"
#include "room_frame.hpp"
#include "room_world.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"
#include "rooms/tilings/tilings_scene.hpp"

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

struct Parts {
    TilingFactor* settings = nullptr;
    HatFactor* hat = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    Debug::SetConsoleOutput(false);
    return World::Once({{{17, "17RizezOvorido", museum::BuildRizezOvoridoScene}}}, [](World& w) {
        GameObject* penrose = GameObject::Find("PenroseTilesRoot");
        w.settings = penrose ? penrose->GetComponent<TilingFactor>() : nullptr;
        w.hat = FindObjectOfType<HatFactor>(true);
        if (w.settings && w.hat) {
            if (RizezOvoridoTilingSelector* selector = RizezOvoridoTilingSelector::Instance()) selector->SelectHat();
            w.hat->SelectAll();
            w.loop.step(3);
        }
    });
}

void BM_HatRebuildOnASurface(benchmark::State& state) {
    World& w = world();
    if (!w.hat) {
        state.SkipWithError("no hat in the room");
        return;
    }
    w.settings->projectionMode = static_cast<ProjectionMode>(state.range(0));
    w.hat->Rebuild();
    for (auto _ : state) w.hat->Rebuild();
    state.SetLabel(EnumName(w.settings->projectionMode));
    state.counters["kites"] = static_cast<double>(w.hat->Kites().size());
    state.counters["sides"] = static_cast<double>(w.hat->Segments().size());
    w.settings->projectionMode = ProjectionMode::PlaneVertical;
    w.hat->Rebuild();
    w.loop.step(30);
}
BENCHMARK(BM_HatRebuildOnASurface)
    ->Arg(static_cast<int>(ProjectionMode::PlaneVertical))
    ->Arg(static_cast<int>(ProjectionMode::Plane))
    ->Arg(static_cast<int>(ProjectionMode::Cylinder))
    ->Arg(static_cast<int>(ProjectionMode::Sphere))
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond);

void BM_HatRoomFrameAllLevelsAndLabels(benchmark::State& state) {
    World& w = world();
    if (!w.hat) {
        state.SkipWithError("no hat in the room");
        return;
    }
    roombench::SimulatedFrames(state, w.loop, w.camera);
    int shown = 0;
    for (const auto& label : w.hat->Labels())
        shown += label->TextComponent() && label->TextComponent()->gameObject()->activeInHierarchy();
    state.counters["labels_shown"] = shown;
}
BENCHMARK(BM_HatRoomFrameAllLevelsAndLabels)->Unit(benchmark::kMillisecond);

void BM_HatLabelPlacement(benchmark::State& state) {
    World& w = world();
    if (!w.hat) {
        state.SkipWithError("no hat in the room");
        return;
    }
    w.hat->LateUpdate();
    const long before = benchsupport::Allocations();
    long iterations = 0;
    for (auto _ : state) {
        w.hat->LateUpdate();
        ++iterations;
    }
    state.counters["allocations_per_frame"] =
        ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(iterations)
                                : -1;
}
BENCHMARK(BM_HatLabelPlacement)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
