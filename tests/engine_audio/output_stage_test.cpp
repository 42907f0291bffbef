// The end of the mix: the limiter that keeps any sum of voices under -1 dBFS true peak and
// leaves a quiet mix untouched and in time, and the fades that keep starts at a scene's load
// and stops while a voice sounds from clicking.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "audio_fixture.hpp"
#include "engine/audio/mix_engine.hpp"
#include "support/loudness.hpp"

using namespace engine;
using namespace audiotest;

namespace {

class OutputStage : public AudioTest {};

std::shared_ptr<AudioClip> Sine(double hz, float amplitude, int frames, double phase = 0) {
    return MakeClip(frames, 1, [=](int i, int) {
        return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate + phase));
    });
}

TEST_F(OutputStage, SixtyFourFullScaleSinesStayUnderMinusOneDbTruePeak) {
    // Frequencies up to 15 kHz, in phases that make peaks between samples too.
    for (int k = 0; k < 64; ++k) {
        auto* s = Source(Sine(60.0 + 233.0 * k, 1.0f, kRate, 0.7 * k), "sine");
        s->loop = true;
        s->Play();
    }
    const std::vector<float> out = audio->Render(2 * kRate);
    const testsupport::Levels lv = testsupport::MeasureLevels(out, 2, kRate);
    SCOPED_TRACE(lv.text());
    EXPECT_LE(lv.samplePeakDb, -1.0);
    EXPECT_LE(lv.truePeakDb, -1.0);
    EXPECT_EQ(lv.clipped, 0u);
    EXPECT_GT(lv.rmsDb, -30.0) << "limited, not silenced";
    for (float s : out) ASSERT_TRUE(std::isfinite(s));
}

TEST_F(OutputStage, AQuietMixComesOutBitForBitAtTheFrameItWasScheduled) {
    // Two sources whose sum stays under the ceiling, one on a scheduled frame.
    const auto a = Sine(440, 0.4f, kRate / 2, 0.5), b = Sine(3001, 0.3f, kRate / 4);
    auto* first = Source(a);
    auto* second = Source(b);
    second->volume = 0.5f;
    second->panStereo = -1;
    constexpr int kAt = 12345;
    audio->Advance(1000);
    first->PlayScheduled(2000.0 / kRate);
    second->PlayScheduled(static_cast<double>(kAt) / kRate);
    const std::vector<float> out = Heard(kRate);
    std::vector<float> da(static_cast<std::size_t>(a->samples())), db(static_cast<std::size_t>(b->samples()));
    a->GetData(da.data(), da.size(), 0);
    b->GetData(db.data(), db.size(), 0);
    int differing = 0;
    for (int i = 0; i < kRate; ++i) {
        const int frame = 1000 + i;
        const float x = frame >= 2000 && frame - 2000 < static_cast<int>(da.size()) ? da[static_cast<std::size_t>(frame - 2000)] : 0.0f;
        const float y = frame >= kAt && frame - kAt < static_cast<int>(db.size()) ? db[static_cast<std::size_t>(frame - kAt)] : 0.0f;
        const float left = (0.0f + x) + y * 0.5f, right = 0.0f + x;
        differing += L(out, static_cast<std::size_t>(i)) != left || R(out, static_cast<std::size_t>(i)) != right;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(FirstSound(out), 1000);
}

// The largest step between neighbouring left samples in frames [from, to).
float LargestStep(const std::vector<float>& out, std::size_t from = 1, std::size_t to = SIZE_MAX) {
    float step = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, out.size() / 2); ++i)
        step = std::max(step, std::fabs(L(out, i) - L(out, i - 1)));
    return step;
}

TEST_F(OutputStage, AStopOrARestartWhileSoundingFadesOutAndAStartAtLoadFadesIn) {
    // A stop: the constant falls to silence over a few milliseconds, never in one step.
    auto* held = Source(Constant(0.5f, kRate));
    held->Play();
    std::vector<float> out = audio->Render(2000);
    held->Stop();
    const std::vector<float> after = audio->Render(2000);
    out.insert(out.end(), after.begin(), after.end());
    const int lat = audio->latencyFrames();
    EXPECT_FLOAT_EQ(L(out, static_cast<std::size_t>(lat + 1500)), 0.5f);
    EXPECT_LT(LargestStep(out, static_cast<std::size_t>(lat) + 1), 0.01f);
    EXPECT_GT(L(out, static_cast<std::size_t>(2000 + lat + 10)), 0.0f) << "still fading";
    EXPECT_EQ(L(out, static_cast<std::size_t>(2000 + lat + kRate / 100)), 0.0f) << "silent within 10 ms";

    // A restart cuts the clip where it is: that fades out while the clip begins again.
    auto* struck = Source(Ramp(4000, 0.5f));
    struck->Play();
    out = audio->Render(1800);
    struck->Play();
    const std::vector<float> again = audio->Render(4500);
    out.insert(out.end(), again.begin(), again.end());
    const auto restartHeard = static_cast<std::size_t>(1800 + lat);
    EXPECT_GT(L(out, restartHeard - 1), 0.2f);
    EXPECT_LT(LargestStep(out, static_cast<std::size_t>(lat) + 1, restartHeard + 3999), 0.01f);   // up to the clip's end
    EXPECT_FLOAT_EQ(L(out, restartHeard + 3999), 0.5f) << "played again to its end";

    // A source that starts with its scene rises from silence.
    auto* ambient = GameObject::Create("ambient")->AddComponent<AudioSource>();
    ambient->clip = Constant(0.5f, kRate);
    ambient->loop = true;
    ambient->setEnabled(false);
    ambient->setEnabled(true);   // plays on being enabled, as at its scene's load
    const std::vector<float> in = audio->Render(2000);
    EXPECT_LT(LargestStep(in), 0.01f);
    EXPECT_FLOAT_EQ(L(in, 1999), 0.5f);
}

}  // namespace
