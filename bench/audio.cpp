// The mixer with 50 playing sources: the cost of one second of audio at 48 kHz.
// "x_realtime" is seconds of audio mixed per second of one core; the share of a core
// that the mix takes in real time is 1 / x_realtime, and per source a fiftieth of that.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_main.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/mix_engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "tests/support/loudness.hpp"

using namespace engine;
using namespace engine::audio_detail;

namespace {

constexpr int kRate = 48000;
constexpr int kSources = 50;
constexpr int kBlock = 512;

std::shared_ptr<Pcm> Tone(int channels, double hz) {
    auto p = std::make_shared<Pcm>();
    p->channels = channels;
    p->rate = kRate;
    p->frames = 4 * kRate;
    p->data.resize(static_cast<std::size_t>(p->frames) * channels);
    for (std::size_t i = 0; i < p->data.size(); ++i) p->data[i] = 0.1f * static_cast<float>(std::sin(hz * i / kRate));
    return p;
}

// The mixer alone, in device-sized blocks. range(0): 0 plain, 1 resampled (pitch),
// 2 with a volume change on every source in every block (ramps).
void BM_Mixer50Sources(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    MixEngine mixer(kRate, 512, kRate / 100);
    std::vector<std::shared_ptr<Pcm>> clips;
    for (int i = 0; i < kSources; ++i) clips.push_back(Tone(i % 2 + 1, 200.0 + 17 * i));
    for (int i = 0; i < kSources; ++i) {
        Command c;
        c.type = Command::Start;
        c.voice = static_cast<std::uint32_t>(i);
        c.pcm = clips[static_cast<std::size_t>(i)].get();
        c.flag = true;  // looping
        c.pitch = mode == 1 ? 1.0293f : 1.0f;
        c.gainL = 0.5f;
        c.gainR = 0.4f;
        mixer.push(c);
    }
    std::vector<float> out(kBlock * 2);
    float g = 0.5f;
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            if (mode == 2) {
                g = g > 0.6f ? 0.3f : g + 0.01f;
                for (int i = 0; i < kSources; ++i) {
                    Command c;
                    c.type = Command::SetGains;
                    c.voice = static_cast<std::uint32_t>(i);
                    c.gainL = g;
                    c.gainR = 1 - g;
                    c.flag = true;
                    mixer.push(c);
                }
            }
            mixer.render(out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mixer50Sources)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The limiter at work: one second of 64 full-scale sines (range(0) = 1) or of one quiet
// tone that it leaves alone (0), in device-sized blocks. The counters give the second's true
// peak and loudness as heard.
void BM_LimiterOnTheMix(benchmark::State& state) {
    const bool overload = state.range(0) != 0;
    const int voices = overload ? 64 : 1;
    MixEngine mixer(kRate, 512, kRate / 100);
    std::vector<std::shared_ptr<Pcm>> clips;
    for (int i = 0; i < voices; ++i) {
        auto p = Tone(1, 2 * 3.14159265 * (60.0 + 233.0 * i));
        if (overload)
            for (float& x : p->data) x *= 10;   // full scale
        clips.push_back(p);
    }
    for (int i = 0; i < voices; ++i) {
        Command c;
        c.type = Command::Start;
        c.voice = static_cast<std::uint32_t>(i);
        c.pcm = clips[static_cast<std::size_t>(i)].get();
        c.flag = true;
        mixer.push(c);
    }
    std::vector<float> out(kBlock * 2), second;
    second.reserve(static_cast<std::size_t>(kRate) * 2 + out.size());
    for (auto _ : state) {
        second.clear();
        for (int done = 0; done < kRate; done += kBlock) {
            mixer.render(out.data(), kBlock);
            second.insert(second.end(), out.begin(), out.end());
        }
        benchmark::DoNotOptimize(second.data());
    }
    const testsupport::Levels lv = testsupport::MeasureLevels(second, 2, kRate);
    state.counters["true_peak_dBFS"] = lv.truePeakDb;
    state.counters["LUFS"] = lv.lufs;
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LimiterOnTheMix)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole system in frames: 50 placed sources in a scene, the listener moving, 60
// frames of the loop per second of audio on the null device (placement, gains, commands
// and the mix).
struct PlacedScene {
    TestLoop loop{1.0f / 60.0f};
    AudioListener* ears = nullptr;
    PlacedScene() {
        AudioSystem::Install(AudioOutput::NullStepped, kRate);
        loop.start({{"Bench", [](Scene&) {}}});
        ears = GameObject::Create("Listener")->AddComponent<AudioListener>();
        for (int i = 0; i < kSources; ++i) {
            auto clip = AudioClip::Create("tone", 4 * kRate, 1, kRate);
            std::vector<float> d(4 * kRate);
            for (std::size_t k = 0; k < d.size(); ++k) d[k] = 0.1f * static_cast<float>(std::sin((200.0 + 17 * i) * k / kRate));
            clip->SetData(d.data(), d.size(), 0);
            auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
            s->transform()->setPosition({std::cos(i * 0.3f) * 5, 0, std::sin(i * 0.3f) * 5});
            s->clip = clip;
            s->loop = true;
            s->spatialBlend = 1;
            s->rolloffMode = AudioRolloffMode::Linear;
            s->maxDistance = 20;
            s->Play();
        }
    }
};

void BM_AudioSystem50PlacedSources(benchmark::State& state) {
    // One engine for every run of the benchmark; it is never shut down.
    static PlacedScene* scene = new PlacedScene();
    float angle = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            angle += 1.0f;
            scene->ears->transform()->setRotation(Euler(0, angle, 0));
            scene->loop.step();
        }
    }
    benchmark::DoNotOptimize(AudioSystem::Get().dspFrames());
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AudioSystem50PlacedSources)->Unit(benchmark::kMillisecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
