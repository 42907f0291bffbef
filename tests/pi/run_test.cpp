// A run of the digit rain on a small stage: the modes, the start, the digits taken one at a
// time, the end of a song, the counters and status heads, the jam breaker, restarts and the
// anchors. Nothing falls on the stage, so every ball stays in the manager's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/doors/ball_kill_floor.hpp"
#include "frame/records/pi_ball_tag.hpp"
#include "frame/records/vodavi.hpp"
#include "engine/base/resources.hpp"
#include "rooms/others/pi/pi_digits.hpp"
#include "pi_fixture.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;
using pitest::StageRoom;

namespace {

// One row per mode. pcs and letters run in parallel, indexed by digit value, and their length is
// the base, so they must grow or shrink together.
struct ModeCase {
    int mode;
    const char* caption;
    const char* firstLabel;
    std::vector<int> pcs;        // pitch class of each digit value
    std::vector<const char*> letters;   // the label of each digit's ball
};

// The row order matches the mode numbers. In mode 2, for example, digit 2 maps to pitch class 3
// and its ball reads "eb"; in mode 1 the same pitch class is digit 3 and reads "d#".
const ModeCase kModes[] = {
    {0, "Base 7\nDiatonic", "7", {0, 2, 4, 5, 7, 9, 11}, {"c", "d", "e", "f", "g", "a", "b"}},
    {1, "Base 12\nChromatic", "12", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"}},
    {2, "Base 10\nMinoMajor", "10", {0, 2, 3, 4, 5, 7, 8, 9, 10, 11},
     {"c", "d", "eb", "e", "f", "g", "ab", "a", "bb", "b"}},
    {3, "Base 5\nPenta Major", "5", {0, 2, 4, 7, 9}, {"c", "d", "e", "g", "a"}},
    {4, "Base 5\nPenta Minor", "5", {0, 2, 3, 7, 8}, {"c", "d", "eb", "g", "ab"}},
};

// The character of each digit value up to base 12, so value 10 is 'a' and value 11 is 'b'.
const char kDigitChars[] = "0123456789ab";

}  // namespace

// All modes run in one room without clearing it, so balls pile up from mode to mode and the newest
// is read from the back of the list.
TEST(PiRun, EachModeMapsEveryDigitOfItsBaseToItsNotesWithItsCaptionLabelsAndFirstBall) {
    StageRoom room("modes");
    GameManagerPI& gm = *room.gm;
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.caption);
        gm.piMode = m.mode;
        // The field alone changes nothing on the stage; the restart rebuilds the digit table, the
        // caption and the first ball from it.
        gm.ReStart();
        EXPECT_EQ(gm.statusTextMode->text(), m.caption);
        EXPECT_EQ(gm.statusTextMode->color, gm.modeColors[m.mode]);
        EXPECT_EQ(gm.BuildActiveSet(), m.pcs);
        GameObject* first = room.Balls().back();
        EXPECT_EQ(StageRoom::Label(first), m.firstLabel);
        EXPECT_EQ(first->transform()->Find("PNameB")->gameObject()->GetComponent<TextMesh>()->color, gm.modeColors[m.mode]);
        EXPECT_EQ(first->transform()->position(), Vector3(0, 90, 0));
        // All twelve slots are checked, not just those of the base. Mode 2 follows the twelve-note
        // mode, so slots 10 and 11 must have been set back to the black note and not keep their
        // old ones.
        for (int d = 0; d < 12; ++d) {
            const bool inTable = d < static_cast<int>(m.pcs.size());
            EXPECT_EQ(gm.piNotes[d].get(), inTable ? gm.scaleNotes[m.pcs[d]].get() : room.stage.black) << d;
        }
        // SpawnNote takes the table index and the character apart, so digit 10 goes in as 10 with
        // "a".
        for (std::size_t d = 0; d < m.pcs.size(); ++d) {
            gm.SpawnNote(static_cast<int>(d), std::string(1, kDigitChars[d]));
            GameObject* ball = room.Balls().back();
            auto* tag = ball->GetComponent<PiBallTag>();
            EXPECT_EQ(tag->pitchClass, m.pcs[d]);
            EXPECT_EQ(tag->digitChar, std::string(1, kDigitChars[d]));
            EXPECT_EQ(StageRoom::Label(ball), m.letters[d]) << d;
            EXPECT_EQ(tag->color, gm.scaleNotes[m.pcs[d]]->GetComponent<MeshRenderer>()->sharedMaterial()->color());
        }
    }
    // Numbers: a note ball shows its pitch class, a black one keeps its own text.
    gm.piMode = 2;
    // The toggle also restarts, which is what brings in mode 2. Digit 6 then gives pitch class 8
    // and the label "8" where letters would read "ab"; in mode 4, left by the loop, digit 6 has no
    // note at all.
    gm.ToggleNoteNames();
    gm.SpawnNote(6, "6");
    EXPECT_EQ(StageRoom::Label(room.Balls().back()), "8");
    gm.piMode = 0;
    gm.ReStart();
    // Mode 0 has values 0 to 6, so 8 falls on a black slot. The ball keeps the "?" even with
    // numbers on, and its tag takes the digit itself as the pitch class.
    gm.SpawnNote(8, "8");
    EXPECT_EQ(StageRoom::Label(room.Balls().back()), "?");
    EXPECT_EQ(room.Balls().back()->GetComponent<PiBallTag>()->pitchClass, 8);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(StageRoom::Label(gm.scaleNotes[i].get()), std::to_string(i));
}

