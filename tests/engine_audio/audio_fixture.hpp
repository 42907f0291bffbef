#pragma once
// An engine with the offline output at 48 kHz and an empty scene; clips made in code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/mix_engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"

namespace audiotest {

using namespace engine;

inline constexpr int kRate = 48000;
// The output runs this many frames behind the clock (the limiter's look-ahead): what is
// mixed at the clock's frame F comes out as frame F + kLatency.
inline const int kLatency = audio_detail::MixEngine::LatencyFrames(kRate);

inline std::shared_ptr<AudioClip> MakeClip(int frames, int channels, const std::function<float(int frame, int ch)>& f,
                                           int rate = kRate, const std::string& name = "clip") {
    auto clip = AudioClip::Create(name, frames, channels, rate);
    std::vector<float> data(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data[static_cast<std::size_t>(i) * channels + c] = f(i, c);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}
inline std::shared_ptr<AudioClip> Constant(float value, int frames) {
    return MakeClip(frames, 1, [value](int, int) { return value; });
}
// Sample i holds top * (i + 1) / frames: every frame tells where in the clip it came from.
inline std::shared_ptr<AudioClip> Ramp(int frames, float top = 1.0f) {
    return MakeClip(frames, 1, [frames, top](int i, int) { return top * static_cast<float>(i + 1) / frames; });
}

inline float L(const std::vector<float>& out, std::size_t frame) { return out[2 * frame]; }
inline float R(const std::vector<float>& out, std::size_t frame) { return out[2 * frame + 1]; }
inline long FirstSound(const std::vector<float>& out) {
    for (std::size_t i = 0; i < out.size() / 2; ++i)
        if (out[2 * i] != 0.0f || out[2 * i + 1] != 0.0f) return static_cast<long>(i);
    return -1;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &AudioSystem::Install(output(), kRate);
        loop.start({{"S", [](Scene&) {}}});
    }
    virtual AudioOutput output() const { return AudioOutput::Offline; }
    // The output of the next `frames` frames of the clock from now: what a call made now,
    // or scheduled on the clock's frame now + i, is heard at frame i of it.
    std::vector<float> Heard(int frames) {
        audio->Advance(kLatency);
        return audio->Render(frames);
    }

    AudioSource* Source(std::shared_ptr<AudioClip> clip, const std::string& name = "source") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }

    TestLoop loop{1.0f / 60.0f};
    AudioSystem* audio = nullptr;
};

}  // namespace audiotest
