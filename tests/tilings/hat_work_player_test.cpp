// The hat work demo over the hat with its player and the stepped null audio output: the
// movement buttons, the per-movement and single-recording modes with their warnings, the runs
// of a timed element, the lights and balls of the voices, the spatial volumes, chaining
// through the movements, the start on the audio clock (a clock standing still, an output
// suspended), the level-change rule, the voice rows and the session counters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/session_recorders.hpp"
#include "hat_player_fixture.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "support/temp_folder.hpp"

using namespace museum::RizezOvorido;
using hattest::PlayerScene;

namespace {

// Counts the demo starts and completions reported to it; activity reports are dropped. Demo
// installs it as the current recorder.
struct FakeRecorder : museum::ITilingSessionRecorder {
    int started = 0, completed = 0;
    void ReportActivity(museum::SessionActivity) override {}
    void RecordDemoStarted() override { ++started; }
    void RecordDemoCompleted() override { ++completed; }
};

// The asset's name matters as well as its text: the player's log lines quote it, and the tests
// compare them in full.
std::shared_ptr<engine::TextAsset> Timing(const std::string& name, const std::string& text) {
    return std::make_shared<engine::TextAsset>(engine::TextAsset{name, text});
}

// A recording of constant level, long enough for every window below.
std::shared_ptr<engine::AudioClip> Recording(double seconds) {
    return hattest::SpikeClip("Montage", seconds, 0.5f, 0.5f);
}

// A hat scene with a work player, short windows and a counting recorder. The recorder is declared
// before the scene, so it is destroyed after it.
struct Demo {
    // Short movement windows of 2 s, 0.5 s apart: [0,2) [2.5,4.5) [5,7) [7.5,9.5) [10,12).
    static constexpr float Start(int m) { return 2.5f * static_cast<float>(m - 1); }

    FakeRecorder recorder;
    PlayerScene s;
    HatWorkPlayer* demo = nullptr;

    // Designated initialisers must follow the order of these fields. Without a timing text, the
    // player reads one timing file per movement through the engine's resources, so such tests set
    // the resource roots themselves.
    struct Options {
        std::string timing;          // the single timing file; empty: per-movement mode
        bool recording = true;
        bool chain = false;
        const char* sceneName = "Tiling";
    };

    explicit Demo(Options o)
        : s(PlayerScene::Options{4, true, [o](HatFactor& hat) {
                                     hat.autoLoadMontageComplet = false;
                                     hat.chainMovements = o.chain;
                                     // Movement 3, for example, runs from 2.5 * 2 = 5 to 7 s. The
                                     // gaps of 0.5 s belong to no movement.
                                     for (int m = 1; m <= 5; ++m) {
                                         hat.hatMovementStart[static_cast<std::size_t>(m - 1)] = Start(m);
                                         hat.hatMovementEnd[static_cast<std::size_t>(m - 1)] = Start(m) + 2;
                                     }
                                     if (!o.timing.empty()) hat.hatTimingAll = Timing("Chapeau_timing", o.timing);
                                     // 14 s reach past the end of the last window at 12 s.
                                     if (o.recording) hat.hatMovementRecording = Recording(14);
                                     hat.gameObject()->AddComponent<HatWorkPlayer>();
                                 },
                                 o.sceneName}) {
        museum::ITilingSessionRecorder::Current = &recorder;
        demo = s.root->GetComponent<HatWorkPlayer>();
    }
    ~Demo() {
        // The loop shuts down while the recorder is still installed and alive. Only then is the
        // pointer cleared, before the recorder goes, so that the next test does not find a
        // dangling one.
        s.loop.shutdown();
        museum::ITilingSessionRecorder::Current = nullptr;
    }

    // Starts the movement and steps until it plays.
    void Play(int m) {
        demo->StartDemo(m);
        ASSERT_TRUE(demo->IsArmed());
        // An armed demo waits for its scheduled start on the audio clock, so the loop has to be
        // stepped until that has passed.
        ASSERT_TRUE(s.loop.runUntil([&] { return !demo->IsArmed(); }, 120));
        ASSERT_TRUE(demo->IsPlaying());
    }
    // Steps until the demo's time reaches t.
    void RunTo(double t) {
        // This time counts from the start of the movement the demo was started at, not from the
        // start of the recording: 0.25 after Play(2) is 2.75 s into the piece.
        ASSERT_TRUE(s.loop.runUntil([&] { return demo->CurrentTime() >= t; }, 2000));
    }
    // False while a demo runs, since the demo blocks clicks on the level it shows.
    bool ClicksLive() const { return s.hat->ClickableLevel(s.hat->currentLevel); }
};

// Only the warnings, in the order logged. Comparing the whole list also proves that there was no
// further one.
std::vector<std::string> Warnings(const engine::LogCapture& log) { return log.messages(engine::LogType::Warning); }

}  // namespace

