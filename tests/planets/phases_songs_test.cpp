// The songs of the data set in the Zadara-4D room: the chord places on the phase surface, a
// song started from its card and followed on the MIDI clock, a second song on its own clock,
// a song without chords, a song the player does not start, and the song tab's list, clicks
// and stop.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/lmd_phases_gui.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/phases4d_scene.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"
#include "support/measures.hpp"
#include "support/room_scenes.hpp"

using namespace engine;
using namespace museum;
using VP = VodaviPilotPhases;

namespace {

// Each test calls Open itself rather than a SetUp doing it, so that one can prepare something
// before the room exists, as the last test does with its log capture. The usual order is to open,
// wait for the songs, add a song, click its card and then step the loop, because a click is only a
// flag until a frame runs.
class PhasesSongs : public ::testing::Test {
protected:
    // The static state is cleared first, since it outlives a test within one process. The ASSERT
    // at the end returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would go on with null pointers.
    void Open() {
        VP::ResetForTests();
        Vodavi::HorizontalMovieCardClicked = false;
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        audio = &AudioSystem::Install(AudioOutput::NullStepped, 48000);
        roomtest::InstallRoom(11, "11Phases4D", BuildPhases4DScene);
        loop.start(11);
        loop.step(3);
        vis = FindObjectOfType<LmdPhasesVisualizer>();
        gui = FindObjectOfType<LmdPhasesGUI>();
        ASSERT_TRUE(vis && gui);
    }
    // Polls up to 3000 times, sleeping 5 ms and running one frame each time, so the limit is 15
    // seconds of sleep plus the frames. A sound font that failed also ends the wait; the result is
    // true only when the font is ready and the list is filled.
    bool WaitSongsAndSoundFont() {
        MidiSongPlayer* p = MidiSongPlayer::Instance();
        for (int i = 0; i < 3000; ++i) {
            MidiFilePlayer* f = p ? p->midiFilePlayer.get() : nullptr;
            const bool loaded = LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded && gui->listPopulated;
            if (loaded && f && f->soundFont() && (f->soundFontReady() || f->soundFont()->failed())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
        return p && p->midiFilePlayer && p->midiFilePlayer->soundFontReady() && gui->listPopulated;
    }
    // Gives the first song with that folder name, or null. Callers here dereference the result at
    // once, so the name must be one the loader holds.
    std::shared_ptr<LmdSongData> Song(const std::string& folder) {
        for (auto& s : LmdJsonLoader::Instance->Songs)
            if (s->folderName == folder) return s;
        return nullptr;
    }
    // The music of a data-set song under the folder `folder`, with `chords` for its chords.
    std::shared_ptr<LmdSongData> TimedSong(const std::string& folder, std::vector<LmdChordEvent> chords) {
        std::shared_ptr<LmdSongData> music = Song("Riemann_Steps");
        // The bytes are loaded into the listed song before it is copied, with two frames for the
        // routine to run, so that the copy already carries the music.
        LmdJsonLoader::Instance->StartRoutine(LmdJsonLoader::Instance->LoadMidiBytesForSong(music.get()));
        loop.step(2);
        auto song = std::make_shared<LmdSongData>(*music);
        song->folderName = folder;
        song->chords = std::move(chords);
        // A click finds its song by folder name, so the copy must be in the loader's list. It also
        // raises the number that the status text shows after a stop.
        LmdJsonLoader::Instance->Songs.push_back(song);
        return song;
    }
    // A card's click as the room sees it: through the frame's flag, on the song tab.
    void ClickCard(const std::string& folder) {
        // Selects the song tab, then raises the flag. Nothing starts here: the caller has to step
        // the loop at least once for the click to be taken.
        FindObjectOfType<ListSelectionHelper>()->SelectItemQX("ItemMidiSongs");
        Vodavi::lastButtonName = folder;
        Vodavi::HorizontalMovieCardClicked = true;
    }
    float Clock() const { return MidiSongPlayer::Instance()->CurrentTime(); }
    // Frames until the chord index reaches `index`; the song's clock then (-1 when it never does).
    float SongTimeWhenIndex(int index, int maxFrames = 600) {
        // At 60 frames a second, 600 frames are 10 seconds. The index is read before the playing
        // state, so a frame that both reaches the index and ends the song still counts.
        for (int i = 0; i < maxFrames; ++i) {
            loop.step();
            if (vis->CurrentChordIndex() >= index) return Clock() - vis->SongStartTime();
            if (!vis->IsPlaying()) break;
        }
        return -1;
    }

    TestLoop loop{1.0f / 60};
    // These three are borrowed, not owned, and stay null until Open has filled them.
    AudioSystem* audio = nullptr;
    LmdPhasesVisualizer* vis = nullptr;
    LmdPhasesGUI* gui = nullptr;
};

LmdChordEvent Chord(float t, int root, const char* quality) { return {t, root, quality, ""}; }

}  // namespace

TEST(PhasesChordPlaces, RowsFollowTheirRuleAndAChordTurnsItsPhaseObjectToTheVisitor) {
    // Values are in half turns and wrap at 2. Each step of a fifth (7 semitones) adds 0.5 to alpha
    // and 1/6 to theta. Major root 11 is five fifths above 0: alpha 0.1476 + 2.5 = 2.6476, which
    // wraps to 0.6476, and theta 0.25 + 0.8333 = 1.0833.
    const struct {
        int root;
        bool minor;
        float alpha, theta;
    } rows[] = {{0, false, 0.14758362f, 0.25f},       {1, false, 1.6475836f, 1.4166666f}, {5, false, 1.6475836f, 0.083333336f},
                {11, false, 0.6475836f, 1.0833334f},  {0, true, 0.3524164f, 1.9166666f},  {7, true, 0.8524164f, 0.083333336f},
                {10, true, 1.3524164f, 1.5833334f}};
    for (const auto& r : rows) {
        const Vector2 row = (r.minor ? LmdPhasesVisualizer::MinorPositions : LmdPhasesVisualizer::MajorPositions)
            [static_cast<std::size_t>(r.root)];
        EXPECT_NEAR(row.x, r.alpha, 1e-6f) << r.root << r.minor;
        EXPECT_NEAR(row.y, r.theta, 1e-6f) << r.root << r.minor;
    }
    // The target is the table row times -180 degrees. Minor root 5 lies one fifth below 0, so
    // alpha is 0.3524 - 0.5, wrapped to 1.8524, giving -333.43; theta is 1.9167 - 0.1667 = 1.75,
    // giving -315.
    const Vector2 fMinor = LmdPhasesVisualizer::TargetFor(Chord(0, 5, "Minor"));
    EXPECT_NEAR(fMinor.x, -333.43494f, 1e-3f);
    EXPECT_NEAR(fMinor.y, -315.0f, 1e-3f);
    // Any quality but "Minor" takes the major table; a root outside 0..11 is held within it.
    EXPECT_EQ(LmdPhasesVisualizer::TargetFor(Chord(0, 5, "Dominant")), LmdPhasesVisualizer::TargetFor(Chord(0, 5, "Major")));
    // Held, not wrapped: 14 becomes 11 rather than 2, and -3 becomes 0 rather than 9.
    EXPECT_EQ(LmdPhasesVisualizer::TargetFor(Chord(0, 14, "Major")), LmdPhasesVisualizer::TargetFor(Chord(0, 11, "Major")));
    EXPECT_EQ(LmdPhasesVisualizer::TargetFor(Chord(0, -3, "Minor")), LmdPhasesVisualizer::TargetFor(Chord(0, 0, "Minor")));
}

TEST_F(PhasesSongs, ACardStartsTheMusicFiresTheFirstChordAtOnceAndTheRestOnTheClockAndStopShowsTheCount) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(WaitSongsAndSoundFont());
    EXPECT_EQ(gui->cardCount(), 5);
    EXPECT_EQ(gui->textLmdStatus->text, "Ready: 5 songs");
    auto song = TimedSong("Timed", {Chord(0, 5, "Minor"), Chord(2, 0, "Major"), Chord(4, 9, "Minor")});
    // Checked before the click, so that the later false shows a change made by the song.
    ASSERT_TRUE(VP::isFlying);
    // Capture begins before the click so that it covers the music from its first frame.
    audio->StartCapture();
    ClickCard("Timed");
    loop.step();
    EXPECT_FALSE(Vodavi::HorizontalMovieCardClicked) << "the manager handed the click on";
    EXPECT_EQ(gui->textLmdStatus->text, "Playing: Timed");
    EXPECT_EQ(gui->selectedSong, song);
    ASSERT_TRUE(vis->IsPlaying());
    EXPECT_TRUE(LmdPhasesVisualizer::IsLmdActive);
    EXPECT_TRUE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_FALSE(VP::isFlying) << "the chords turn the surface, not the flight";
    EXPECT_EQ(vis->CurrentChordIndex(), 0);
    EXPECT_NEAR(VP::Alpha1, -333.43494f, 1e-3f) << "the first chord fired on the first frame";
    EXPECT_NEAR(VP::Theta1, -315.0f, 1e-3f);
    EXPECT_FLOAT_EQ(VP::timeToGo, 0.1f);

