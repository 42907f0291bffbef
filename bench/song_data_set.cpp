// The song data set as the build generates it: a whole load (index, every manifest and chord
// file, the MIDI files proven to be there), frames stepped back to back. "main_ms" is the
// main thread's time from the start of the load to the frame that ends it; the reads
// themselves run on a worker, and each completes at the frame after it was asked for.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_main.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/planets/lmd_songs.hpp"

using namespace engine;
using namespace museum;

namespace {

struct World {
    TestLoop loop;
    LmdJsonLoader* loader = nullptr;
};

World& world() {
    static World* w = [] {
        auto* made = new World();
        made->loop.start({{"S", [](Scene&) {}}});
        made->loader = GameObject::Create("LmdJsonLoader")->AddComponent<LmdJsonLoader>();
        return made;
    }();
    return *w;
}

void BM_LoadWholeSongDataSet(benchmark::State& state) {
    TestLoop& loop = world().loop;
    LmdJsonLoader* loader = world().loader;
    int frames = 0;
    std::size_t songs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        loader->StartRoutine(loader->LoadAllSongs());
        frames = 0;
        while (!loader->IsLoaded && frames < 10000) {
            loop.step();
            ++frames;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        songs = loader->Songs.size();
    }
    state.counters["frames"] = frames;
    state.counters["songs"] = static_cast<double>(songs);
}
BENCHMARK(BM_LoadWholeSongDataSet)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
