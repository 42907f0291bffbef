// The Zazuze-4Z drawing stepping through a song of the Songs folder: each entry brought before
// the visitor dtMinus seconds before its time, after the start delay; the last entry ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/vodavi.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/song_manager.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

// One row of a song: its time in seconds, its kind ("Maj", "Min", "N" or one the drawing does not
// know) and its root or note number.
struct Entry {
    float time;
    const char* kind;
    int nr;
};

class SongStepping : public p4dtest::Room {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }
    // The song record as the song player fills it, then the start request of one frame.
    void Start(const std::vector<Entry>& entries, float dtMinus = 1, float lerp = 0, bool alsoStop = false) {
        // The song record is static and outlives a test, so its three lists are emptied first.
        // They are then filled side by side: one index stands for one entry in all three.
        VodaviSong::songPlanetTypes.clear();
        VodaviSong::songPlanetNr.clear();
        VodaviSong::songTimes.clear();
        for (const Entry& e : entries) {
            VodaviSong::songPlanetTypes.push_back(e.kind);
            VodaviSong::songPlanetNr.push_back(e.nr);
            VodaviSong::songTimes.push_back(e.time);
        }
        VodaviSong::dtMinus = dtMinus;
        VodaviSong::lerpDuration = lerp;
        VodaviSong::songDelay = 0;
        SongManager::startFromRemote = false;
        Pilot::songPlayClicked = true;
        Pilot::songStopClicked = alsoStop;
        // Read before the step that handles the request, so that RunTo counts from the request and
        // not from the frame after it.
        startedAt = Time::timeSinceLevelLoad();
        loop.step(1);
    }
    // Frames until `seconds` have passed since the start request.
    void RunTo(float seconds) {
        while (Time::timeSinceLevelLoad() - startedAt < seconds) loop.step(1);
    }
    static Vector2 Target() { return {Pilot::Alpha1, Pilot::Theta1}; }
    // An entry comes before the visitor when the drawing turns by the opposite of the entry's own
    // angles: for (240, -90) the target is (-240, 90).
    static Vector2 Facing(Vector2 a) { return {-a.x, -a.y}; }
    float startedAt = 0;
};

}  // namespace

TEST_F(SongStepping, TheDrawingAimsAtTheFirstChordMovesEachEntryEarlyAndStopsAtTheLastWithoutMovingThere) {
    LogCapture log;
    // With a lead of 1 s and the start delay of 1.75 s, the entry at 4 s is due at 4.75 s and the
    // one at 8 s at 8.75 s. The checks lie 0.05 s to either side of these times.
    Start({{0, "Maj", 0}, {4, "Min", 9}, {8, "N", 0}});
    EXPECT_TRUE(draw->songPlaying);
    EXPECT_TRUE(SongManager::startFromRemote) << "the song player is asked for the audio";
    EXPECT_TRUE(log.contains("Song started* 1"));
    RunTo(1);
    EXPECT_EQ(Target(), Facing(DrawAny::AngleForChord(0, false))) << "C major from the start";
    RunTo(4.7f);
    EXPECT_EQ(draw->songOnIndex, 0);
    RunTo(4.8f);
    EXPECT_EQ(draw->songOnIndex, 1) << "A minor at 4 - 1 + 1.75 s";
    EXPECT_EQ(Target(), Facing(DrawAny::AngleForChord(9, true)));
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 1) << "without a travel time, the lead time";
    EXPECT_TRUE(log.contains("[SONG_NAV] Min pNr=9"));
    RunTo(8.7f);
    EXPECT_TRUE(draw->songPlaying);
    RunTo(8.8f);
    EXPECT_FALSE(draw->songPlaying);
    EXPECT_TRUE(log.contains("STOP"));
    EXPECT_EQ(Target(), Facing(DrawAny::AngleForChord(9, true))) << "nothing moves to the last entry";
}

TEST_F(SongStepping, ARepeatedEntryRequestsNoMoveTheTravelTimeIsTheSongsAndNotesAndUnknownKindsGoToTheirNote) {
    LogCapture log;
    Start({{0, "Maj", 0}, {2, "N", 5}, {4, "N", 5}, {6, "Xyz", 7}, {8, "N", 0}}, 0.5f, 0.25f);
    // Start delay plus entry time minus lead gives 3.25 s for the second entry; the extra 0.1 s
    // puts the check just past it.
    RunTo(1.75f + 2 - 0.5f + 0.1f);
    EXPECT_EQ(draw->songOnIndex, 1);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.25f);
    EXPECT_EQ(Target(), Facing({120.0f * (5 % 3), -90.0f * (5 % 4)}));
    RunTo(1.75f + 4 - 0.5f + 0.1f);
    EXPECT_EQ(draw->songOnIndex, 2);
    // The last move began at 3.25 s, about 2.1 s before this check; a restart at 5.25 s would
    // leave only about 0.1 s.
    EXPECT_GT(draw->tInLoop, 1.0f) << "the same note again restarts no move";
    RunTo(1.75f + 6 - 0.5f + 0.1f);
    EXPECT_EQ(draw->songOnIndex, 3);
    EXPECT_LT(draw->tInLoop, 0.2f);
    EXPECT_TRUE(log.contains("Unknown Styp Xyz"));
    // Note 7 gives 120 * 1 and -90 * 3, so the target is (-120, 270).
    EXPECT_EQ(Target(), Facing({120.0f * (7 % 3), -90.0f * (7 % 4)}));
}

TEST_F(SongStepping, InTheJqzModeChordsGoToTheirJqzPlaces) {
    Pilot::currentMode = 6;
    loop.step(2);
    Start({{0, "Maj", 2}, {4, "Min", 9}, {8, "N", 0}});
    RunTo(0.5f);
    // AngleForChord answers for the current mode, so the place is kept while mode 6 is still set
    // and compared again under mode 1.
    const Vector2 jqz = DrawAny::AngleForChord(2, false);
    EXPECT_EQ(Target(), Facing(jqz));
    Pilot::currentMode = 1;
    EXPECT_NE(DrawAny::AngleForChord(2, false), jqz);
}

TEST_F(SongStepping, AStopInTheFrameOfTheStartLeavesItStoppedButTheAudioWasAskedFor) {
    Start({{0, "Maj", 0}, {4, "Min", 9}, {8, "N", 0}}, 1, 0, true);
    EXPECT_FALSE(draw->songPlaying);
    EXPECT_TRUE(SongManager::startFromRemote);
    // Runs past 4.75 s, when the second entry would be due, so an index still at 0 shows that the
    // stop held.
    RunTo(5);
    EXPECT_EQ(draw->songOnIndex, 0);
    // The pause toggle resumes with the old start time: straight to the entry due now.
    Vodavi::joyBClicked = true;
    loop.step(2);
    EXPECT_TRUE(draw->songPlaying);
    EXPECT_EQ(draw->songOnIndex, 1);
}

TEST_F(SongStepping, AnEmptySongStopsAtItsFirstStep) {
    Start({});
    loop.step(1);
    EXPECT_FALSE(draw->songPlaying);
}
