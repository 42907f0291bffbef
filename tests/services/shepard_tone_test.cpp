#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio_fixture.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/shepard_tone_player.hpp"

using namespace engine;
using namespace museum;
using Mode = ShepardTonePlayer::ArpeggioPlayMode;
using Sub = ShepardTonePlayer::ArpeggioSubdivision;

namespace {

// 160 bpm with frames of 1/64 s: exactly one clock subdivision per frame, 750 samples each.
constexpr float k_Delta = 1.0f / 64;
constexpr int k_BlockFrames = k_Rate / 64;

float PianoLevel(int pc) { return 0.01f * static_cast<float>(pc + 1); }

void BuildChordRoom(Scene&) {
    auto* clockObject = GameObject::Create("MusicClock");
    clockObject->AddComponent<MusicClock>()->bpm = 160;
    auto* p = GameObject::Create("ChordEngine")->AddComponent<ShepardTonePlayer>();
    for (int pc = 0; pc < 12; ++pc) {
        p->pitchClassClips[pc] = LevelClip("shep" + std::to_string(pc), 0.1f, 2.0f);
        p->pianoClips[pc] = LevelClip("piano" + std::to_string(pc), PianoLevel(pc), 0.05f);
    }
}

struct ChordSound : ::testing::Test {
    TestLoop loop{k_Delta};
    ShepardTonePlayer* player = nullptr;
    MusicClock* clock = nullptr;
    void start(AudioOutput output) {
        AudioSystem::Install(output, k_Rate);
        loop.start({{"Room", BuildChordRoom}});
        loop.step();
        player = ShepardTonePlayer::Instance.get();
        clock = MusicClock::Instance();
        ASSERT_NE(player, nullptr);
    }
    std::string clipOf(int voice) const {
        auto* s = player->VoiceSource(voice);
        return s && s->clip ? s->clip->name() : "";
    }
    // Where a note started in a frame is first heard in the block after it: the output runs the
    // limiter's look-ahead behind the mix.
    static int heardAt() { return AudioSystem::Get().latencyFrames(); }
    // One frame, then its audio; returns the left channel of the block.
    std::vector<float> frame() {
        loop.step();
        std::vector<float> stereo = AudioSystem::Get().Render(k_BlockFrames);
        std::vector<float> left(k_BlockFrames);
        for (int i = 0; i < k_BlockFrames; ++i) left[i] = stereo[2 * i];
        return left;
    }
};

}  // namespace

TEST_F(ChordSound, HeldChordRestartsOnlyTheVoicesThatMove) {
    start(AudioOutput::NullStepped);
    const int first[] = {0, 4, 7, 11};
    player->PlayChordWithVoiceLeading(first);
    loop.step(30);
    for (int v = 0; v < 4; ++v) {
        EXPECT_TRUE(player->VoiceSource(v)->isPlaying());
        EXPECT_TRUE(player->VoiceSource(v)->loop);
    }
    const int moved[] = {0, 4, 7, 10};
    player->PlayChordWithVoiceLeading(moved);
    loop.step();
    for (int v = 0; v < 3; ++v) EXPECT_GT(player->VoiceSource(v)->time(), 0.4f) << v;
    EXPECT_LT(player->VoiceSource(3)->time(), 0.1f);
    EXPECT_EQ(clipOf(3), "shep10");

    // A reset restarts all four; pitch values wrap into 0..11.
    loop.step(30);
    const int wrapped[] = {0, 13, 7, -1};
    player->PlayChordReset(wrapped);
    loop.step();
    for (int v = 0; v < 4; ++v) EXPECT_LT(player->VoiceSource(v)->time(), 0.1f) << v;
    EXPECT_EQ(clipOf(1), "shep1");
    EXPECT_EQ(clipOf(3), "shep11");

    // A missing clip: a plain chord leaves that voice as it was, a voice-led one silences it.
    player->pitchClassClips[5] = nullptr;
    const int withFive[] = {0, 5, 7, 11};
    player->PlayChord(withFive);
    loop.step();
    EXPECT_EQ(clipOf(1), "shep1");
    EXPECT_TRUE(player->VoiceSource(1)->isPlaying());
    const int again[] = {0, 1, 7, 11};
    player->PlayChordWithVoiceLeading(again);
    player->PlayChordWithVoiceLeading(withFive);
    loop.step();
    EXPECT_FALSE(player->VoiceSource(1)->isPlaying());

    LogCapture cap;
    const int three[] = {0, 4, 7};
    player->PlayChord(three);
    player->PlayChordWithVoiceLeading(three);
    player->PlayChordReset(three);
    EXPECT_EQ(cap.messages(LogType::Warning),
              std::vector<std::string>{"[ShepardTonePlayer] PlayChord requires exactly 4 pitch classes."});
}

