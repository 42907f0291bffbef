#pragma once
// Levels of a recording, as the tests and benchmarks judge the museum's sound: integrated
// loudness and true peak by EBU R 128 (libebur128, used only here), beside the sample peak,
// the RMS, the clipped samples and the largest step between neighbouring samples near the
// start (a click). Interleaved float samples in [-1, 1].
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace testsupport {

struct Levels {
    double lufs = -std::numeric_limits<double>::infinity();   // integrated, gated
    double truePeakDb = -std::numeric_limits<double>::infinity();
    double samplePeakDb = -std::numeric_limits<double>::infinity();
    double rmsDb = -std::numeric_limits<double>::infinity();
    std::size_t clipped = 0;      // samples at full scale or beyond
    double startStep = 0;         // largest step between neighbours in the first `startSeconds`
    bool silent() const { return !std::isfinite(samplePeakDb); }
    std::string text() const {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%.1f LUFS, true peak %.1f dBFS, peak %.1f dBFS, RMS %.1f dBFS, %zu clipped, start step %.3f",
                      lufs, truePeakDb, samplePeakDb, rmsDb, clipped, startStep);
        return buf;
    }
};

inline double ToDb(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

// `clipAt`: the level counted as clipped (a 16-bit file's largest sample by default).
inline Levels MeasureLevels(const std::vector<float>& interleaved, int channels, int rate, double startSeconds = 0.05,
                            float clipAt = 32767.0f / 32768.0f) {
    Levels lv;
    if (channels <= 0 || interleaved.empty()) return lv;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    double sum = 0, peak = 0;
    for (float s : interleaved) {
        const double a = std::fabs(static_cast<double>(s));
        sum += a * a;
        peak = std::max(peak, a);
        if (a >= clipAt) ++lv.clipped;
    }
    lv.samplePeakDb = ToDb(peak);
    lv.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(interleaved.size())));
    const std::size_t startFrames = std::min(frames, static_cast<std::size_t>(startSeconds * rate));
    for (std::size_t i = 1; i < startFrames; ++i)
        for (int c = 0; c < channels; ++c) {
            const std::size_t k = i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
            lv.startStep = std::max(lv.startStep, std::fabs(static_cast<double>(interleaved[k]) - interleaved[k - channels]));
        }
    ebur128_state* st = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (!st) return lv;
    ebur128_add_frames_float(st, interleaved.data(), frames);
    double lufs = 0;
    if (ebur128_loudness_global(st, &lufs) == EBUR128_SUCCESS && std::isfinite(lufs)) lv.lufs = lufs;
    double tp = 0;
    for (int c = 0; c < channels; ++c) {
        double p = 0;
        if (ebur128_true_peak(st, static_cast<unsigned>(c), &p) == EBUR128_SUCCESS) tp = std::max(tp, p);
    }
    lv.truePeakDb = ToDb(tp);
    ebur128_destroy(&st);
    return lv;
}

}  // namespace testsupport
