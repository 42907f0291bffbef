// Text and drawing of the interface: a room manual (the theater's, converted from Markdown)
// parsed and laid out at a panel's width, and a world-space panel of 120 rows (a label, a
// button image and a slider each) built into its canvas mesh, with the texts unchanged
// (laid out once, then taken from their caches) and with every label changing each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_drawing.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/markdown.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// Sets the panel's size for both mesh benchmarks; at 40 units a row, 120 rows add up to 4,800,
// which fits the canvas height of 5,000.
constexpr int kRows = 120;

// When the text is not found, 2,000 'x' characters take its place, so the benchmark still runs;
// its figures then measure one unbroken word rather than a manual.
std::string Manual() {
    auto md = Resources::LoadText("Texts/Scene6");
    std::string text = md ? *md : std::string(2000, 'x');
    return MarkdownToRichText(text).text;
}

// The Markdown conversion happens once, before the timed loop. Each pass starts again from the
// rich text, so parsing and layout are both paid for every time.
void BM_ParseAndLayOutAManual(benchmark::State& state) {
    std::string rich = Manual();
    RichStyle base;
    base.size = base.lineSize = 24;
    RichLayoutOptions o;
    o.width = 700;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        ParsedRichText p = ParseRichText(rich, base);
        RichLayout l = LayoutRichText(p, o);
        // Overwritten, not summed: the counter reports the glyphs of one layout, however many
        // passes ran.
        glyphs = l.glyphs.size();
        benchmark::DoNotOptimize(l.glyphs.data());
    }
    state.counters["characters"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_ParseAndLayOutAManual);

// The setup callback captures this and stores raw pointers to objects of the loop's scene. The
// struct must therefore stay at one address while the callback can run, and canvas and labels are
// usable only while that scene lives.
struct PanelScene {
    TestLoop loop;
    Canvas* canvas = nullptr;
    std::vector<Text*> labels;
    PanelScene() {
        Screen::setSize(1280, 720);
        ui::Install();
        loop.start({{"Panel", [this](Scene&) {
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->AddComponent<Camera>();
                         GameObject* cv = CreateUIObject("Canvas");
                         canvas = cv->AddComponent<Canvas>();
                         canvas->renderMode = RenderMode::WorldSpace;
                         RectTransform::Of(cv)->setSizeDelta({600, 5000});
                         auto* group = cv->AddComponent<VerticalLayoutGroup>();
                         // Keeps the spare height, 200 units here, from being shared out among the
                         // rows, which would make them taller than their preferred 40.
                         group->childForceExpandHeight = false;
                         for (int i = 0; i < kRows; ++i) {
                             GameObject* row = CreateUIObject("Row", cv->transform());
                             RectTransform::Of(row)->setSizeDelta({600, 40});
                             row->AddComponent<LayoutElement>()->preferredHeight = 40;
                             auto* h = row->AddComponent<HorizontalLayoutGroup>();
                             h->spacing = 6;
                             GameObject* b = CreateUIObject("Button", row->transform());
                             b->AddComponent<ui::Image>();
                             b->AddComponent<Button>();
                             GameObject* t = CreateUIObject("Label", b->transform());
                             RectTransform::Of(t)->setSizeDelta({180, 30});
                             auto* label = t->AddComponent<Text>();
                             label->text = "Chord " + std::to_string(i) + " <b>C E G</b>";
                             label->fontSize = 20;
                             labels.push_back(label);
                             GameObject* s = CreateUIObject("Slider", row->transform());
                             s->AddComponent<ui::Image>();
                             s->AddComponent<Slider>();
                         }
                     }}});
        // Runs the scene for two frames before anything is measured, so its start-up is not
        // charged to a benchmark.
        loop.step(2);
    }
};

// Built on the first call and shared by both panel benchmarks, which call it before their timed
// loops. Label texts changed by one run stay changed for whatever runs next.
PanelScene& scene() {
    static auto s = std::make_unique<PanelScene>();
    return *s;
}

void BM_BuildPanelMeshTextsUnchanged(benchmark::State& state) {
    PanelScene& s = scene();
    std::size_t verts = 0;
    for (auto _ : state) {
        const auto& b = CanvasDrawing::instance().Build(*s.canvas);
        // Takes the end of the last batch as the total, which counts on the batches lying one
        // after another: a last batch starting at 900 with 60 vertices gives 960. No batches gives
        // 0.
        verts = static_cast<std::size_t>(b.batches.empty() ? 0 : b.batches.back().firstVertex + b.batches.back().vertexCount);
        benchmark::DoNotOptimize(&b);
    }
    state.counters["vertices"] = static_cast<double>(verts);
}
BENCHMARK(BM_BuildPanelMeshTextsUnchanged);

void BM_BuildPanelMeshEveryLabelChanged(benchmark::State& state) {
    PanelScene& s = scene();
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Since n grows first, label 0 reads "Chord 1" on the first pass and "Chord 2" on the
        // second, so no label keeps its text from one pass to the next. Building the strings is
        // part of the measured time.
        for (std::size_t i = 0; i < s.labels.size(); ++i) s.labels[i]->text = "Chord " + std::to_string(i + n) + " <b>C E G</b>";
        benchmark::DoNotOptimize(&CanvasDrawing::instance().Build(*s.canvas));
    }
}
BENCHMARK(BM_BuildPanelMeshEveryLabelChanged);

}  // namespace

ZELM_BENCHMARK_MAIN();
