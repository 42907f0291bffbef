// The Orbifold room's data set load, and the placement of every chord on a frame of a
// layout transition (which must not allocate).
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"

#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"


namespace {
const char* kResource = "brannoth_ordered_states_1365_with_rankings";

// The room's load: finding the resource, reading it and its binary copy, checking the
// copy against the text, and typing every state.
void BM_LoadDataSet(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    for (auto _ : state) {
        museum::OrbifoldDatabase db;
        if (!db.Load()) {
            state.SkipWithError("the data set did not load");
            return;
        }
        benchmark::DoNotOptimize(db.States().data());
    }
}
BENCHMARK(BM_LoadDataSet)->Unit(benchmark::kMillisecond);

// The fallback without a usable binary copy: the JSON text parsed, checked and typed
// (the file read not included).
void BM_LoadFromJsonOnly(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    auto text = engine::Resources::LoadText(kResource);
    if (!text) {
        state.SkipWithError("the data set is missing");
        return;
    }
    for (auto _ : state) {
        museum::OrbifoldDatabase db;
        db.LoadFromText(*text);
        benchmark::DoNotOptimize(db.States().data());
    }
}
BENCHMARK(BM_LoadFromJsonOnly)->Unit(benchmark::kMillisecond);

// One running engine for the whole program: the benchmark calls its functions repeatedly.
struct Room {
    engine::TestLoop* loop = nullptr;
    museum::OrbifoldDatabase* db = nullptr;
    museum::LayoutManager* manager = nullptr;
};

Room* g_room = nullptr;

Room& TheRoom() {
    static Room room = [] {
        Room r;
        r.loop = new engine::TestLoop();  // shut down at the end of main
        r.loop->start({{"S", [&r](engine::Scene&) {
                            r.db = engine::GameObject::Create("db")->AddComponent<museum::OrbifoldDatabase>();
                            auto* p = engine::GameObject::Create("projector")->AddComponent<museum::OrbifoldProjector>();
                            p->projectionFactor = 10;
                            p->angleXW = 20;
                            p->angleYW = -35;
                            p->angleZW = 50;
                        }}});
        r.manager = museum::LayoutManager::GetOrCreate();
        r.manager->transitionDuration = 3;
        r.loop->step(1);
        return r;
    }();
    g_room = &room;
    return room;
}

// Every state's position while the cube turns into the ring.
void BM_TransitionFramePositions(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    Room& room = TheRoom();
    museum::LayoutManager* m = room.manager;
    if (!m->IsTransitioning()) {
        m->ToggleLayout();
        room.loop->step(1);
    }
    if (!room.db->IsLoaded() || !m->IsTransitioning()) {
        state.SkipWithError("no transition running");
        return;
    }
    const auto& states = room.db->States();
    long allocations = 0;
    for (auto _ : state) {
        long before = benchsupport::Allocations();
        engine::Vector3 sum(0);
        for (const auto& s : states) sum += m->GetPosition(&s);
        allocations += benchsupport::Allocations() - before;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["states"] = static_cast<double>(states.size());
    state.counters["allocations"] = ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(allocations) : -1;
}
BENCHMARK(BM_TransitionFramePositions)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_room) delete g_room->loop;
    benchmark::Shutdown();
    return 0;
}
