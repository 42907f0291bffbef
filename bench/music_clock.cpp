// Cost of a frame of the music services: the clock's step with a listener on its
// subdivision event, and a held chord whose fourth voice moves every frame (one engine
// owns the process, so this file holds one benchmark).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_main.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/test_loop.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/shepard_tone_player.hpp"

using namespace engine;
using namespace museum;

namespace {

std::shared_ptr<AudioClip> Clip(float seconds) {
    auto clip = AudioClip::Create("c", static_cast<int>(seconds * 48000), 1, 48000);
    std::vector<float> data(static_cast<std::size_t>(seconds * 48000), 0.1f);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

void BuildRoom(Scene&) {
    auto* p = GameObject::Create("ChordEngine")->AddComponent<ShepardTonePlayer>();
    for (int pc = 0; pc < 12; ++pc) {
        p->pitchClassClips[pc] = Clip(1);
        p->pianoClips[pc] = Clip(0.1f);
    }
}

// The engine runs once per process: the room is made at the first call and kept.
TestLoop& Room() {
    static TestLoop* loop = [] {
        setenv("ZELM_QUIET", "1", 1);
        AudioSystem::Install(AudioOutput::NullStepped);
        auto* l = new TestLoop(1.0f / 60);
        l->start({{"Room", BuildRoom}});
        l->step();
        return l;
    }();
    return *loop;
}

void BM_FrameWithVoiceLeading(benchmark::State& state) {
    TestLoop& loop = Room();
    auto* player = ShepardTonePlayer::Instance.get();
    player->SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Off);
    long ticks = 0;
    ListenerId id = MusicClock::Instance()->OnSubdivision.add([&](int) { ++ticks; });
    int chord[] = {0, 4, 7, 11};
    for (auto _ : state) {
        chord[3] = chord[3] == 11 ? 10 : 11;
        player->PlayChordWithVoiceLeading(chord);
        loop.step();
    }
    MusicClock::Instance()->OnSubdivision.remove(id);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWithVoiceLeading);

}  // namespace

ZELM_BENCHMARK_MAIN();
