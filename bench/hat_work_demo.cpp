// The hat work demo on the audio clock, over the hat as the room's builder makes it:
// - the press of a movement in single-recording mode with the generated recording of the whole
//   work (streamed), its header read, five copies set to the movement's start and scheduled,
//   until the first frame at that start is decoded for every copy ("press_ms", worst of all
//   presses, goal at most 150 ms, so that the start 0.25 s ahead holds);
// - each copy alone audible (the 2D copy and the four positioned ones) in an offline render:
//   its first sounding sample against round(start × rate) and its first silent one against
//   round((start + window + 0.5) × rate) ("max_start_offset_samples", "max_end_offset_samples",
//   goal 0);
// - a frame of movement V playing from the generated single timing file: the runs built once
//   per start ("runs", "start_ms"), and a playing frame's allocations beyond the engine's own
//   in a frame without the demo ("demo_allocs_median_frame", goal 0) and its time (goal at
//   most 2 ms).
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/bench_main.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_tiling_builder.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;

namespace {

constexpr int kRate = 48000;

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct World {
    engine::TestLoop loop{1.0f / 60};
    engine::AudioSystem* audio = nullptr;
    HatFactor* hat = nullptr;
    HatWorkPlayer* demo = nullptr;

    World() {
        engine::Debug::SetConsoleOutput(false);
        audio = &engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        loop.start({{"Tiling", [&](engine::Scene&) {
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->AddComponent<engine::Camera>();
                         cam->transform()->setPosition({0, 0, -10});
                         auto* settings = GameObject::Create("Settings")->AddComponent<TilingFactor>();
                         GameObject* root = BuildHatTiling(settings, nullptr);
                         hat = root->GetComponent<HatFactor>();
                         root->AddComponent<HatPlayer>();
                         demo = root->AddComponent<HatWorkPlayer>();
                     }}});
        hat->gameObject()->SetActive(true);
        loop.step(2);
    }
    static World& Get() {
        static World* w = new World();
        return *w;
    }
};

void BM_PressOfAMovementUntilItsStartIsDecoded(benchmark::State& state) {
    World& w = World::Get();
    double worst = 0, total = 0;
    int presses = 0;
    for (auto _ : state) {
        const int m = presses % 5 + 1;
        w.demo->StopDemo();
        w.loop.step();
        // A fresh recording each time: the press reads its header again.
        w.hat->hatMovementRecording = nullptr;
        const auto t0 = std::chrono::steady_clock::now();
        w.demo->StartDemo(m);
        // An offline render waits for the stream worker's frames at every copy's start.
        w.audio->Render(1);
        const double ms = Ms(t0);
        if (!w.demo->SingleMode() || !w.hat->hatMovementRecording || !w.hat->hatMovementRecording->streamed()) {
            state.SkipWithError("the generated recording of the hat work is missing or not streamed");
            return;
        }
        worst = std::max(worst, ms);
        total += ms;
        ++presses;
    }
    w.demo->StopDemo();
    state.counters["press_ms"] = worst;
    state.counters["press_mean_ms"] = presses ? total / presses : 0;
}
BENCHMARK(BM_PressOfAMovementUntilItsStartIsDecoded)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_EachCopyStartsAndEndsOnItsScheduledSample(benchmark::State& state) {
    World& w = World::Get();
    // A constant recording in memory and short windows: movement 2 is [2.5, 4.5) of it.
    auto clip = engine::AudioClip::Create("Constant", 14 * kRate, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(14 * kRate), 0.25f);
    clip->SetData(data.data(), data.size(), 0);
    const auto savedRecording = w.hat->hatMovementRecording;
    const auto savedTiming = w.hat->hatTimingAll;
    const auto savedStart = w.hat->hatMovementStart, savedEnd = w.hat->hatMovementEnd;
    const bool savedChain = w.hat->chainMovements;
    w.hat->hatMovementRecording = clip;
    w.hat->hatTimingAll = std::make_shared<engine::TextAsset>(engine::TextAsset{"Short", "3,2,H2,1,1\n"});
    w.hat->chainMovements = false;
    for (int m = 1; m <= 5; ++m) {
        w.hat->hatMovementStart[static_cast<std::size_t>(m - 1)] = 2.5f * (m - 1);
        w.hat->hatMovementEnd[static_cast<std::size_t>(m - 1)] = 2.5f * (m - 1) + 2;
    }
    long worstStart = 0, worstEnd = 0;
    for (auto _ : state) {
        for (int copy = 0; copy < 5; ++copy) {
            w.demo->StopDemo();
            w.loop.step();
            w.demo->StartDemo(2);
            engine::AudioSource* sources[5] = {w.demo->Source2D(), w.demo->SpatialSource(0), w.demo->SpatialSource(1),
                                               w.demo->SpatialSource(2), w.demo->SpatialSource(3)};
            for (int i = 0; i < 5; ++i) {
                sources[i]->volume = i == copy ? 1.0f : 0.0f;
                sources[i]->spatialBlend = 0;   // heard as it is, wherever it stands
            }
            const std::int64_t from = w.audio->dspFrames();
            const double start = w.demo->DspStart();
            const double end = start + w.demo->TotalTime() + HatWorkPlayer::EndHold;
            // Offline, without frames: nothing but the schedule decides.
            const std::vector<float> out = w.audio->Render(static_cast<int>((end - engine::AudioSettings::dspTime() + 0.2) * kRate));
            long first = -1, last = -1;
            for (long i = 0; i < static_cast<long>(out.size() / 2); ++i)
                if (out[static_cast<std::size_t>(2 * i)] != 0.0f) {
                    if (first < 0) first = i;
                    last = i;
                }
            const long wantFirst = static_cast<long>(std::llround(start * kRate) - from);
            const long wantEnd = static_cast<long>(std::llround(end * kRate) - from);
            worstStart = std::max(worstStart, first < 0 ? 1000000L : std::abs(first - wantFirst));
            worstEnd = std::max(worstEnd, last < 0 ? 1000000L : std::abs(last + 1 - wantEnd));
        }
    }
    w.demo->StopDemo();
    w.hat->hatMovementRecording = savedRecording;
    w.hat->hatTimingAll = savedTiming;
    w.hat->hatMovementStart = savedStart;
    w.hat->hatMovementEnd = savedEnd;
    w.hat->chainMovements = savedChain;
    state.counters["max_start_offset_samples"] = static_cast<double>(worstStart);
    state.counters["max_end_offset_samples"] = static_cast<double>(worstEnd);
}
BENCHMARK(BM_EachCopyStartsAndEndsOnItsScheduledSample)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FrameOfMovementFivePlaying(benchmark::State& state) {
    World& w = World::Get();
    w.demo->StopDemo();
    w.loop.step(30);
    const long idleMedian = benchsupport::MedianAllocations(120, [&] { w.loop.step(); });
    const auto t0 = std::chrono::steady_clock::now();
    w.demo->StartDemo(5);
    const double startMs = Ms(t0);
    if (!w.demo->SingleMode() || w.demo->Runs().empty()) {
        state.SkipWithError("the generated recording or single timing file of the hat work is missing");
        return;
    }
    w.loop.runUntil([&] { return !w.demo->IsArmed(); }, 120);
    w.loop.step(60);
    std::vector<long> allocs;
    int lit = 0;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        w.loop.step();
        allocs.push_back(benchsupport::Allocations() - before);
        for (int v = 0; v < HatWorkPlayer::VoiceCount; ++v) lit += w.demo->LitSide(v) != nullptr;
    }
    std::sort(allocs.begin(), allocs.end());
    const long median = allocs.empty() ? 0 : allocs[allocs.size() / 2];
    state.counters["runs"] = static_cast<double>(w.demo->Runs().size());
    state.counters["start_ms"] = startMs;
    state.counters["lit_sides_mean"] = static_cast<double>(lit) / std::max<std::size_t>(1, allocs.size());
    state.counters["engine_allocs_median_frame"] = static_cast<double>(idleMedian);
    state.counters["demo_allocs_median_frame"] = static_cast<double>(median - idleMedian);
    state.counters["counts_allocations"] = ZELM_COUNTS_ALLOCATIONS;
    w.demo->StopDemo();
}
BENCHMARK(BM_FrameOfMovementFivePlaying)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