TEST(PiRun, ModeClickedClampsToPentaMinorAndTheRunGoesOnInTheNewString) {
    StageRoom room("mode-clamp");
    GameManagerPI& gm = *room.gm;
    // The first ball stands for index 0 and leaves onChar at 1, so five more digits bring it to 6.
    for (int i = 0; i < 5; ++i) gm.NewChar();
    const std::size_t balls = room.Balls().size();
    // 7 and -1 both end as mode 4, and 4 is the valid case beside them. The debug line keeps the
    // number as it was passed in, before the clamp.
    for (int wrong : {7, -1, 4}) {
        gm.ModeClicked(wrong);
        EXPECT_EQ(gm.piMode, 4) << wrong;
        EXPECT_EQ(Vodavi::debAddTxt[14], "PI ModeIn " + std::to_string(wrong));
    }
    gm.ModeClicked(1);
    EXPECT_EQ(gm.piMode, 1);
    // The place in the song survives the switch: the run goes on at index 6, now read from the
    // base 12 string.
    EXPECT_EQ(gm.onChar, 6);
    EXPECT_EQ(gm.piString, gm.pi12);
    EXPECT_EQ(room.Balls().size(), balls) << "no first ball on a mode switch";
    // The notes always read sharp letters; balls of mode 2 are flat.
    EXPECT_EQ(StageRoom::Label(gm.scaleNotes[3].get()), "d#");
    gm.SpawnNote(3, "3");
    EXPECT_EQ(StageRoom::Label(room.Balls().back()), "d#");
    gm.ModeClicked(2);
    // Digit 2 here and digit 3 in the mode before are both pitch class 3, so only the mode decides
    // between "eb" and "d#".
    gm.SpawnNote(2, "2");
    EXPECT_EQ(StageRoom::Label(room.Balls().back()), "eb");
    EXPECT_EQ(StageRoom::Label(gm.scaleNotes[3].get()), "d#");
}

TEST(PiRun, WithoutItsNotesTheStartReportsTheSetUpAborted) {
    // The capture must exist before the room, since the start logs its message while the room is
    // being built.
    LogCapture log;
    pitest::StageOptions o;
    o.notes = false;
    StageRoom room("no-notes", false, o);
    EXPECT_TRUE(log.contains("[GameManagerPI] allPlanetObjects (12ChroNotes) is null/unassigned \u2014 note setup aborted."));
    EXPECT_TRUE(room.gm->BuildActiveSet().empty());
    // With no notes set up, even three seconds of frames must not count a single spawned digit.
    room.loop.runFor(3);
    EXPECT_EQ(room.gm->spawnedCount, 0);
}

