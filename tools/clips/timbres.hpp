#pragma once
// The note timbres of the museum's synthesised clips, shared by the generators that mix
// them: additive partials with their own decays, rendered at 48 kHz from fixed formulas
// (fixed-seed noise included), so that every build makes the same samples.
#include <cstdint>
#include <functional>
#include <vector>

namespace timbres {

inline constexpr int kRate = 48000;
inline constexpr double kTwoPi = 6.283185307179586;

struct Sound {
    int channels = 1;
    std::vector<float> data;  // interleaved
    std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
};

// Scales the sound so that its largest sample is `peak`.
void Normalise(Sound& s, float peak);

// A small fixed-seed generator for noise (the same numbers on every build).
struct Lcg {
    std::uint32_t s = 0x2545F491u;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

// Adds amp * decay^i * sin(step * i + phase) to every sample, by rotating a phasor.
void AddSine(std::vector<float>& out, double step, double phase, double amp, double decay);

double NoteHz(int midi);

struct Partials {
    int count;
    std::function<double(int)> amplitude;   // of partial n (1-based)
    std::function<double(int)> decay;       // seconds to 1/e
    double inharmonicity = 0.0;
};

// Partials on f0 for `seconds`, with raised-cosine attack and release ramps, normalised to `peak`.
Sound Additive(double f0, double seconds, const Partials& p, double attack, double release, float peak);

// One note of each instrument on a MIDI note number (the clips' notes are 60 to 71).
Sound Piano(int midi);
Sound Organ(int midi);
Sound Harp(int midi);
Sound Pluck(int midi);

}  // namespace timbres
