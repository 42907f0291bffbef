// The Penrose room's prisms: the 40-vertex prism of every tile of the crop written once per
// projection mode (part of every rebuild), counting allocations, which must be none.
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"

#include "bench/bench_main.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"


namespace {

using namespace museum::RizezOvorido;

// One tile's precomputed input for the timed loop. The corners keep the crop's own units, while
// the inset is computed from corners scaled by 20.
struct Piece {
    std::array<CornerData, 4> corners;
    std::array<engine::Vector2, 4> inset;
};

std::vector<Piece> Pieces() {
    const CropFile crop = PenroseMeshBuilder::Parse(engine::Resources::LoadText(kPenroseCropResource).value_or(""));
    std::vector<Piece> pieces;
    for (const Tile& t : crop.tiles) {
        // The arrays hold exactly four corners, so other tiles are dropped and the "tiles" counter
        // covers only those kept.
        if (t.corners.size() != 4) continue;
        Piece p;
        std::array<engine::Vector2, 4> flat;
        for (std::size_t i = 0; i < 4; ++i) {
            p.corners[i] = {t.corners[i].x, t.corners[i].y, t.corners[i].index};
            // Must match the 20 passed to WriteSurfacePrism and Project below: a corner at x = 0.5
            // lies at 10 here.
            flat[i] = {t.corners[i].x * 20, t.corners[i].y * 20};
        }
        RizezOvoridoPrismGeometry::ComputeInsetAffine(flat, 0.02f, p.inset);
        pieces.push_back(p);
    }
    return pieces;
}

void BM_WriteCropPrisms(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    const std::vector<Piece> pieces = Pieces();
    if (pieces.empty()) {
        state.SkipWithError("the crop is missing");
        return;
    }
    TilingFactor f;
    // The benchmark's argument is cast straight to the enum, so reordering ProjectionMode changes
    // which mode each run measures.
    f.projectionMode = static_cast<ProjectionMode>(state.range(0));
    std::array<engine::Vector3, 4> outer;
    // Declared outside the loop and overwritten by each tile, so the buffers add no allocation to
    // the count.
    std::array<engine::Vector3, 40> verts, normals;
    long allocations = 0;
    for (auto _ : state) {
        // Read anew in each iteration, which keeps the allocations of Pieces() and the setup out
        // of the difference.
        const long before = benchsupport::Allocations();
        for (const Piece& p : pieces) {
            WriteSurfacePrism(p.corners, 20, 0.02f, 0.02f, p.inset, f.EffectiveP(), &f, outer, verts, normals);
            engine::Vector3 toward;
            benchmark::DoNotOptimize(RizezOvoridoProjection::Project(p.corners[0].x * 20, p.corners[0].z * 20,
                                                                     p.corners[0].zIndex, 0.1f, &f, toward));
        }
        allocations += benchsupport::Allocations() - before;
        benchmark::DoNotOptimize(verts.data());
    }
    state.SetLabel(EnumName(f.projectionMode));
    state.counters["tiles"] = static_cast<double>(pieces.size());
    // A total over all iterations, not a mean, so even one allocation shows; -1 means that this
    // build doesn't count them, as distinct from 0.
    state.counters["allocations"] = ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(allocations) : -1;
}
BENCHMARK(BM_WriteCropPrisms)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
