// The planet song visualiser: the followers' firing rule, a MIDI song of the data set turning
// the torus to each chord a travel time early by the player's clock (and earlier once the sync
// offset grows), the song's own timing outside the room, and a song that does not start.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "frame/records/music_state.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/song_data.hpp"
#include "services/favorites/favorites.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

// Each event is the same C major chord on root 0, so only the timestamps differ between the cases
// below.
std::vector<LmdChordEvent> Events(std::initializer_list<float> times) {
    std::vector<LmdChordEvent> out;
    for (float t : times) out.push_back({t, 0, "Major", "C"});
    return out;
}

// Steps until the SoundFont is ready or failed; true when ready.
bool WaitForSoundFont(TestLoop& loop) {
    // Each round gives the loader 5 ms of real time as well as one frame, because the simulated
    // clock alone would run through its frames almost at once. After 2000 rounds, at least ten
    // seconds, it gives up, so false means either a failed load or a timeout.
    for (int i = 0; i < 2000; ++i) {
        MidiSongPlayer* p = MidiSongPlayer::Instance();
        if (p && p->SoundFontSettled()) return p->midiFilePlayer->soundFontReady();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.step();
    }
    return false;
}

// Runs the loader's own routine for up to 200 frames, then looks the folder up. The pointer
// returned belongs to the loader's Songs list and must not be deleted or kept beyond it; nullptr
// means no loader or no such folder.
LmdSongData* LoadedSong(TestLoop& loop, const std::string& folder) {
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader) return nullptr;
    loader->StartRoutine(loader->LoadAllSongs());
    for (int i = 0; i < 200 && !loader->IsLoaded; ++i) loop.step();
    for (auto& s : loader->Songs)
        if (s->folderName == folder) return s.get();
    return nullptr;
}

// Wraps an angle into 0 to 360. std::fmod keeps the sign of its argument, hence the added turn and
// second fmod: -370 gives -10, then 350.
float Turn(float v) { return std::fmod(std::fmod(v, 360.0f) + 360.0f, 360.0f); }

class PlanetVisualizer : public p4dtest::Room {};

}  // namespace

