// The Voices renderer in the room as built: voice counts and lines, spin and sizes, the
// layouts and levels of the lattices, a scene without one of its objects, and the voices'
// sound on the beats and under the master volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"
#include "voices_fixture.hpp"

using namespace engine;
using namespace museum;
using voicestest::V;

namespace {

class VoicesRenderer : public voicestest::Room {};

int VisibleCount(DrawVoices* d, GameObject* (DrawVoices::*get)(int, int) const) {
    int n = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) n += voicestest::Room::Visible((d->*get)(i, j));
    return n;
}

}  // namespace

TEST_F(VoicesRenderer, RepeatedZeroKeysCycleTheFreeVoicesAndEachChoosesTheCircle) {
    Open();
    ASSERT_EQ(V::nDim, 0);
    ASSERT_EQ(V::nVoices, 3);
    std::vector<int> counts;
    for (int n = 0; n < 5; ++n) {
        V::showMode = 0;
        Press(Key::Digit0);
        counts.push_back(V::nVoices);
        EXPECT_EQ(V::showMode, 1);
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 1, 2, 3, 4}));
}

TEST_F(VoicesRenderer, FourFreeVoicesAreJoinedInPitchOrderWithTheDiagonalsUnlessPolygonOnly) {
    Open();
    V::nVoices = 4;
    V::quadChordi = {7, 0, 4, 7};
    loop.step(2);
    auto joins = [&](int l, int a, int b) {
        LineRenderer* line = draw->Line(l);
        if (!line || !line->enabled()) return false;
        const Vector3 pa = draw->Ball(a)->transform()->position(), pb = draw->Ball(b)->transform()->position();
        return glm::length(line->GetPosition(0) - pa) < 1e-4f && glm::length(line->GetPosition(1) - pb) < 1e-4f;
    };
    EXPECT_TRUE(joins(0, 0, 4));
    EXPECT_TRUE(joins(1, 4, 7));
    EXPECT_TRUE(joins(2, 7, 7));
    EXPECT_TRUE(joins(3, 7, 0));
    EXPECT_TRUE(joins(4, 0, 7));
    EXPECT_TRUE(joins(5, 4, 7));
    V::KeyClicked("Poly");
    loop.step(2);
    EXPECT_TRUE(joins(3, 7, 0));
    EXPECT_FALSE(draw->Line(4)->enabled());
    EXPECT_FALSE(draw->Line(5)->enabled());
}

TEST_F(VoicesRenderer, WhileMovingTheVoicesAreNeitherStruckAgainNorChanged) {
    Open();
    Model(1, 1);
    loop.step(40);
    AudioSource* voice = draw->Track(0);
    ASSERT_TRUE(voice->isPlaying());
    const auto clip = voice->clip;
    V::onSingle = 5;   // a new note that waits while the probe travels
    for (int f = 0; f < 45; ++f) {
        V::moving = true;
        const float before = voice->time();
        loop.step();
        EXPECT_GE(voice->time(), before) << "struck again at frame " << f;
        EXPECT_EQ(voice->clip, clip);
    }
    V::moving = false;
    loop.step(40);
    EXPECT_EQ(voice->clip, draw->audioClips[5]);
}

TEST_F(VoicesRenderer, SpinCountersStopAtEightAndSpaceWhilePausedOnlyUnpauses) {
    Open();
    for (int n = 0; n < 12; ++n) {
        V::KeyClicked("C");
        V::KeyClicked("N");
        loop.step();
    }
    EXPECT_EQ(draw->mRotX, 8);
    EXPECT_EQ(draw->mRotY, -8);
    EXPECT_FLOAT_EQ(draw->modelRotIncrement.x, 1.0f);
    draw->modelRotPaused = true;
    V::KeyClicked("Space");
    loop.step();
    EXPECT_FALSE(draw->modelRotPaused);
    EXPECT_EQ(draw->mRotX, 8) << "a paused spin is only resumed";
    V::KeyClicked("Space");
    loop.step();
    EXPECT_EQ(draw->mRotX, 0);
    EXPECT_EQ(draw->mRotY, 0);
}

