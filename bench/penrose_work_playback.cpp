// The Penrose recorded work on the audio clock, over the generated tiling with the real
// instruments controller:
// - the load at the press of play for the generated recording (streamed: only its opening is
//   decoded), "load_ms" (goal at most 50 ms);
// - the clock copy and the twelve positioned copies, scheduled on one DSP time, rendered by the
//   stepped null output and captured: the first sounding sample against round(start × rate)
//   ("max_offset_samples", goal 0) and copies whose position differs from the clock copy's
//   ("copies_out_of_step", goal 0);
// - a frame of the playing work with twelve running paths, each carrying a copy: allocations
//   beyond the engine's own in a frame without the work
//   ("work_allocs_median_frame", goal 0) and the frame's time (goal at most 2 ms).
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "bench/bench_main.hpp"
#include "penrose_bench_scene.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;

namespace {

constexpr int kRate = 48000;

// Twelve paths from the start: ring B of each star on its voice, ring C of each star on a carrier copy.
std::string TwelvePaths() {
    std::string rows;
    for (int s = 0; s < 6; ++s) rows += engine::Format("0,{0},B,100,{1}\n0,{0},C,100\n", s, s + 1);
    return rows;
}

struct World {
    engine::TestLoop loop{1.0f / 60};
    engine::AudioSystem* audio = nullptr;
    RizezOvoridoWorkPlayer* work = nullptr;

    World() {
        engine::Debug::SetConsoleOutput(false);
        audio = &engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        loop.start({{"Tiling", [&](engine::Scene&) {
                         RizezOvoridoTilesController* tiles = benchsupport::PlacePenroseTiling();
                         GameObject* root = tiles->gameObject();
                         auto* c = root->AddComponent<RizezOvoridoInstrumentsController>();
                         c->tilesController = tiles;
                         c->tours = LoadTours();
                         for (int v = 0; v < 6; ++v) {
                             GameObject* ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
                             ball->SetActive(false);
                             c->voiceFollowers[static_cast<std::size_t>(v)] = ball;
                         }
                         tiles->instrumentsController = c;
                         work = root->AddComponent<RizezOvoridoWorkPlayer>();
                         work->preloadSongsAtStart = false;
                         work->platformDefaultSpatialMode = false;
                         work->spatialSourceCount = 12;
                         auto clip = engine::AudioClip::Create("Piece", 120 * kRate, 1, kRate);
                         std::vector<float> data(static_cast<std::size_t>(120 * kRate), 0.25f);
                         clip->SetData(data.data(), data.size(), 0);
                         work->demos[0].audio = clip;
                         work->demos[0].timing =
                             std::make_shared<engine::TextAsset>(engine::TextAsset{"Twelve", TwelvePaths()});
                     }}});
        loop.step();
        work->SetSpatialMode(SpatialMode::StereoMix);
    }
    static World& Get() {
        static World* w = new World();
        return *w;
    }
};

void BM_LoadAtThePressOfPlay(benchmark::State& state) {
    engine::Debug::SetConsoleOutput(false);
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::shared_ptr<engine::AudioClip> clip = LoadWorkRecording();
        if (!clip) {
            state.SkipWithError("the generated recording is missing");
            return;
        }
        clip->LoadAudioData();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(clip.get());
    }
    state.counters["load_ms"] = worst;
}
BENCHMARK(BM_LoadAtThePressOfPlay)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_CopiesStartOnTheScheduledSample(benchmark::State& state) {
    World& w = World::Get();
    long worst = 0, outOfStep = 0;
    for (auto _ : state) {
        w.work->StopWork();
        w.loop.step();
        w.audio->StartCapture();
        const std::int64_t from = w.audio->dspFrames();
        w.work->PlayWork();
        const double start = w.work->DspStart();
        w.loop.step(30);
        const std::vector<float> both = w.audio->TakeCapture();
        const long expected = static_cast<long>(std::llround(start * kRate) - from);
        long found = -1;
        for (long i = 0; i < static_cast<long>(both.size() / 2); ++i)
            if (both[static_cast<std::size_t>(2 * i)] != 0.0f) {
                found = i;
                break;
            }
        worst = std::max(worst, found < 0 ? 100000L : std::abs(found - expected));
        for (int i = 0; i < w.work->SpatialSourceCountInUse(); ++i)
            outOfStep += w.work->SpatialSource(i)->timeSamples() != w.work->ClockSource()->timeSamples();
    }
    state.counters["max_offset_samples"] = static_cast<double>(worst);
    state.counters["copies_out_of_step"] = static_cast<double>(outOfStep);
}
BENCHMARK(BM_CopiesStartOnTheScheduledSample)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FrameOfTheWorkWithTwelveCopies(benchmark::State& state) {
    World& w = World::Get();
    // The engine's own allocations in a frame of the tiling without the work.
    w.work->StopWork();
    w.loop.step(30);
    const long idleMedian = benchsupport::MedianAllocations(120, [&] { w.loop.step(); });
    w.work->PlayWork();
    w.loop.step(120);
    std::vector<long> allocs;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        w.loop.step();
        allocs.push_back(benchsupport::Allocations() - before);
    }
    std::sort(allocs.begin(), allocs.end());
    state.counters["running_paths"] = w.work->RunningPathCount;
    state.counters["copies"] = w.work->SpatialSourceCountInUse();
    const long median = allocs.empty() ? 0 : allocs[allocs.size() / 2];
    state.counters["engine_allocs_median_frame"] = static_cast<double>(idleMedian);
    state.counters["work_allocs_median_frame"] = static_cast<double>(median - idleMedian);
    state.counters["counts_allocations"] = ZELM_COUNTS_ALLOCATIONS;
}
BENCHMARK(BM_FrameOfTheWorkWithTwelveCopies)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
