// The Penrose room's instruments controller over the generated tiling (3,005 tiles):
// - a click with its lighting pass: a click that starts the centre's ring-B tour and one that
//   stops it, each with the pass over the tiles that carry elements ("us_per_click", goal at
//   most 1,000; "lit_while_playing" counts the tiles the tour lights);
// - a quantised start: a second tour clicked while the first runs starts on the first one's
//   step boundary; its first sample in the stepped mixer's capture against
//   round(boundary × rate) ("max_offset_samples", goal 0);
// - the random transition table's builder over the generated crop and its 24 tours
//   ("ms_per_build", goal at most 1,000);
// - a Random chain's hop: the next tour's first sample against round(end of the pass × rate)
//   ("max_offset_samples", goal 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/bench_main.hpp"
#include "penrose_bench_scene.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/random_transitions.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;
using Ring = RizezOvoridoInstrument::Ring;

namespace {

constexpr int kRate = 48000;

std::shared_ptr<engine::AudioClip> Constant(float value, double seconds, const std::string& name) {
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    auto clip = engine::AudioClip::Create(name, frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames), value);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

struct World {
    engine::TestLoop loop{1.0f / 60};
    engine::AudioSystem* audio = nullptr;
    RizezOvoridoTilesController* tiles = nullptr;
    RizezOvoridoInstrumentsController* controller = nullptr;

    World() {
        engine::Debug::SetConsoleOutput(false);
        audio = &engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        loop.start({{"Tiling", [&](engine::Scene&) {
                         tiles = benchsupport::PlacePenroseTiling();
                         GameObject* root = tiles->gameObject();
                         controller = root->AddComponent<RizezOvoridoInstrumentsController>();
                         controller->tours = LoadTours();
                         RizezOvoridoSongInstrument star0;
                         star0.instrumentName = "Star0";
                         star0.spatialBlend = 0;
                         // A level of its own for each ring, so that a chain's hop shows in the capture.
                         star0.clipA = Constant(0.125f, 1.0, "A");
                         star0.clipB = Constant(0.25f, 1.0, "B");
                         star0.clipC = Constant(0.375f, 0.5, "C");
                         star0.clipD = Constant(0.5f, 1.0, "D");
                         RizezOvoridoSong song;
                         song.songName = "Ormeline";
                         song.instruments = {star0};
                         controller->songs = {song};
                         tiles->instrumentsController = controller;
                     }}});
        loop.step(2);
    }

    static World& Get() {
        static World* w = new World();
        return *w;
    }

