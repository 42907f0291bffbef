// The path player: moves and sounds of a song's events at their times, forwards and backwards,
// the pitch classes each chord and note sounds, and the walk's single tones. Its clips here are
// steady levels of 2^pc / 4096, so the mix of a chord spells its pitch classes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/lmd_path_player.hpp"

using namespace engine;
using namespace museum;
using Pilot = DodovuPilotP4D;

namespace {

// The values follow the field order of the event: time in seconds, root, quality, symbol.
LmdChordEvent Chord(float t, int root, const char* quality, const char* symbol) { return {t, root, quality, symbol}; }

// Builds a player with three voices, one for each tone of a triad, and twelve constant clips. Each
// level is a different power of two, so a sum of different pitch classes can be read back as a bit
// mask: C major gives 1 + 16 + 128 = 145.
class PathPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The pilot's record is static and outlives a test, so a move left by one test would
        // otherwise show up in the next.
        Pilot::ResetForTests();
        audio = &AudioSystem::Install(AudioOutput::Offline, 48000);
        loop.start({{"Path", [this](Scene&) {
                         GameObject* go = GameObject::Create("LmdPathPlayer");
                         player = go->AddComponent<LmdPathPlayer>();
                         for (int v = 0; v < 3; ++v)
                             player->shepardSources.emplace_back(
                                 GameObject::Create("Voice", go->transform())->AddComponent<AudioSource>());
                         for (int pc = 0; pc < 12; ++pc) {
                             auto clip = AudioClip::Create("Level" + std::to_string(pc), 8 * 48000, 1, 48000);
                             // All twelve levels together make 4095 / 4096, so they stay just
                             // below full scale.
                             std::vector<float> level(8 * 48000, static_cast<float>(1 << pc) / 4096.0f);
                             clip->SetData(level.data(), level.size(), 0);
                             player->shepardClips.push_back(clip);
                         }
                     }}});
        loop.step();
        for (auto& s : player->shepardSources) s->playOnAwake = false;
        audio->Render(480);
        // The gain is measured here, while nothing else sounds, and kept for every later reading.
        unitGain();
    }
    // The pitch classes sounding now, as the bits of the mix at unit gain.
    int Sounding() {
        // Renders 10 ms and reads the left channel at frame 400, well past the start of the block.
        // Every call renders more sound, so it is not a mere query.
        const auto out = audio->Render(480);
        const double level = out[400 * 2] / unitGain();
        return static_cast<int>(std::lround(level * 4096));
    }
    // Pitch class 0 has the level 1 / 4096, so its sample times 4096 is the gain of one voice
    // through the mix. The stored value matters: measuring again in the middle of a walk would
    // play a note and then stop the tones under test.
    double unitGain() {
        if (gain_ > 0) return gain_;
        player->PlayWalkNote(0);
        gain_ = audio->Render(480)[400 * 2] * 4096.0;
        player->StopWalkTones();
        audio->Render(480);
        return gain_;
    }
    // Wraps events as a path song. The travel time is in seconds, the sync offset in milliseconds.
    LmdSongData Song(std::vector<LmdChordEvent> events, float ttgo = 0.5f, int sync = 0) {
        LmdSongData s;
        s.folderName = "Demo_Test";
        s.isPath = true;
        s.chords = std::move(events);
        s.ttgo = ttgo;
        s.audioSyncMs = sync;
        return s;
    }

    TestLoop loop{1.0f / 60};
    AudioSystem* audio = nullptr;
    LmdPathPlayer* player = nullptr;
    double gain_ = 0;
};

}  // namespace

TEST_F(PathPlayer, EachChordAndNoteSoundsItsPitchClasses) {
    // Sounding divides by this gain, so a silent voice must be caught first.
    ASSERT_GT(unitGain(), 0.1);
    EXPECT_FLOAT_EQ(player->shepardSources[0]->volume, 0.33f);
    struct Case {
        int root;
        bool minor;
        int bits;
    };
    // A major chord adds 4 and 7 to its root, a minor one 3 and 7, modulo 12. B major is 11, then
    // 15 - 12 = 3 and 18 - 12 = 6.
    for (const Case& c : {Case{7, false, (1 << 7) | (1 << 11) | (1 << 2)}, Case{2, true, (1 << 2) | (1 << 5) | (1 << 9)},
                          Case{11, false, (1 << 11) | (1 << 3) | (1 << 6)}}) {
        player->PlayWalkChord(c.root, c.minor);
        EXPECT_EQ(Sounding(), c.bits) << c.root << (c.minor ? "m" : "");
        player->StopWalkTones();
        EXPECT_EQ(Sounding(), 0) << "every source stopped";
    }
    // The note is taken modulo 12: 17 - 12 = 5.
    player->PlayWalkNote(17);
    EXPECT_EQ(Sounding(), 1 << 5);
    player->StopWalkTones();
    // A chord over the tail of the last: one-shots overlap.
    player->PlayWalkNote(1);
    player->PlayWalkNote(2);
    EXPECT_EQ(Sounding(), (1 << 1) | (1 << 2));
}

