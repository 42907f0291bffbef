// The hat player and the hat's clicks, on the hat as the room's builder makes it:
// - the audio clock: the hat's 13-note path played on the stepped null output and captured;
//   each note's first sample against round(start × rate) ("max_offset_samples", goal 0), and
//   how often a note was handed to a source ("handovers_per_note", goal 1);
// - a frame with three voices sounding, hand-overs and side changes included: the whole
//   frame's allocations ("allocs_max_frame", goal 0), beside a frame without voices;
// - choosing the target of a ray through every level of the hat, all five shown and stacked
//   ("Resolve", goal at most 50 µs).
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bench/bench_main.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/hat/hat_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;

namespace {

constexpr int kRate = 48000;

// A spike on the first frame over a quiet constant: the capture shows each onset.
std::shared_ptr<engine::AudioClip> SpikeClip(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    auto clip = engine::AudioClip::Create("spike", frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames), 0.05f);
    data[0] = 0.9f;
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

struct Hat {
    engine::TestLoop loop{1.0f / 60};
    engine::AudioSystem* audio = nullptr;
    HatFactor* hat = nullptr;
    HatPlayer* player = nullptr;

    Hat() {
        engine::Debug::SetConsoleOutput(false);
        audio = &engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        GameObject* root = nullptr;
        loop.start({{"Tiling", [&](engine::Scene&) {
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->AddComponent<engine::Camera>();
                         cam->transform()->setPosition({0, 0, -10});
                         auto* settings = GameObject::Create("Settings")->AddComponent<TilingFactor>();
                         root = BuildHatTiling(settings);
                         hat = root->GetComponent<HatFactor>();
                         for (HatClipSet& set : hat->shepardSets)
                             for (auto& clip : set.clips) clip = SpikeClip(3);
                         hat->hatSpatialBlend = 0;
                         root->AddComponent<HatPlayer>();
                     }}});
        root->SetActive(true);
        player = root->GetComponent<HatPlayer>();
        loop.step();
    }

