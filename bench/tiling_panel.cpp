// The tiling room's panel ("17RizezOvorido" with its "Tilings" page open, attached to the
// screen in flat mode), as the museum runs it at 1280x720 on Mesa's software rasteriser:
// - the panel's own frame, idle: its polls compare and write nothing (the widget writes are
//   counted);
// - a room frame with the panel shown, without the picture: every per-frame step and the draw
//   submission;
// - whole off-screen frames, GPU finished ("fps"), with the panel over the Penrose tiling and
//   over the hat;
// - the room's frame with the Penrose tab's six star labels and all their path labels shown
//   and four random chains playing (both tabs' polls, the voice rows and the label placement),
//   and the panel's own frame in that state when nothing changes (it writes nothing).
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "room_frame.hpp"
#include "room_world.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/tilings_scene.hpp"

using namespace engine;
using namespace museum::RizezOvorido;

namespace {

struct Parts {
    RizezOvoridoMainGUI* gui = nullptr;
    RizezOvoridoTilingSelector* selector = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    Debug::SetConsoleOutput(false);
    return World::Once({{{17, "17RizezOvorido", museum::BuildRizezOvoridoScene}}}, [](World& w) {
        // The menu's "Tilings" tab, clicked where the attached menu shows it.
        ScriptedInput::MouseMove({263, 320});
        w.loop.step();
        ScriptedInput::MouseDown(MouseButton::Left);
        w.loop.step();
        ScriptedInput::MouseUp(MouseButton::Left);
        ScriptedInput::MouseMove({1200, 700});
        w.loop.step(5);
        w.gui = RizezOvoridoMainGUI::Instance();
        w.selector = RizezOvoridoTilingSelector::Instance();
    });
}

void Show(World& w, TilingType t) {
    if (w.selector) w.selector->Select(t);
    w.loop.step(30);   // the rebuilds' debounce and the panel's first writes pass
}

void BM_TilingPanelIdleUpdate(benchmark::State& state) {
    World& w = world();
    if (!w.gui) {
        state.SkipWithError("no panel in the room");
        return;
    }
    Show(w, TilingType::Penrose);
    const long long before = RizezOvoridoMainGUI::WidgetWrites();
    for (auto _ : state) w.gui->Update();
    state.counters["widget_writes"] = static_cast<double>(RizezOvoridoMainGUI::WidgetWrites() - before);
}
BENCHMARK(BM_TilingPanelIdleUpdate)->Unit(benchmark::kMicrosecond);

void BM_TilingRoomFrameWithThePanelShown(benchmark::State& state) {
    World& w = world();
    Show(w, static_cast<TilingType>(state.range(0)));
    const long long before = RizezOvoridoMainGUI::WidgetWrites();
    roombench::SimulatedFrames(state, w.loop, Camera::main());
    state.SetLabel(TilingTypeName(static_cast<TilingType>(state.range(0))));
    state.counters["widget_writes"] = static_cast<double>(RizezOvoridoMainGUI::WidgetWrites() - before);
}
BENCHMARK(BM_TilingRoomFrameWithThePanelShown)->Arg(0)->Arg(1)->ArgName("tiling")->Unit(benchmark::kMillisecond);

void BM_TilingPanelOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    Show(w, static_cast<TilingType>(state.range(0)));
    state.SetLabel(TilingTypeName(static_cast<TilingType>(state.range(0))));
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_TilingPanelOffscreen1280x720)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("tiling")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

// Six star labels with every ring's path labels, and four chains on voices 1 to 4.
void ShowLabelsAndFourVoices(World& w) {
    Show(w, TilingType::Penrose);
    w.gui->SetAllStars(true);
    w.gui->SetAllPaths(true);
    if (auto* c = FindObjectOfType<RizezOvoridoInstrumentsController>())
        for (int i = 0; i < 4 && c->RandomChainCount() < 4; ++i) {
            c->AddRandomChain();
            w.loop.step(30);
        }
    w.loop.step(60);
}

void BM_TilingRoomFrameWithLabelsAndFourVoices(benchmark::State& state) {
    World& w = world();
    if (!w.gui) {
        state.SkipWithError("no panel in the room");
        return;
    }
    ShowLabelsAndFourVoices(w);
    const long long before = RizezOvoridoMainGUI::WidgetWrites();
    roombench::SimulatedFrames(state, w.loop, Camera::main());
    if (auto* c = FindObjectOfType<RizezOvoridoInstrumentsController>()) {
        state.counters["chains"] = c->RandomChainCount();
        state.counters["tours"] = static_cast<double>(c->tours.size());
    }
    state.counters["labels"] = static_cast<double>(
        w.gui->HelperLabelsGroup() ? w.gui->HelperLabelsGroup()->transform()->childCount() : 0);
    state.counters["widget_writes_per_frame"] = benchmark::Counter(
        static_cast<double>(RizezOvoridoMainGUI::WidgetWrites() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TilingRoomFrameWithLabelsAndFourVoices)->Unit(benchmark::kMillisecond);

void BM_TilingPanelUpdateWithLabelsAndFourVoices(benchmark::State& state) {
    World& w = world();
    if (!w.gui) {
        state.SkipWithError("no panel in the room");
        return;
    }
    ShowLabelsAndFourVoices(w);
    w.gui->Update();
    const long long before = RizezOvoridoMainGUI::WidgetWrites();
    for (auto _ : state) w.gui->Update();
    state.counters["widget_writes"] = static_cast<double>(RizezOvoridoMainGUI::WidgetWrites() - before);
}
BENCHMARK(BM_TilingPanelUpdateWithLabelsAndFourVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