TEST(PiRun, TheStartReportsAMissingNoteAndAnEmptySlotDropsNothing) {
    LogCapture log;
    pitest::StageOptions o;
    o.missingNote = 5;
    StageRoom room("missing-note", false, o);
    GameManagerPI& gm = *room.gm;
    EXPECT_TRUE(log.contains("[GameManagerPI] note 'C05' not found under '12ChroNotes' (recovery damage?) \u2014 skipped."));
    EXPECT_EQ(gm.scaleNotes[5].get(), nullptr);
    // The set of mode 0 without its pitch class 5: a missing note is left out and not replaced.
    EXPECT_EQ(gm.BuildActiveSet(), (std::vector<int>{0, 2, 4, 7, 9, 11}));
    gm.piNotes[3] = nullptr;   // mode 0 puts note 5 (f) on digit 3
    const std::size_t balls = room.Balls().size();
    gm.SpawnNote(3, "3");
    // 12 is one past the last slot and -1 is before the first. Both must be turned away before the
    // table is indexed, and neither may raise the spawn count.
    gm.SpawnNote(12, "x");
    gm.SpawnNote(-1, "x");
    EXPECT_EQ(room.Balls().size(), balls);
    EXPECT_EQ(gm.spawnedCount, 0);
    EXPECT_EQ(log.count("[GameManagerPI] piNotes[3] is null \u2014 skipping spawn (note source missing/not set up)."), 1);
    EXPECT_EQ(log.count("[GameManagerPI] piNotes[12] is null \u2014 skipping spawn (note source missing/not set up)."), 1);
}

TEST(PiRun, TheDefaultSongDrops313DigitsThenEndsOnceWithOneBlackBallAndTheMessage) {
    StageRoom room("song");
    GameManagerPI& gm = *room.gm;
    gm.piMode = 2;
    gm.ReStart();
    // Taken after the restart, so the later count shows only the balls of the song itself.
    const std::size_t before = room.Balls().size();   // the first balls of both runs
    // The song has 314 digits, but index 0 is the first ball and is not counted as spawned. The
    // calls take indices 1 to 313, which leaves onChar at 314.
    for (int i = 1; i <= 313; ++i) gm.NewChar();
    EXPECT_EQ(gm.onChar, 314);
    EXPECT_EQ(gm.spawnedCount, 313);
    EXPECT_EQ(gm.statusText->text(), "Drizzon 100%\nDigit #0313\n  Note " + gm.pi.substr(313, 1));
    EXPECT_FALSE(gm._piFinished);
    EXPECT_FALSE(gm.endMessagePanel->activeSelf());
    // The first call past the end finishes the song and the second must do nothing, hence exactly
    // one ball beyond the 313.
    gm.NewChar();
    gm.NewChar();
    EXPECT_TRUE(gm._piFinished);
    EXPECT_TRUE(gm.endMessagePanel->activeSelf());
    EXPECT_EQ(gm.endMessageText->text, "314 notes for now \u2014 more coming in a future update.");
    const auto balls = room.Balls();
    ASSERT_EQ(balls.size(), before + 313 + 1);
    EXPECT_EQ(balls.back()->name().rfind("Black", 0), 0u) << balls.back()->name();
    // The closing ball has no tag, so the catching sphere would not record it as a note, yet it
    // has its kill floor and can still leave the stage.
    EXPECT_EQ(balls.back()->GetComponent<PiBallTag>(), nullptr);
    EXPECT_NE(balls.back()->GetComponent<BallKillFloor>(), nullptr);

    // The all-night song lets the rain go on (the message stays) up to the string's end.
    gm.SetSongAllNight();
    EXPECT_EQ(gm.maxDigits, 31415);
    EXPECT_FALSE(gm._piFinished);
    EXPECT_TRUE(gm.endMessagePanel->activeSelf());
    // These are 686 more digits, and 313 + 686 = 999. The next call finds the string used up at
    // index 1000, long before the limit of 31415, and ends the run.
    for (int i = 314; i < 1000; ++i) gm.NewChar();
    EXPECT_EQ(gm.spawnedCount, 999);
    EXPECT_FALSE(gm._piFinished);
    gm.NewChar();
    EXPECT_TRUE(gm._piFinished);
    // A length the run has passed does not restart it; a length is never below 1.
    gm.SetMaxDigits(-5);
    EXPECT_EQ(gm.maxDigits, 1);
    EXPECT_TRUE(gm._piFinished);
    LogCapture log;
    gm.SetSongInfinite();
    EXPECT_TRUE(log.contains("[GameManagerPI] 'Infinite' song length is coming soon \u2014 no change."));
    EXPECT_EQ(gm.maxDigits, 1);
}

