// A frame of the pi room ("13Pi" with its menu closed) during a heavy rain: 200 balls in the
// tower, some falling from the sky, some sliding and resting in the funnel, the throat and
// the collector, the rest falling out of the room below the floor; drawn off-screen at
// 1280x720 from the middle gallery:
// - simulation and draw submission: the loop's step with the camera off, then the gathering
//   of every renderer for the main camera, as the drawing pass does it; also with the recap
//   panel open and a replay running;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/build_list.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_system.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"

using namespace engine;
using namespace museum;

namespace {

constexpr int kBalls = 200;

struct World {
    TestLoop loop;
    RenderSystem* render = nullptr;
    GameManagerPI* gm = nullptr;
    Camera* camera = nullptr;
};

World& world() {
    static World* w = [] {
        auto* made = new World();
        Paths::setPersistentDataPath((std::filesystem::temp_directory_path() / "zelm-bench-pi-room").string());
        auto rs = RenderSystem::CreateOffscreen(1280, 720);
        made->render = rs.get();
        Engine::instance().addSystem(std::move(rs));
        museum::Install();
        made->loop.start(13);
        made->loop.step(3);
        made->camera = Camera::main();
        made->gm = FindObjectOfType<GameManagerPI>();
        if (auto* toggler = FindObjectOfType<SimpleGUIToggler>()) toggler->CloseGUI();
        // The heaviest rain, widely spread, until the tower holds its balls.
        made->gm->drizzonIntensity = 200;
        made->gm->spawnSpreadXZ = 16;
        made->loop.runFor(45);
        return made;
    }();
    return *w;
}

// Tops the tower up to 200 balls: new balls from the sky where balls have gone.
void TopUp(World& w) {
    int live = 0;
    for (const auto& b : w.gm->_spawnedBalls) live += b ? 1 : 0;
    for (int i = live; i < kBalls; ++i) w.gm->SpawnNote(i % 7, std::to_string(i % 7));
}

void BM_RainFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    Camera* cam = w.camera;
    render::ViewInfo view;
    long items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(w);
        state.ResumeTiming();
        cam->setEnabled(false);
        w.loop.step();
        cam->setEnabled(true);
        view.position = cam->transform()->position();
        view.view = cam->worldToCameraMatrix();
        view.proj = cam->projectionMatrix();
        render::DrawSink sink;
        sink.view = &view;
        RenderSystem::GatherRenderers(cam->cullingMask, sink, Time::frameCount());
        items = static_cast<long>(sink.items.size());
        benchmark::DoNotOptimize(sink.items.data());
    }
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
    state.counters["draw_items"] = static_cast<double>(items);
}
BENCHMARK(BM_RainFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

// The same with the menu and the recap panel open and its fast replay running (started again
// whenever it ends), the capture on.
void BM_RainFrameWithTheRecapReplaying(benchmark::State& state) {
    World& w = world();
    SimpleGUIToggler* toggler = FindObjectOfType<SimpleGUIToggler>();
    if (toggler) toggler->SetGUIOpen(true);
    w.gm->ShowRecap();
    Camera* cam = w.camera;
    render::ViewInfo view;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(w);
        if (!w.gm->IsReplaying()) w.gm->StartReplayFast();
        state.ResumeTiming();
        cam->setEnabled(false);
        w.loop.step();
        cam->setEnabled(true);
        view.position = cam->transform()->position();
        view.view = cam->worldToCameraMatrix();
        view.proj = cam->projectionMatrix();
        render::DrawSink sink;
        sink.view = &view;
        RenderSystem::GatherRenderers(cam->cullingMask, sink, Time::frameCount());
        benchmark::DoNotOptimize(sink.items.data());
    }
    state.counters["recorded"] = w.gm->RecordedNoteCount();
    state.counters["replaying"] = w.gm->IsReplaying() ? 1 : 0;
    w.gm->HideRecap();
    if (toggler) toggler->CloseGUI();
}
BENCHMARK(BM_RainFrameWithTheRecapReplaying)->Unit(benchmark::kMillisecond);

void BM_RainOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(w);
        state.ResumeTiming();
        w.loop.step();
        w.render->finishGpu();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["balls"] = static_cast<double>(w.gm->_spawnedBalls.size());
    state.counters["draw_calls"] = w.render->stats().drawCalls;
    state.counters["triangles"] = w.render->stats().triangles;
}
BENCHMARK(BM_RainOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
