// The Penrose crop: the build-time generator (pentagrid, elements, tours and their checks),
// and the room's reading of the crop with its flat mesh, which runs when the room loads.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "engine/base/json.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"
#include "tools/penrose_crop/penrose_crop.hpp"

namespace {

using namespace museum::RizezOvorido;

void BM_GenerateCrop(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    for (auto _ : state) {
        cropgen::Result r = cropgen::Generate();
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.crop.tiles.data());
    }
}
BENCHMARK(BM_GenerateCrop)->Unit(benchmark::kMillisecond);

void BM_ParseAndBuildCrop(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    const std::string text = engine::Json::ToJson(cropgen::Generate().crop, false);
    for (auto _ : state) {
        const CropFile crop = PenroseMeshBuilder::Parse(text);
        auto mesh = PenroseMeshBuilder::Build(crop, 20);
        benchmark::DoNotOptimize(mesh->vertexCount());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndBuildCrop)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
