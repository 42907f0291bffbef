// The cube solver: computing its tables, reading them back from the cache file, and solving
// seeded random cubes and the superflip with the tables ready, on this thread (one core).
// Run the release build: bench_cube_solver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/random.hpp"
#include "engine/cube/cubie_cube.hpp"
#include "engine/cube/facelet_cube.hpp"
#include "engine/cube/solver.hpp"
#include "engine/cube/tables.hpp"

using namespace engine;
using namespace engine::cube;

namespace {

using Clock = std::chrono::steady_clock;

// One cache folder for the whole program, removed at the end.
const std::string& cacheFolder() {
    static const std::string folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zelm-cube-bench-XXXXXX").string();
        std::string made = ::mkdtemp(tmpl.data());
        Paths::setTemporaryCachePath(made);
        return made;
    }();
    return folder;
}

// The tables made (or read) before any timing; the solves then never wait.
bool readyTables(benchmark::State& state) {
    cacheFolder();
    prepareTables();
    const auto end = Clock::now() + std::chrono::minutes(2);
    while (!tablesReady() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!tablesReady()) state.SkipWithError("the tables could not be made");
    return tablesReady();
}

void BM_BuildTables(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto t = buildTables();
        bytes = t ? t->bytes() : 0;
        benchmark::DoNotOptimize(t.get());
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the cache file and checking it (as a search that finds it does).
void BM_LoadTablesFromCacheFile(benchmark::State& state) {
    const std::string path = Paths::Combine(cacheFolder(), "load_bench.bin");
    auto built = buildTables();
    File::WriteAllBytes(path, serializeTables(*built));
    built.reset();
    for (auto _ : state) {
        auto bytes = File::ReadAllBytes(path);
        auto t = bytes ? parseTables(*bytes) : nullptr;
        if (!t) state.SkipWithError("the cache file did not read back");
        benchmark::DoNotOptimize(t.get());
    }
    state.counters["file_MiB"] = static_cast<double>(*File::Size(path)) / (1024.0 * 1024.0);
    File::Delete(path);
}
BENCHMARK(BM_LoadTablesFromCacheFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 seeded random-state cubes at a maximum of 22: time per solve, the longest answer,
// the number of answers of each length, and whether every answer solves its cube.
void BM_SolveRandomCubes(benchmark::State& state) {
    if (!readyTables(state)) return;
    const int count = static_cast<int>(state.range(0));
    Random random(20240601);
    std::vector<std::string> cubes;
    for (int i = 0; i < count; ++i) cubes.push_back(toFacelets(randomCubieCube(random)));
    std::vector<std::string> answers(cubes.size());
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string info;
        for (std::size_t i = 0; i < cubes.size(); ++i) answers[i] = search(cubes[i], info, 22, 6000, false, true);
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    std::map<int, int> lengths;
    int longest = 0, wrong = 0;
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        auto moves = parseMoves(answers[i]);
        FaceletCube c = *FaceletCube::fromText(cubes[i]);
        if (!moves) {
            ++wrong;
            continue;
        }
        c.apply(*moves);
        if (!c.isSolved()) ++wrong;
        const int n = static_cast<int>(moves->size());
        ++lengths[n];
        longest = std::max(longest, n);
    }
    state.counters["ms_per_solve"] = seconds * 1000.0 / count;
    state.counters["longest"] = longest;
    state.counters["wrong"] = wrong;
    for (auto [n, k] : lengths) state.counters["len" + std::to_string(n)] = k;
}
BENCHMARK(BM_SolveRandomCubes)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The superflip (every edge flipped in place, twenty moves from solved) at a maximum.
void BM_Superflip(benchmark::State& state) {
    if (!readyTables(state)) return;
    CubieCube c = CubieCube::solved();
    for (auto& o : c.eo) o = 1;
    const std::string cube = toFacelets(c);
    std::string answer;
    for (auto _ : state) {
        std::string info;
        answer = search(cube, info, static_cast<int>(state.range(0)), 60000, false, true);
    }
    FaceletCube f = *FaceletCube::fromText(cube);
    const bool solves = f.apply(answer) && f.isSolved();
    state.counters["length"] = solves ? static_cast<double>(parseMoves(answer)->size()) : -1;
}
BENCHMARK(BM_Superflip)->Arg(22)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(cacheFolder(), ec);
    return 0;
}
