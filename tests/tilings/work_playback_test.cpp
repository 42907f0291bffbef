// The recorded work played on the stepped mixer: the clock copy and the positioned copies
// scheduled on one DSP frame, the silent waker and the start watchdog, the gain law over the
// running paths, pause and resume in step, the end with its hold, an output lost in mid-piece,
// the route lines, the spatial mode at start and what the session recorder is told.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/session_recorders.hpp"
#include "playback_fixture.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"

using namespace playbacktest;

namespace {

using Player = RizezOvoridoWorkPlayer;
using Controller = RizezOvoridoInstrumentsController;

// Counts the calls that the tests compare. Activity reports are swallowed, so they can't disturb
// the two counts.
struct FakeRecorder : museum::ITilingSessionRecorder {
    int started = 0, completed = 0;
    void ReportActivity(museum::SessionActivity) override {}
    void RecordDemoStarted() override { ++started; }
    void RecordDemoCompleted() override { ++completed; }
};

// Every asset built here has the name "Timing"; only the rows differ, and they read as time, star,
// path, duration, voice.
std::shared_ptr<engine::TextAsset> Timing(const std::string& text) {
    return std::make_shared<engine::TextAsset>(engine::TextAsset{"Timing", text});
}

// The generated tiling with the real instruments controller, its six voice balls and a work
// player whose slot 1 is a constant recording of `seconds` with the timing `rows` (at a level
// whose sum over the copies stays under the output limiter, so the sum reads as mixed).
struct PlayRoom : PlaybackRoom {
    Controller* c = nullptr;
    Player* work = nullptr;
    museum::MusicState music;
    FakeRecorder recorder;

    // The order matters: the recorder is in place before the player exists, and `configure` runs
    // before the first frame, so a changed number of sources or volume is there when the player
    // starts. The spatial mode is set after that frame, so nothing done at start can replace it.
    PlayRoom(const std::string& rows, double seconds, const std::function<void(Player&)>& configure = {}) {
        // The current recorder is one static pointer shared by the whole process, which is why the
        // destructor has to clear it before `recorder` goes.
        museum::ITilingSessionRecorder::Current = &recorder;
        GameObject* root = tiles->gameObject();
        c = root->AddComponent<Controller>();
        c->tours = LoadTours();
        for (int v = 0; v < 6; ++v) c->voiceFollowers[static_cast<std::size_t>(v)] = Ball("Follower" + std::to_string(v + 1));
        tiles->instrumentsController = c;
        work = root->AddComponent<Player>();
        work->preloadSongsAtStart = false;
        // Keeps the platform's choice of mode out of these tests; the WorkSpatialMode tests below
        // leave it switched on.
        work->platformDefaultSpatialMode = false;
        work->musicState = &music;
        // A constant recording makes the captured sum flat, so a copy that starts late or changes
        // its gain shows up as a step in the level.
        work->demos[0].audio = Constant(0.25f, seconds, "Piece");
        work->demos[0].timing = Timing(rows);
        if (configure) configure(*work);
        loop.step();
        work->SetSpatialMode(SpatialMode::StereoMix);   // plain stereo: the capture sums the copies
    }
    ~PlayRoom() {
        loop.shutdown();   // the player cleans up before the music state and recorder go
        museum::ITilingSessionRecorder::Current = nullptr;
    }

    // Returns with the scheduled start passed and one further frame run, so the paths of the rows
    // at 0 are under way. It allows 60 frames, one second, for the start delay. It must stay void
    // because ASSERT_TRUE returns without a value, and a failure there leaves only this helper,
    // not the test that called it.
    void PlayAndBegin() {
        work->PlayWork();
        ASSERT_TRUE(loop.runUntil([&] { return !work->IsPending(); }, 60));
        loop.step();
    }
    // Reads what the sources are set to at this moment, not TargetVolume, so a ramp that is still
    // running is visible to the caller.
    std::vector<float> Volumes() const {
        std::vector<float> v;
        for (int i = 0; i < work->SpatialSourceCountInUse(); ++i) v.push_back(work->SpatialSource(i)->volume);
        return v;
    }
    // Looks the player's own objects up by name and gives null once they are gone, which is how
    // the tests check both creation and clean-up.
    engine::Transform* Child(const char* name) const { return work->transform()->Find(name); }
};

constexpr float kAt3 = 0.57735027f;   // 1/sqrt(3)

}  // namespace

