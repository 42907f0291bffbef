/*
 * Checks how the song player, the phase drawing and the game manager of the planet room answer
 * requests that arrive as static flags. The fixture puts a clip and a song list into the player by
 * hand, so no song folder is read. A test raises a flag, steps the loop, and then checks that the
 * flag was taken and what changed in the player, the song record or the shared music state. The
 * last test has a room of its own and follows the two data-set visualizers, which load a song's
 * MIDI bytes through a shared loader before they play.
 */
#include <gtest/gtest.h>


#include "engine/audio/audio_system.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/song_manager.hpp"
#include "frame/records/music_state.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

// The source and the music state are handed to the player directly. It starts without a clip, so a
// test can look at the time before the sound is there and then call loadSound().
class PlanetRoom : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Install(AudioOutput::NullStepped, 48000);
        loop.start({{"4Planet4D", nullptr}});
        state = MusicState::Shared();
        state->isWavSongPlaying = state->isMidiDrivingAnimation = state->isVideoDrivingAnimation = false;
        auto* go = GameObject::Create("SongManager");
        source = go->AddComponent<AudioSource>();
        songs = go->AddComponent<SongManager>();
        songs->songAudioSource = source;
        songs->musicState = state;
    }
    // Gives the player what a start request waits for: four seconds of sound on its source and a
    // list marked as loaded.
    void loadSound() {
        source->clip = AudioClip::Create("Song", 48000 * 4, 1, 48000);
        songs->songListLoaded = true;
    }
    TestLoop loop;
    MusicState* state = nullptr;
    AudioSource* source = nullptr;
    SongManager* songs = nullptr;
};

}  // namespace

TEST_F(PlanetRoom, HubStartRequestWaitsForTheSoundThenPlaysFromTheBeginning) {
    LogCapture cap;
    SongManager::startFromRemote = true;
    // Three frames, to show that the request really waits and is not just answered a frame late.
    loop.step(3);
    EXPECT_TRUE(SongManager::startFromRemote) << "no sound yet: the request stays";
    EXPECT_FALSE(songs->IsSongPlaying());

    loadSound();
    loop.step();
    EXPECT_FALSE(SongManager::startFromRemote);
    EXPECT_EQ(cap.count("Start from remote"), 1);
    EXPECT_TRUE(songs->IsSongPlaying());
    EXPECT_TRUE(state->isWavSongPlaying);
    EXPECT_TRUE(state->backLoopSuppressed());
}

TEST_F(PlanetRoom, StopRequestOfAHubVisitIsTakenOnceByTheFirstReader) {
    auto* phases = GameObject::Create("DrawAnyPhases")->AddComponent<DrawAnyPhases>();
    phases->_musicState = state;
    DodovuPilotP4D::songStopClicked = false;
    VodaviPersistent::panic = true;
    loop.step();
    EXPECT_FALSE(VodaviPersistent::panic);
    // Exactly one of the two took it; the song player turns it into its pilot's stop request.
    EXPECT_TRUE(DodovuPilotP4D::songStopClicked);

    // The phase drawing alone: stops its track and clears the song flag.
    Destroy(songs->gameObject());
    // Lets the removal of the player finish, so that the phase drawing is the one left to take the
    // next request.
    loop.step();
    auto* track = GameObject::Create("Track")->AddComponent<AudioSource>();
    track->clip = AudioClip::Create("Phases", 48000, 1, 48000);
    track->Play();
    phases->dremont = track;
    // Set by hand, since no song plays here; otherwise there would be nothing to see being
    // cleared.
    state->isWavSongPlaying = true;
    VodaviPersistent::panic = true;
    loop.step();
    EXPECT_FALSE(VodaviPersistent::panic);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FALSE(state->isWavSongPlaying);
}

TEST_F(PlanetRoom, ClickedSongCardAndMenuRequestsReachTheSongRecord) {
    loadSound();
    SongInfo s;
    // The card is matched by this name: it has to equal lastButtonName for the click to be taken.
    s.songName = "Blue Moon";
    s.title = "Blue Moon";
    s.artist = "Someone";
    s.times = {0.5f, 1.5f, 2.5f};
    s.planetNr = {1, 2, 3};
    s.planetTypes = {"maj", "min", "maj"};
    songs->songList = {s};
    Vodavi::lastButtonName = "Not a song";
    Vodavi::HorizontalMovieCardClicked = true;
    // Raised together with a click that is not for this list, to show that the click left standing
    // does not hold up the menu request.
    VodaviSong::reloadMenu = true;
    loop.step();
    EXPECT_TRUE(Vodavi::HorizontalMovieCardClicked) << "another list's card stays for its reader";
    EXPECT_FALSE(VodaviSong::reloadMenu);
    EXPECT_EQ(songs->menuRebuilds(), 1);
    Vodavi::lastButtonName = "Blue Moon";
    // The click flag is still up from before; the new name alone makes the player take it now.
    loop.step();
    EXPECT_FALSE(Vodavi::HorizontalMovieCardClicked);
    EXPECT_EQ(VodaviSong::songName, "Blue Moon");
    EXPECT_EQ(VodaviSong::nChords, 3);
    EXPECT_EQ(VodaviSong::songTimes, s.times);
    EXPECT_TRUE(VodaviSong::soundLoaded);
}