TEST_F(ChordSound, EighthArpeggioFromSubdivision13SoundsOn24To60AndEndsAt72) {
    start(AudioOutput::Offline);
    while (clock->currentSubdivision < 13) frame();
    ASSERT_EQ(clock->currentSubdivision, 13);
    player->arpeggioSubdivision = Sub::Eighth;
    player->SetArpeggioMode(Mode::Once);
    const int chord[] = {0, 4, 7, 11};
    player->PlayChord(chord);

    struct Onset { int subdivision; float level; int offset; };
    std::vector<Onset> onsets;
    bool runningAt71 = false;
    float last = 0;
    while (clock->currentSubdivision < 80) {
        std::vector<float> block = frame();
        if (clock->currentSubdivision == 71) runningAt71 = player->ArpeggioRunning();
        for (int i = 0; i < k_BlockFrames; ++i) {
            bool rises = block[i] > last + 1e-4f;
            last = block[i];
            if (rises) {
                onsets.push_back({clock->currentSubdivision, block[i], i});
                break;
            }
        }
        last = block.back();
    }
    ASSERT_EQ(onsets.size(), 4u);
    const int expected[] = {24, 36, 48, 60};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(onsets[n].subdivision, expected[n]);
        EXPECT_EQ(onsets[n].offset, heardAt());  // from the first sample of that frame's sound
    }
    // The notes come in voice order: each louder than the one before (levels grow with the pitch class).
    for (int n = 1; n < 4; ++n) EXPECT_GT(onsets[n].level, onsets[n - 1].level);
    EXPECT_NEAR(onsets[3].level / onsets[0].level, PianoLevel(11) / PianoLevel(0), 0.05);
    EXPECT_TRUE(runningAt71);
    EXPECT_FALSE(player->ArpeggioRunning());
}

TEST_F(ChordSound, NewChordDuringAnArpeggioKeepsItsPlaceAndOffBringsTheHeldChordBack) {
    start(AudioOutput::NullStepped);
    player->arpeggioSubdivision = Sub::Sixteenth;
    player->SetArpeggioMode(Mode::Once);
    while (clock->currentSubdivision % 6 != 1) loop.step();
    const int chord[] = {0, 4, 7, 11};
    player->PlayChordWithVoiceLeading(chord);
    loop.step(6);
    EXPECT_EQ(clipOf(0), "piano0");
    loop.step(6);
    EXPECT_EQ(clipOf(1), "piano4");
    const int next[] = {2, 5, 9, 1};
    player->PlayChordWithVoiceLeading(next);  // not a reset: notes 3 and 4 of the new chord follow
    loop.step(6);
    EXPECT_EQ(clipOf(2), "piano9");
    EXPECT_EQ(clipOf(1), "piano4");
    loop.step(6);
    EXPECT_EQ(clipOf(3), "piano1");
    EXPECT_FALSE(player->VoiceSource(0)->loop);

    player->SetArpeggioMode(Mode::Off);
    EXPECT_FALSE(player->ArpeggioRunning());
    const char* held[] = {"shep2", "shep5", "shep9", "shep1"};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(clipOf(v), held[v]);
        EXPECT_TRUE(player->VoiceSource(v)->isPlaying());
        EXPECT_TRUE(player->VoiceSource(v)->loop);
    }
}

TEST_F(ChordSound, SingleNotesTakeThePoolInTurn) {
    start(AudioOutput::Offline);
    // The first pool source is muted: the first and the seventh note are the silent ones.
    player->PoolSource(0)->mute = true;
    std::vector<bool> heard;
    for (int n = 0; n < 7; ++n) {
        player->PlayPianoNote(n + 12);  // wraps to pitch class n
        std::vector<float> block = frame();
        heard.push_back(block[static_cast<std::size_t>(heardAt())] > 1e-4f);
        for (int i = 0; i < 8; ++i) frame();  // let the note die away
    }
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true, true, true, true, false}));
    // A note without its clip plays nothing and keeps the turn: the next note goes to source 1.
    player->PoolSource(1)->mute = true;
    player->pianoClips[3] = nullptr;
    player->PlayPianoNote(3);
    player->PlayPianoNote(4);
    EXPECT_FALSE(frame()[static_cast<std::size_t>(heardAt())] > 1e-4f);
}
