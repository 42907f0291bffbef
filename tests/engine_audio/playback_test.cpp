// Offline renders: onsets, hand-over, looping, pause and stop, one-shots, pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.hpp"

using namespace engine;
using namespace audiotest;

namespace {

class Playback : public AudioTest {};
// With this output each loop.step() also mixes one frame's share of sound, so the test need not
// render by hand. At 60 frames a second and 48000 samples a second that is 800 sample frames a
// step.
class Stepped : public AudioTest {
    AudioOutput output() const override { return AudioOutput::NullStepped; }
};

TEST_F(Playback, ScheduledStartLandsOnTheExactFrame) {
    for (double t : {0.0, 0.0104166, 0.25, 1.234567}) {
        SCOPED_TRACE(t);
        // The times below are absolute on the audio clock. Without turning it back, the second
        // pass would ask for a moment already mixed and start at once.
        audio->SetClockFrames(0);
        auto* s = Source(Ramp(1000, 0.5f));
        s->PlayScheduled(t);
        EXPECT_TRUE(s->isPlaying());
        auto out = Heard(kRate * 2);
        // The start is rounded to the nearest sample frame: 0.0104166 s is 499.9968 frames and
        // lands on 500, 1.234567 s is 59259.2 and lands on 59259.
        long expected = std::lround(t * kRate);
        ASSERT_EQ(FirstSound(out), expected);
        EXPECT_FLOAT_EQ(L(out, expected), 0.5f / 1000);  // from the clip's first frame
        EXPECT_FLOAT_EQ(L(out, expected + 999), 0.5f);
        EXPECT_EQ(L(out, expected + 1000), 0.0f);
        Destroy(s->gameObject());
        loop.step();
    }
}

TEST_F(Playback, AStartAlreadyPastBeginsAtOnceFromTheTop) {
    audio->Advance(4800);
    auto* s = Source(Ramp(1000));
    s->PlayScheduled(0.01);  // frame 480, already mixed
    auto out = Heard(2000);
    // The index counts from the start of this render, so 0 is clock frame 4800. The sample there
    // is the ramp's first, 1/1000: the late start does not skip the 4320 frames it missed.
    EXPECT_EQ(FirstSound(out), 0);
    EXPECT_FLOAT_EQ(L(out, 0), 1.0f / 1000);
}

TEST_F(Playback, HandOverBetweenTwoSourcesHasNoGapAndNoOverlap) {
    auto* a = Source(Constant(0.75f, 4800));
    // The 4800-frame clip has to fill frames 24000 to 59256, which is seven passes and 1656 frames
    // of an eighth. The scheduled end therefore cuts in the middle of a pass.
    a->loop = true;
    auto* b = Source(Constant(0.5f, kRate));
    a->PlayScheduled(0.5);
    // The end is exclusive and b's start inclusive. 1.2345 s is frame 59256, so a is last heard at
    // 59255 and b first at 59256. An overlap would read 1.25 and a gap 0, which the exact
    // comparison below catches.
    a->SetScheduledEndTime(1.2345);
    b->PlayScheduled(1.2345);
    auto out = Heard(kRate * 2);
    const long cut = std::lround(1.2345 * kRate);
    for (long i = 0; i < 2 * kRate; ++i) {
        float want = i < kRate / 2 ? 0.0f : i < cut ? 0.75f : i < cut + kRate ? 0.5f : 0.0f;
        ASSERT_EQ(L(out, i), want) << "frame " << i;
    }
    loop.step();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(Playback, ALoopingSourceReportsItsPositionWithinTheClip) {
    auto* s = Source(Constant(0.1f, 4 * kRate));
    s->loop = true;
    s->PlayScheduled(0.0);
    // 4.2 s is 201600 frames, and one pass of the clip is 192000, which leaves 9600 frames or 0.2
    // s into the second pass.
    audio->Advance(static_cast<int>(4.2 * kRate));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    EXPECT_EQ(s->timeSamples(), static_cast<int>(0.2 * kRate));
}

TEST_F(Playback, PauseKeepsThePositionAndStopRewinds) {
    auto* s = Source(Ramp(kRate));
    s->Play();
    audio->Advance(12000);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    auto held = Heard(4800);
    // -1 means that no frame sounded. The 4800 frames rendered here must not move the position
    // either, which stays at 12000 frames or 0.25 s.
    EXPECT_EQ(FirstSound(held), -1);
    EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    auto resumed = Heard(10);
    // Frame i of the ramp holds (i + 1) / kRate. After 12000 frames played, the next one is index
    // 12000 and holds 12001 / kRate, so nothing was skipped or repeated.
    EXPECT_FLOAT_EQ(L(resumed, 0), 12001.0f / kRate);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    audio->Advance(kRate / 100);   // the stop's fade
    EXPECT_EQ(FirstSound(Heard(4800)), -1);
    s->Play();
    EXPECT_FLOAT_EQ(L(Heard(10), 0), 1.0f / kRate);
}

TEST_F(Playback, OperationsCombineAsExpected) {
    // A time set before PlayScheduled is where it starts.
    auto* s = Source(Ramp(kRate));
    s->time();
    s->setTime(0.5f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->PlayScheduled(0.01);
    auto out = Heard(1000);
    EXPECT_EQ(FirstSound(out), 480);
    // A start in mid-clip is faded in, so the level is compared 240 frames after the onset. Index
    // 24000 + 240 of the ramp holds 24241 / 48000.
    EXPECT_FLOAT_EQ(L(out, 480 + 240), (24000.0f + 240 + 1) / kRate);   // once faded in from the middle

    // Stop cancels a scheduled start.
    auto* t = Source(Ramp(100));
    t->PlayScheduled(1.0);
    t->Stop();
    EXPECT_FALSE(t->isPlaying());
    // Play replaces a pending schedule: it starts now.
    s->Stop();
    audio->Advance(kRate / 100);   // s fades out
    auto* u = Source(Constant(0.25f, 100));
    u->PlayScheduled(5.0);
    u->Play();
    out = Heard(kRate * 2);
    EXPECT_EQ(FirstSound(out), 0);
    EXPECT_FLOAT_EQ(L(out, 0), 0.25f);
    // u's clip is over after 100 frames. The rest of the two seconds also covers the moment t was
    // scheduled for, so this silence shows that t's start was cancelled as well.
    EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 200, out.end())), -1);