TEST(HatWorkDemo, PressingTheMovementThatPlaysStopsItAndPressingAnotherStartsItInstead) {
    engine::LogCapture log;
    // One line in each of the first three windows, at a level that agrees with its window.
    Demo d({.timing = "0.5,1,H1,1,1\n3,2,H2,1,2\n6,3,KITE,1,3\n"});
    EXPECT_EQ(HatWorkPlayer::Instance(), d.demo);
    EXPECT_EQ(d.demo->Movement(), 0);
    d.demo->ClickDemo(2);
    // No step has run yet: a demo counts as playing from the moment it is armed.
    EXPECT_TRUE(d.demo->IsPlaying());
    EXPECT_EQ(d.demo->Movement(), 2);
    EXPECT_EQ(d.s.hat->currentLevel, 2);
    EXPECT_FALSE(d.ClicksLive());
    EXPECT_TRUE(log.contains("[HatWorkPlayer] Single timing file 'Chapeau_timing' parsed once: 3 line(s), 0 skipped."));
    // The one line names the whole hexagon H2, which is split into a run for each of its 6 sides.
    EXPECT_TRUE(log.contains(
        "[HatWorkPlayer] Movement 2 (II — Trois hexagones) armed: 1 line(s) (0 skipped), 6 side run(s), 2 s, recording Montage — single file, window 2.5..4.5 s."));
    d.demo->ClickDemo(2);
    EXPECT_FALSE(d.demo->IsPlaying());
    EXPECT_TRUE(d.ClicksLive());
    EXPECT_TRUE(log.contains("[HatWorkPlayer] STOP — lights and balls cleared, Hat clicks live again."));

    d.demo->ClickDemo(1);
    d.s.loop.step(30);
    d.demo->ClickDemo(3);
    EXPECT_EQ(d.demo->Movement(), 3);
    EXPECT_TRUE(d.demo->IsArmed());
    EXPECT_EQ(d.s.hat->currentLevel, 3);
    // One stop from the second press of movement 2, one from movement 3 replacing movement 1.
    EXPECT_EQ(log.count("[HatWorkPlayer] STOP"), 2);
    // The single file was read once for the three starts.
    EXPECT_EQ(log.count("parsed once"), 1);
    // Stopped, every audio object of the demo is gone.
    d.demo->StopDemo();
    // The demo's objects are looked for only after a further step.
    d.s.loop.step();
    for (const char* name : {"HatDemoAudio", "HatDemoWaker(silent)", "HatDemoSource3D_1", "HatDemoSource3D_4"})
        EXPECT_EQ(d.s.root->transform()->Find(name), nullptr) << name;
}

TEST(HatWorkDemo, RefusalsNameTheirReasonAndLeaveClicksLive) {
    engine::LogCapture log;
    TempFolder empty;
    // An empty root hides the timing files that the build generates; with them in reach movement 3
    // would find its file and start.
    engine::Resources::setRoots({empty.path.string()});
    {
        Demo d({.recording = false});
        d.demo->StartDemo(6);
        d.demo->StartDemo(3);
        EXPECT_FALSE(d.demo->IsPlaying());
        EXPECT_TRUE(d.ClicksLive());
        // With the hat disabled, even a movement that exists is refused, with a reason of its own.
        d.s.hat->setEnabled(false);
        d.demo->StartDemo(1);
        EXPECT_EQ(Warnings(log),
                  (std::vector<std::string>{
                      "[HatWorkPlayer] Movement 6 does not exist (1..5).",
                      "[HatWorkPlayer] Timing file Resources/RizezOvorido/Hat/HatMvt3_timing.csv is missing — movement 3 not started. (ZELM/RizezOvorido/Hat: Generate Test Timings writes test files.)",
                      "[HatWorkPlayer] The Hat is not shown: switch to the Hat tiling first."}));
        // A refused start must not reach the session counters.
        EXPECT_EQ(d.recorder.started, 0);
    }
    // The roots are global to the process. They are put back after the inner block, when the demo
    // is gone, so that later tests find their files again.
    engine::Resources::resetRoots();
}