TEST(WorkPlayback, TheClockAndEveryCopyStartOnTheScheduledSampleEvenAfterTheClockStoodStill) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,8,1\n0,1,B,8,2\n0,2,B,8,3\n5,3,B,4,4\n", 10);
    Player& w = *room.work;
    // Capturing begins before PlayWork so that the recording also holds the silence just ahead of
    // the scheduled sample.
    room.StartCapture();
    w.PlayWork();
    EXPECT_TRUE(w.IsPlaying());
    EXPECT_TRUE(w.IsPending());
    EXPECT_DOUBLE_EQ(w.CurrentTime(), 0);
    // No frame has run since PlayWork, so the DSP time read here is still the one the start was
    // computed from.
    EXPECT_DOUBLE_EQ(w.DspStart(), PlaybackRoom::Dsp() + Player::StartDelaySeconds);
    EXPECT_TRUE(room.music.isWavSongPlaying);
    EXPECT_TRUE(room.c->interactionSuspended);
    // The demo counts as started when it is armed, while the start is still pending.
    EXPECT_EQ(room.recorder.started, 1);
    // Three rows at 0: three copies at 1/sqrt(3), the other three silent.
    ASSERT_EQ(w.SpatialSourceCountInUse(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(w.TargetVolume(i), i < 3 ? kAt3 : 0.0f, 1e-6f) << i;
    ASSERT_TRUE(room.Child("WorkClockSource(2D)"));
    // The sources are numbered from 0, so number 5 is the last of the six.
    ASSERT_TRUE(room.Child("WorkSource3D_5"));
    engine::Transform* waker = room.Child("WorkWaker(silent)");
    ASSERT_TRUE(waker);
    const auto* wakerSource = waker->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(wakerSource->loop);
    EXPECT_EQ(wakerSource->clip->name(), "WorkWakerSilence");
    // 4410 samples at 44100 Hz are a tenth of a second, which the source repeats for as long as it
    // exists.
    EXPECT_EQ(wakerSource->clip->samples(), 4410);
    EXPECT_EQ(wakerSource->clip->frequency(), 44100);

    // The clock stands still for half a second just after arming.
    room.audio->FreezeClock(true);
    // 30 frames are half a second of game time in which the DSP time doesn't move. The sources
    // must wait for the DSP time and not count frames, and the stall must be too short to set off
    // the watchdog, which is checked further down.
    room.loop.step(30);
    room.audio->FreezeClock(false);
    ASSERT_TRUE(room.loop.runUntil([&] { return !w.IsPending(); }, 60));
    room.loop.step(20);
    // The waker is only needed until the start is reached; once the piece plays it has to be gone.
    EXPECT_FALSE(room.Child("WorkWaker(silent)"));
    EXPECT_EQ(w.CurrentState(), Player::State::Playing);
    // Three, not four: the row at 5 s has been read and is in the event count of the log line, but
    // it isn't due yet.
    EXPECT_EQ(w.RunningPathCount, 3);
    EXPECT_FALSE(log.contains("did not reach the scheduled start"));
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoWorkPlayer] PLAY demo 1 'Ormeline' / 'Piece' (10 s), 4 event(s), end=10 s (full piece), 6 spatial source(s) + silent clock, gain rule 1/sqrt(N)."));

    const std::vector<float> left = room.TakeLeft();
    // Turns the scheduled DSP time into an index into the captured samples.
    const long start = room.At(w.DspStart());
    // These two bounds protect the reads below, which reach from one sample before the start to
    // 4800 samples after it.
    ASSERT_GT(start, 0);
    ASSERT_LT(start + 4800, static_cast<long>(left.size()));
    EXPECT_EQ(left[static_cast<std::size_t>(start - 1)], 0.0f);
    // The recording is constant and not zero, so the very first sample must already be audible. A
    // tone that begins at zero could not show this.
    EXPECT_GT(left[static_cast<std::size_t>(start)], 0.0f);
    // Every sounding copy was there from that sample on: the sum stays as it began.
    EXPECT_FLOAT_EQ(left[static_cast<std::size_t>(start + 4800)], left[static_cast<std::size_t>(start)]);
    // The tolerance is a small part of one sample at usual rates, so the copy and the silent clock
    // must stand at the same sample.
    EXPECT_NEAR(w.SpatialSource(0)->time(), w.ClockSource()->time(), 1e-6f);
}

