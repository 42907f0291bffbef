// The clips the build synthesises: present, at the right pitch, and looping cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio_fixture.hpp"

using namespace engine;
using namespace audiotest;

namespace {

// Pads to two digits for the resource names: 7 gives "07", 11 gives "11".
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Interleaved samples, frames times channels of them. The clip is dereferenced at once, so it must
// not be null.
std::vector<float> Samples(const std::shared_ptr<AudioClip>& c) {
    std::vector<float> d(static_cast<std::size_t>(c->samples()) * c->channels());
    c->GetData(d.data(), d.size(), 0);
    return d;
}

// Power of one frequency in the first channel (Goertzel).
double Power(const std::vector<float>& d, int channels, double hz, int from, int count) {
    // The recursion keeps just two past values, s1 and s2, so one frequency costs one pass. w is
    // the phase step per frame at kRate, which is right only for clips stored at that rate. The
    // data must hold from + count frames.
    double w = 2 * M_PI * hz / kRate, k = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (int i = 0; i < count; ++i) {
        double s0 = d[static_cast<std::size_t>(from + i) * channels] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Squared magnitude, not divided by count: compare results only when they were taken over
    // equally long windows.
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// Equal temperament from note 69 at 440 Hz: 60 gives about 261.6 Hz, 81 gives 880 Hz.
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The largest step between neighbouring samples inside, and the one across the seam.
std::pair<float, float> Steps(const std::vector<float>& d, int channels) {
    float inside = 0;
    std::size_t frames = d.size() / channels;
    for (std::size_t i = 1; i < frames; ++i)
        for (int c = 0; c < channels; ++c) inside = std::max(inside, std::abs(d[i * channels + c] - d[(i - 1) * channels + c]));
    // The seam is the jump a loop makes from the last frame back to the first, taken per channel.
    // At least one frame is needed, as frames - 1 is unsigned.
    float seam = 0;
    for (int c = 0; c < channels; ++c) seam = std::max(seam, std::abs(d[c] - d[(frames - 1) * channels + c]));
    return {inside, seam};
}

class GeneratedClips : public AudioTest {};

TEST_F(GeneratedClips, EveryKindIsThereForEveryPitchClass) {
    for (const char* kind : {"Shepard", "Piano", "Organ", "Harp", "Pluck"})
        for (int pc = 0; pc < 12; ++pc) {
            std::string path = std::string("Audio/") + kind + "/" + kind + "_" + Two(pc);
            auto clip = AudioClip::LoadResource(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_EQ(clip->frequency(), kRate) << path;
            EXPECT_GT(clip->length(), 0.5f) << path;
        }
    for (const char* click : {"Click", "Tick", "TickAccent", "Error", "Fill"})
        EXPECT_TRUE(AudioClip::LoadResource(std::string("Audio/Clicks/") + click)) << click;
}

TEST_F(GeneratedClips, ShepardTonesHoldTheirPitchClassAndLoopWithoutAClick) {
    for (int pc = 0; pc < 12; ++pc) {
        SCOPED_TRACE(pc);
        auto clip = AudioClip::LoadResource("Audio/Shepard/Shepard_" + Two(pc));
        ASSERT_TRUE(clip);
        auto d = Samples(clip);
        auto [inside, seam] = Steps(d, 1);
        // The loop point may jump no further than the waveform itself does between neighbours, so
        // it does not stand out as a click.
        EXPECT_LE(seam, inside);
        // Strong at the pitch class in every octave around the middle, weak a semitone off.
        for (int octave = 3; octave <= 5; ++octave) {
            // Octave 4 with pitch class 9 gives note 69, 440 Hz. The window of one second resolves
            // about 1 Hz, while the closest semitone here, 130.8 to 138.6 Hz, is nearly 8 Hz wide.
            double on = Power(d, 1, Hz(12 * (octave + 1) + pc), 0, kRate);
            double off = Power(d, 1, Hz(12 * (octave + 1) + pc + 1), 0, kRate);
            EXPECT_GT(on, 100 * off) << "octave " << octave;
        }
    }
}

TEST_F(GeneratedClips, NotesSoundTheirPitchAndStartAndEndInSilence) {
    for (const char* kind : {"Piano", "Organ", "Harp", "Pluck"})
        for (int pc : {0, 9}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(pc));
            auto d = Samples(AudioClip::LoadResource(std::string("Audio/") + kind + "/" + kind + "_" + Two(pc)));
            const int midi = 60 + pc;
            // A quarter second resolves about 4 Hz, enough for the 15 Hz between notes 59 and 60.
            double on = Power(d, 1, Hz(midi), 0, kRate / 4);
            for (int other : {midi - 1, midi + 1, midi + 7})
                EXPECT_GT(on, 10 * Power(d, 1, Hz(other), 0, kRate / 4)) << other;
            EXPECT_LT(std::abs(d.front()), 1e-3f);
            EXPECT_LT(std::abs(d.back()), 1e-3f);
        }
}

TEST_F(GeneratedClips, BackgroundLoopsLastExactlyFourSecondsAndJoinThemselves) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto clip = AudioClip::LoadResource("Audio/Loops/Loop_" + Two(n));
        ASSERT_TRUE(clip);
        // With exactly this many frames at the output rate, output frame 4 * kRate is the first of
        // the second pass.
        EXPECT_EQ(clip->samples(), 4 * kRate);
        EXPECT_FLOAT_EQ(clip->length(), 4.0f);
        auto [inside, seam] = Steps(Samples(clip), clip->channels());
        EXPECT_LE(seam, inside);
        // Looped on a source, the second pass is the first again.
        auto* s = Source(clip);
        s->loop = true;
        s->Play();
        auto out = Heard(4 * kRate + 1000);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[2 * (4 * kRate + i)], out[2 * i]);
        // A tail left sounding would mix into the start of the next clip's render but not into its
        // second pass, and the exact comparison would fail.
        Destroy(s->gameObject());
        loop.step();
        audio->Advance(kRate / 100);   // its fade-out
    }
}

}  // namespace