TEST(HatWorkDemo, PerMovementModeWithoutAClipRunsSilentlyOnTheAudioClockToItsLastRun) {
    engine::LogCapture log;
    TempFolder folder;
    // One side for 0.5 s, the whole hexagon for 1.5 s, and a line to be skipped: 1 + 6 = 7 side
    // runs from 2 good lines.
    WriteText(folder / "RizezOvorido/Hat/HatMvt1_timing.csv", "0,1,H1.2,0.5,2\n0.25,1,H1,1.5,1\nbad line\n");
    engine::Resources::setRoots({folder.path.string()});
    {
        Demo d({.recording = false});
        d.Play(1);
        EXPECT_FALSE(d.demo->SingleMode());
        // With no clip to give a length, the demo lasts until its last run ends, at 0.25 + 1.5 =
        // 1.75 s, and not for the 2 s of the movement's window.
        EXPECT_NEAR(d.demo->TotalTime(), 1.75, 1e-6);
        EXPECT_EQ(d.demo->Source2D()->clip, nullptr);
        // The sources at the balls carry copies of the recording, so without one there are none.
        EXPECT_EQ(d.demo->SpatialSource(0), nullptr);
        // Without a recording the waker stays for the whole demo.
        EXPECT_NE(d.demo->Waker(), nullptr);
        EXPECT_TRUE(log.contains("[HatWorkPlayer] Movement 1: no recording in HatFactor.hatMovementClips[0] — the timing runs silently on the dspTime clock."));
        EXPECT_TRUE(log.contains("[HatWorkPlayer] HatMvt1_timing.csv"));
        EXPECT_TRUE(log.contains("armed: 2 line(s) (1 skipped), 7 side run(s), 1.75 s, silent."));
        ASSERT_TRUE(d.s.loop.runUntil([&] { return !d.demo->IsPlaying(); }, 300));
        EXPECT_TRUE(log.contains("[HatWorkPlayer] END of the movement."));
    }
    engine::Resources::resetRoots();
}

TEST(HatWorkDemo, AWholeElementOfEightSidesGivesEightEqualRunsInStepOrderAllTintingItsKites) {
    // In movement 3, which starts at 5 s, the whole kite begins at 0.5 s and its 4 s are shared by
    // 8 sides, 0.5 s each. The single side on voice 1 overlaps it from 0.75 to 1.25 s.
    Demo d({.timing = "5.5,3,KITE,4,3\n5.75,3,KITE.2,0.5,1\n"});
    // The runs are complete as soon as the demo is armed, so this part needs no steps.
    d.demo->StartDemo(3);
    const std::vector<HatWorkPlayer::Run>& runs = d.demo->Runs();
    ASSERT_EQ(runs.size(), 9u);
    const ElementDef kite = HatGeometry::LevelElements(3)[0];
    ASSERT_EQ(kite.steps.size(), 8u);
    std::vector<const HatWorkPlayer::Run*> whole;
    // Runs number their voices from 0: voice 3 in the file is voice 2 here. The filter is needed
    // because the single side's run is in the same list.
    for (const auto& r : runs)
        if (r.voice == 2) whole.push_back(&r);
    ASSERT_EQ(whole.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const HatWorkPlayer::Run& r = *whole[static_cast<std::size_t>(i)];
        EXPECT_NEAR(r.t0, 0.5 + 0.5 * i, 1e-9);
        EXPECT_NEAR(r.t1, 1.0 + 0.5 * i, 1e-9);
        EXPECT_EQ(r.sideNo, i + 1);
        EXPECT_EQ(r.sideCount, 8);
        // The geometry counts sides from 0, a piece's order from 1.
        EXPECT_EQ(r.seg->order, kite.steps[static_cast<std::size_t>(i)].seg + 1);
        EXPECT_EQ(r.rev, kite.steps[static_cast<std::size_t>(i)].rev);
        // The same pointer, not merely equal contents: all eight runs share one list of kites.
        EXPECT_EQ(r.kites, whole[0]->kites);
    }
    ASSERT_NE(whole[0]->kites, nullptr);
    EXPECT_EQ(whole[0]->kites->size(), 5u);
    // The one-side event tints nothing.
    for (const auto& r : runs) {
        if (r.voice == 0) {
            EXPECT_EQ(r.kites, nullptr);
        }
    }

    // At 1.2 s the second run, from 1.0 to 1.5 s, is the one sounding, which gives the side lit
    // and the 2/8 in the row below.
    ASSERT_TRUE(d.s.loop.runUntil([&] { return d.demo->CurrentTime() >= 1.2; }, 200));
    for (const auto& k : *whole[0]->kites) EXPECT_EQ(k->overrideMat, d.s.hat->InstrumentShapeMaterial(2));
    EXPECT_EQ(d.demo->LitSide(2), whole[1]->seg.get());
    std::string row;
    // Rows are asked for by voice number from 1, lit sides by index from 0: row 3 and LitSide(2)
    // are the same voice.
    EXPECT_TRUE(d.demo->TryGetRow(3, row));
    EXPECT_EQ(row, "3  Viola  III  KITE  2/8");
}

