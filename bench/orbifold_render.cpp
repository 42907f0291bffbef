// The Orbifold room as the museum builds it ("1Orbifold", 1,365 chords), drawn off-screen
// at 1280x720 on Mesa's software rasteriser:
// - the build of every figure (about 12,300 objects and 5,460 face materials), timed as the
//   frame in which a fresh renderer starts, with no camera drawing;
// - the rebuild of all pyramids, and RepositionAll;
// - a frame of the room without the picture: every per-frame step of the app (spin, labels,
//   physics, audio, the interface and its layout; see room_world.hpp) and the draw
//   submission (everything gathered for the main camera);
// - whole off-screen frames, GPU finished ("fps").
// - the display's handling of a move, with and without the chord-type filter.
// The "tiered" variants show the room's default display: pyramids in place of the
// tetraquarks for every chord but the current one, and 12 labels; the others every figure.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    OrbifoldRenderer* renderer = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{1, "1Orbifold", BuildOrbifoldScene}}}, [](World& w) { w.renderer = OrbifoldRenderer::Instance; });
}

// The room's own display (pyramids for every chord but the current one, labels around it),
// or every figure as built: tetraquarks and every label.
void ShowPyramids(World& w, bool on) {
    if (on) {
        w.renderer->OnNavigatorStateChanged();
        return;
    }
    for (auto& [id, node] : w.renderer->_nodeGOs) node->SetActive(true);
    for (auto& [id, pyramid] : w.renderer->_nodeTetraGOs) pyramid->SetActive(false);
    for (auto& [id, label] : w.renderer->_nodeLabels) label->gameObject()->SetActive(true);
}

// The display's work for one move: tiers, figures and labels of all chords (and the
// chord-type filter's pass when it is on), between two neighbouring chords in turn.
void BM_MoveDisplay(benchmark::State& state) {
    World& w = world();
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const int start = nav->CurrentStateId;
    const int other = OrbifoldDatabase::Instance->GetNeighbors(start, DistanceMetric::Manhattan)[0];
    if (state.range(0)) w.renderer->SetActiveFilters({ChordType::Maj7, ChordType::Dom7, ChordType::Min7});
    bool flip = false;
    for (auto _ : state) {
        nav->CurrentStateId = (flip = !flip) ? other : start;
        w.renderer->OnNavigatorStateChanged();
    }
    state.counters["shown"] = w.renderer->ActiveChordCount();
    nav->CurrentStateId = start;
    w.renderer->ClearFilter();
    w.renderer->OnNavigatorStateChanged();
}
BENCHMARK(BM_MoveDisplay)->Arg(0)->Arg(1)->ArgName("typeFilter")->Unit(benchmark::kMicrosecond);

void BM_BuildAllFigures(benchmark::State& state) {
    World& w = world();
    w.camera->gameObject()->SetActive(false);
    GameObject* extra = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (extra) {
            Destroy(extra);
            w.loop.step();
        }
        extra = GameObject::Create("OrbifoldRenderer (bench)");
        auto* r = extra->AddComponent<OrbifoldRenderer>();
        r->pitchClassPrefabs = w.renderer->pitchClassPrefabs;
        r->pointMarkerPrefab = w.renderer->pointMarkerPrefab;
        state.ResumeTiming();
        w.loop.step();  // its start builds everything
        benchmark::DoNotOptimize(r->IsBuilt());
    }
    state.counters["objects"] = static_cast<double>(extra->transform()->childCount());
    Destroy(extra);
    w.loop.step();
    OrbifoldRenderer::Instance = w.renderer;
    w.camera->gameObject()->SetActive(true);
}
BENCHMARK(BM_BuildAllFigures)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildAllPyramids(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        w.renderer->RebuildAllPyramidMeshes();
        w.renderer->ApplyPendingPyramidRebuild();
    }
}
BENCHMARK(BM_RebuildAllPyramids)->Unit(benchmark::kMillisecond);

void BM_RepositionAll(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) w.renderer->RepositionAll();
}
BENCHMARK(BM_RepositionAll)->Unit(benchmark::kMicrosecond);

// A frame without its picture (see room_world.hpp).
void BM_RoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    ShowPyramids(w, state.range(0) != 0);
    w.loop.step();
    roombench::SimulatedFrames(state, w.loop, w.camera);
    ShowPyramids(w, false);
}
BENCHMARK(BM_RoomFrameSimulationAndSubmission)->Arg(0)->Arg(1)->ArgName("tiered")->Unit(benchmark::kMillisecond);

void BM_RoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    ShowPyramids(w, state.range(0) != 0);
    w.loop.step();
    roombench::OffscreenFrames(state, w.loop, w.render);
    ShowPyramids(w, false);
}
BENCHMARK(BM_RoomOffscreen1280x720)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("tiered")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
