// Rays through a field of 3,000 prism-shaped mesh colliders, as in the tiling rooms:
// a pointer ray from above onto the field, a ray skimming across it, and all hits along
// that ray. Each iteration casts one ray.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_main.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

using namespace engine;

namespace {

constexpr int kSide = 55;          // 55 x 55 = 3,025 cells, 3,000 prisms
constexpr int kPrisms = 3000;
constexpr float kSpacing = 1.2f;

struct Field {
    TestLoop loop;
    Field() {
        loop.start({{"Tiles", [](Scene&) {}}});
        std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0.3f, 0}, {1, 0.3f, 0}, {0, 0.3f, 1}};
        std::vector<int> t{0, 1, 2, 3, 5, 4, 0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 3, 2, 3, 0};
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> angle(0, 360), lift(0, 0.2f);
        for (int i = 0; i < kPrisms; ++i) {
            GameObject* go = GameObject::Create("Tile " + std::to_string(i));
            go->transform()->setPosition({(i % kSide) * kSpacing, lift(rng), (i / kSide) * kSpacing});
            go->transform()->setRotation(AngleAxis(angle(rng), Vec3::up));
            go->AddComponent<MeshCollider>()->setGeometry(v, t);
        }
        loop.step(1);
    }
};

Field& field() {
    static auto f = std::make_unique<Field>();
    return *f;
}

void BM_PointerRayOntoTheField(benchmark::State& state) {
    field();
    std::mt19937 rng(1);
    float extent = kSide * kSpacing;
    std::uniform_real_distribution<float> at(0, extent);
    Vector3 eye{extent / 2, 20, -15};
    int hits = 0;
    for (auto _ : state) {
        Vector3 target{at(rng), 0.15f, at(rng)};
        RaycastHit hit;
        hits += Physics::Raycast(eye, target - eye, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointerRayOntoTheField);

void BM_RaySkimmingAcrossTheField(benchmark::State& state) {
    field();
    std::mt19937 rng(2);
    float extent = kSide * kSpacing;
    std::uniform_real_distribution<float> row(0, extent);
    for (auto _ : state) {
        // Low over the tiles, from one side to the far one: the nearest hit lies far in.
        Vector3 origin{-1, 0.45f, row(rng)};
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(origin, {1, -0.004f, 0}, hit));
    }
}
BENCHMARK(BM_RaySkimmingAcrossTheField);

void BM_AllHitsThroughTheField(benchmark::State& state) {
    field();
    std::mt19937 rng(3);
    float extent = kSide * kSpacing;
    std::uniform_real_distribution<float> row(0, extent);
    std::size_t total = 0;
    for (auto _ : state) {
        auto hits = Physics::RaycastAll({-1, 0.15f, row(rng)}, {1, 0, 0.01f});
        total += hits.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllHitsThroughTheField);

}  // namespace

ZELM_BENCHMARK_MAIN();
