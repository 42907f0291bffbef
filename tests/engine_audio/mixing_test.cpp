// Offline renders: mixer groups and "MasterVolume", pan and placement, ramps, the
// listener's pause and volume, and the output filter.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.hpp"

using namespace engine;
using namespace audiotest;

namespace {

class Mixing : public AudioTest {};

TEST_F(Mixing, MasterVolumeInDecibelsScalesEverySource) {
    auto mixer = AudioMixer::Main();
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 1.0f));

    auto* plain = Source(Constant(1.0f, kRate));
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -6.02f));
    plain->Play();
    EXPECT_NEAR(L(Heard(100), 50), 0.5f, 1e-3f);

    // A group under the master multiplies in; -80 dB is silence.
    auto chords = mixer->AddGroup("Chords");
    chords->setVolumeDb(-6.02f);
    ASSERT_EQ(mixer->FindMatchingGroups("Master/Chords").size(), 1u);
    plain->outputAudioMixerGroup = chords;
    auto out = audio->Render(2000);
    EXPECT_NEAR(L(out, 1999), 0.25f, 1e-3f);
    mixer->SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(L(audio->Render(2000), 1999), 0.0f);
    mixer->ClearFloat("MasterVolume");
    EXPECT_NEAR(L(audio->Render(2000), 1999), 0.5f, 1e-3f);
}

TEST_F(Mixing, PanAndPlacement) {
    struct Case {
        const char* what;
        float pan, blend;
        Vector3 at;
        float left, right;
    };
    // Listener at the origin looking along +z; linear roll-off from 1 to 9 m.
    const Case cases[] = {
        {"centre", 0.0f, 0.0f, {0, 0, 0}, 1.0f, 1.0f},
        {"hard left", -1.0f, 0.0f, {0, 0, 0}, 1.0f, 0.0f},
        {"half right", 0.5f, 0.0f, {0, 0, 0}, 0.5f, 1.0f},
        {"in front, within min distance", 0.0f, 1.0f, {0, 0, 0.5f}, 1.0f, 1.0f},
        {"right, half way", 0.0f, 1.0f, {5, 0, 0}, 0.0f, 0.5f},
        {"left, beyond max", 0.0f, 1.0f, {-20, 0, 0}, 0.0f, 0.0f},
        {"half blend, right, half way", 0.0f, 0.5f, {5, 0, 0}, 0.375f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* s = Source(Constant(0.5f, kRate));
        s->panStereo = c.pan;
        s->spatialBlend = c.blend;
        s->rolloffMode = AudioRolloffMode::Linear;
        s->minDistance = 1;
        s->maxDistance = 9;
        s->transform()->setPosition(c.at);
        s->Play();
        auto out = Heard(10);
        EXPECT_NEAR(L(out, 5), 0.5f * c.left, 1e-5f);
        EXPECT_NEAR(R(out, 5), 0.5f * c.right, 1e-5f);
        Destroy(s->gameObject());
        loop.step();
        audio->Advance(kRate / 100);   // its fade-out
    }
}

TEST_F(Mixing, TheListenerFollowsItsObject) {
    auto* ears = GameObject::Create("Camera")->AddComponent<AudioListener>();
    auto* s = Source(Constant(1.0f, kRate));
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->maxDistance = 100;
    s->transform()->setPosition({0, 0, 10});
    s->Play();
    auto out = audio->Render(1000);
    EXPECT_NEAR(L(out, 999), R(out, 999), 1e-6f);
    // Turned to face +x, the source is now on its left.
    ears->transform()->setRotation(Euler(0, 90, 0));
    out = audio->Render(1000);
    EXPECT_GT(L(out, 999), 0.0f);
    EXPECT_NEAR(R(out, 999), 0.0f, 1e-6f);
}

TEST_F(Mixing, VolumeChangesAreRampedAndAFadeIsClean) {
    auto* s = Source(Constant(0.75f, kRate * 2));
    s->Play();
    audio->Advance(kLatency);
    std::vector<float> all = audio->Render(480);
    // A 0.03 s fade in steps of one 60 Hz frame, then silence.
    for (int k = 1; k <= 3; ++k) {
        s->volume = 1.0f - k / 3.0f;
        auto part = audio->Render(800);
        all.insert(all.end(), part.begin(), part.end());
    }
    auto tail = audio->Render(800);
    all.insert(all.end(), tail.begin(), tail.end());
    float biggestStep = 0;
    for (std::size_t i = 1; i < all.size() / 2; ++i) {
        ASSERT_LE(L(all, i), L(all, i - 1) + 1e-6f) << "frame " << i;  // never back up
        biggestStep = std::max(biggestStep, L(all, i - 1) - L(all, i));
    }
    // Each third of the way is spread over the ramp (10 ms), never a jump.
    EXPECT_LT(biggestStep, 0.75f * (1.0f / 3) / 480 * 1.01f);
    EXPECT_EQ(L(all, all.size() / 2 - 1), 0.0f);
    // A source starts at its volume: no ramp from silence at the onset.
    auto* t = Source(Constant(0.75f, 100));
    t->volume = 0.5f;
    t->Play();
    EXPECT_EQ(L(Heard(1), 0), 0.375f);
}

TEST_F(Mixing, ListenerPauseHoldsSourcesAndListenerVolumeScales) {
    auto* music = Source(Ramp(kRate));
    auto* ui = Source(Constant(0.25f, kRate));
    ui->ignoreListenerPause = true;
    ui->ignoreListenerVolume = true;
    music->Play();
    ui->Play();
    audio->Advance(100);
    AudioListener::pause = true;
    auto out = Heard(100);
    EXPECT_FLOAT_EQ(L(out, 50), 0.25f);  // only the one that ignores the pause
    AudioListener::pause = false;
    AudioListener::volume = 0.5f;
    out = Heard(2000);
    EXPECT_NEAR(L(out, 1999), 0.25f + 0.5f * (100.0f + 2000.0f) / kRate, 1e-5f);  // held at frame 100
    AudioListener::volume = 1.0f;
}

TEST_F(Mixing, TheOutputFilterSeesTheMixedSamples) {
    double sum = 0;
    int frames = 0;
    int id = AudioListener::AddOutputFilter([&](float* data, int n, int channels) {
        ASSERT_EQ(channels, 2);
        for (int i = 0; i < n; ++i) sum += data[2 * i];
        frames += n;
    });
    auto* s = Source(Constant(0.5f, 1000));
    s->Play();
    audio->Advance(2000);
    EXPECT_EQ(frames, 2000);
    EXPECT_DOUBLE_EQ(sum, 500.0);
    AudioListener::RemoveOutputFilter(id);
    audio->Advance(100);
    EXPECT_EQ(frames, 2000);
}

}  // namespace