TEST_F(PlanetRoom, ForcedSongStopsTheRandomWalkAndPressesPlay) {
    loadSound();
    auto* manager = GameObject::Create("GameManagerP4D")->AddComponent<GameManagerP4D>();
    manager->songManager = songs;
    manager->randomWalk = true;
    loop.step();
    EXPECT_TRUE(manager->randomWalk);
    Vodavi::forceClickSong = true;
    loop.step();
    EXPECT_FALSE(manager->randomWalk);
    EXPECT_FALSE(Vodavi::forceClickSong);
    EXPECT_TRUE(songs->IsSongPlaying());
}

TEST(SongDataSet, FollowersLoadTheMidiBytesBeforePlayingAndWarnOnFailure) {
    TempFolder streaming;
    Paths::setStreamingAssetsPath(streaming.path.string());
    // Four bytes are enough, because the test checks that they arrive and not that they can be
    // played. The path is the song's folderName followed by its trackId and ".mid".
    WriteText(streaming / "zelm_dataset/Song_A/song_a.mid", "MThd");
    TestLoop loop;
    loop.start({{"2Tonnetz", nullptr}});
    LogCapture cap;
    auto* planets = GameObject::Create("Planets")->AddComponent<LmdPlanetVisualizer>();
    auto* tonnetz = GameObject::Create("Tonnetz")->AddComponent<LmdTonnetzVisualizer>();

    planets->StartRoutine(planets->PlaySong(nullptr));
    tonnetz->StartRoutine(tonnetz->PlaySong(nullptr));
    // The routine gets a pointer to this object and the loaded bytes end up in it, so it has to
    // live on while the loop steps.
    LmdSongData song;
    song.folderName = "Song_A";
    song.trackId = "song_a";
    planets->StartRoutine(planets->PlaySong(&song));
    loop.step();
    EXPECT_TRUE(cap.contains("[LmdPlanetVisualizer] PlaySong called with null song."));
    EXPECT_TRUE(cap.contains("[LmdTonnetzVisualizer] PlaySong: null song."));
    EXPECT_TRUE(cap.contains("[LmdPlanetVisualizer] LmdJsonLoader.Instance is null."));

    auto* loader = GameObject::Create("LmdJsonLoader")->AddComponent<LmdJsonLoader>();
    ASSERT_EQ(LmdJsonLoader::Instance, loader);
    // Drops the messages of the runs without a loader, so that the checks below see only the new
    // run.
    cap.clear();
    planets->StartRoutine(planets->PlaySong(&song));
    loop.step(2);
    const int loading = cap.indexOf("[LmdPlanetVisualizer] Loading MIDI bytes for Song_A");
    // Makes sure the first message was found at all; only then does the comparison of positions
    // below prove that loading came before playback.
    EXPECT_GE(loading, 0);
    EXPECT_GT(cap.indexOf("[LmdPlanetVisualizer] MIDI bytes loaded, starting playback"), loading);
    EXPECT_EQ(song.midiBytes.size(), 4u);
    EXPECT_TRUE(cap.contains("[LmdPlanetVisualizer] StartPlayback called: Song_A"));
    EXPECT_TRUE(cap.contains("[LmdPlanetVisualizer] MidiSongPlayer.Instance is null.")) << "no player in this scene";
    EXPECT_FALSE(LmdPlanetVisualizer::IsLmdActive);

    // No file was written for this song, so the loader fails and the visualizer must not start
    // playing.
    LmdSongData missing;
    missing.folderName = "Song_B";
    missing.trackId = "song_b";
    tonnetz->StartRoutine(tonnetz->PlaySong(&missing));
    loop.step(2);
    EXPECT_TRUE(cap.contains("[LmdTonnetzVisualizer] PlaySong: Song_B"));
    EXPECT_TRUE(cap.contains("[LMD] MIDI not found: 'Song_B/song_b.mid' — "));
    EXPECT_TRUE(cap.contains("[LmdTonnetzVisualizer] MIDI bytes failed: 'Song_B'."));
    EXPECT_FALSE(tonnetz->isPlaying());
}
