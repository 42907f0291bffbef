#pragma once
// Listening to recorded sound in tests: how much of a stretch of a stereo recording lies in
// each pitch class, where its notes begin and which note each adds.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <set>
#include <vector>

namespace testsupport {

// The power at each pitch class's notes from C3 to B6 (Goertzel over a Hann window), summed
// over the octaves and both channels, between two times in seconds.
inline std::array<double, 12> Chroma(const std::vector<float>& stereo, int rate, double from, double to) {
    const std::size_t a = static_cast<std::size_t>(std::max(0.0, from) * rate);
    const std::size_t b = std::min(stereo.size() / 2, static_cast<std::size_t>(to * rate));
    std::array<double, 12> out{};
    if (b <= a + 16) return out;
    const double n = static_cast<double>(b - a);
    for (int pc = 0; pc < 12; ++pc)
        for (int octave = 3; octave <= 6; ++octave) {
            const double hz = 440.0 * std::pow(2.0, (pc - 9) / 12.0 + (octave - 4));
            const double k = 2 * std::cos(2 * M_PI * hz / rate);
            for (int ch = 0; ch < 2; ++ch) {
                double s1 = 0, s2 = 0;
                for (std::size_t i = a; i < b; ++i) {
                    const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i - a) / n);
                    const double s0 = w * stereo[2 * i + ch] + k * s1 - s2;
                    s2 = s1;
                    s1 = s0;
                }
                out[pc] += s1 * s1 + s2 * s2 - k * s1 * s2;
            }
        }
    return out;
}

// The share of a chroma that lies in a set of pitch classes.
inline double Share(const std::array<double, 12>& chroma, const std::set<int>& classes) {
    double in = 0, all = 0;
    for (int pc = 0; pc < 12; ++pc) {
        all += chroma[pc];
        if (classes.count(pc)) in += chroma[pc];
    }
    return all > 0 ? in / all : 0;
}

// The frames (of 1/60 s) of a 48 kHz stereo recording at which its loudness jumps (by half again
// or more, as a note joining two that still sound does), from `from` on.
inline std::vector<int> Onsets(const std::vector<float>& stereo, int from) {
    constexpr int kHop = 800;
    std::vector<double> rms;
    for (std::size_t i = 0; i + kHop * 2 <= stereo.size(); i += kHop * 2) {
        double s = 0;
        for (std::size_t j = i; j < i + kHop * 2; ++j) s += double(stereo[j]) * stereo[j];
        rms.push_back(std::sqrt(s / (kHop * 2)));
    }
    std::vector<int> at;
    for (std::size_t k = std::max(1, from); k < rms.size(); ++k)
        if (rms[k] > 0.01 && rms[k] > 1.5 * rms[k - 1] + 0.003) at.push_back(static_cast<int>(k));
    return at;
}

// The pitch class that a note starting at a frame (of 1/60 s) adds to what sounded before it.
inline int NoteAt(const std::vector<float>& stereo, int frame) {
    const double t = frame / 60.0;
    const auto before = Chroma(stereo, 48000, t - 0.2, t - 0.02);
    const auto after = Chroma(stereo, 48000, t + 0.02, t + 0.2);
    int best = 0;
    for (int pc = 1; pc < 12; ++pc)
        if (after[pc] - before[pc] > after[best] - before[best]) best = pc;
    return best;
}

}  // namespace testsupport