// With the clock frozen before PlayWork the scheduled time can never come, so only the player's
// own wait can end the pending state.
TEST(WorkPlayback, AnOutputThatDoesNotAdvanceStartsTheSourcesAfterTheWatchdogWithTheForcedLine) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,4,1\n", 6);
    Player& w = *room.work;
    room.audio->FreezeClock(true);
    w.PlayWork();
    room.loop.step(100);   // 1.67 s
    EXPECT_TRUE(w.IsPending());
    // 106 frames in all, about 1.77 s. The wait must therefore run out between 1.67 s and 1.77 s;
    // a changed timeout in the player needs new frame counts here.
    room.loop.step(6);
    EXPECT_FALSE(w.IsPending());
    EXPECT_EQ(w.CurrentState(), Player::State::Playing);
    // The source counts as playing although the output still stands still: it was started at once
    // and not scheduled again.
    EXPECT_TRUE(w.ClockSource()->isPlaying());
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoWorkPlayer] dspTime did not reach the scheduled start within the wait — starting the sources immediately ("));
    // The clock runs again before the room is taken down.
    room.audio->FreezeClock(false);
}

// Covers the gain rule master / sqrt(N), where N is the number of running paths and not the number
// of copies that sound.
TEST(WorkPlayback, EachCopySoundsAtOneOverRootNAndAnEndingPathRampsTheOthersWithOneOverflowWarning) {
    engine::LogCapture log;
    // Five paths at once on four copies; the first ends after one second.
    PlayRoom room("0,0,B,1,1\n0,1,B,8,2\n0,2,B,8,3\n0,3,B,8,4\n0,4,B,8,5\n", 10, [](Player& w) {
        w.spatialSourceCount = 4;
        w.masterVolume = 0.8f;
    });
    Player& w = *room.work;
    room.PlayAndBegin();
    EXPECT_EQ(w.RunningPathCount, 5);
    // Five paths run on four copies, so each copy gets 0.8 / sqrt(5), about 0.358. Dividing by the
    // four copies would give 0.4 and fail.
    for (float v : room.Volumes()) EXPECT_NEAR(v, 0.8f / std::sqrt(5.0f), 1e-5f);
    int overflow = 0;
    // A comparison adds 0 or 1 to the count. rfind with position 0 only accepts a message that
    // begins with the text.
    for (const std::string& m : log.messages(engine::LogType::Warning))
        overflow += m.rfind("[RizezOvoridoWorkPlayer] More simultaneous work paths (5) than spatial sources (4)", 0) == 0;
    EXPECT_EQ(overflow, 1);
    // The copies follow their paths' balls.
    const std::vector<engine::Ref<RizezOvoridoPathPlayer>>& paths = room.c->WorkPlayers();
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_LT(engine::Distance(w.SpatialSource(1)->transform()->position(), paths[1]->CarrierTransform()->position()),
              1e-4f);

    // The first path ends after one second, so two seconds of frames are ample.
    ASSERT_TRUE(room.loop.runUntil([&] { return w.RunningPathCount == 4; }, 120));
    // Rounded up to whole frames, so that the ramp is over when the volumes are read.
    const int ramp = static_cast<int>(std::ceil(w.gainRampSeconds * 60));
    room.loop.step(ramp);
    // Now N is 4 and the level is 0.8 / sqrt(4) = 0.4. All four copies must have it, including the
    // one that the ended path had been using.
    for (float v : room.Volumes()) EXPECT_NEAR(v, 0.4f, 1e-5f);
    // One more second without a further line shows that the warning isn't repeated frame by frame.
    // The search is now for any path count, not just five.
    room.loop.step(60);
    overflow = 0;
    for (const std::string& m : log.messages(engine::LogType::Warning)) overflow += m.find("More simultaneous") != std::string::npos;
    EXPECT_EQ(overflow, 1);
}

