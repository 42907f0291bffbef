// The Penrose room's path players on the audio clock, over the generated tiling:
// - scheduling accuracy: a looping tour's passes and a chain's passes, rendered by the
//   stepped null output and captured; each pass's first sample against round(start × rate)
//   ("max_offset_samples", goal 0);
// - a frame of four looping players with their balls and trails, beyond the engine's own
//   allocations in a frame without players ("player_allocs_median_frame", goal 0; the mean
//   holds the new trail that each loop's jump begins);
// - the mixer's share of a core for the four players' eight sources (four sounding, four
//   scheduled), rendering 800 frames at a time ("core_percent", goal at most 1).
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "bench/bench_main.hpp"
#include "penrose_bench_scene.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/playback/path_player.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;
using Ring = RizezOvoridoInstrument::Ring;

namespace {

constexpr int kRate = 48000;

class QuietHost : public engine::Component, public IPathPlayerHost {
public:
    void SetCurrentElement(RizezOvoridoPathPlayer*, const TourKey&, const std::string&) override {}
    void ClearCurrentElement(RizezOvoridoPathPlayer*, const TourKey&) override {}
    void ReleaseFollower(GameObject*) override {}
    int VoiceOfFollower(const GameObject*) const override { return 0; }
    void AdoptDetachedTrail(RizezOvoridoPathTrace* trail, float lifetime) override { trail->Detach(nullptr, lifetime); }
    void OnChainAdvanced(RizezOvoridoPathPlayer*, const TourKey&, const TourKey&) override {}
};

std::shared_ptr<engine::AudioClip> Constant(float value, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    auto clip = engine::AudioClip::Create("c", frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames), value);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

struct World {
    engine::TestLoop loop{1.0f / 60};
    engine::AudioSystem* audio = nullptr;
    RizezOvoridoTilesController* tiles = nullptr;
    QuietHost* host = nullptr;
    std::vector<RizezOvoridoTour> tours;

    World() {
        engine::Debug::SetConsoleOutput(false);
        audio = &engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        tours = LoadTours();
        loop.start({{"Tiling", [&](engine::Scene&) {
                         tiles = benchsupport::PlacePenroseTiling();
                         host = tiles->gameObject()->AddComponent<QuietHost>();
                     }}});
        loop.step();
    }

    static World& Get() {
        static World* w = new World();
        return *w;
    }

    RizezOvoridoPathPlayer* Play(std::shared_ptr<engine::AudioClip> clip, const RizezOvoridoTour& tour,
                                 std::optional<double> start) {
        auto* p = GameObject::Create("Player")->AddComponent<RizezOvoridoPathPlayer>();
        GameObject* ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
        p->Initialize(std::move(clip), 1, 0, {tour.starIndex, tour.ring}, tour.elementIds, tiles, host, ball, tour.ring,
                      0, nullptr);
        p->BeginPlayback(start);
        return p;
    }
};

std::shared_ptr<engine::AudioClip> Ramp(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * kRate));
    auto clip = engine::AudioClip::Create("ramp", frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) data[static_cast<std::size_t>(i)] = 0.25f + 0.25f * static_cast<float>(i + 1) / frames;
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

// How far from round(start × rate) each pass's first sample lies: the first frame near it
// whose left sample differs by more than 1e-3 from the frame before (a ramp steps by less).
long MaxOffset(const std::vector<float>& both, std::int64_t captureFrom, const std::vector<double>& starts) {
    long worst = 0;
    const long frames = static_cast<long>(both.size() / 2);
    for (double start : starts) {
        const long expected = static_cast<long>(std::llround(start * kRate) - captureFrom);
        long found = -1;
        for (long i = std::max(1L, expected - 2000); i < std::min(frames, expected + 2000); ++i)
            if (std::abs(both[static_cast<std::size_t>(2 * i)] - both[static_cast<std::size_t>(2 * i - 2)]) > 1e-3f) {
                found = i;
                break;
            }
        worst = std::max(worst, found < 0 ? 100000L : std::abs(found - expected));
    }
    return worst;
}

// Steps until the player stops, noting the start of each of its passes.
std::vector<double> PassStarts(World& w, RizezOvoridoPathPlayer* player, int loopPasses) {
    engine::Ref<RizezOvoridoPathPlayer> ref(player);
    std::vector<double> starts{player->StartDsp()};
    for (int f = 0; f < 1000 && ref.get(); ++f) {
        w.loop.step();
        if (!ref.get()) break;
        if (ref->StartDsp() != starts.back()) starts.push_back(ref->StartDsp());
        if (static_cast<int>(starts.size()) >= loopPasses) ref->loopEnabled = false;
    }
    return starts;
}

