// The tiling room as the museum builds it ("17RizezOvorido": 3,005 tiles with their mesh
// colliders, 150 click targets, 360 back faces, the menu and the rig), drawn off-screen at
// 1280x720 on Mesa's software rasteriser:
// - the scene's load (the frame in which it is built and woken);
// - one pointer ray through the tile colliders, as the raycast bridge casts it;
// - a frame of the room without the picture: every per-frame step and the draw submission;
// - a full rebuild for a projection change, between two modes: its own frame (every tile and
//   back face reshaped) and, apart, the tiles' colliders given their meshes again and brought
//   up to date by the next ray (the frames after the rebuild share that out);
// - whole off-screen frames, GPU finished ("fps"), in three modes, and the same frame without
//   the tiling (sky, menu and the window's blit: the floor of a frame on this machine).
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "room_frame.hpp"
#include "room_world.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/tilings_scene.hpp"

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

constexpr int kRoom = 17;

struct Parts {
    RizezOvoridoTilesController* tiles = nullptr;
    TilingFactor* settings = nullptr;

    void Find() {
        GameObject* root = GameObject::Find("PenroseTilesRoot");
        tiles = root ? root->GetComponent<RizezOvoridoTilesController>() : nullptr;
        settings = root ? root->GetComponent<TilingFactor>() : nullptr;
    }
};
using World = bench::Room<Parts>;

World& world() {
    Debug::SetConsoleOutput(false);
    return World::Once({{{kRoom, "17RizezOvorido", museum::BuildRizezOvoridoScene}}}, [](World& w) { w.Find(); });
}

void BM_LoadTheRoom(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        SceneManager::LoadScene(kRoom);
        w.loop.step();   // the old room goes, the new one is built and woken
        state.PauseTiming();
        w.loop.step(2);
        state.ResumeTiming();
    }
    w.Find();
    w.camera = Camera::main();
    state.counters["tiles"] = w.tiles ? static_cast<double>(w.tiles->AllTiles().size()) : 0;
}
BENCHMARK(BM_LoadTheRoom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PointerRayThroughTheTiles(benchmark::State& state) {
    World& w = world();
    const Ray ray = w.camera->ScreenPointToRay(Vector2(700, 420));
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(ray, hit, 50, ~(1 << 2));
        benchmark::DoNotOptimize(hit.collider);
    }
    state.counters["hit"] = hits > 0;
}
BENCHMARK(BM_PointerRayThroughTheTiles)->Unit(benchmark::kMicrosecond);

void BM_RoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera);
}
BENCHMARK(BM_RoomFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

// The rebuild's own frame: every tile and back face reshaped (the colliders wait, settled
// outside the timing), and the colliders' whole share, which the frames after it take
// CollidersPerFrame at a time, brought up to date by a ray.
void BM_RebuildForProjectionChange(benchmark::State& state) {
    World& w = world();
    const bool colliders = state.range(0) != 0;
    const Ray ray = w.camera->ScreenPointToRay(Vector2(700, 420));
    bool flip = false;
    for (auto _ : state) {
        if (colliders) state.PauseTiming();
        w.settings->projectionMode = (flip = !flip) ? ProjectionMode::Cylinder : ProjectionMode::PlaneVertical;
        w.tiles->RebuildForProjectionChange();
        if (colliders) state.ResumeTiming();
        else state.PauseTiming();
        w.tiles->SettleColliders();
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(ray, hit, 50, ~(1 << 2)));
        if (!colliders) state.ResumeTiming();
    }
    w.settings->projectionMode = ProjectionMode::PlaneVertical;
    w.tiles->RebuildForProjectionChange();
    w.loop.step(3);
}
BENCHMARK(BM_RebuildForProjectionChange)->Arg(0)->Arg(1)->ArgName("colliders")->Unit(benchmark::kMillisecond);

void BM_RoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    const bool tiling = state.range(0) >= 0;
    w.tiles->gameObject()->SetActive(tiling);
    w.settings->projectionMode = tiling ? static_cast<ProjectionMode>(state.range(0)) : ProjectionMode::PlaneVertical;
    w.tiles->RebuildForProjectionChange();
    w.loop.step(3);
    roombench::OffscreenFrames(state, w.loop, w.render);
    state.SetLabel(tiling ? EnumName(w.settings->projectionMode) : std::string("no tiling"));
    w.tiles->gameObject()->SetActive(true);
}
BENCHMARK(BM_RoomOffscreen1280x720)->Arg(3)->Arg(1)->Arg(2)->Arg(-1)->ArgName("mode")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
