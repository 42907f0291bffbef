// The MIDI song player over the scene's MIDI file player: its clock and states without a
// player or a song, a new song stopping the old one, an inactive player object, and a song of
// the generated data set played by a scene headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/planets/song_data.hpp"
#include "support/measures.hpp"

using namespace engine;
using namespace museum;

namespace {

// The tests also divide by this rate to turn a count of captured samples into seconds.
constexpr int kRate = 48000;


// Holds one scene with the song data. The members of data are filled by the scene's builder, so
// they can be used only after Open, or a start like it, has run.
class SongPlayer : public ::testing::Test {
protected:
    // The test scene: the song data as a room places it.
    void Open() {
        audio = &AudioSystem::Install(AudioOutput::NullStepped, kRate);
        loop.start({{"Songs", [this](Scene&) { data = PlaceSongData(); }}});
        loop.step();
    }
    // Waits in real time for the SoundFont, at least 5 ms a round for up to 2000 rounds, about ten
    // seconds, with one frame stepped in each. It stops early when loading fails, and a failure or
    // a timeout both come back as false. The font pointer is tested first because a player that
    // has not initialised has none.
    bool WaitReady() {
        MidiFilePlayer* p = data.midiPlayer;
        for (int i = 0; i < 2000 && !(p->soundFont() && (p->soundFont()->ready() || p->soundFont()->failed())); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
        return p->soundFontReady();
    }
    // The bytes of a playable song of the generated data set.
    std::vector<std::uint8_t> SongBytes(const std::string& folder) {
        // Two routines run one after the other: the first fills the song list within at most 200
        // frames, the second reads the bytes of the one song asked for. The caller gets a copy,
        // which is empty when no song has that folder name.
        LmdJsonLoader* loader = data.loader;
        loader->StartRoutine(loader->LoadAllSongs());
        for (int i = 0; i < 200 && !loader->IsLoaded; ++i) loop.step();
        for (auto& s : loader->Songs)
            if (s->folderName == folder) {
                loader->StartRoutine(loader->LoadMidiBytesForSong(s.get()));
                loop.step(2);
                return s->midiBytes;
            }
        return {};
    }

    TestLoop loop{1.0f / 60};
    AudioSystem* audio = nullptr;
    SongData data;
};

}  // namespace

TEST_F(SongPlayer, WithoutAPlayerOrASongItsClockReadsZeroAndItRefusesWithItsLines) {
    Open();
    ASSERT_EQ(MidiSongPlayer::Instance(), data.songPlayer);
    EXPECT_EQ(data.songPlayer->CurrentTime(), 0.0f);
    EXPECT_FALSE(data.songPlayer->IsPlaying());
    EXPECT_FALSE(data.songPlayer->IsPaused());

    LogCapture log;
    // An empty song is refused with two lines, the byte count and then the reason.
    EXPECT_FALSE(data.songPlayer->LoadAndPlay({}));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] LoadAndPlay called with 0 bytes"));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] LoadAndPlay called with null or empty midiBytes."));
    // The tag that opens a MIDI file, cut off inside the four-byte length that must follow it, so
    // the input is not empty and yet cannot be parsed.
    const std::vector<std::uint8_t> junk{'M', 'T', 'h', 'd', 0, 0};
    EXPECT_FALSE(data.songPlayer->LoadAndPlay(junk));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] MIDI load failed or produced no MIDI events."));

    // This second player component never gets a MIDI file player, so its clock, its controls and
    // its refusal are all exercised without one.
    auto* bare = GameObject::Create("Bare")->AddComponent<MidiSongPlayer>();
    EXPECT_EQ(MidiSongPlayer::Instance(), data.songPlayer) << "a second one does not replace the first";
    EXPECT_EQ(bare->CurrentTime(), 0.0f);
    EXPECT_FALSE(bare->IsPlaying());
    bare->Pause();
    bare->UnPause();
    bare->Stop();
    EXPECT_FALSE(bare->LoadAndPlay(junk));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] midiFilePlayer is not assigned."));
    // The Start line is logged only once a frame has run after the component was added.
    loop.step();
    EXPECT_TRUE(log.contains("[MidiSongPlayer] Start, midiFilePlayer assigned: False"));

    // The step lets the destruction take effect before the instance is asked for again.
    Destroy(data.songPlayer->gameObject());
    loop.step();
    EXPECT_EQ(MidiSongPlayer::Instance(), bare) << "the scene's other one, found";
}