TEST(ChordFiring, AChordAdvancesATravelTimeBeforeItsTimeAndNeverPastTheLast) {
    struct Case {
        std::vector<LmdChordEvent> events;
        int from;
        float t, travel;
        int want;
    };
    // The rows bracket the firing moment: a chord at 4 with a travel time of 0.5 is due at 3.5, so
    // 3.4 keeps index 0 and 3.6 gives 1. At 4.6 the arrival time is 5.1, past both 3 and 5, so the
    // index goes from 0 straight to 2. An empty list leaves the index at 0.
    const Case cases[] = {
        {Events({0, 4, 8}), 0, 0, 0.5f, 0},      // the first chord stays where it was placed
        {Events({0, 4, 8}), 0, 3.4f, 0.5f, 0},
        {Events({0, 4, 8}), 0, 3.6f, 0.5f, 1},   // to arrive at 4
        {Events({0, 4, 8}), 1, 7.6f, 0.5f, 2},
        {Events({1, 3, 5}), 0, 2.4f, 0.5f, 0},
        {Events({1, 3, 5}), 0, 2.6f, 0.5f, 1},
        {Events({1, 3, 5}), 0, 4.6f, 0.5f, 2},   // several chords passed in one frame
        {Events({1, 3, 5}), 2, 99, 0.5f, 2},
        {Events({}), 0, 5, 0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AdvanceChordIndex(c.events, c.from, c.t, c.travel), c.want) << c.t;
}

TEST_F(PlanetVisualizer, AMidiSongTurnsTheTorusToEachChordATravelTimeEarlyAndTheSyncOffsetFiresEarlier) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* viz = LmdPlanetVisualizer::Instance;
    ASSERT_TRUE(viz) << "the room places the visualiser";
    LmdSongData* song = LoadedSong(loop, "Riemann_Steps");
    ASSERT_TRUE(song);
    ASSERT_FALSE(song->isPath);
    ASSERT_TRUE(WaitForSoundFont(loop)) << "the SoundFont loads";
    Pilot::timeToGo = 0.5f;   // the panel's, in the room: the song's own does not count here
    viz->audioSyncOffsetSeconds = 0;
    viz->PositionOnFirstChord(song);
    viz->StartRoutine(viz->PlaySong(song));
    loop.step(2);
    ASSERT_TRUE(viz->IsPlaying());
    EXPECT_TRUE(LmdPlanetVisualizer::IsLmdActive);
    EXPECT_TRUE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.5f);
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    // Chord timestamps count from the start of the song, while the checks read the player's clock.
    // This difference converts one to the other.
    const float start = player->CurrentTime() - viz->SongElapsedTime();

    const auto& chords = viz->CurrentSong()->chords;
    const int n = static_cast<int>(chords.size());
    ASSERT_GE(n, 12);
    // The chord already current is taken as seen, so the loop checks only chords that fire from
    // here on.
    int seen = viz->CurrentChordIndex();
    bool shifted = false;
    while (viz->IsPlaying() && player->CurrentTime() < 60) {
        loop.step();
        const int i = viz->CurrentChordIndex();
        // Playback is asked about again because the step just taken may have ended it.
        if (!viz->IsPlaying() || i == seen) continue;
        seen = i;
        // Fired on the first frame past its time minus the travel time (and the offset).
        // (The chord that was already due when the offset grew fires at once.)
        const float offset = shifted ? 0.5f : 0;
        // With start 0, a chord stamped 4 is due at 3.5, and at 3.0 once the offset has grown to
        // 0.5.
        const float due = start + chords[static_cast<std::size_t>(i)].timestamp - 0.5f - offset;
        EXPECT_GE(player->CurrentTime(), due - 0.001f) << i;
        // Chord 7 is the first after the offset grows. Its due time moves back half a second and
        // may already have passed, so only the lower bound holds for it; the others must fire
        // within two and a half frames.
        if (i != 7) {
            EXPECT_LT(player->CurrentTime(), due + 2.5f / 60) << i;
        }
        // A travel time later the chord faces the visitor.
        const float due_at = player->CurrentTime() + 0.5f + 2.0f / 60;
        while (player->CurrentTime() < due_at && viz->CurrentChordIndex() == i) loop.step();
        // If the next chord fired during the wait, the torus is already turning towards it and its
        // angles say nothing about this one.
        if (viz->CurrentChordIndex() == i) {
            const LmdChordEvent& e = chords[static_cast<std::size_t>(i)];
            const Vector2 place = DrawAny::AngleForChord(e.rootNote, e.quality != "Major");
            // The torus turns by the opposite of the chord's place, so the sum should be a whole
            // number of turns. The added 0.25 keeps a small negative error from wrapping: -0.1
            // becomes 0.15 instead of 359.9. Errors from -0.25 to +0.5 degrees pass.
            EXPECT_NEAR(Turn(Pilot::Alpha + place.x + 0.25f), 0.25f, 0.5f) << e.rawSymbol;
            EXPECT_NEAR(Turn(Pilot::Theta + place.y + 0.25f), 0.25f, 0.5f) << e.rawSymbol;
        }
        // The offset changes only after chord 6 has been checked, so that chord is still measured
        // against the old one.
        if (i == 6 && !shifted) {
            viz->audioSyncOffsetSeconds = 0.5f;   // two steps of the sync slider
            shifted = true;
        }
    }
    EXPECT_TRUE(shifted);
    EXPECT_EQ(seen, n - 1) << "every chord fired";
    while (viz->IsPlaying() && player->CurrentTime() < 60) loop.step();
    EXPECT_FALSE(viz->IsPlaying()) << "the end of the music after the last chord ends the playback";
    EXPECT_FALSE(LmdPlanetVisualizer::IsLmdActive);
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_EQ(viz->GetChordWindow()[1], "");
}

TEST_F(PlanetVisualizer, TheReadOutsFollowThePlayingChord) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* viz = LmdPlanetVisualizer::Instance;
    LmdSongData* song = LoadedSong(loop, "Riemann_Steps");
    ASSERT_TRUE(song && WaitForSoundFont(loop));
    EXPECT_EQ(viz->TotalChords(), 0);
    EXPECT_EQ(viz->CurrentChordName(), "");
    viz->StartRoutine(viz->PlaySong(song));
    loop.step(2);
    const auto& c = viz->CurrentSong()->chords;
    const int i = viz->CurrentChordIndex();
    EXPECT_EQ(viz->TotalChords(), static_cast<int>(c.size()));
    EXPECT_EQ(viz->CurrentChordName(), LmdPlanetVisualizer::FormatChordName(&c[static_cast<std::size_t>(i)]));
    // The window holds the previous, current and next chord names in that order, with an empty
    // string where there is no previous chord.
    const auto window = viz->GetChordWindow();
    EXPECT_EQ(window[0], i > 0 ? LmdPlanetVisualizer::FormatChordName(&c[static_cast<std::size_t>(i - 1)]) : "");
    EXPECT_EQ(window[2], LmdPlanetVisualizer::FormatChordName(&c[static_cast<std::size_t>(i + 1)]));
    EXPECT_FLOAT_EQ(viz->CurrentChordTimestamp(), c[static_cast<std::size_t>(i)].timestamp);
    // Root 12 lies just past the pitch classes 0 to 11.
    const LmdChordEvent aMinor{0, 9, "Minor", "Am"}, bad{0, 12, "Major", "?"};
    EXPECT_EQ(LmdPlanetVisualizer::FormatChordName(&aMinor), "Am");
    EXPECT_EQ(LmdPlanetVisualizer::FormatChordName(&bad), "?");
    EXPECT_EQ(LmdPlanetVisualizer::FormatChordName(nullptr), "?");
    LogCapture log;
    viz->PauseToggle();
    EXPECT_TRUE(MidiSongPlayer::Instance()->IsPaused());
    viz->PauseToggle();
    EXPECT_FALSE(MidiSongPlayer::Instance()->IsPaused());
    viz->StopPlayback();
    EXPECT_TRUE(log.contains("[LmdPlanetVisualizer] StopPlayback"));
    EXPECT_FALSE(MidiSongPlayer::Instance()->IsPlaying());
}