TEST(PiRun, TheTimerDropsADigitOnlyAfterTheIntervalAndCatchesUpAtOnceWhenTheRainGoesOn) {
    StageRoom room("timer");
    GameManagerPI& gm = *room.gm;
    gm.dtSpawn = 1.0f;
    gm.onTime = 0;
    const int at = gm.onChar;
    // The comparison is strict: a time equal to the interval does not drop a digit, the frame
    // after it does. That drop also draws a new interval between the two bounds.
    room.loop.step(60);   // exactly 1 s: not yet
    EXPECT_EQ(gm.onChar, at);
    room.loop.step();
    EXPECT_EQ(gm.onChar, at + 1);
    EXPECT_GE(gm.dtSpawn, gm.dtSpawnMin);
    EXPECT_LE(gm.dtSpawn, gm.dtSpawnMax);
    EXPECT_EQ(gm.texttogo->text(), Format("{0:F1}", gm.dtSpawn));
    // The cube turns 60 / dtSpawn degrees a second.
    gm.dtSpawn = 100;
    // At an interval of 100 the cube turns 0.6 degrees a second, so half a second gives 0.3
    // degrees. The long interval also keeps a digit from dropping and changing the speed
    // meanwhile.
    gm.onTime = 0;
    const Quaternion q0 = gm.speedcude->rotation();
    room.loop.step(30);
    EXPECT_NEAR(Angle(q0, gm.speedcude->rotation()), 0.3f, 0.02f);
    // Held: the time runs on, and the next digit comes in the frame after the release.
    gm.dtSpawn = 2;
    gm._piFinished = true;
    room.loop.runFor(5);
    EXPECT_EQ(gm.onChar, at + 1);
    EXPECT_GT(gm.onTime, 4.9f);
    gm._piFinished = false;
    // About 5.5 s have gathered by now, more than two intervals of 2 s, yet only one digit drops:
    // the backlog of time is not paid out in several balls.
    room.loop.step();
    EXPECT_EQ(gm.onChar, at + 2);
}

TEST(PiRun, TheMuseumsStatusHeadShowsTheRainTheDigitNumberAndTheNote) {
    StageRoom room("head-museum");
    GameManagerPI& gm = *room.gm;
    gm.drizzonIntensity = 47;
    gm.onChar = 7;
    // The head shows the index just read, padded to four places, while onChar has already moved on
    // to the next.
    gm.NewChar();
    EXPECT_EQ(gm.statusText->text(), "Drizzon 47%\nDigit #0007\n  Note " + gm.pi7.substr(7, 1));
    // Index 999 lies beyond the default end at 314, so the longer song is needed to reach it.
    gm.SetSongAllNight();
    gm.onChar = 999;
    gm.NewChar();
    EXPECT_EQ(gm.statusText->text(), "Drizzon 47%\nDigit #0999\n  Note " + gm.pi7.substr(999, 1));
    EXPECT_EQ(gm.CounterSuffix(), "");
}