TEST_F(SongPlayer, AnInactivePlayerIsActivatedByTheFirstCallWhichDoesNotPlayUntilItsSoundFontIsReady) {
    audio = &AudioSystem::Install(AudioOutput::NullStepped, kRate);
    // Open is not used here because the player must be switched off while the scene is being
    // built, before its first frame could initialise it.
    loop.start({{"Songs", [this](Scene&) {
                     data = PlaceSongData();
                     data.midiPlayer->gameObject()->SetActive(false);
                 }}});
    loop.step();
    const auto bytes = SongBytes("Borrowed_Light");
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(data.midiPlayer->soundFont()) << "an inactive player has not initialised";
    LogCapture log;
    EXPECT_FALSE(data.songPlayer->LoadAndPlay(bytes));
    EXPECT_TRUE(data.midiPlayer->gameObject()->activeSelf());
    EXPECT_TRUE(log.contains("[MidiSongPlayer] The MIDI file player's object was inactive — activating it"));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] SoundFont not ready: "));
    EXPECT_TRUE(log.contains("activeInHierarchy=True; play skipped."));
    // The refused call leaves nothing queued, so the song has to be loaded again once the font is
    // ready.
    EXPECT_FALSE(data.songPlayer->IsPlaying());
    ASSERT_TRUE(WaitReady()) << "the SoundFont loads";
    EXPECT_TRUE(data.songPlayer->LoadAndPlay(bytes));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] Playback started."));
    loop.step();
    EXPECT_TRUE(data.songPlayer->IsPlaying());
}

TEST_F(SongPlayer, AGeneratedSongPlaysHeadlessWithItsClockFollowingTheSoundAndAPauseHoldingIt) {
    Open();
    const auto song = SongBytes("Riemann_Steps");
    const auto other = SongBytes("Fifths_Wheel");
    ASSERT_FALSE(song.empty());
    ASSERT_TRUE(WaitReady());

    LogCapture log;
    // Capture starts before the song does, so the length captured can be compared with the song's
    // clock.
    audio->StartCapture();
    ASSERT_TRUE(data.songPlayer->LoadAndPlay(song));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] MIDI loaded successfully: 3 tracks, duration: "));
    loop.step(120);   // two seconds: the opening bar of bass, then the first chord
    auto heard = audio->TakeCapture();
    EXPECT_GT(testsupport::PeakOf(heard), 0.02f) << "the song sounds";
    EXPECT_TRUE(data.songPlayer->IsPlaying());
    const float t = data.songPlayer->CurrentTime();
    // The samples are interleaved stereo: two seconds are 192000 values, halved to 96000 frames,
    // and 96000 / 48000 = 2.
    EXPECT_NEAR(t, heard.size() / 2.0 / kRate, 0.05) << "the clock is the sound rendered since play";

    data.songPlayer->Pause();
    loop.step(30);
    EXPECT_TRUE(data.songPlayer->IsPaused());
    EXPECT_NEAR(data.songPlayer->CurrentTime(), t, 0.02) << "a pause holds the clock";
    data.songPlayer->UnPause();
    loop.step(30);
    // Thirty frames are half a second. The half second spent in the pause is not counted, only the
    // one after it.
    EXPECT_NEAR(data.songPlayer->CurrentTime(), t + 0.5f, 0.05);

    // Another song during a pause stops the first and starts from its own beginning.
    data.songPlayer->Pause();
    loop.step();
    // Clearing the log makes sure that the stopping line checked next comes from this call.
    log.clear();
    ASSERT_TRUE(data.songPlayer->LoadAndPlay(other));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] Stopping current playback"));
    // Six frames are 0.1 s, so the clock has restarted from zero instead of carrying on from the
    // first song's time, and the pause has not passed over to the new song.
    loop.step(6);
    EXPECT_FALSE(data.songPlayer->IsPaused());
    EXPECT_NEAR(data.songPlayer->CurrentTime(), 0.1f, 0.05);
    // ... and during a song too.
    log.clear();
    ASSERT_TRUE(data.songPlayer->LoadAndPlay(song));
    EXPECT_TRUE(log.contains("[MidiSongPlayer] Stopping current playback"));
    loop.step(3);
    EXPECT_NEAR(data.songPlayer->CurrentTime(), 0.05f, 0.05);
    data.songPlayer->Stop();
    loop.step();
    EXPECT_FALSE(data.songPlayer->IsPlaying());
    // Stop puts the clock back to zero, unlike Pause, which holds it.
    EXPECT_EQ(data.songPlayer->CurrentTime(), 0.0f);
}