    // Stop cancels a scheduled end: the source plays on past it.
    auto* w = Source(Constant(0.5f, 100));
    w->loop = true;
    w->Play();
    // The end lies 48 frames ahead. Sound at frame 999 below is possible only if Stop dropped it.
    w->SetScheduledEndTime(audio->dspTime() + 0.001);
    w->Stop();
    w->Play();
    out = audio->Render(1000);
    EXPECT_EQ(L(out, 999), 0.5f);
}

TEST_F(Stepped, ANonLoopingSourceStopsAtItsEndFromTheNextFrame) {
    // 0.1 s at 60 frames a second: the mix at the start of frame 6 passes its end.
    auto* s = Source(Constant(0.5f, kRate / 10));
    s->Play();
    // Five steps mix 4000 of the clip's 4800 frames, which is the 5/60 s checked below. The sixth
    // reaches the end.
    loop.step(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 5.0 / 60, 1e-4);
    loop.step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    audio->StartCapture();
    s->Play();  // from the top again
    loop.step();
    auto out = audio->TakeCapture();
    ASSERT_EQ(out.size(), 2u * 800);
    EXPECT_EQ(L(out, 0), 0.5f);
}

TEST_F(Playback, OneShotsOverlapTheirTails) {
    auto shot = Constant(0.25f, 4800);
    auto* s = Source(nullptr);
    s->PlayOneShot(shot);
    audio->Advance(2400);
    // The second argument scales the volume: 0.25 * 2 gives 0.5, and with the first shot's 0.25
    // the sum is 0.75. The first shot has 2400 frames left, so it is last heard at index 2399.
    s->PlayOneShot(shot, 2.0f);
    auto out = Heard(4000);
    EXPECT_FLOAT_EQ(L(out, 0), 0.75f);      // both
    EXPECT_FLOAT_EQ(L(out, 2399), 0.75f);
    EXPECT_FLOAT_EQ(L(out, 2400), 0.5f);     // the first has ended
    EXPECT_FALSE(s->isPlaying());            // one-shots are not the source's clip
    loop.step();
    EXPECT_EQ(audio->voicesInUse(), 1);      // the first voice went back to the pool
}

TEST_F(Playback, PitchResamplesTheClip) {
    struct Case {
        float pitch;
        long frames;
    };
    for (Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}, Case{1.0293f, 4664}}) {
        SCOPED_TRACE(c.pitch);
        auto* s = Source(Constant(0.5f, 4800));
        s->pitch = c.pitch;
        s->Play();
        auto out = Heard(12000);
        long last = -1;
        for (long i = 0; i < 12000; ++i)
            if (L(out, i) != 0.0f) last = i;
        // The sounding length is the clip's length divided by the pitch. At 1.0293 that is 4800 /
        // 1.0293 = 4663.4 frames, hence the tolerance of one.
        EXPECT_NEAR(last + 1, c.frames, 1);
        Destroy(s->gameObject());
        loop.step();
    }
}

}  // namespace