TEST(PiRun, TheEditionsStatusHeadCountsSpawnedWaitingAndMissedBallsOfTheCurrentRun) {
    StageRoom room("head-edition", true);
    GameManagerPI& gm = *room.gm;
    EXPECT_TRUE(gm._isApkScene);
    EXPECT_EQ(gm.statusText->text(), "Drizzon 100%\nSpawned 0\nWaiting 0\nMissed 0");
    gm.drizzonIntensity = 47;   // shown as 50
    gm.piMode = 1;
    gm.ReStart();
    // The three calls read indices 12, 13 and 14, so the head names 14 while the spawn count,
    // which started at the restart, is 3.
    gm.onChar = 12;
    gm.NewChar();
    gm.NewChar();
    gm.NewChar();
    EXPECT_EQ(gm.statusText->text(), "Drizzon 50%\nDigit #14 / 314\nNote " + gm.pi12.substr(14, 1) +
                                         "\nSpawned 3\nWaiting 3\nMissed 0");
    // One caught and one missed ball leave; a ball of an earlier run no longer counts.
    auto digitBalls = room.Balls();
    // Keeps the three newest balls; those before them are the first balls of the two starts.
    digitBalls.erase(digitBalls.begin(), digitBalls.end() - 3);
    // The flag is set by hand in place of the catching sphere. Despawning this ball then adds no
    // miss, and only the second ball takes waiting from 3 to 2.
    digitBalls[0]->GetComponent<PiBallTag>()->captured = true;
    digitBalls[0]->GetComponent<BallKillFloor>()->Despawn();
    digitBalls[1]->GetComponent<BallKillFloor>()->Despawn();
    EXPECT_EQ(gm._missedCount, 1);
    EXPECT_EQ(gm._waitingCount, 2) << "waiting goes down only for a missed ball";
    // The toggle starts a new run and clears the counters. The third ball still carries the old
    // run's number, so its despawn must leave the new run's waiting at 1 and missed at 0.
    gm.ToggleNoteNames();
    gm.NewChar();
    digitBalls[2]->GetComponent<BallKillFloor>()->Despawn();
    EXPECT_EQ(gm._missedCount, 0);
    EXPECT_EQ(gm._waitingCount, 1);
    EXPECT_EQ(gm.statusText->text(), "Drizzon 50%\nDigit #1 / 314\nNote " + gm.pi12.substr(1, 1) +
                                         "\nSpawned 1\nWaiting 1\nMissed 0");
    // The edition's balls live 25 s.
    EXPECT_EQ(room.Balls().back()->GetComponent<BallKillFloor>()->maxLifetime, 25);
    gm._waitingCount = 0;
    gm.OnDigitBallDespawned(false);
    EXPECT_EQ(gm._waitingCount, 0) << "never below 0";
}

TEST(PiRun, TheJamBreakerFollowsTheBacklogWithItsThresholdsAndSpeeds) {
    StageRoom room("jam");
    GameManagerPI& gm = *room.gm;
    GameObject* osc = room.stage.breaker;
    // Each row starts from the state the row before left behind, so the order matters: 7 stays on
    // because it follows 9, and 8 stays off because it follows 5.
    struct Step {
        int backlog;
        bool active;
        float speed;
    };
    // Off below 6, on above 8, left as it is from 6 to 8; faster above 30 and above 100.
    const Step steps[] = {{9, true, 1}, {7, true, 1}, {5, false, 1}, {8, false, 1}, {6, false, 1},
                          {30, true, 1}, {31, true, 2}, {100, true, 2}, {101, true, 5}, {0, false, 1}};
    for (const Step& s : steps) {
        // The backlog is the spawned count minus the recorded notes. Three notes are recorded in
        // each step, so three are added to get the backlog wanted.
        gm.spawnedCount = s.backlog + 3;
        gm._noteSequence.assign(3, 0);
        room.loop.runFor(0.26);
        EXPECT_EQ(osc->activeSelf(), s.active) << s.backlog;
        EXPECT_EQ(gm.verticalOscillator->SpeedMultiplier(), s.speed) << s.backlog;
    }
    // More notes recorded than balls dropped is no backlog.
    gm.spawnedCount = 2;
    room.loop.runFor(0.26);
    EXPECT_FALSE(osc->activeSelf());
}