TEST_F(PathPlayer, ASongOfOneEventSnapsSoundsAndEndsInTheSameFrame) {
    // The event stands at 3 s, yet a forward walk does not wait for its first event: it moves and
    // sounds inside PlayPath.
    LmdSongData song = Song({Chord(3, 4, "Minor", "Em")});
    LogCapture log;
    player->PlayPath(&song, false);
    EXPECT_TRUE(log.contains("[LmdPathPlayer] PlayPath 'Demo_Test' — 1 chords (reverse=False)."));
    EXPECT_TRUE(log.contains("[LmdPathPlayer] Path complete."));
    EXPECT_FALSE(player->IsPlaying);
    EXPECT_TRUE(Pilot::fireAnimation);
    EXPECT_FLOAT_EQ(Pilot::Alpha1, -160);
    EXPECT_FLOAT_EQ(Pilot::Theta1, -60);
    // Start and target are equal, so there is no way to travel although a travel time is set.
    EXPECT_FLOAT_EQ(Pilot::Alpha0, Pilot::Alpha1) << "a snap";
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.5f);
    EXPECT_EQ(Sounding(), (1 << 4) | (1 << 7) | (1 << 11));

    // A note symbol aims at its note; nothing to walk is refused with its warning.
    LmdSongData note = Song({Chord(0, 5, "Major", "5")});
    // The symbol is a plain number, so it wins over the quality and the target is note 5, not F
    // major. Only that note's bit is checked below, so a tone left from E minor would not matter.
    player->PlayPath(&note, false);
    EXPECT_FLOAT_EQ(Pilot::Alpha1, -240);
    EXPECT_FLOAT_EQ(Pilot::Theta1, 90);
    EXPECT_EQ(Sounding() & (1 << 5), 1 << 5);
    LmdSongData empty = Song({});
    player->PlayPath(&empty, false);
    player->PlayPath(nullptr, true);
    // One warning for the song without events and one for the null song.
    EXPECT_EQ(log.count("[LmdPathPlayer] PlayPath: song null or has no chords."), 2);
}

TEST_F(PathPlayer, MovesStartATravelTimeEarlyAndSoundsComeOnTimeWithTheSyncOffset) {
    // A later move starts at its event's time less the travel time: 2 - 0.5 = 1.5 s. Its sound
    // comes at the event's time plus the offset: 2 + 0.25 = 2.25 s.
    LmdSongData song = Song({Chord(0, 0, "Major", "C"), Chord(2, 9, "Minor", "Am"), Chord(4, 5, "Major", "F")}, 0.5f, 250);
    const float t0 = Time::time();
    player->PlayPath(&song, false);
    std::vector<float> moves, sounds;
    // The first event is already sounding here, so the lists below collect only the two later
    // ones.
    int was = Sounding();
    for (int f = 0; f < 300 && player->IsPlaying; ++f) {
        // Nothing in this small scene takes the request back, so it is cleared before each frame;
        // finding it set afterwards means a new move.
        Pilot::fireAnimation = false;
        loop.step();
        if (Pilot::fireAnimation) moves.push_back(Time::time() - t0);
        const int now = Sounding();
        // A change of the mix marks a sound. The bits themselves cannot be trusted here, because C
        // and A minor share two tones, whose levels add up while both ring.
        if (now != was && now != 0) sounds.push_back(Time::time() - t0);
        was = now;
    }
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_NEAR(moves[0], 1.5f, 1.5f / 60);
    EXPECT_NEAR(moves[1], 3.5f, 1.5f / 60);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_NEAR(sounds[0], 2.25f, 1.5f / 60);
    EXPECT_NEAR(sounds[1], 4.25f, 1.5f / 60);
    EXPECT_FALSE(player->IsPlaying);
}

TEST_F(PathPlayer, AReverseWalkStartsAtZeroAndKeepsTheGaps) {
    // Reversed, an event at time t comes at 7 - t, counted from the last event, so 7, 3 and 1
    // become 0, 4 and 6.
    LmdSongData song = Song({Chord(1, 0, "Major", "C"), Chord(3, 7, "Major", "G"), Chord(7, 2, "Minor", "Dm")}, 0.5f,
                            kNoAudioSync);
    const float t0 = Time::time();
    player->PlayPath(&song, true);
    EXPECT_EQ(Sounding(), (1 << 2) | (1 << 5) | (1 << 9)) << "the last event first, at once";
    std::vector<std::pair<float, int>> heard;
    int was = (1 << 2) | (1 << 5) | (1 << 9);
    for (int f = 0; f < 500 && player->IsPlaying; ++f) {
        loop.step();
        const int now = Sounding();
        if (now != was) heard.push_back({Time::time() - t0, now});
        was = now;
    }
    // At least two, because a tone that dies away would change the mix as well.
    ASSERT_GE(heard.size(), 2u);
    // G major joins at 4 s (7 - 3), C major at 6 s (7 - 1); the tones before ring on.
    EXPECT_NEAR(heard[0].first, 4.0f, 1.5f / 60);
    // B belongs to G major alone among the three chords, so its bit shows which chord has joined.
    EXPECT_EQ(heard[0].second & (1 << 11), 1 << 11);
    EXPECT_NEAR(heard[1].first, 6.0f, 1.5f / 60);
}

TEST_F(PathPlayer, StopPathEndsTheWalkAndSilencesEverySourceAndANewPathEndsTheOld) {
    LmdSongData song = Song({Chord(0, 0, "Major", "C"), Chord(5, 7, "Major", "G")});
    player->PlayPath(&song, false);
    EXPECT_NE(Sounding(), 0);
    EXPECT_TRUE(player->IsPlaying);
    player->StopPath();
    EXPECT_FALSE(player->IsPlaying);
    EXPECT_EQ(Sounding(), 0);
    // Six seconds, which is past the second event at 5 s.
    loop.step(360);
    EXPECT_EQ(Sounding(), 0) << "the walk's later events never come";

    LogCapture log;
    player->PlayPath(&song, false);
    player->PlayPath(&song, true);
    // 400 frames are about 6.7 s, enough for both walks to have ended at 5 s if the first were
    // still running.
    loop.step(400);
    EXPECT_EQ(log.count("[LmdPathPlayer] Path complete."), 1) << "the first walk ended when the second began";
}
