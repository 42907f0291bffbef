#pragma once
// The two measures of a room's frame that the room benchmarks share.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_system.hpp"

namespace roombench {

// A frame without its picture: the loop's step with the drawing off, then the gathering for
// the camera as its pass does it (renderers, then the interface's items). Returns the draw
// items.
inline long SimulateAndSubmit(engine::TestLoop& loop, engine::Camera* cam) {
    engine::RenderSystem* render = engine::RenderSystem::instance();
    if (render) render->setDrawing(false);
    loop.step();
    if (render) render->setDrawing(true);
    engine::render::ViewInfo view;
    view.position = cam->transform()->position();
    view.forward = cam->transform()->forward();
    view.view = cam->worldToCameraMatrix();
    view.proj = cam->projectionMatrix();
    engine::render::DrawSink sink;
    sink.view = &view;
    engine::RenderSystem::GatherCamera(*cam, sink, engine::Time::frameCount());
    engine::RenderSystem::GatherOverCamera(*cam, sink);
    benchmark::DoNotOptimize(sink.items.data());
    return static_cast<long>(sink.items.size());
}

// Frames without their picture (SimulateAndSubmit), with the last frame's draw items; `before`,
// when given, runs ahead of each frame (it pauses the timing for what it does).
inline void SimulatedFrames(benchmark::State& state, engine::TestLoop& loop, engine::Camera* cam,
                            const std::function<void()>& before = nullptr) {
    long items = 0;
    for (auto _ : state) {
        if (before) before();
        items = SimulateAndSubmit(loop, cam);
    }
    state.counters["draw_items"] = static_cast<double>(items);
}

// Whole off-screen frames, GPU finished, with their rate and the last frame's figures;
// `before`, when given, runs ahead of each frame (it pauses the timing for what it does).
inline void OffscreenFrames(benchmark::State& state, engine::TestLoop& loop, engine::RenderSystem* render,
                            const std::function<void()>& before = nullptr) {
    long frames = 0;
    for (auto _ : state) {
        if (before) before();
        loop.step();
        render->finishGpu();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = render->stats().drawCalls;
    state.counters["triangles"] = render->stats().triangles;
}

}  // namespace roombench