TEST(PlanetVisualizerElsewhere, OutsideTheRoomTheSongSetsTheTravelTimeAndASongThatDoesNotStartLeavesItIdle) {
    AudioSystem::Install(AudioOutput::NullStepped, 48000);
    TestLoop loop{1.0f / 60};
    LmdPlanetVisualizer* viz = nullptr;
    loop.start({{"2Tonnetz", [&viz](Scene&) {
                     PlaceSongData();
                     viz = GameObject::Create("Planets")->AddComponent<LmdPlanetVisualizer>();
                 }}});
    loop.step();
    LmdSongData* song = LoadedSong(loop, "Riemann_Steps");
    ASSERT_TRUE(song && WaitForSoundFont(loop));
    // The changes go into a copy, leaving the loader's song as it was. PlaySong gets the copy's
    // address, so the copy has to live until playback is stopped at the end of the test.
    LmdSongData copy = *song;
    copy.ttgo = 0.75f;
    copy.audioSyncMs = 250;
    copy.midiBytes = {1, 2, 3};
    // The real bytes are loaded into the loader's song, while the copy keeps its three bad ones
    // for the first attempt.
    LmdJsonLoader::Instance->StartRoutine(LmdJsonLoader::Instance->LoadMidiBytesForSong(song));
    loop.step(2);

    // Bytes that are no MIDI file: one warning, and nothing follows.
    LogCapture log;
    viz->StartRoutine(viz->PlaySong(&copy));
    loop.step(2);
    EXPECT_EQ(log.count("[LmdPlanetVisualizer] StartPlayback: the MIDI song player did not start 'Riemann_Steps'."), 1);
    EXPECT_FALSE(viz->IsPlaying());
    EXPECT_FALSE(LmdPlanetVisualizer::IsLmdActive);
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);

    copy.midiBytes = song->midiBytes;
    ASSERT_FALSE(copy.midiBytes.empty());
    // Set apart from the copy's 0.75 so that the song's own value shows when it takes over.
    Pilot::timeToGo = 0.5f;
    viz->StartRoutine(viz->PlaySong(&copy));
    loop.step(2);
    EXPECT_TRUE(viz->IsPlaying());
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.75f) << "the song's own travel time outside the room";
    EXPECT_FLOAT_EQ(viz->audioSyncOffsetSeconds, 0.25f);
    viz->StopPlayback();
}

TEST_F(PlanetVisualizer, AFavouriteOfTheRoomAppliesItsViewThenPlaysItsSongOnceTheSoundFontIsReady) {
    FavoriteData* fav = Assets::Get<FavoriteData>("Planets with a song");
    fav->sceneIndex = 4;
    fav->sceneParams = {{"showPBalls", "False"}, {"showVoskMode", "True"}};
    fav->midiSongName = "Riemann_Steps";
    // The favourite is put in place while the scene is being built, so it is already waiting when
    // the room starts.
    ASSERT_NO_FATAL_FAILURE(Open(AudioOutput::NullStepped, [fav](Scene&) {
        GameObject::Create("Favourites")->AddComponent<FavoriteManager>()->CurrentFavorite = fav;
    }));
    EXPECT_EQ(Pilot::currentMode, 4);
    EXPECT_FALSE(Pilot::showPBalls);
    EXPECT_EQ(FavoriteManager::Instance()->CurrentFavorite, nullptr) << "applied once";
    // The song list loads (as the song panel asks for it); the song waits for the SoundFont.
    ASSERT_TRUE(LoadedSong(loop, "Riemann_Steps"));
    ASSERT_TRUE(WaitForSoundFont(loop));
    loop.step(3);
    EXPECT_TRUE(LmdPlanetVisualizer::Instance->IsPlaying());
    EXPECT_EQ(LmdPlanetVisualizer::Instance->CurrentSong()->folderName, "Riemann_Steps");
    EXPECT_TRUE(MidiSongPlayer::Instance()->IsPlaying());
    LmdPlanetVisualizer::Instance->StopPlayback();
    Destroy(FavoriteManager::Instance()->gameObject());
    loop.step();
}
