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

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

struct World {
    bench::RoomWorld* room = nullptr;
    TilingFactor* settings = nullptr;
    HatFactor* hat = nullptr;
    Camera* camera = nullptr;
};

World& world() {
    static World* w = [] {
        auto* made = new World();
        Debug::SetConsoleOutput(false);
        made->room = &bench::RoomWorld::Get(17);
        GameObject* penrose = GameObject::Find("PenroseTilesRoot");
        made->settings = penrose ? penrose->GetComponent<TilingFactor>() : nullptr;
        made->hat = FindObjectOfType<HatFactor>(true);
        made->camera = Camera::main();
        if (made->settings && made->hat) {
            if (RizezOvoridoTilingSelector* selector = RizezOvoridoTilingSelector::Instance()) selector->SelectHat();
            made->hat->SelectAll();
            made->room->loop.step(3);
        }
        return made;
    }();
    return *w;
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
    w.room->loop.step(30);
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
    long items = 0;
    for (auto _ : state) items = roombench::SimulateAndSubmit(w.room->loop, w.camera);
    int shown = 0;
    for (const auto& label : w.hat->Labels())
        shown += label->TextComponent() && label->TextComponent()->gameObject()->activeInHierarchy();
    state.counters["draw_items"] = static_cast<double>(items);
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
