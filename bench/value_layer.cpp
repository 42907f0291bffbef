// Cost of the text formats and JSON writing that log lines, labels and settings files use.
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/strings.hpp"

namespace {

void BM_FormatComposite(benchmark::State& s) {
    double v = 0.25;
    for (auto _ : s) {
        benchmark::DoNotOptimize(engine::Format("[Clock] beat {0} at {1:F3} s ({2})", 42, v, "on"));
        // Changes the number on each pass (0.250, then 0.251), so one ready-made text cannot serve
        // the whole loop.
        v += 0.001;
    }
}
BENCHMARK(BM_FormatComposite);

void BM_DefaultFloatText(benchmark::State& s) {
    float v = 1.7f;
    for (auto _ : s) {
        benchmark::DoNotOptimize(engine::ToString(v));
        v += 0.013f;
    }
}
BENCHMARK(BM_DefaultFloatText);

// The pattern allows up to two decimals, while the values carry three or more, so rounding is part
// of the work.
void BM_CustomPattern(benchmark::State& s) {
    double v = 2.675;
    for (auto _ : s) {
        benchmark::DoNotOptimize(engine::ToString(v, "0.##"));
        v += 0.001;
    }
}
BENCHMARK(BM_CustomPattern);

struct Settings {
    float playerHeight = 1.7f, standingHeight = 1.7f, seatedHeight = 1.0f, speed = 1.0f, snap = 30;
    float masterVolume = 0.8f, loopVolume = 0.5f;
    bool seated = false, snapTurn = true, vignette = true;
    int quality = 2;
    std::string version = "0.1.0";
    ZELM_FIELDS(playerHeight, standingHeight, seatedHeight, speed, snap, masterVolume, loopVolume, seated, snapTurn,
                vignette, quality, version)
};

// Each pass writes the record and reads it over a fresh one. Both hold the same defaults, so the
// cost is that of parsing and assigning, plus building the second record.
void BM_JsonRoundTrip(benchmark::State& s) {
    Settings d;
    for (auto _ : s) {
        std::string text = engine::Json::ToJson(d);
        Settings back;
        benchmark::DoNotOptimize(engine::Json::Overlay(text, back));
    }
}
BENCHMARK(BM_JsonRoundTrip);

void BM_Utf8Substring(benchmark::State& s) {
    std::string text;
    // One repetition is 6 code points in 12 bytes, so the text has 1,200 code points in 2,400
    // bytes. The 100 characters from 500 on lie well inside it, and finding them has to cope with
    // characters of one to four bytes.
    for (int i = 0; i < 200; ++i) text += "Ré♯ 🎵 ";
    for (auto _ : s) benchmark::DoNotOptimize(engine::Str::Substring(text, 500, 100));
}
BENCHMARK(BM_Utf8Substring);

}  // namespace

ZELM_BENCHMARK_MAIN();