TEST(HatWorkDemo, TwoVoicesOnOneSideShowTheLaterVoicesColourAndTheOtherTakesItBack) {
    // Voice 1 holds the side from 0 to 1.5 s and voice 2 from 0.5 to 1 s. The four moments checked
    // lie before, during and after the overlap, and after both.
    Demo d({.timing = "0,1,H1.1,1.5,1\n0.5,1,H1.1,0.5,2\n"});
    d.Play(1);
    HatSegment* side = d.demo->Runs()[0].seg.get();
    d.RunTo(0.2);
    EXPECT_EQ(side->overrideMat, d.s.hat->InstrumentMaterial(0));
    d.RunTo(0.6);
    EXPECT_EQ(side->overrideMat, d.s.hat->InstrumentMaterial(1));
    d.RunTo(1.1);
    // The end of voice 2's run must not clear the side: voice 1 is still on it and its colour
    // returns.
    EXPECT_EQ(side->overrideMat, d.s.hat->InstrumentMaterial(0));
    d.RunTo(1.6);
    EXPECT_EQ(side->overrideMat, nullptr);
}

TEST(HatWorkDemo, BallsWalkTheirSidesAndTheSourcesRideOnThemAtOneOverRootNRampingToSilence) {
    // Both voices sound until 0.5 s, then voice 1 goes on alone to 1 s.
    Demo d({.timing = "0,1,H1.1,1,1\n0,1,H1.3,0.5,2\n"});
    d.Play(1);
    d.RunTo(0.25);
    d.s.loop.step();
    // Each of N sounding voices gets 1 / sqrt(N): about 0.707 for two, and 1 again once one is
    // left.
    const float gain = 1.0f / std::sqrt(2.0f);
    for (int v : {0, 1}) {
        EXPECT_FLOAT_EQ(d.demo->TargetVolume(v), gain);
        EXPECT_FLOAT_EQ(d.demo->SpatialSource(v)->volume, gain);
        ASSERT_NE(d.demo->Ball(v), nullptr);
        hattest::ExpectNear(d.demo->SpatialSource(v)->transform()->position(), d.demo->Ball(v)->position());
    }
    EXPECT_EQ(d.demo->Ball(2), nullptr);
    EXPECT_FLOAT_EQ(d.demo->SpatialSource(2)->volume, 0);
    // The ball stands over its side's point at the run's progress, lifted along the normal.
    const HatWorkPlayer::Run& run = *d.demo->ShownRun(0);
    // The progress along the side, 0 at the run's start and 1 at its end. Whether the ball walks
    // the side backwards is left to PointAlong, which is given the run's direction.
    const float u = static_cast<float>((d.demo->CurrentTime() - run.t0) / (run.t1 - run.t0));
    engine::Vector3 toward;
    const engine::Vector3 on = run.seg->PointAlong(*d.s.hat, u, run.rev, toward);
    const float lift = 0.6f * d.s.hat->ballSize * d.s.hat->LengthScale();
    hattest::ExpectNear(d.demo->Ball(0)->position(), on + engine::Normalized(toward) * lift, 0.05f);
    // The lift's length is held to a tighter bound than the position above.
    EXPECT_NEAR(engine::Magnitude(d.demo->Ball(0)->position() - on), lift, 1e-3f);
    // Voice 2's run ends: its source ramps to 0 within 0.05 s, voice 1's takes the full level.
    d.RunTo(0.5);
    const float at = d.demo->CurrentTime();
    ASSERT_TRUE(d.s.loop.runUntil([&] { return d.demo->SpatialSource(1)->volume == 0; }, 10));
    // The ramp may take 0.05 s, and since volumes are only seen once a step, one frame of 1/60 s
    // is allowed on top.
    EXPECT_LE(d.demo->CurrentTime() - at, 0.05f + 1.0f / 60 + 1e-4f);
    EXPECT_FLOAT_EQ(d.demo->SpatialSource(0)->volume, 1);
}