TEST(PiRun, ReStartRelabelsTheNotesClearsTheRunAndLeavesFallingBallsAndTheInterval) {
    StageRoom room("restart");
    GameManagerPI& gm = *room.gm;
    for (int i = 0; i < 4; ++i) gm.NewChar();
    gm._noteSequence = {1, 2};
    gm.dtSpawn = 3.25f;
    gm.onTime = 1;
    const std::size_t balls = room.Balls().size();
    // This text is static and outlives any one room, so it is emptied first to show that the
    // toggle wrote it.
    Vodavi::debAddTxt[14] = "";
    gm.ToggleNoteNames();
    EXPECT_TRUE(gm.useNumericNames);
    EXPECT_EQ(Vodavi::debAddTxt[14], "PI Restart");
    EXPECT_EQ(room.Balls().size(), balls + 1) << "a new first ball, the old balls stay";
    EXPECT_EQ(gm.onChar, 1);
    EXPECT_EQ(gm.onTime, 0);
    EXPECT_EQ(gm.dtSpawn, 3.25f);
    EXPECT_TRUE(gm._noteSequence.empty());
    // The new first ball has used up digit 0, so onChar is 1, but it does not count as spawned.
    EXPECT_EQ(gm.spawnedCount, 0);
    EXPECT_EQ(gm._statusHead, "");
    EXPECT_EQ(StageRoom::Label(gm.scaleNotes[10].get()), "10");
    gm.ToggleNoteNames();
    EXPECT_EQ(StageRoom::Label(gm.scaleNotes[10].get()), "a#");
    // A mode outside the table is taken as 4.
    gm.piMode = 9;
    gm.ReStart();
    EXPECT_EQ(gm.piMode, 4);
}

namespace {

// Runs the delayed restart in either setting; the two differ in the length of the wait.
void RestartRoutine(bool edition) {
    {
        StageRoom room(edition ? "routine-edition" : "routine-museum", edition);
        GameManagerPI& gm = *room.gm;
        for (int i = 0; i < 3; ++i) gm.NewChar();
        gm.RestartPiSequence();
        EXPECT_TRUE(gm._piFinished);
        EXPECT_FALSE(room.stage.structure->activeSelf());
        room.loop.runFor(1);
        // Called one second into the first wait. Had that wait kept running, the structure would
        // be back before the next check, which comes 2.9 s after the first call in the museum and
        // 4.9 s in the edition.
        gm.RestartPiSequence();   // starts the wait again
        const float wait = edition ? 4.0f : 2.0f;
        room.loop.runFor(wait - 0.1f);
        EXPECT_FALSE(room.stage.structure->activeSelf());
        // The first ball and the three digits are still there during the wait; they are cleared
        // only when it ends.
        EXPECT_EQ(room.Balls().size(), 4u);
        room.loop.runFor(0.2f);
        EXPECT_TRUE(room.stage.structure->activeSelf());
        ASSERT_EQ(room.Balls().size(), 1u) << "only the new first ball";
        EXPECT_EQ(room.Balls()[0]->name().rfind("First", 0), 0u);
        EXPECT_FALSE(gm._piFinished);
        EXPECT_EQ(gm.onChar, 1);
        EXPECT_FALSE(gm._restartCo.running());
        // One more frame passes before the scene is searched for tags. The new first ball does not
        // show up in that search, as it carries none.
        room.loop.step();
        EXPECT_EQ(FindObjectsOfType<PiBallTag>().size(), 0u);
    }
}

}  // namespace

TEST(PiRun, TheRestartRoutineHidesTheStructureTwoSecondsWhileBallsFallAwayThenStartsAfresh) { RestartRoutine(false); }
TEST(PiRun, TheEditionsRestartRoutineWaitsFourSeconds) { RestartRoutine(true); }

