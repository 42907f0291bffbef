/*
 * Builds each note by summing decaying sine partials into one mono buffer, then fading its ends
 * and scaling it to a set peak. The instrument functions supply the partial count, level and decay
 * formulas, and Additive does the rendering. Piano and Organ go on to mix more into the finished
 * buffer.
 */
#include "timbres.hpp"

#include <algorithm>
#include <cmath>

namespace timbres {

void Normalise(Sound& s, float peak) {
    float m = 0;
    for (float v : s.data) m = std::max(m, std::abs(v));
    // A silent sound stays as it is, which also avoids dividing by zero.
    if (m > 0)
        for (float& v : s.data) v *= peak / m;
}

void AddSine(std::vector<float>& out, double step, double phase, double amp, double decay) {
    double c = std::cos(step), sn = std::sin(step);
    double re = std::cos(phase), im = std::sin(phase);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(amp * im);
        // Both products need the old re and im, so neither is overwritten until both are computed.
        double r2 = re * c - im * sn, i2 = re * sn + im * c;
        re = r2 * decay;
        im = i2 * decay;
    }
}

// Note 69 gives 440 Hz and note 60 about 261.63 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Sound Additive(double f0, double seconds, const Partials& p, double attack, double release, float peak) {
    const int n = static_cast<int>(seconds * kRate);
    Sound s;
    s.data.assign(static_cast<std::size_t>(n), 0.0f);
    for (int k = 1; k <= p.count; ++k) {
        double hz = k * f0 * std::sqrt(1.0 + p.inharmonicity * k * k);
        // Stops at 21,600 Hz, below the 24,000 Hz where partials would alias; hz grows with k, so
        // later ones would be too high as well.
        if (hz > 0.45 * kRate) break;
        double a = p.amplitude(k), tau = p.decay(k);
        // Skips rather than stops: Organ's partials 5 and 7 are zero, but 6 and 8 sound.
        if (a <= 0) continue;
        AddSine(s.data, kTwoPi * hz / kRate, 0.37 * k * k, a, std::exp(-1.0 / (tau * kRate)));
    }
    // Attack and release ramps: the clip starts and ends at silence.
    const int na = std::max(1, static_cast<int>(attack * kRate)), nr = std::max(1, static_cast<int>(release * kRate));
    for (int i = 0; i < n; ++i) {
        double g = 1.0;
        if (i < na) g *= 0.5 - 0.5 * std::cos(M_PI * i / na);
        if (i >= n - nr) g *= 0.5 - 0.5 * std::cos(M_PI * (n - 1 - i) / nr);
        s.data[static_cast<std::size_t>(i)] *= static_cast<float>(g);
    }
    // Runs after the ramps, so the peak is that of the faded clip.
    Normalise(s, peak);
    return s;
}

Sound Piano(int midi) {
    Partials p{18, [](int k) { return 1.0 / std::pow(k, 1.3) * (k == 1 ? 1.0 : 0.8); },
               [](int k) { return 1.6 / (1.0 + 0.45 * (k - 1)); }, 0.0004};
    Sound s = Additive(NoteHz(midi), 2.5, p, 0.003, 0.08, 0.6f);
    // The hammer: a short burst of fixed noise at the onset.
    Lcg rnd;
    // Covers 480 samples, rising from zero over the first 96 to avoid a click. Being added after
    // normalisation, it can lift the peak slightly above 0.6.
    for (int i = 0; i < kRate / 100; ++i)
        s.data[static_cast<std::size_t>(i)] +=
            0.05f * rnd.next() * static_cast<float>(std::exp(-i / (0.002 * kRate)) * std::min(1.0, i / 96.0));
    return s;
}

Sound Organ(int midi) {
    // Drawbar-like partials: sub, fundamental, octave, twelfth, fifteenth, and above.
    static const double level[] = {0, 1.0, 0.7, 0.5, 0.45, 0, 0.25, 0, 0.2};
    Partials p{8, [](int k) { return k < 9 ? level[k] : 0.0; }, [](int) { return 1e9; }};
    Sound s = Additive(NoteHz(midi), 1.6, p, 0.015, 0.08, 0.5f);
    Sound sub = Additive(NoteHz(midi - 12), 1.6, Partials{1, [](int) { return 1.0; }, [](int) { return 1e9; }}, 0.015,
                         0.08, 0.2f);
    // Equal durations give both buffers the same length, so one index serves both.
    for (std::size_t i = 0; i < s.data.size(); ++i) s.data[i] += sub.data[i];
    Normalise(s, 0.5f);
    return s;
}

Sound Harp(int midi) {
    // Plucked near a third of the string: soft upper partials that fade fast.
    Partials p{14, [](int k) { return std::abs(std::sin(k * M_PI * 0.28)) / std::pow(k, 1.5); },
               [](int k) { return 2.2 / (1.0 + 0.6 * (k - 1)); }};
    return Additive(NoteHz(midi), 3.0, p, 0.002, 0.1, 0.6f);
}

Sound Pluck(int midi) {
    // The sine weakens partials near multiples of 6.25: partial 6 gets about 0.02, partial 1 about
    // 0.48.
    Partials p{20, [](int k) { return std::abs(std::sin(k * M_PI * 0.16)) / k; },
               [](int k) { return 0.55 / (1.0 + 0.35 * (k - 1)); }};
    return Additive(NoteHz(midi), 1.2, p, 0.001, 0.05, 0.6f);
}

}  // namespace timbres