    RizezOvoridoClickTarget* Target(const std::string& id) const {
        RizezOvoridoTile* t = tiles->GetClickableTile(id);
        return t ? t->GetComponent<RizezOvoridoClickTarget>() : nullptr;
    }
};

int StatesNotNormal(const World& w) {
    int n = 0;
    for (RizezOvoridoTile* t : w.tiles->AllTiles()) n += t->State() != TileState::Normal;
    return n;
}

void BM_ClickWithLighting(benchmark::State& state) {
    World& w = World::Get();
    RizezOvoridoClickTarget* b1 = w.Target("B1");
    double spent = 0;
    long clicks = 0;
    int lit = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.controller->HandleTileClicked(b1);   // starts the tour
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        w.loop.step(6);   // the ball reaches its first element, which lights
        lit = StatesNotNormal(w);
        state.ResumeTiming();
        const auto t2 = std::chrono::steady_clock::now();
        w.controller->HandleTileClicked(b1);   // stops it
        const auto t3 = std::chrono::steady_clock::now();
        spent += std::chrono::duration<double>(t1 - t0).count() + std::chrono::duration<double>(t3 - t2).count();
        clicks += 2;
        state.PauseTiming();
        w.loop.step();
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(w.tiles->AllTiles().size());
    state.counters["lit_while_playing"] = lit;
    state.counters["us_per_click"] = 1e6 * spent / static_cast<double>(clicks);
}
BENCHMARK(BM_ClickWithLighting)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_QuantisedStartOnTheBoundary(benchmark::State& state) {
    World& w = World::Get();
    long worst = 0;
    int starts = 0;
    for (auto _ : state) {
        for (int trial = 0; trial < 8; ++trial) {
            w.controller->StopAll();
            w.loop.step(2);
            w.audio->StartCapture();
            const std::int64_t from = w.audio->dspFrames();
            w.controller->HandleTileClicked(w.Target("B1"));
            w.loop.step(3 + trial);   // clicked at another point of the running tour's step each time
            w.controller->HandleTileClicked(w.Target("C3"));
            if (w.controller->PendingStarts().empty()) continue;
            const double boundary = w.controller->PendingStarts()[0]->boundaryDsp;
            w.loop.runUntil([&] { return w.controller->IsRunning({0, Ring::C}); }, 60);
            w.loop.step(6);   // past the scheduled start
            const std::vector<float> both = w.audio->TakeCapture();
            const long expected = static_cast<long>(std::llround(boundary * kRate) - from);
            long found = -1;
            for (long i = 1; i < static_cast<long>(both.size() / 2); ++i)
                if (both[static_cast<std::size_t>(2 * i)] > 0.25f + 0.375f - 0.01f) {   // B, then B and C
                    found = i;
                    break;
                }
            worst = std::max(worst, found < 0 ? 100000L : std::abs(found - expected));
            ++starts;
        }
    }
    w.controller->StopAll();
    state.counters["quantised_starts"] = starts;
    state.counters["max_offset_samples"] = static_cast<double>(worst);
}
BENCHMARK(BM_QuantisedStartOnTheBoundary)->Iterations(1)->Unit(benchmark::kMillisecond);

float LevelOf(Ring ring) {
    switch (ring) {
        case Ring::A: return 0.125f;
        case Ring::B: return 0.25f;
        case Ring::C: return 0.375f;
        default: return 0.5f;
    }
}

// A chain on each centre element of rings C and B hops at the end of its pass: the first frame
// of the next tour's level against round(end × rate) (hops to a tour of the same level are
// not measured).
void BM_ChainHopOnItsSample(benchmark::State& state) {
    World& w = World::Get();
    long worst = 0;
    int hops = 0;
    for (auto _ : state) {
        for (const char* id : {"C1", "C2", "C3", "C4", "C5", "B1", "B3", "B5", "B7", "B9"}) {
            const TourKey first{0, id[0] == 'C' ? Ring::C : Ring::B};
            w.controller->StopAll();
            w.tiles->tilingFactor->randomMode = true;
            w.controller->AddRandomChain();
            w.loop.step();
            w.controller->StopAllKeepMode();
            w.loop.step();
            w.audio->StartCapture();
            const std::int64_t from = w.audio->dspFrames();
            w.controller->HandleTileClicked(w.Target(id));
            if (w.controller->Chains().empty()) continue;
            const auto chain = w.controller->Chains()[0];
            RizezOvoridoPathPlayer* p = chain->player.get();
            if (!p) continue;
            const double end = p->EndDsp();
            w.loop.runUntil([&] { return chain->key != first; }, 90);
            w.loop.step(6);
            const std::vector<float> both = w.audio->TakeCapture();
            if (chain->key == first || LevelOf(chain->key.ring) == LevelOf(first.ring)) continue;
            const long expected = static_cast<long>(std::llround(end * kRate) - from);
            long found = -1;
            for (long i = std::max(1L, expected - 4800); i < static_cast<long>(both.size() / 2); ++i)
                if (std::abs(both[static_cast<std::size_t>(2 * i)] - LevelOf(chain->key.ring)) < 1e-4f) {
                    found = i;
                    break;
                }
            worst = std::max(worst, found < 0 ? 100000L : std::abs(found - expected));
            ++hops;
        }
    }
    w.controller->StopRandom();
    w.loop.step();
    state.counters["hops"] = hops;
    state.counters["max_offset_samples"] = static_cast<double>(worst);
}
BENCHMARK(BM_ChainHopOnItsSample)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildTransitionTable(benchmark::State& state) {
    using RT = RizezOvoridoRandomTransitions;
    const CropFile crop = PenroseMeshBuilder::Parse(engine::Resources::LoadText(kPenroseCropResource).value_or(""));
    const std::vector<RT::TileInfo> tiles = RT::TilesOfCrop(crop);
    const std::vector<RT::TourInfo> tours = RT::ToursOfTiling(LoadTours());
    double spent = 0;
    long builds = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const RT::Table table = RT::Compute(tiles, tours, RT::DefaultRule);
        benchmark::DoNotOptimize(RT::ToJson(table).size());
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        entries = table.entries.size();
        ++builds;
    }
    state.counters["tiles"] = static_cast<double>(tiles.size());
    state.counters["tours"] = static_cast<double>(tours.size());
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["ms_per_build"] = 1e3 * spent / static_cast<double>(builds);
}
BENCHMARK(BM_BuildTransitionTable)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