TEST_F(VoicesRenderer, BallSizeSteppedUpFrom399EndsAt400AndTheResetGivesTheDefault) {
    Open();
    draw->planetScale = 399;
    V::KeyDrag("PlaS+");
    loop.step();
    EXPECT_FLOAT_EQ(draw->planetScale, 400);
    EXPECT_FALSE(V::keyPlaSP);
    V::KeyClicked("PlaSReset");
    loop.step();
    EXPECT_FLOAT_EQ(draw->planetScale, 20);
    EXPECT_NEAR(draw->Ball(0)->transform()->localScale().x, 20 * 0.12f / 50 + 0.001f, 1e-6f);
}

TEST_F(VoicesRenderer, TheSquareLayoutShowsEachUnorderedPairOnceAndTheUnisonsWithBothCopies) {
    Open();
    Model(2, 0);
    EXPECT_EQ(V::modelName, "Square");
    EXPECT_EQ(VisibleCount(draw, &DrawVoices::PairA), 78);
    EXPECT_EQ(VisibleCount(draw, &DrawVoices::PairB), 78);
    for (int pc = 0; pc < 12; ++pc) {
        EXPECT_TRUE(Visible(draw->PairA(pc, pc)));
        EXPECT_TRUE(Visible(draw->PairB(pc, pc)));
    }
    // Both orders of a pair share its place in the lattice.
    EXPECT_EQ(V::doublePos[2][9], V::doublePos[9][2]);
}

TEST_F(VoicesRenderer, WithLevelsZeroAndOneTheTripleLatticeShowsTheirTriosOnly) {
    Open();
    Model(3, 1);
    ASSERT_EQ(V::modelName, "All Space");
    int trios = 0, stray = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            for (int k = 0; k < 12; ++k) {
                const bool a = Visible(draw->TripleA(i, j, k));
                trios += a;
                if (a != Visible(draw->TripleB(j, k, i)) || a != Visible(draw->TripleC(k, i, j))) ++stray;
                if (a) {
                    EXPECT_LE(draw->TripleA(i, j, k)->transform()->localPosition().z, 10 / 4.0f + 1e-4f);
                }
            }
    EXPECT_EQ(trios, 31 + 26);
    EXPECT_EQ(stray, 0) << "a trio shows whole or not at all";
    EXPECT_EQ(V::triplePos[0][2][4], Vector3(0, 0, 0)) << "level 6 is hidden, its places unrecorded";
    // (7, 8, 9) and (8, 8, 8) share a point of level 0.
    EXPECT_EQ(V::triplePos[7][8][9], V::triplePos[8][8][8]);
    EXPECT_NE(V::triplePos[8][8][8], Vector3(0, 0, 0));

    V::KeyClicked("cfl01");
    loop.step(2);
    trios = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            for (int k = 0; k < 12; ++k) trios += Visible(draw->TripleA(i, j, k));
    EXPECT_EQ(trios, 31) << "level 1 switched off";
}

TEST_F(VoicesRenderer, InAllSpaceTheCubeDanceIsFullSizeAndEveryOtherTrioAnEighth) {
    Open();
    Model(3, 1);
    V::KeyClicked("SetScale0");
    loop.step(3);
    const float s = 20 * 0.12f / 50 + 0.001f;
    EXPECT_NEAR(draw->TripleA(0, 4, 8)->transform()->localScale().x, s, 1e-6f);
    EXPECT_NEAR(draw->TripleA(0, 0, 0)->transform()->localScale().x, s / 8, 1e-6f);
    EXPECT_NEAR(draw->TripleC(8, 0, 4)->transform()->localScale().x, s, 1e-6f);
}

TEST_F(VoicesRenderer, ASceneWithoutItsXAxisLogsOneErrorAndDrawsTheRest) {
    LogCapture log;
    Open(AudioOutput::NullStepped, [](Scene&) {
        if (GameObject* x = GameObject::Find("cubeX")) DestroyImmediate(x);
    });
    EXPECT_EQ(log.count("[DrawVoices] Missing scene references: cubeX"), 1);
    Model(2, 0);
    loop.step(5);
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
    EXPECT_EQ(VisibleCount(draw, &DrawVoices::PairA), 78);
}

