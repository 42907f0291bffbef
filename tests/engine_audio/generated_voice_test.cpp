// Generated voices: a source whose generator renders while mixing, with the source's
// volume and group, exact to the frame, on the offline output, the stepped null device and
// the sound card's thread; silent and not called while paused or stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio_fixture.hpp"

using namespace engine;
using namespace audiotest;

namespace {

// Writes its running frame count (from 1), in steps of kStep, into both channels, so the
// output tells which frames it made and in what order.
constexpr float kStep = 1.0f / 65536;
struct Counter : AudioGenerator {
    std::atomic<long> frames{0};
    std::atomic<int> calls{0};
    std::atomic<std::thread::id> thread{};
    void Generate(float* out, int n) override {
        thread.store(std::this_thread::get_id());
        ++calls;
        long f = frames.load();
        for (int i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = static_cast<float>(++f) * kStep;
        frames.store(f);
    }
};

class GeneratedVoices : public AudioTest {};

TEST_F(GeneratedVoices, PlayWhatTheGeneratorRendersWithVolumeAndGroup) {
    auto gen = std::make_shared<Counter>();
    auto* s = Source(nullptr);
    s->generator = gen;
    s->volume = 0.5f;
    auto group = AudioMixer::Main()->AddGroup("Synth");
    group->setVolumeDb(-6.0206f);
    s->outputAudioMixerGroup = group;
    s->PlayScheduled(100.0 / kRate);
    auto out = Heard(1000);
    EXPECT_EQ(L(out, 99), 0.0f);
    EXPECT_FLOAT_EQ(L(out, 100), 0.25f * kStep);       // its first frame, at its frame
    EXPECT_FLOAT_EQ(R(out, 999), 900 * 0.25f * kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), (900.0f + kLatency) / kRate, 1e-6f);   // the clock is kLatency on

    s->Pause();
    audio->Advance(kLatency);
    int calls = gen->calls;
    EXPECT_EQ(FirstSound(audio->Render(500)), -1);
    EXPECT_EQ(gen->calls, calls);
    s->UnPause();
    EXPECT_FLOAT_EQ(L(Heard(10), 0), (901 + kLatency) * 0.25f * kStep);  // on from where it was

    // A stop fades out what the generator renders next (one more call), then nothing.
    s->Stop();
    calls = gen->calls;
    audio->Advance(kLatency + kRate / 100);
    EXPECT_EQ(FirstSound(audio->Render(500)), -1);
    EXPECT_EQ(gen->calls, calls + 1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(GeneratedVoices, AGeneratorLivesWhileTheMixerMayStillCallIt) {
    std::weak_ptr<Counter> watch;
    {
        auto gen = std::make_shared<Counter>();
        watch = gen;
        auto* s = Source(nullptr);
        s->generator = gen;
        s->Play();
        audio->Render(10);
        Destroy(s->gameObject());
    }
    loop.step();
    EXPECT_FALSE(watch.expired());  // the voice's stop has not reached the mixer yet
    audio->Render(10);
    loop.step();
    EXPECT_TRUE(watch.expired());
}

class SteppedGeneratedVoices : public AudioTest {
    AudioOutput output() const override { return AudioOutput::NullStepped; }
};

TEST_F(SteppedGeneratedVoices, OnTheSteppedNullDeviceTheyRenderOnTheMainThreadFrameByFrame) {
    auto gen = std::make_shared<Counter>();
    auto* s = Source(nullptr);
    s->generator = gen;
    s->Play();
    audio->StartCapture();
    loop.step(10);
    auto capture = audio->TakeCapture();
    ASSERT_EQ(capture.size(), 2u * 10 * 800);
    EXPECT_EQ(L(capture, static_cast<std::size_t>(kLatency)), kStep);
    EXPECT_EQ(R(capture, 7999), (8000.0f - kLatency) * kStep);
    EXPECT_EQ(gen->thread.load(), std::this_thread::get_id());
}

class DeviceGeneratedVoices : public AudioTest {
    AudioOutput output() const override { return AudioOutput::Device; }
};

TEST_F(DeviceGeneratedVoices, OnTheSoundCardTheyRenderOnItsThread) {
    if (audio->output() != AudioOutput::Device) GTEST_SKIP() << "no sound device here: " << audio->outputName();
    auto gen = std::make_shared<Counter>();
    auto* s = Source(nullptr);
    s->generator = gen;
    s->Play();
    for (int i = 0; i < 400 && gen->frames < 4800; ++i) {
        loop.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(gen->frames.load(), 4800);
    EXPECT_NE(gen->thread.load(), std::this_thread::get_id());
}

}  // namespace