TEST(HatWorkDemo, ChainedFromMovementTwoTheRecordingShowsLevelThreeWithoutStoppingOnTheWholePiecesTime) {
    engine::LogCapture log;
    Demo d({.timing = "3,2,H2,1,1\n5.5,3,KITE,1,2\n8,4,k1,1,3\n", .chain = true});
    d.Play(2);
    EXPECT_TRUE(d.demo->Chained());
    // A chained demo lasts from its own start to the end of movement V, 12 - 2.5 = 9.5 s. The
    // displayed total is that of the whole piece, 12 s.
    EXPECT_NEAR(d.demo->TotalTime(), 12 - 2.5, 1e-6);
    EXPECT_FLOAT_EQ(d.demo->DisplayTotalTime(), 12);
    // 5 - 2.5 + 0.05 = 2.55 s, just past the start of movement 3. The gap from 4.5 to 5 s is
    // played through like the rest.
    d.RunTo(Demo::Start(3) - Demo::Start(2) + 0.05);
    EXPECT_TRUE(d.demo->IsPlaying());
    EXPECT_EQ(d.demo->Movement(), 3);
    // The movement moves on with the music, while the one the demo was started at stays, as the
    // times are counted from there.
    EXPECT_EQ(d.demo->StartMovement(), 2);
    EXPECT_EQ(d.s.hat->currentLevel, 3);
    EXPECT_FALSE(d.ClicksLive());
    EXPECT_NEAR(d.demo->DisplayCurrentTime(), 2.5 + d.demo->CurrentTime(), 1e-3);
    // Every copy was set to the window's start before it was scheduled.
    EXPECT_NEAR(d.demo->Source2D()->time(), d.demo->SingleStart() + d.demo->CurrentTime(), 1e-3);
    // The four sources at the balls must stay at the same place in the recording as the flat one,
    // or the copies would be heard as echoes of each other.
    for (int v = 0; v < 4; ++v) EXPECT_FLOAT_EQ(d.demo->SpatialSource(v)->time(), d.demo->Source2D()->time());
    EXPECT_TRUE(log.contains("[HatWorkPlayer] Movement 3 (III — Cerf-volant) reached at 5"));
    EXPECT_TRUE(log.contains("level 3 shown, the demo plays on (started at movement 2)."));
    EXPECT_TRUE(log.contains(", chained through movement V to 12 s."));
    // The shown movement's button stops the chained demo.
    d.demo->ClickDemo(3);
    EXPECT_FALSE(d.demo->IsPlaying());
}

TEST(HatWorkDemo, SwitchingTheHatToAnotherLevelStopsTheDemoButItsOwnSwitchesDoNot) {
    Demo d({.timing = "3,2,H2,1,1\n"});
    d.Play(2);
    d.s.hat->ToggleSolo();   // still lit: level II stays among the shown ones
    EXPECT_TRUE(d.demo->IsPlaying());
    // A switch from outside takes level II away and ends the demo at once, without a step. The
    // demo's own switch at a movement's start, as in the chained test, must not be taken for one.
    d.s.hat->SetLevel(4);
    EXPECT_FALSE(d.demo->IsPlaying());
    EXPECT_TRUE(d.ClicksLive());
}

TEST(HatWorkDemo, AClockStandingStillJustAfterArmingStartsOnTheScheduledSampleWithoutTheForcedLine) {
    engine::LogCapture log;
    Demo d({.timing = "0,1,H1,1,1\n"});
    d.demo->StartDemo(1);
    // Frozen only after arming, so the start is already scheduled on the audio clock. The 30 steps
    // that follow are too short a wait for the watchdog to start the demo by itself.
    d.s.audio->FreezeClock(true);
    d.s.loop.step(30);
    EXPECT_TRUE(d.demo->IsArmed());
    d.s.audio->FreezeClock(false);
    ASSERT_TRUE(d.s.loop.runUntil([&] { return !d.demo->IsArmed(); }, 60));
    EXPECT_FALSE(log.contains("dspTime did not reach"));
    // Every copy started on the scheduled frame: its place is the clock's time since then.
    const double into = engine::AudioSettings::dspTime() - d.demo->DspStart();
    // One and a half samples at 48000 Hz: a start one whole video frame late would be far outside
    // this.
    EXPECT_NEAR(d.demo->Source2D()->time(), into, 1.5 / 48000);
    for (int v = 0; v < 4; ++v) EXPECT_FLOAT_EQ(d.demo->SpatialSource(v)->time(), d.demo->Source2D()->time());
    std::string row;
    // There are rows for voices 1 to 4 only.
    EXPECT_FALSE(d.demo->TryGetRow(5, row));
}