void BM_PassesBeginOnTheirSample(benchmark::State& state) {
    long worst = 0, loopGaps = 0;
    std::size_t loopPasses = 0, chainPasses = 0;
    World& w = World::Get();
    for (auto _ : state) {
        w.audio->StartCapture();
        const std::int64_t from = w.audio->dspFrames();
        // A looping tour of a ramp from 0.25 to 0.5: each pass starts with a fall from the top of the last.
        RizezOvoridoPathPlayer* loop = w.Play(Ramp(0.4137), w.tours[1], engine::AudioSettings::dspTime() + 0.1111);
        loop->loopEnabled = true;
        const std::vector<double> loopStarts = PassStarts(w, loop, 4);
        // A chain whose passes change level at each hop.
        RizezOvoridoPathPlayer* chain =
            w.Play(Constant(0.25f, 0.3), w.tours[2], engine::AudioSettings::dspTime() + 0.0777);
        int hops = 0;
        chain->chainProvider = [&](RizezOvoridoPathPlayer&, RizezOvoridoPathPlayer::ChainPass& next) {
            if (hops >= 4) return false;
            const RizezOvoridoTour& t = w.tours[static_cast<std::size_t>(3 + hops)];
            next.clip = Constant(hops % 2 ? 0.25f : 0.125f, 0.2 + 0.0371 * hops);
            next.spatialBlend = 0;
            next.path = t.elementIds;
            next.key = {t.starIndex, t.ring};
            ++hops;
            return true;
        };
        const std::vector<double> chainStarts = PassStarts(w, chain, 0);
        const std::vector<float> both = w.audio->TakeCapture();
        std::vector<double> all = loopStarts;
        all.insert(all.end(), chainStarts.begin(), chainStarts.end());
        worst = std::max(worst, MaxOffset(both, from, all));
        // Between its first and last start the loop never falls silent.
        const long a = static_cast<long>(std::llround(loopStarts.front() * kRate) - from);
        const long b = static_cast<long>(std::llround(loopStarts.back() * kRate) - from);
        for (long i = a; i < b; ++i) loopGaps += both[static_cast<std::size_t>(2 * i)] <= 0.0f;
        loopPasses = loopStarts.size();
        chainPasses = chainStarts.size();
    }
    state.counters["loop_passes"] = static_cast<double>(loopPasses);
    state.counters["chain_passes"] = static_cast<double>(chainPasses);
    state.counters["loop_gap_frames"] = static_cast<double>(loopGaps);
    state.counters["max_offset_samples"] = static_cast<double>(worst);
}
BENCHMARK(BM_PassesBeginOnTheirSample)->Iterations(1)->Unit(benchmark::kMillisecond);

struct FourPlayers {
    World& w = World::Get();
    std::vector<engine::Ref<RizezOvoridoPathPlayer>> players;
    static FourPlayers& Get() {
        static FourPlayers* f = new FourPlayers();
        return *f;
    }
    FourPlayers() {
        for (int i = 0; i < 4; ++i) {
            RizezOvoridoPathPlayer* p = w.Play(Constant(0.1f, 2.0 + 0.3 * i), w.tours[static_cast<std::size_t>(2 + 4 * i)],
                                               std::nullopt);
            p->loopEnabled = true;
            players.emplace_back(p);
        }
        w.loop.runFor(6.0);   // every player has looped, its trail at full length
    }
};

// The engine's own allocations in a frame of the tiling with no player (input, physics).
long g_engineAllocsPerFrame = -1;

void BM_EngineFrameWithoutPlayers(benchmark::State& state) {
    World& w = World::Get();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        w.loop.step();
        allocations += benchsupport::Allocations() - before;
        ++frames;
    }
    g_engineAllocsPerFrame = frames ? allocations / frames : 0;
    state.counters["allocs_per_frame"] = ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(allocations) / frames : -1;
}
BENCHMARK(BM_EngineFrameWithoutPlayers)->Unit(benchmark::kMicrosecond);

// The players' share beyond the engine's: the median frame, and the mean, which holds the new
// trail that each loop's jump back to the first element begins (every 2 to 3 s a player).
void BM_FourPlayersFrame(benchmark::State& state) {
    FourPlayers& four = FourPlayers::Get();
    std::vector<long> perFrame;
    perFrame.reserve(1 << 16);
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        four.w.loop.step();
        if (perFrame.size() < perFrame.capacity()) perFrame.push_back(benchsupport::Allocations() - before);
    }
    int alive = 0;
    for (auto& p : four.players) alive += p.get() != nullptr;
    state.counters["players"] = alive;
    const long engine = std::max(0L, g_engineAllocsPerFrame);
    double mean = 0;
    for (long a : perFrame) mean += static_cast<double>(a - engine);
    mean /= static_cast<double>(std::max<std::size_t>(perFrame.size(), 1));
    std::vector<long> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    const long median = sorted.empty() ? 0 : sorted[sorted.size() / 2] - engine;
    state.counters["player_allocs_median_frame"] = ZELM_COUNTS_ALLOCATIONS ? static_cast<double>(median) : -1;
    state.counters["player_allocs_mean_frame"] = ZELM_COUNTS_ALLOCATIONS ? mean : -1;
}
BENCHMARK(BM_FourPlayersFrame)->Unit(benchmark::kMicrosecond);

void BM_MixerForFourPlayers(benchmark::State& state) {
    FourPlayers& four = FourPlayers::Get();
    double mixed = 0, spent = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++frames % 30 == 0) four.w.loop.step();   // the players go on (and loop) now and then
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(four.w.audio->Render(800).data());
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        mixed += 800.0 / kRate;
    }
    state.counters["voices"] = four.w.audio->voicesInUse();
    state.counters["core_percent"] = 100.0 * spent / mixed;
}
BENCHMARK(BM_MixerForFourPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