    // The chord stands at 2 s and fires at 1.9 s, so a turn of 0.1 s ends as the chord is due. The
    // tolerance of 0.05 s is three frames.
    EXPECT_NEAR(SongTimeWhenIndex(1), 1.9f, 0.05f) << "a tenth of a second before the chord";
    EXPECT_EQ(Vector2(VP::Alpha1, VP::Theta1), LmdPhasesVisualizer::TargetFor(song->chords[1]));
    // Twenty frames are a third of a second: longer than the turn of 0.1 s, yet well before the
    // third chord at 4 s could set another target.
    loop.step(20);
    auto* draw = FindObjectOfType<DrawAnyPhases>();
    EXPECT_NEAR(draw->Alpha, VP::Alpha1, 1e-3f) << "the surface arrived";
    EXPECT_GT(testsupport::PeakOf(audio->TakeCapture()), 0.01f) << "the music sounds";

    // The button is pressed directly and its effects are read with no frame between, so stopping
    // must clear all of these flags within the press itself. The count is now 6, the five songs of
    // the data set and the one added above.
    GameObject::FindIncludingInactive("ButtonStop")->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(gui->textLmdStatus->text, "Ready: 6 song(s)");
    EXPECT_FALSE(vis->IsPlaying());
    EXPECT_FALSE(LmdPhasesVisualizer::IsLmdActive);
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_FALSE(MidiSongPlayer::Instance()->IsPlaying());
}

TEST_F(PhasesSongs, ASongClickedWhileAnotherPlaysFiresOnTheNewSongsClock) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(WaitSongsAndSoundFont());
    auto first = TimedSong("First", {Chord(0, 0, "Major"), Chord(30, 1, "Major")});
    // The chord at 1 s tells the clocks apart. The first song's clock stands near 3 s at the
    // click, so reading it would fire this chord at once. The last chord at 30 s keeps the song
    // from running out during the test.
    auto second = TimedSong("Second", {Chord(0, 2, "Major"), Chord(1, 3, "Minor"), Chord(30, 4, "Major")});
    ClickCard("First");
    loop.step(180);
    ASSERT_TRUE(vis->IsPlaying());
    ASSERT_GT(Clock(), 2.5f);
    ClickCard("Second");
    loop.step();
    EXPECT_EQ(vis->CurrentSong()->folderName, "Second");
    EXPECT_LT(vis->SongStartTime(), 0.05f) << "the new song's start, not the old song's time";
    EXPECT_EQ(vis->CurrentChordIndex(), 0) << "not carried to the end by the old clock";
    EXPECT_NEAR(SongTimeWhenIndex(1), 0.9f, 0.05f);
    // The check above measures from the song's start and would also pass on a clock that ran on
    // from 3 s; this one shows that the clock itself began again.
    EXPECT_NEAR(Clock(), 0.9f, 0.05f);
}