TEST(HatWorkDemo, WithTheOutputSuspendedTheWatchdogStartsAfterItsWaitWithTheForcedLine) {
    engine::LogCapture log;
    Demo d({.timing = "2.6,2,H2,1,1\n"});
    d.demo->StartDemo(2);
    std::string row;
    d.s.loop.step();
    // An armed demo shows no row yet.
    EXPECT_FALSE(d.demo->TryGetRow(1, row));   // armed
    d.s.audio->SimulateDeviceLoss();
    // Measured in the loop's unscaled time, because the audio clock can't time its own standstill.
    const float since = engine::Time::unscaledTime();
    ASSERT_TRUE(d.s.loop.runUntil([&] { return !d.demo->IsArmed(); }, 200));
    EXPECT_GE(engine::Time::unscaledTime() - since, 1.7f);
    EXPECT_TRUE(log.contains(
        "[HatWorkPlayer] dspTime did not reach the scheduled start (audio output suspended?) — starting now."));
    // With a recording the waker is only needed until the start, unlike in the silent mode, where
    // it stays for the whole demo.
    EXPECT_EQ(d.demo->Waker(), nullptr);
    // A forced start takes the clock's present time as its zero in place of the scheduled one,
    // which was never reached.
    EXPECT_NEAR(d.demo->DspStart(), engine::AudioSettings::dspTime(), 0.05);
    d.s.audio->SimulateDeviceReturn();
    d.RunTo(0.2);
    // The copies were set to the window's start and go on from there.
    EXPECT_NEAR(d.demo->Source2D()->time(), Demo::Start(2) + d.demo->CurrentTime(), 0.05);
}

TEST(HatWorkDemo, InThePhoneSceneAMovementPlayedToItsEndCountsAStartAndACompletionAndOneStoppedOnlyAStart) {
    engine::LogCapture log;
    Demo d({.timing = "0.5,1,H1.1,0.5,1\n", .sceneName = HatFactor::PhoneSceneName});
    d.Play(1);
    // At its end the demo holds for a moment before it stops: the completion is already counted
    // and lights and balls are gone, but it still counts as playing.
    ASSERT_TRUE(d.s.loop.runUntil([&] { return d.demo->IsHolding(); }, 300));
    EXPECT_EQ(d.recorder.completed, 1);
    EXPECT_EQ(d.demo->LitSide(0), nullptr);
    EXPECT_EQ(d.demo->Ball(0), nullptr);
    ASSERT_TRUE(d.s.loop.runUntil([&] { return !d.demo->IsPlaying(); }, 60));
    EXPECT_TRUE(log.contains("[HatWorkPlayer] END of the movement."));
    EXPECT_TRUE(d.ClicksLive());
    // The second run is broken off by hand, so the starts go to 2 while the completions stay at 1.
    d.Play(1);
    d.demo->StopDemo();
    EXPECT_EQ(d.recorder.started, 2);
    EXPECT_EQ(d.recorder.completed, 1);
}

TEST(HatWorkDemo, SingleModeWarnsOfDisagreeingLinesAnEmptyWindowAndAStartBeyondTheRecording) {
    engine::LogCapture log;
    // The only line lies in movement 1's window but names level 2. For movement 5 it is neither in
    // the window nor of that level, so there it counts as no disagreement, and the window is
    // simply empty.
    Demo d({.timing = "0.5,2,H2,1,1\n"});
    // Replaced before the first start: movement 5 begins at 10 s, beyond these 4 s, while movement
    // 1 still fits.
    d.s.hat->hatMovementRecording = Recording(4);
    d.demo->StartDemo(5);
    // Unlike the refusals, these are warnings only: the demo is armed all the same.
    EXPECT_TRUE(d.demo->IsArmed());
    d.demo->StartDemo(1);
    EXPECT_EQ(Warnings(log),
              (std::vector<std::string>{
                  "[HatWorkPlayer] Movement 5: no line of 'Chapeau_timing' lies in [10, 12) — the demo plays without lights.",
                  "[HatWorkPlayer] Movement 5: start 10 s is beyond the end of the recording 'Montage' (4 s) — check HatFactor.hatMovementStart.",
                  "[HatWorkPlayer] Movement 1: 1 line(s) of 'Chapeau_timing' where a movement's time window and the level column disagree — the time window was used."}));
}