    HatKite* KiteOf(int level, const char* id) {
        for (const auto& k : hat->Kites())
            if (k->level == level)
                if (const ElementDef* e = player->ElementOfKite(k.get()); e && e->id == id) return k.get();
        return nullptr;
    }
    void Click(HatKite* k) { k->ClickTarget()->OnRaycastClick(k->WorldCentre(*hat)); }
};

Hat& World() {
    static Hat* world = new Hat();
    return *world;
}

void BM_HatPathOnTheAudioClock(benchmark::State& state) {
    Hat& w = World();
    w.hat->SetLevel(5);
    w.loop.step();
    HatKite* kite = w.KiteOf(5, "HAT");
    if (!kite) {
        state.SkipWithError("no kite of the hat");
        return;
    }
    std::int64_t worst = 0;
    double handovers = 0;
    for (auto _ : state) {
        w.player->StopAll();
        w.audio->StartCapture();
        const std::int64_t from = w.audio->dspFrames();
        w.Click(kite);
        const HatPlayer::Voice* v = w.player->VoiceAt(0);
        const std::vector<double> starts = v->startAt;
        const double end = v->endAll;
        int scheduledMax = 0;
        while (engine::AudioSettings::dspTime() < end + 0.05) {
            scheduledMax = std::max(scheduledMax, v->scheduled);
            w.loop.step();
        }
        const std::vector<float> capture = w.audio->TakeCapture();
        std::vector<std::int64_t> onsets;
        for (std::size_t f = 0; f < capture.size() / 2; ++f)
            if (std::fabs(capture[2 * f]) > 0.2f) onsets.push_back(from + static_cast<std::int64_t>(f));
        if (onsets.size() != starts.size()) {
            state.SkipWithError("an onset is missing or doubled");
            return;
        }
        for (std::size_t i = 1; i < starts.size(); ++i)
            worst = std::max<std::int64_t>(worst, std::llabs(onsets[i] - std::llround(starts[i] * kRate)));
        handovers = static_cast<double>(scheduledMax) / static_cast<double>(starts.size());
    }
    state.counters["max_offset_samples"] = static_cast<double>(worst);
    state.counters["handovers_per_note"] = handovers;
    w.hat->SetLevel(1);
}

void BM_HatFrameWithThreeVoices(benchmark::State& state) {
    Hat& w = World();
    w.hat->SetLevel(1);
    w.loop.step(40);   // past the controller's rebuild, 0.3 s after the level changed
    // The engine's own allocations in a frame without voices (median of 60).
    std::vector<long> quiet;
    for (int i = 0; i < 60; ++i) {
        const long before = benchsupport::Allocations();
        w.loop.step();
        quiet.push_back(benchsupport::Allocations() - before);
    }
    // One pass first: a sample is made ready for the mixer the first time it plays.
    HatKite* warm = w.KiteOf(1, "H1");
    for (int i = 0; i < 3; ++i) w.Click(warm);
    while (w.player->ActiveVoiceCount() > 0) w.loop.step();
    std::vector<long> frame;
    long frameWorst = 0, handoverWorst = 0, handovers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.player->StopAll();
        HatKite* kite = w.KiteOf(1, "H1");
        for (int i = 0; i < 3; ++i) w.Click(kite);
        w.loop.step();
        state.ResumeTiming();
        // Five seconds of the three runs, hand-overs and side changes included.
        for (int f = 0; f < 300 && w.player->ActiveVoiceCount() == 3; ++f) {
            int scheduled = 0;
            for (int v = 0; v < 3; ++v) scheduled += w.player->VoiceAt(v)->scheduled;
            const long before = benchsupport::Allocations();
            w.loop.step();
            const long n = benchsupport::Allocations() - before;
            int after = 0;
            for (int v = 0; v < 3 && w.player->VoiceAt(v)->active; ++v) after += w.player->VoiceAt(v)->scheduled;
            if (after != scheduled) {
                ++handovers;
                handoverWorst = std::max(handoverWorst, n);
            }
            frame.push_back(n);
            frameWorst = std::max(frameWorst, n);
        }
    }
    auto median = [](std::vector<long> v) {
        if (v.empty()) return 0L;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["allocs_max_frame"] = static_cast<double>(frameWorst);
    state.counters["allocs_max_handover_frame"] = static_cast<double>(handoverWorst);
    state.counters["handover_frames"] = static_cast<double>(handovers);
    state.counters["engine_allocs_max_quiet_frame"] = static_cast<double>(*std::max_element(quiet.begin(), quiet.end()));
    state.counters["frame_allocs_median"] = static_cast<double>(median(frame));
    state.counters["engine_allocs_median_quiet_frame"] = static_cast<double>(median(quiet));
    state.counters["counts_allocations"] = ZELM_COUNTS_ALLOCATIONS;
}
BENCHMARK(BM_HatFrameWithThreeVoices)->Unit(benchmark::kMillisecond)->Iterations(2);
// After the frames: the engine keeps capturing once a capture has begun.
BENCHMARK(BM_HatPathOnTheAudioClock)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HatResolveThroughAllLevels(benchmark::State& state) {
    Hat& w = World();
    w.player->StopAll();
    w.hat->SelectAll();
    w.hat->useDepthSliderForSpacing = false;
    w.hat->levelSpacing = 0.005f;   // stacked in one plane: every level is hit
    w.hat->Rebuild();
    w.loop.step();
    // Through the centre of the hat's kite that lies under the most pieces of the five levels.
    engine::Ray ray;
    std::size_t hits = 0;
    for (const auto& k : w.hat->Kites()) {
        if (k->level != 5) continue;
        const engine::Vector3 c = k->WorldCentre(*w.hat);
        const engine::Ray r({c.x, c.y, -10}, {0, 0, 1});
        const std::size_t n = engine::Physics::RaycastAll(r, 80, HatRaycastBridge::EveryLayerButIgnore).size();
        if (n > hits) {
            hits = n;
            ray = r;
        }
    }
    int level = 0;
    for (auto _ : state) {
        engine::Vector3 point;
        HatClickTarget* t = HatRaycastBridge::Resolve(w.hat, ray, 80, HatRaycastBridge::EveryLayerButIgnore, point);
        level = t ? t->level : 0;
        benchmark::DoNotOptimize(t);
    }
    state.counters["level"] = level;
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_HatResolveThroughAllLevels)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