TEST(PiRun, TheUpAndDownButtonsGoToTheNextAnchorAndWrapAround) {
    StageRoom room("anchors");
    GameManagerPI& gm = *room.gm;
    Transform* player = room.stage.player->transform();
    auto* controller = room.stage.player->GetComponent<CharacterController>();
    // Sorted by height whatever fields they are in.
    const auto sorted = gm.SortedAnchors();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sorted[k], room.stage.anchors[k]->transform());
    struct Move {
        float from;
        bool up;
        float to;
    };
    // The anchors stand at 0, 27, 70 and 104. A player within a small distance of one counts as
    // standing on it: 26.6 going up leads to 70, not 27, and 70.4 going down leads to 27, not 70.
    // From 50 the nearest in each direction is taken.
    const Move moves[] = {{0, true, 27},     {27, true, 70},   {70, true, 104}, {104, true, 0},  {26.6f, true, 70},
                          {27, false, 0},    {0, false, 104},  {70.4f, false, 27}, {50, false, 27}, {50, true, 70}};
    for (const Move& m : moves) {
        // The start is off the anchors' x and z, so the check also shows that the whole position
        // is taken over and not just the height.
        player->setPosition({3, m.from, 5});
        if (m.up) gm.goUpClicked();
        else gm.goDownClicked();
        EXPECT_EQ(player->position(), Vector3(0, m.to, -30)) << m.from << (m.up ? " up" : " down");
        // Whatever the jump does to the controller while it moves the player, it must be on again
        // afterwards.
        EXPECT_TRUE(controller->enabled());
    }
    // A missing anchor is passed over; without a player nothing moves.
    gm.skyAnchor = nullptr;   // the one at 27
    player->setPosition({0, 0, -30});
    gm.goUpClicked();
    EXPECT_EQ(player->position().y, 70);
    gm.TeleportToAnchor(nullptr);
    EXPECT_EQ(player->position().y, 70);
    gm.playerRoot = nullptr;
    gm.goDownClicked();
    EXPECT_EQ(player->position().y, 70);
}

TEST(PiRun, TheEditionReadsItsDigitsFromResourcesWithoutWhiteSpaceAndSkipsStrayCharacters) {
    TempFolder res;
    // Spaces, tabs and both kinds of line ending are dropped, but the 'z' stays in the string and
    // is dealt with only when the run reaches it.
    WriteText(res / "Texts/PiBases/pi_base7.txt", "  3 06\n6 3z65\r\n1\t8");
    // Only white space, which leaves nothing after stripping, so the file counts as empty and the
    // built-in string is kept.
    WriteText(res / "Texts/PiBases/pi_base12.txt", "  \n ");
    auto roots = Resources::roots();
    // The temporary folder goes in front so that its files win, and the old roots stay behind it
    // to supply base 10. This has to happen before the room starts, as the start reads the digits.
    roots.insert(roots.begin(), res.path.string());
    Resources::setRoots(roots);
    LogCapture log;
    StageRoom room("resources", true);
    GameManagerPI& gm = *room.gm;
    EXPECT_EQ(gm.pi7, "30663z6518");
    EXPECT_EQ(gm.pi12, std::string(pidigits::kBase12));
    EXPECT_EQ(gm.pi.size(), 31416u);
    EXPECT_TRUE(log.contains("[GameManagerPI] Pi digits 'Texts/PiBases/pi_base12' missing/empty \u2014 keeping the built-in string."));
    EXPECT_FALSE(log.contains("pi_base10' missing"));
    // Mode 0 reads 0 6 6 3, then 'z' is used up with one warning and no ball.
    for (int i = 0; i < 4; ++i) gm.NewChar();
    EXPECT_EQ(gm.spawnedCount, 4);
    gm.NewChar();
    EXPECT_EQ(gm.spawnedCount, 4);
    // The stray character moves the position from 5 to 6 without raising the spawn count, so the
    // run cannot get stuck on it.
    EXPECT_EQ(gm.onChar, 6);
    EXPECT_EQ(log.count("[GameManagerPI] character 'z' at digit #5 is not a digit \u2014 skipped."), 1);
    // Indices 6 to 9 hold 6, 5, 1 and 8, which uses up the ten characters; the next call finds the
    // end.
    for (int i = 0; i < 4; ++i) gm.NewChar();
    // The 8 beyond base 7's table drops a black ball of pitch class 8.
    GameObject* last = room.Balls().back();
    EXPECT_EQ(last->GetComponent<PiBallTag>()->digitChar, "8");
    EXPECT_EQ(last->GetComponent<PiBallTag>()->pitchClass, 8);
    EXPECT_EQ(last->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0, 0, 0, 1));
    gm.NewChar();
    EXPECT_TRUE(gm._piFinished) << "the end of a short string ends the run";
    // The roots are shared by the whole program, so later tests would otherwise look in this
    // temporary folder.
    Resources::resetRoots();
}
