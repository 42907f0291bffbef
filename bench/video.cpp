// Video: decoding the generated clips to RGBA pictures (at their own size and scaled to a
// 2048×1024 sky texture), one frame grab, and a whole clip played by the player in the
// headless loop (decoder thread, picture upload, sound on the DSP clock).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/video/media.hpp"
#include "engine/video/media_reader.hpp"
#include "engine/video/video_player.hpp"

using namespace engine;

namespace {

std::string Clip(int which) {
    auto f = Resources::Find(which == 0 ? "flat/NumberedFrames" : "360/NumberedFrames360", {".mp4"});
    return f ? *f : std::string();
}

// Every picture and the sound of a clip. range(0): 0 the flat clip (320×240), 1 the 360
// clip (640×320); range(1): 0 own size, 1 scaled to 2048×1024.
void BM_DecodeClip(benchmark::State& state) {
    const std::string file = Clip(static_cast<int>(state.range(0)));
    const bool scaled = state.range(1) != 0;
    std::int64_t pictures = 0;
    for (auto _ : state) {
        video_detail::MediaReader reader;
        std::string error;
        if (!reader.open(ResolveVideoLocation(file), nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        reader.setOutput(scaled ? 2048 : 0, scaled ? 1024 : 0, 48000);
        video_detail::Picture picture;
        video_detail::Sound sound;
        for (;;) {
            auto step = reader.step(picture, sound, error);
            if (step == video_detail::MediaReader::Step::Picture) ++pictures;
            else if (step != video_detail::MediaReader::Step::Sound) break;
        }
    }
    state.counters["pictures_per_s"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeClip)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// A thumbnail: open, seek to one second, decode the picture there, scale to 480×270.
void BM_GrabFrame(benchmark::State& state) {
    const std::string file = Clip(1);
    for (auto _ : state) {
        Bitmap img;
        if (!GrabVideoFrame(file, 1.0, 480, 270, img)) state.SkipWithError("no picture");
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
BENCHMARK(BM_GrabFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 3-second 360 clip played to its end into a 2048×1024 texture at 60 frames a second
// of the headless loop, which waits for the decoder: "frame_ms" is the wall time of one
// frame, so it is bound by the decoding thread (pictures scaled up to the texture).
void BM_PlayClip(benchmark::State& state) {
    TestLoop loop(1.0f / 60);
    loop.start({{"S", nullptr}});
    auto* vp = GameObject::Create("Sky")->AddComponent<VideoPlayer>();
    vp->targetTexture = std::make_shared<RenderTexture>(2048, 1024, 0);
    vp->setUrl(Clip(1));
    int ends = 0;
    vp->loopPointReached.add([&](VideoPlayer*) { ends++; });
    std::int64_t frames = 0;
    for (auto _ : state) {
        vp->Stop();
        vp->Play();
        int before = ends;
        for (int i = 0; i < 1000 && ends == before; ++i) {
            loop.step();
            ++frames;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = benchmark::Counter(static_cast<double>(frames) / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayClip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