// The first path lasts to 15 s and the second begins at 13 s, so a pause at 12.5 s leaves one path
// running and another still to come.
TEST(WorkPlayback, PausingAndResumingAMinuteLaterGoesOnAtTheSameTimeWithThePathsInStep) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,15,1\n13,1,B,3,2\n", 16);
    Player& w = *room.work;
    room.PlayAndBegin();
    ASSERT_TRUE(room.loop.runUntil([&] { return w.CurrentTime() >= 12.5; }, 60 * 14));
    w.TogglePause();
    // Read after the pause, so it is the held time that the log lines and the later checks are
    // measured against.
    const double at = w.CurrentTime();
    EXPECT_TRUE(w.IsPaused());
    EXPECT_TRUE(room.c->WorkPlayers()[0]->IsPaused());
    EXPECT_TRUE(log.contains(engine::Format("[RizezOvoridoWorkPlayer] PAUSE at {0:G6} s.", at)));
    // A whole minute of frames. If the events or the running path followed game time instead of
    // the piece, the row at 13 s would have started and the first path would have ended.
    room.loop.step(60 * 60);
    EXPECT_DOUBLE_EQ(w.CurrentTime(), at);
    EXPECT_EQ(w.RunningPathCount, 1);
    w.TogglePause();
    EXPECT_FALSE(w.IsPaused());
    EXPECT_TRUE(log.contains(engine::Format("[RizezOvoridoWorkPlayer] RESUME at {0:G6} s.", at)));
    // 34 frames are about 0.57 s, which takes the piece from 12.5 s to about 13.07 s and so past
    // the second row.
    room.loop.step(34);   // past 13 s of the piece
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(w.CurrentTime(), at + 34.0 / 60, 0.02);
    EXPECT_EQ(w.RunningPathCount, 2);
    EXPECT_FALSE(room.c->WorkPlayers()[0]->IsPaused());
}

// The row asks for 8 s but the recording has only 2 s, so the length of the recording ends the
// piece while its path is still running.
TEST(WorkPlayback, APieceThatReachesItsLengthLogsEndHoldsTwoSecondsAndCleansUp) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,8,1\n", 2);
    Player& w = *room.work;
    room.PlayAndBegin();
    ASSERT_TRUE(room.loop.runUntil([&] { return w.IsHolding(); }, 180));
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoWorkPlayer] END of piece at 2 s — all paths stopped, holding 2 s, then stop + clean."));
    EXPECT_EQ(room.recorder.completed, 1);
    // The time stays at the length of the piece during the hold instead of running on or falling
    // back to 0.
    EXPECT_DOUBLE_EQ(w.CurrentTime(), 2);
    EXPECT_EQ(w.RunningPathCount, 0);
    w.TogglePause();   // nothing during the hold
    EXPECT_FALSE(w.IsPaused());
    // 110 frames are 1.83 s and the 12 that follow make 2.03 s, so the two checks stand on either
    // side of the two-second hold.
    room.loop.step(110);
    EXPECT_TRUE(w.IsHolding());
    EXPECT_TRUE(room.Child("WorkRoute_Current"));   // the lines stay until the clean-up
    room.loop.step(12);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] END hold over — running the same cleanup as Stop."));
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] STOP — work paths cleared, sources destroyed, tile clicks live again."));
    // The destroyed objects are looked up a frame later, when they have left the hierarchy.
    room.loop.step();
    EXPECT_FALSE(room.Child("WorkClockSource(2D)"));
    EXPECT_FALSE(room.Child("WorkRoute_Current"));
    EXPECT_FALSE(room.music.isWavSongPlaying);
    EXPECT_FALSE(room.c->interactionSuspended);
    EXPECT_EQ(room.recorder.started, 1);
    // The clean-up after the hold must not count the demo a second time.
    EXPECT_EQ(room.recorder.completed, 1);
}

