// The pi room's replay capture on the audio thread: the time the output filter takes for one
// buffer of the mix (512 stereo frames, as the sound card hands them) while capturing, which
// is one append under the lock; and, beside it, the main thread's swap and keep of a frame's
// worth of buffers (two of them, about 1/60 s at 48 kHz).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/others/pi/replay_wav_recorder.hpp"

using namespace engine;
using namespace museum;

namespace {

struct World {
    TestLoop loop;
    ReplayWavRecorder* rec = nullptr;
};

World& world() {
    static World* w = [] {
        auto* made = new World();
        made->loop.start({{"S", [made](Scene&) { made->rec = GameObject::Create("Ears")->AddComponent<ReplayWavRecorder>(); }}});
        made->loop.step();
        return made;
    }();
    return *w;
}

void BM_CaptureFilterPerBuffer(benchmark::State& state) {
    World& w = world();
    std::vector<float> buffer(512 * 2, 0.25f);
    w.rec->StartCapture();
    long buffers = 0;
    for (auto _ : state) {
        w.rec->OnAudioFilterRead(buffer.data(), 512, 2);
        // Now and then the main thread takes the samples out as its frame does (a swap, no
        // copy of what is kept), so the audio thread's buffer never has to grow.
        if (++buffers % 16 == 0) {
            state.PauseTiming();
            w.rec->Update();
            if (buffers % 4096 == 0) w.rec->StartCapture();   // keep the capture far from its bound
            state.ResumeTiming();
        }
    }
    w.rec->StopCapture();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CaptureFilterPerBuffer);

void BM_CaptureSwapAndKeepPerFrame(benchmark::State& state) {
    World& w = world();
    std::vector<float> buffer(512 * 2, 0.25f);
    w.rec->StartCapture();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 2; ++i) w.rec->OnAudioFilterRead(buffer.data(), 512, 2);
        if (++frames % 2048 == 0) w.rec->StartCapture();
        state.ResumeTiming();
        w.rec->Update();
    }
    w.rec->StopCapture();
}
BENCHMARK(BM_CaptureSwapAndKeepPerFrame);

}  // namespace

ZELM_BENCHMARK_MAIN();