TEST_F(VoicesRenderer, TheVoicesAreStruckOnTheBeatsAndANewVoiceStartsBetweenThem) {
    Open(AudioOutput::Offline);
    AudioSystem& audio = AudioSystem::Get();
    V::nVoices = 1;
    V::quadChordi = {0, 4, 7, 11};
    // A beat passes first, which stops the voices of the room's start.
    for (int f = 0; f < 40; ++f) {
        loop.step();
        audio.Render(800);
    }
    // Frame by frame: the sources started in it, and the loudness of the sound mixed for it.
    std::vector<int> strikes0, starts1, onsets;
    std::array<float, 2> lastTime{};
    for (int v = 0; v < 2; ++v) lastTime[v] = draw->Track(v)->isPlaying() ? draw->Track(v)->time() : -1;
    float lastEdge = 0;
    for (int f = 0; f < 120; ++f) {
        if (f == 45) V::KeyClicked("V2On");   // a second voice, between two beats
        loop.step();
        const std::vector<float> out = audio.Render(800);
        // The energy of the left channel's steps from sample to sample: a struck note's attack.
        float edge = 0;
        for (std::size_t n = 2; n < out.size(); n += 2) edge += (out[n] - out[n - 2]) * (out[n] - out[n - 2]);
        if (edge > 1.5f * lastEdge + 1e-6f) onsets.push_back(f);
        lastEdge = edge;
        for (int v = 0; v < 2; ++v) {
            AudioSource* t = draw->Track(v);
            const float now = t->isPlaying() ? t->time() : -1;
            if (now >= 0 && (lastTime[v] < 0 || now < lastTime[v])) (v == 0 ? strikes0 : starts1).push_back(f);
            lastTime[v] = now;
        }
    }
    ASSERT_GE(strikes0.size(), 3u);
    for (std::size_t n = 1; n < strikes0.size(); ++n) EXPECT_EQ(strikes0[n] - strikes0[n - 1], 30) << "every beat";
    ASSERT_FALSE(starts1.empty());
    EXPECT_GE(starts1.front(), 45);
    EXPECT_LT(starts1.front(), 50) << "the new voice waits for no beat";
    EXPECT_NE((starts1.front() - strikes0.front()) % 30, 0);
    // The capture: an onset on every beat and one where the new voice came in. A source's
    // state is read at the start of a frame, so the sound starts a frame before it shows.
    auto heard = [&](int f) {
        return std::find(onsets.begin(), onsets.end(), f) != onsets.end() ||
               std::find(onsets.begin(), onsets.end(), f - 1) != onsets.end();
    };
    std::string heardAt;
    for (int f : onsets) heardAt += std::to_string(f) + " ";
    // (A beat two frames after the new voice's attack is not told apart from it at this grain.)
    for (int f : strikes0)
        if (std::abs(f - starts1.front()) > 3) {
            EXPECT_TRUE(heard(f)) << "beat at frame " << f << "; onsets " << heardAt;
        }
    EXPECT_TRUE(heard(starts1.front()));
}

TEST_F(VoicesRenderer, TheVoicesFollowTheMasterVolume) {
    Open(AudioOutput::Offline);
    AudioSystem& audio = AudioSystem::Get();
    auto loudest = [&](int frames) {
        float peak = 0;
        for (int f = 0; f < frames; ++f) {
            loop.step();
            for (float s : audio.Render(800)) peak = std::max(peak, std::fabs(s));
        }
        return peak;
    };
    EXPECT_GT(loudest(60), 0.0f) << "the room's voices sound";
    ASSERT_TRUE(AudioMixer::Main()->SetFloat("MasterVolume", -80.0f));
    loudest(5);   // the change reaches the mixer and the voices fade
    const float muted = loudest(60);
    AudioMixer::Main()->ClearFloat("MasterVolume");
    EXPECT_EQ(muted, 0.0f) << "the master volume at its lowest silences the voices";
}
