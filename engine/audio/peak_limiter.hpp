#pragma once
// The last stage of the mix: a look-ahead peak limiter on interleaved stereo that keeps the
// true peak (the peak between samples too, estimated by 4x interpolation) at or under its
// ceiling. Each frame leaves it `latencyFrames()` later; while no estimated peak passes the
// ceiling the gain is exactly 1 and every sample comes out bit for bit as it went in.
//
// How it works: the gain a frame needs (ceiling / its true peak, or 1) goes through a
// sliding minimum, a release that only rises slowly, and a moving average over the
// look-ahead window. The average starts falling one window before the loud frame leaves the
// delay and has reached its minimum by then, so the ceiling holds without a hard clip and
// without a step in the gain. The minimum spans the window and the interpolator's reach on
// both sides, so the frames whose samples make up a peak between samples are turned down as
// far as the loud frame itself. Runs on the audio thread: nothing here allocates or locks
// after construction.
#include <array>
#include <cstdint>
#include <vector>

namespace engine::audio_detail {

class PeakLimiter {
public:
    static constexpr int kChannels = 2;
    static constexpr float kCeilingDb = -1.0f;

    explicit PeakLimiter(int rate);

    // Frames between a frame going in and the same frame coming out.
    int latencyFrames() const { return latency_; }
    int lookAheadFrames() const { return window_; }
    // Limits `frames` interleaved stereo frames in place (they come out delayed). A sample
    // that is not a finite number goes in as silence.
    void process(float* data, int frames);
    // The lowest gain applied since construction (1: the limiter never acted).
    float lowestGain() const { return lowest_; }

private:
    static constexpr int kTaps = 12;      // of each interpolating phase
    static constexpr int kPhases = 4;     // the true peak is looked for at quarter samples
    float detect(const float* frame);
    float limitGain(float need);

    int window_;        // look-ahead of the gain's fall, in frames
    int span_;          // of the sliding minimum
    int latency_;
    float threshold_;   // linear, a little under the ceiling for the interpolator's error
    float quietLevel_;  // samples under it cannot make a peak over the threshold
    double release_;    // per frame, towards 1
    std::array<std::array<float, kTaps>, kPhases - 1> phase_{};

    // The last kTaps input frames of each channel, for the interpolation (a ring).
    std::array<std::array<float, kTaps>, kChannels> history_{};
    int historyAt_ = 0;
    std::int64_t detected_ = 0;                 // frames that have joined the history
    std::int64_t lastLoud_ = -2 * kTaps;        // the last of them with a sample over the quiet level
    // Frames on their way out: `latency_` frames (a ring).
    std::vector<float> delay_;
    int delayAt_ = 0;
    // Sliding minimum of the needed gain over the span: (frame number, gain), ascending.
    std::vector<std::int64_t> minFrame_;
    std::vector<float> minGain_;
    int minHead_ = 0, minSize_ = 0;
    std::int64_t frame_ = 0;
    // The released gain, and its moving average over the window (a ring and its sum).
    double held_ = 1;
    std::vector<double> averaged_;
    int averagedAt_ = 0;
    double sum_ = 0;
    int belowOne_ = 0;   // values under 1 in the average's window
    float lowest_ = 1;
};

}  // namespace engine::audio_detail
