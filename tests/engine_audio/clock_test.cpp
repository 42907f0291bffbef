// The DSP clock on the null device: stepped by the frame, frozen, jumped back, and
// standing still while the output device is lost.
#include <gtest/gtest.h>

#include "audio_fixture.hpp"
#include "engine/core/log.hpp"

#include <chrono>
#include <thread>

using namespace engine;
using namespace audiotest;

namespace {

class Clock : public AudioTest {
    AudioOutput output() const override { return AudioOutput::NullStepped; }
};

TEST_F(Clock, AdvancesByTheFrameStepAndCanBeFrozenAndJumpedBack) {
    loop.step(60);
    EXPECT_EQ(audio->dspFrames(), kRate);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 1.0);
    audio->FreezeClock(true);
    loop.step(30);
    EXPECT_EQ(audio->dspFrames(), kRate);
    audio->FreezeClock(false);
    loop.step(30);
    EXPECT_EQ(audio->dspFrames(), kRate + kRate / 2);
    audio->SetClockFrames(1000);
    EXPECT_EQ(audio->dspFrames(), 1000);
    loop.step();
    EXPECT_EQ(audio->dspFrames(), 1800);
}

TEST_F(Clock, LosingTheDeviceFreezesTheClockUntilItReturns) {
    LogCapture log;
    auto* s = Source(Constant(0.5f, kRate * 10));
    s->Play();
    loop.step(30);
    const double before = AudioSettings::dspTime();
    const float played = s->time();
    audio->SimulateDeviceLoss();
    EXPECT_TRUE(audio->deviceLost());
    loop.step(30);
    EXPECT_EQ(AudioSettings::dspTime(), before);
    EXPECT_EQ(s->time(), played);
    EXPECT_TRUE(s->isPlaying());
    // A schedule made meanwhile keeps its frame.
    auto* next = Source(Constant(1.0f, 100));
    next->PlayScheduled(before + 0.5);
    audio->SimulateDeviceReturn();
    loop.step(30);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), before + 0.5);
    EXPECT_GT(s->time(), played);
    EXPECT_TRUE(log.contains("[Audio] The output device was lost"));
    EXPECT_TRUE(log.contains("[Audio] The output device is back: the DSP clock goes on."));

    // A restart on return: the clock jumps back to 0 and the sources stop.
    audio->SimulateDeviceLoss();
    audio->SimulateDeviceReturn(true);
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
    EXPECT_FALSE(s->isPlaying());
    loop.step();
    EXPECT_EQ(audio->dspFrames(), 800);
    EXPECT_TRUE(log.contains("starts again from 0"));
}

TEST_F(Clock, ASteppedRunRepeatsSampleForSample) {
    auto run = [&] {
        audio->SetClockFrames(0);
        audio->StartCapture();
        auto* a = Source(MakeClip(3000, 2, [](int i, int c) { return 0.8f * std::sin(0.01f * i * (c + 1)); }));
        a->pitch = 1.0293f;
        a->loop = true;
        a->Play();
        for (int f = 0; f < 20; ++f) {
            a->volume = 1.0f - f * 0.04f;
            a->panStereo = f * 0.05f - 0.5f;
            loop.step();
        }
        Destroy(a->gameObject());
        loop.step(2);   // the source's fade-out is heard in the frame after it goes
        return audio->TakeCapture();
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), 2u * 22 * 800);
    EXPECT_EQ(first, second);
}

}  // namespace

namespace {

// The sound card path, on SDL's dummy driver (the tests' environment chooses it).
class DeviceClock : public AudioTest {
    AudioOutput output() const override { return AudioOutput::Device; }

protected:
    // Real time passes: waits until the clock has moved on from `from`, or gives up.
    bool MovesOn(std::int64_t from) {
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (audio->dspFrames() > from) return true;
        }
        return false;
    }
};

TEST_F(DeviceClock, TheCardMixesOnItsOwnThreadAndItsLossFreezesTheClock) {
    ASSERT_EQ(audio->output(), AudioOutput::Device) << audio->outputName();
    auto* s = Source(Constant(0.5f, kRate * 10));
    s->loop = true;
    s->Play();
    EXPECT_TRUE(MovesOn(0));
    audio->SimulateDeviceLoss();
    const std::int64_t frozen = audio->dspFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    loop.step(3);
    EXPECT_EQ(audio->dspFrames(), frozen);
    audio->SimulateDeviceReturn();
    EXPECT_TRUE(MovesOn(frozen));
    loop.step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.0f);
}

}  // namespace