// A lost output and a finished piece both stop the clock copy. The test keeps them apart: only the
// finished one may log the end and count as completed.
TEST(WorkPlayback, AnOutputLostInMidPieceAndReopenedWithARestartStopsWithoutEndOrCompletedDemo) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,8,1\n", 10);
    Player& w = *room.work;
    room.PlayAndBegin();
    room.loop.step(120);
    room.audio->SimulateDeviceLoss();
    room.loop.step(10);
    EXPECT_TRUE(w.IsPlaying());   // a frozen clock is no end
    // The argument asks for a return with a restart of the output. The player answers that with a
    // plain stop and doesn't resume.
    room.audio->SimulateDeviceReturn(true);
    room.loop.step(2);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] STOP — work paths cleared, sources destroyed, tile clicks live again."));
    EXPECT_FALSE(log.contains("END of piece"));
    EXPECT_EQ(room.recorder.started, 1);
    EXPECT_EQ(room.recorder.completed, 0);
    EXPECT_FALSE(room.music.isWavSongPlaying);
}

// The first path has voice 2 and the next, from 2 s on, has voice 4, so a line drawn in the wrong
// voice's colour would be noticed.
TEST(WorkPlayback, TheRoutesOfTheCurrentAndNextPathAreDrawnInTheVoicesColourAndGoWithShowPaths) {
    PlayRoom room("0,0,B,3,2\n2,1,C,3,4\n", 6);
    Player& w = *room.work;
    w.PlayWork();
    room.loop.step();
    // Pending: only the next route, in the colour of the voice it will get.
    ASSERT_TRUE(room.Child("WorkRoute_Next"));
    EXPECT_FALSE(room.Child("WorkRoute_Current"));
    ASSERT_TRUE(room.loop.runUntil([&] { return !w.IsPending(); }, 60));
    room.loop.step();
    auto* current = room.Child("WorkRoute_Current")->GetComponent<RizezOvoridoPathTrace>();
    auto* link = room.Child("WorkRoute_Link")->GetComponent<RizezOvoridoPathTrace>();
    ASSERT_TRUE(current && link);
    EXPECT_EQ(current->TraceColor(), RizezOvoridoPathTrace::Opaque(room.settings->VoiceTextColor(2)));
    // The link between the two routes takes the colour of the current path, not that of the path
    // it leads to.
    EXPECT_EQ(link->TraceColor(), current->TraceColor());
    // Switched off while the piece is playing: lines that already exist must go, not just stay
    // undrawn at the next path.
    room.settings->showPaths = false;
    room.loop.step(2);
    EXPECT_FALSE(room.Child("WorkRoute_Current"));
    EXPECT_FALSE(room.Child("WorkRoute_Next"));
    EXPECT_FALSE(room.Child("WorkRoute_Link"));
}

TEST(WorkPlayback, ASlotWithoutTimingOrAStoppedPieceCountsAsTheRecorderExpects) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,8,1\n", 10);
    Player& w = *room.work;
    room.PlayAndBegin();
    room.loop.step(30);
    w.StopWork();
    EXPECT_EQ(room.recorder.started, 1);
    EXPECT_EQ(room.recorder.completed, 0);
    // The slot has a recording of its own, so it can't fall back to the default timing and becomes
    // inactive.
    w.demos[0].timing = nullptr;
    w.PlayWork();
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoWorkPlayer] Play ignored: no active song selected (a slot needs audio AND timing)."));
    // The refusal comes before the recorder is told, so the count is still that of the first play.
    EXPECT_EQ(room.recorder.started, 1);
    // Nothing is counted, and nothing breaks, without a recorder.
    w.demos[0].timing = Timing("0,0,B,8,1\n");
    museum::ITilingSessionRecorder::Current = nullptr;
    w.PlayWork();
    EXPECT_TRUE(w.IsPending());
    // The fake is no longer the current recorder, so its count stands still although the piece is
    // armed.
    EXPECT_EQ(room.recorder.started, 1);
}

