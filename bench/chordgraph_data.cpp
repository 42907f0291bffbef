// The chord graph room's data set, its node renderer and its lattice: reading the file's text
// into the 45 chords, the file's load and the renderer's build, placing every chord again after
// a projection change, and the lattice's reposition (96 edges, 72 faces, 9 solids, in place)
// and recolouring after a move, counting the allocations of both placings (none are wanted).
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"

#include "bench/bench_main.hpp"
#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/chordgraph/chordgraph_templates.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"

namespace {

std::string DataSetPath() { return engine::Paths::Combine(engine::Paths::streamingAssetsPath(), "tetraquark_dataset.json"); }

// The rewriting and the reading of the records (the file already in memory).
void BM_ParseDataSet(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    auto text = engine::File::ReadAllText(DataSetPath());
    if (!text) {
        state.SkipWithError("the data set is missing");
        return;
    }
    for (auto _ : state) {
        museum::TetraquarkDatabase db;
        db.ParseJson(*text);
        benchmark::DoNotOptimize(db.Nodes().data());
    }
}
BENCHMARK(BM_ParseDataSet)->Unit(benchmark::kMicrosecond);

struct World {
    engine::TestLoop loop;
    museum::ChordGraphTemplates templates;
    museum::TetraquarkProjector* projector = nullptr;
    museum::TetraquarkRenderer* renderer = nullptr;
};

World& TheWorld() {
    static World* w = [] {
        engine::Debug::SetConsoleOutput(false);
        auto* made = new World();
        made->loop.start({{"3ChordGraph", [made](engine::Scene&) {
                               made->projector = engine::GameObject::Create("TetraquarkProjector")
                                                     ->AddComponent<museum::TetraquarkProjector>();
                               made->templates = museum::MakeChordGraphTemplates();
                           }}});
        made->loop.step(2);
        return made;
    }();
    return *w;
}

museum::TetraquarkRenderer* AddRenderer(World& w) {
    auto* r = engine::GameObject::Create("TetraquarkRenderer")->AddComponent<museum::TetraquarkRenderer>();
    for (int pc = 0; pc < 12; ++pc) r->pitchClassPrefabs[pc] = w.templates.pitchClassSpheres[pc];
    r->haloSource = w.templates.halo;
    return r;
}

// A room's start: the file requested, read on a worker, parsed, and the 45 tetraquarks built
// (spheres, halos, labels) on the frame after.
void BM_LoadAndBuild(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        engine::GameObject* dbObject = engine::GameObject::Create("TetraquarkDatabase");
        dbObject->AddComponent<museum::TetraquarkDatabase>();
        museum::TetraquarkRenderer* r = AddRenderer(w);
        while (!r->IsBuilt()) w.loop.step();
        state.PauseTiming();
        engine::DestroyImmediate(r->gameObject());
        engine::DestroyImmediate(dbObject);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndBuild)->Unit(benchmark::kMillisecond);

// Every chord and label placed again, as on each projection change.
void BM_RepositionAll(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.renderer) {
        engine::GameObject::Create("TetraquarkDatabase")->AddComponent<museum::TetraquarkDatabase>();
        w.renderer = AddRenderer(w);
        while (!w.renderer->IsBuilt()) w.loop.step();
    }
    float angle = 0;
    w.renderer->RepositionAll();
    const long before = benchsupport::Allocations();
    for (auto _ : state) {
        w.projector->angleXW = (angle += 0.5f);
        w.renderer->RepositionAll();
    }
    state.counters["allocations"] =
        ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(benchsupport::Allocations() - before) : -1;
}
BENCHMARK(BM_RepositionAll)->Unit(benchmark::kMicrosecond);

museum::EdgeFaceRenderer* Lattice(World& w) {
    static museum::EdgeFaceRenderer* lattice = [&w] {
        if (!museum::TetraquarkDatabase::Instance)
            engine::GameObject::Create("TetraquarkDatabase")->AddComponent<museum::TetraquarkDatabase>();
        auto* l = engine::GameObject::Create("EdgeFaceRenderer")->AddComponent<museum::EdgeFaceRenderer>();
        while (!l->IsBuilt()) w.loop.step();
        return l;
    }();
    return lattice;
}

void BM_LatticeRepositionAll(benchmark::State& state) {
    World& w = TheWorld();
    museum::EdgeFaceRenderer* l = Lattice(w);
    l->SetOctaVisible(true);
    float angle = 0;
    l->RepositionAll();
    const long before = benchsupport::Allocations();
    for (auto _ : state) {
        w.projector->angleYW = (angle += 0.5f);
        l->RepositionAll();
    }
    state.counters["allocations"] =
        ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(benchsupport::Allocations() - before) : -1;
}
BENCHMARK(BM_LatticeRepositionAll)->Unit(benchmark::kMicrosecond);

// A move's recolouring: every edge's colour, the faces' and the solids' visibility.
void BM_LatticeRecolour(benchmark::State& state) {
    World& w = TheWorld();
    museum::EdgeFaceRenderer* l = Lattice(w);
    bool flip = false;
    for (auto _ : state) l->SetCurrentNode((flip = !flip) ? "Cdim7" : "D#m7b5", "T1");
}
BENCHMARK(BM_LatticeRecolour)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
