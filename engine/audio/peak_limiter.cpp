#include "engine/audio/peak_limiter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio_detail {

namespace {
// The interpolation finds the peak between samples to within about 0.1 dB on music; the
// gap between the threshold and the ceiling covers that.
constexpr float kThresholdDb = PeakLimiter::kCeilingDb - 0.2f;
constexpr double kReleaseSeconds = 0.08;
constexpr double kLookAheadSeconds = 64.0 / 48000.0;
}  // namespace

PeakLimiter::PeakLimiter(int rate)
    : window_(std::max(8, static_cast<int>(std::lround(kLookAheadSeconds * rate)))),
      span_(window_ + kTaps),
      latency_(window_ + kTaps - 1),
      threshold_(std::pow(10.0f, kThresholdDb / 20.0f)),
      release_(1.0 - std::exp(-1.0 / (kReleaseSeconds * rate))),
      delay_(static_cast<std::size_t>(latency_) * kChannels, 0.0f),
      minFrame_(static_cast<std::size_t>(span_) + 1),
      minGain_(static_cast<std::size_t>(span_) + 1),
      averaged_(static_cast<std::size_t>(window_), 1.0),
      sum_(window_) {
    // Windowed-sinc phases at a quarter, a half and three quarters of the way from the
    // history's middle sample to the next one.
    constexpr int mid = kTaps / 2 - 1;
    for (int p = 1; p < kPhases; ++p)
        for (int k = 0; k < kTaps; ++k) {
            const double t = mid + static_cast<double>(p) / kPhases - k;
            const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            const double hann = 0.5 * (1.0 + std::cos(std::numbers::pi * t / (kTaps / 2)));
            phase_[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(k)] = static_cast<float>(sinc * hann);
        }
    // No phase can make more of the history than the sum of its taps' sizes times the largest
    // sample: below this level the whole history cannot reach the threshold between samples.
    float reach = 1;
    for (const auto& taps : phase_) {
        float sum = 0;
        for (float t : taps) sum += std::fabs(t);
        reach = std::max(reach, sum);
    }
    quietLevel_ = threshold_ / reach;
}

// The true peak around the history's middle frame, once `frame` has joined the history.
float PeakLimiter::detect(const float* frame) {
    for (int c = 0; c < kChannels; ++c) {
        history_[static_cast<std::size_t>(c)][static_cast<std::size_t>(historyAt_)] = frame[c];
        if (std::fabs(frame[c]) >= quietLevel_) lastLoud_ = detected_;
    }
    // A history that is quiet throughout: nothing to look for between its samples.
    if (detected_++ - lastLoud_ >= kTaps) {
        historyAt_ = (historyAt_ + 1) % kTaps;
        return 0;
    }
    float peak = 0;
    for (int c = 0; c < kChannels; ++c) {
        auto& h = history_[static_cast<std::size_t>(c)];
        peak = std::max(peak, std::fabs(h[static_cast<std::size_t>((historyAt_ + kTaps / 2) % kTaps)]));
        for (const auto& taps : phase_) {
            float v = 0;
            for (int k = 0; k < kTaps; ++k)
                v += taps[static_cast<std::size_t>(k)] * h[static_cast<std::size_t>((historyAt_ + 1 + k) % kTaps)];
            peak = std::max(peak, std::fabs(v));
        }
    }
    historyAt_ = (historyAt_ + 1) % kTaps;
    return peak;
}

// The gain for the frame leaving the delay now, from the gain the newest detected frame needs.
float PeakLimiter::limitGain(float need) {
    const int cap = span_ + 1;
    // Sliding minimum over the last `span_` frames.
    while (minSize_ > 0 && minGain_[static_cast<std::size_t>((minHead_ + minSize_ - 1) % cap)] >= need) --minSize_;
    minFrame_[static_cast<std::size_t>((minHead_ + minSize_) % cap)] = frame_;
    minGain_[static_cast<std::size_t>((minHead_ + minSize_) % cap)] = need;
    ++minSize_;
    while (minFrame_[static_cast<std::size_t>(minHead_)] <= frame_ - span_) {
        minHead_ = (minHead_ + 1) % cap;
        --minSize_;
    }
    ++frame_;
    const float least = minGain_[static_cast<std::size_t>(minHead_)];
    // Down at once, back up slowly; it never rises above the window's minimum.
    if (least < held_) held_ = least;
    else if (least >= 1.0f && held_ > 1.0 - 1e-6) held_ = 1.0;
    else held_ += (least - held_) * release_;
    // The moving average over the window.
    double& slot = averaged_[static_cast<std::size_t>(averagedAt_)];
    belowOne_ += (held_ < 1.0) - (slot < 1.0);
    sum_ += held_ - slot;
    slot = held_;
    averagedAt_ = (averagedAt_ + 1) % window_;
    if (belowOne_ == 0) {
        sum_ = window_;
        return 1.0f;
    }
    return static_cast<float>(sum_ / window_);
}

void PeakLimiter::process(float* data, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* f = data + static_cast<std::ptrdiff_t>(i) * kChannels;
        for (int c = 0; c < kChannels; ++c)
            if (!std::isfinite(f[c])) f[c] = 0.0f;
        const float peak = detect(f);
        const float gain = limitGain(peak > threshold_ ? threshold_ / peak : 1.0f);
        lowest_ = std::min(lowest_, gain);
        float* d = delay_.data() + static_cast<std::ptrdiff_t>(delayAt_) * kChannels;
        for (int c = 0; c < kChannels; ++c) {
            const float in = f[c];
            f[c] = gain == 1.0f ? d[c] : d[c] * gain;
            d[c] = in;
        }
        delayAt_ = (delayAt_ + 1) % latency_;
    }
}

}  // namespace engine::audio_detail