namespace {

// A work player alone in a scene of a given name, choosing its spatial mode at start.
struct ModeRoom {
    engine::TestLoop loop{1.0f / 60};
    Player* work = nullptr;
    // Leaves the platform's choice of mode at its default, unlike PlayRoom, because that choice is
    // what is tested. The scene name is the only thing that differs between the rooms.
    explicit ModeRoom(const std::string& scene) {
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        loop.start({{scene, [&](engine::Scene&) {
                         work = GameObject::Create("Work")->AddComponent<Player>();
                         work->preloadSongsAtStart = false;
                     }}});
        loop.step();
    }
};

}  // namespace

TEST(WorkSpatialMode, InThePhoneEditionsSceneTheStartModeIsStereoMix) {
    engine::LogCapture log;
    ModeRoom phone(Player::PhoneSceneName);
    EXPECT_EQ(phone.work->spatialMode, SpatialMode::StereoMix);
    // The player's own field and the shared static mode are two values, so both are checked.
    EXPECT_EQ(RizezOvoridoSpatial::Mode, SpatialMode::StereoMix);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] Spatial mode at start: StereoMix (phone)."));
}

TEST(WorkSpatialMode, OnTheDesktopItIsSpatialStereoUntilAHeadsetComesWithinTwentySeconds) {
    engine::LogCapture log;
    ModeRoom pc("17RizezOvorido");
    EXPECT_EQ(pc.work->spatialMode, SpatialMode::SpatialStereo);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] Spatial mode at start: SpatialStereo (PC)."));
    // 60 frames make the 1.0 s named in the log line and lie well inside the twenty seconds in
    // which a headset is still accepted.
    pc.loop.step(60);
    engine::xr::ScriptedXR::SetDisplayRunning(true);
    pc.loop.step();
    EXPECT_EQ(pc.work->spatialMode, SpatialMode::Full3D);
    EXPECT_EQ(RizezOvoridoSpatial::Mode, SpatialMode::Full3D);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] VR confirmed after 1.0 s — spatial mode now Full3D."));
    // The scripted headset is static and would otherwise still be running for the next test.
    engine::xr::ScriptedXR::SetDisplayRunning(false);
}

TEST(WorkSpatialMode, AUsersChoiceOutlivesALateHeadsetAndTheModeIsFull3DAgainAfterThePlayer) {
    ModeRoom chosen("17RizezOvorido");
    // An explicit choice ends the automatic one, even when the headset arrives inside the time in
    // which it would have counted.
    chosen.work->SetSpatialMode(SpatialMode::StereoMix);
    chosen.loop.step(60);
    engine::xr::ScriptedXR::SetDisplayRunning(true);
    // Five frames, where the test above needs just one for the switch, so a late change would have
    // shown.
    chosen.loop.step(5);
    EXPECT_EQ(chosen.work->spatialMode, SpatialMode::StereoMix);
    EXPECT_EQ(RizezOvoridoSpatial::Mode, SpatialMode::StereoMix);
    engine::xr::ScriptedXR::SetDisplayRunning(false);
    // Only the component goes, not its object. That has to be enough to put the shared mode back,
    // since it outlives the player.
    engine::Destroy(chosen.work);
    chosen.loop.step();
    EXPECT_EQ(RizezOvoridoSpatial::Mode, SpatialMode::Full3D);
}

TEST(WorkPlayback, ALostClockCopyCleansTheWorkUp) {
    engine::LogCapture log;
    PlayRoom room("0,0,B,8,1\n", 10);
    Player& w = *room.work;
    room.PlayAndBegin();
    // Takes the object away behind the player's back. The player has to notice by itself and run
    // the same clean-up as Stop.
    engine::Destroy(w.ClockSource()->gameObject());
    room.loop.step(2);
    EXPECT_FALSE(w.IsPlaying());
    // Without a clock copy there is nothing to read the time from, and it must read 0.
    EXPECT_DOUBLE_EQ(w.CurrentTime(), 0);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] STOP — work paths cleared"));
}