TEST_F(PhasesSongs, ASongWithoutChordsStopsOnTheNextFrameAndOneThePlayerCannotStartStaysIdle) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(WaitSongsAndSoundFont());
    // An empty chord list with valid music: the song is accepted, then ended within the one frame
    // stepped below, and the music must stop with it.
    TimedSong("Silent", {});
    ClickCard("Silent");
    loop.step();
    EXPECT_FALSE(vis->IsPlaying());
    EXPECT_FALSE(LmdPhasesVisualizer::IsLmdActive);
    EXPECT_FALSE(MidiSongPlayer::Instance()->IsPlaying());
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);

    auto broken = std::make_shared<LmdSongData>(*Song("Riemann_Steps"));
    broken->folderName = "Broken";
    // These bytes lack the MThd header that a standard MIDI file begins with, so the player has
    // nothing it can start. They replace the music in a copy, which leaves the listed song as it
    // was.
    broken->midiBytes = {'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'};
    LmdJsonLoader::Instance->Songs.push_back(broken);
    LogCapture log;
    ClickCard("Broken");
    loop.step(3);
    EXPECT_FALSE(vis->IsPlaying());
    EXPECT_FALSE(LmdPhasesVisualizer::IsLmdActive);
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_EQ(log.count("did not start on the MIDI player; staying idle."), 1);
    EXPECT_EQ(gui->textLmdStatus->text, "Playing: Broken");
}

TEST_F(PhasesSongs, TheTabWarnsOfAnUnknownSongAPathSongWithoutMusicAndAMissingVisualiser) {
    // Made before the room opens, because the line about the filled list is logged while the first
    // frames run. No wait for the sound font is needed, since none of these clicks gets as far as
    // playing.
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Open());
    while (!gui->listPopulated) loop.step();
    EXPECT_EQ(log.count("[LmdPhasesGUI] Populated 5 LMD song entries."), 1);
    ClickCard("Nowhere");
    loop.step();
    EXPECT_EQ(log.count("[LmdPhasesGUI] LmdCardClicked: no song matched 'Nowhere'."), 1);
    ClickCard("Demo_Notes");
    loop.step(3);
    EXPECT_EQ(log.count("[LmdPhasesVisualizer] MIDI bytes unavailable for 'Demo_Notes' — playback aborted."), 1);
    EXPECT_FALSE(vis->IsPlaying());
    // Done last, because the case before it needs the visualiser. The song clicked next is a known
    // one, so the click gets past the name match and reaches the check for null.
    gui->visualizer = nullptr;
    ClickCard("Riemann_Steps");
    loop.step();
    EXPECT_EQ(log.count("[LmdPhasesGUI] LmdCardClicked: visualizer is null."), 1);
    EXPECT_FALSE(Vodavi::HorizontalMovieCardClicked);
}
