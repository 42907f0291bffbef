// A room's control panel as the interface sees it each frame: a world-space canvas with
// 480 rows (a button with a label, a slider and a toggle each, so 2,400 graphics) stacked
// by a vertical layout group inside a scroll view. Measured: the raycast of all raycasters
// at the mouse, one whole frame of the event system with the mouse moving over the panel,
// the interface system's frame step (placement and layout) with nothing changed and with
// one label's text changed, and a forced layout of every canvas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// The panel's builder makes one label per row, and the frame step benchmark wraps its label index
// at this same number, so the index stays inside `labels`.
constexpr int kRows = 480;

GameObject* Child(const std::string& name, Transform* parent, Vector2 size) {
    GameObject* go = CreateUIObject(name, parent);
    RectTransform::Of(go)->setSizeDelta(size);
    return go;
}

// The scene callback captures `this` and fills `content` and `labels` from inside the loop's
// start, so the object has to stay at one address: neither copy nor move it. The pointers refer to
// objects of the loop's scene and hold only while that scene is loaded.
struct PanelScene {
    TestLoop loop;
    RectTransform* content = nullptr;
    std::vector<Text*> labels;
    // Half of the 1280x720 screen set in the constructor; change both together, or the mouse
    // sweeps are no longer centred.
    Vector2 centre{640, 360};
    PanelScene() {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        loop.start({{"Panel", [this](Scene&) {
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->transform()->setPosition({0, 0, -4});
                         cam->AddComponent<Camera>();
                         GameObject* cv = CreateUIObject("Canvas");
                         auto* canvas = cv->AddComponent<Canvas>();
                         canvas->renderMode = RenderMode::WorldSpace;
                         RectTransform::Of(cv)->setSizeDelta({600, 400});
                         // Brings the canvas to world size: 600 x 400 units at 0.005 make 3 x 2.
                         cv->transform()->setLocalScale({0.005f, 0.005f, 0.005f});
                         cv->AddComponent<GraphicRaycaster>();
                         GameObject* view = Child("Scroll View", cv->transform(), {560, 360});
                         view->AddComponent<ui::Image>();
                         view->AddComponent<RectMask2D>();
                         GameObject* c = Child("Content", view->transform(), {0, 0});
                         content = RectTransform::Of(c);
                         // Anchored to the top edge of the view and stretched across its width,
                         // with the pivot at the top, so added rows make the content grow
                         // downwards.
                         content->setAnchors({0, 1}, {1, 1});
                         content->setPivot({0.5f, 1});
                         auto* group = c->AddComponent<VerticalLayoutGroup>();
                         group->spacing = 4;
                         group->childForceExpandHeight = false;
                         // The content starts with a height of zero and takes it from the group:
                         // 480 rows of 40 with 479 gaps of 4 come to 21,116 units, in a view 360
                         // high. About eight rows fit in the view at a time.
                         c->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
                         auto* scroll = view->AddComponent<ScrollRect>();
                         scroll->content = content;
                         scroll->horizontal = false;
                         for (int i = 0; i < kRows; ++i) {
                             GameObject* row = Child("Row " + std::to_string(i), c->transform(), {560, 40});
                             row->AddComponent<LayoutElement>()->preferredHeight = 40;
                             auto* h = row->AddComponent<HorizontalLayoutGroup>();
                             h->spacing = 6;
                             GameObject* b = Child("Button", row->transform(), {160, 40});
                             b->AddComponent<ui::Image>();
                             b->AddComponent<Button>();
                             auto* label = Child("Label", b->transform(), {150, 30})->AddComponent<Text>();
                             label->text = "Chord " + std::to_string(i);
                             labels.push_back(label);
                             GameObject* s = Child("Slider", row->transform(), {240, 20});
                             s->AddComponent<ui::Image>();
                             s->AddComponent<Slider>();
                             GameObject* t = Child("Toggle", row->transform(), {40, 40});
                             t->AddComponent<ui::Image>();
                             t->AddComponent<Toggle>();
                         }
                     }}});
        // Two frames pass here so that the start-up work is over before a benchmark begins its
        // timing.
        loop.step(2);
    }
};

// Built by the first benchmark that asks, before its timing loop, and then shared by all of them.
// What one leaves behind, such as the mouse's position or a label's text, is still there for the
// next.
PanelScene& scene() {
    static auto s = std::make_unique<PanelScene>();
    return *s;
}

void BM_RaycastAllAtTheMouse(benchmark::State& state) {
    PanelScene& s = scene();
    EventSystem* es = EventSystem::current();
    // The event data is filled in by hand, so the rays need no mouse input and no frame is stepped
    // between them.
    PointerEventData data(es);
    std::vector<RaycastResult> hits;
    float dx = 0;
    for (auto _ : state) {
        data.position = s.centre + Vector2(dx, 0);
        // Sweeps in steps of 3 pixels: from 0 up to 201, which is past 200, so the next offset is
        // -200 and the climb starts again.
        dx = dx > 200 ? -200 : dx + 3;
        es->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    // The hits of the last ray only, not a sum or a mean over the sweep.
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAllAtTheMouse);

void BM_FrameWithTheMouseMovingOverThePanel(benchmark::State& state) {
    PanelScene& s = scene();
    float dx = 0;
    for (auto _ : state) {
        // Moved before the step, so that each frame starts with the pointer at a new place.
        ScriptedInput::MouseMove(s.centre + Vector2(dx, 0));
        dx = dx > 200 ? -200 : dx + 3;
        s.loop.step(1);
    }
}
BENCHMARK(BM_FrameWithTheMouseMovingOverThePanel);

void BM_LayoutPassOfThePanel(benchmark::State& state) {
    // Called only to make sure that the panel exists; the forced layout needs no reference to it.
    scene();
    for (auto _ : state) Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_LayoutPassOfThePanel)->Unit(benchmark::kMicrosecond);

// The interface system's step of a frame, as the loop runs it after the late step.
void BM_FrameLayoutStep(benchmark::State& state) {
    PanelScene& s = scene();
    // Looked up after `scene()`, which installs the interface and starts the loop.
    System* ui = Engine::instance().system<UISystem>();
    const bool change = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        if (change) s.labels[static_cast<std::size_t>(n++ % kRows)]->text = "Chord " + std::to_string(n);
        // Called directly instead of through the loop's step, so the time leaves out the other
        // systems and the rest of the frame.
        ui->onAfterLateUpdate();
    }
}
BENCHMARK(BM_FrameLayoutStep)->Arg(0)->Arg(1)->ArgName("oneTextChanged")->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
