// The tiling room's changes of shape, in the room as the museum builds it ("17RizezOvorido"),
// drawn off-screen at 1280x720 on Mesa's software rasteriser, every frame timed on its own:
// - a view preset's glide that reshapes the tiles, between the shipped half cylinder (preset 3)
//   and full cylinder (preset 5): each iteration is one whole glide (half a second at 60
//   frames a second, the tiles rebuilt every tenth of a second on the way and once at the
//   end), without the picture (every per-frame step and the draw submission) and as whole
//   off-screen frames, GPU finished;
// - a projection change from the panel (vertical plane and cylinder in turn): each iteration
//   runs from the button until the debounced rebuild is done and every tile's collider has
//   its new shape, without the picture.
// The counters give the slowest and the mean frame, by the clock and by the main thread's
// processor time (the steadier figure on a busy machine), and how many frames of a change
// took more than 16 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "room_frame.hpp"
#include "room_world.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/tilings_scene.hpp"

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

constexpr int kRoom = 17;

bench::RoomWorld& Room() { return bench::RoomWorld::Get({{{kRoom, "17RizezOvorido", museum::BuildRizezOvoridoScene}}}); }

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The frames of the changes, each timed by the clock and by the processor.
struct FrameTimes {
    double slowest = 0, slowestCpu = 0, total = 0, totalCpu = 0;
    long frames = 0, over16 = 0;

    void Frame(const std::function<void()>& frame) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadMs();
        frame();
        const double cpu = ThreadMs() - c0;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, ms);
        slowestCpu = std::max(slowestCpu, cpu);
        total += ms;
        totalCpu += cpu;
        over16 += ms > 16.0;
        ++frames;
    }

    void Report(benchmark::State& state, const char* perChange) const {
        const double changes = static_cast<double>(state.iterations());
        state.counters["slowest_frame_ms"] = slowest;
        state.counters["slowest_frame_cpu_ms"] = slowestCpu;
        state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
        state.counters["mean_frame_cpu_ms"] = frames ? totalCpu / static_cast<double>(frames) : 0;
        state.counters[std::string("frames_over_16ms_per_") + perChange] = static_cast<double>(over16) / changes;
        state.counters[std::string("frames_per_") + perChange] = static_cast<double>(frames) / changes;
    }
};

// One frame as the benchmark measures it: with or without the picture.
void Step(bench::RoomWorld& w, bool picture) {
    if (picture) {
        w.loop.step();
        w.render->finishGpu();
    } else {
        roombench::SimulateAndSubmit(w.loop, Camera::main());
    }
}

void Glides(benchmark::State& state, bool picture) {
    bench::RoomWorld& w = Room();
    RizezOvoridoPresets* presets = RizezOvoridoPresets::Instance();
    if (!presets) {
        state.SkipWithError("no presets in the room");
        return;
    }
    presets->transitionSeconds = 0;
    presets->Load(3);
    w.loop.step(2);
    presets->transitionSeconds = 0.5f;
    FrameTimes times;
    int slot = 5;
    for (auto _ : state) {
        presets->Load(slot);
        slot = slot == 5 ? 3 : 5;
        while (presets->Gliding()) times.Frame([&] { Step(w, picture); });
    }
    times.Report(state, "glide");
}

void BM_GlideThatReshapesTheTilesWithoutThePicture(benchmark::State& state) { Glides(state, false); }
BENCHMARK(BM_GlideThatReshapesTheTilesWithoutThePicture)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GlideThatReshapesTheTilesOffscreen1280x720(benchmark::State& state) { Glides(state, true); }
BENCHMARK(BM_GlideThatReshapesTheTilesOffscreen1280x720)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void BM_ProjectionChangeWithoutThePicture(benchmark::State& state) {
    bench::RoomWorld& w = Room();
    RizezOvoridoMainGUI* gui = RizezOvoridoMainGUI::Instance();
    GameObject* root = GameObject::Find("PenroseTilesRoot");
    auto* tiles = root ? root->GetComponent<RizezOvoridoTilesController>() : nullptr;
    auto* settings = root ? root->GetComponent<TilingFactor>() : nullptr;
    if (!gui || !tiles || !settings) {
        state.SkipWithError("no panel or tiling in the room");
        return;
    }
    FrameTimes times;
    bool cylinder = false;
    for (auto _ : state) {
        gui->SetProjection((cylinder = !cylinder) ? ProjectionMode::Cylinder : ProjectionMode::PlaneVertical);
        do times.Frame([&] { Step(w, false); });
        while (settings->pendingProjectionRebuildAt >= 0 || tiles->PendingColliders() > 0);
    }
    gui->SetProjection(ProjectionMode::PlaneVertical);
    w.loop.step(60);
    times.Report(state, "change");
}
BENCHMARK(BM_ProjectionChangeWithoutThePicture)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

ZELM_BENCHMARK_MAIN();
