#pragma once
// The benchmark programs' main: the benchmarks run, then the engine ends as every program
// ends it (objects, workers, systems and drivers, in the engine's one order) while the
// process's static objects are all still there.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"

#define ZELM_BENCHMARK_MAIN()                                             \
    int main(int argc, char** argv) {                                     \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        if (engine::Engine::instance().started()) engine::Engine::instance().shutdown(); \
        return 0;                                                         \
    }                                                                     \
    static_assert(true, "")
