/*
 * Drives MusicClock with fixed frame lengths, so that every expected count can be worked out by
 * hand, and checks its events, its handling of bad tempos and its one-per-scene lookup. Instance
 * creates a clock when a playing scene has none, which the tempo test relies on. The last test
 * covers the shared MusicState flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "services/music/music_clock.hpp"
#include "frame/records/music_state.hpp"

using namespace engine;
using museum::MusicClock;

namespace {

// Records every event of a clock in the order it was raised.
struct EventTape {
    std::vector<std::string> events;
    // The handlers keep a pointer to this tape, so it must stay in place for as long as the clock
    // can raise events.
    void attach(MusicClock* c) {
        c->OnSubdivision.add([this](int i) { events.push_back("sub " + std::to_string(i)); });
        c->OnBeat.add([this](int i) { events.push_back("beat " + std::to_string(i)); });
        c->OnBar.add([this](int i) { events.push_back("bar " + std::to_string(i)); });
    }
};

}  // namespace

TEST(MusicClock, CountsFrameTimeAndAnnouncesOnlyTheLatestIndexOfAFrame) {
    TestLoop loop(0.25f);
    loop.start({{"Room", [](Scene&) { GameObject::Create("Clock")->AddComponent<MusicClock>(); }}});
    MusicClock* clock = MusicClock::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->gameObject()->name(), "Clock");
    EventTape tape;
    tape.attach(clock);

    // 120 bpm is 2 beats a second and a beat has 24 subdivisions, so a frame of 0.25 s adds 12 and
    // four frames give 48. Beats and bars count from 0, and a bar holds 4 beats.
    loop.step(4);  // 1.0 s at 120 bpm
    EXPECT_EQ(clock->currentSubdivision, 48);
    EXPECT_EQ(clock->currentBeat, 2);
    EXPECT_EQ(clock->currentBar, 0);
    EXPECT_FALSE(clock->isLoopPlaying);
    // Each frame spans 12 subdivisions: one event with the latest index, sub before beat before bar.
    EXPECT_EQ(tape.events, (std::vector<std::string>{"sub 12", "beat 0", "bar 0", "sub 24", "beat 1", "sub 36",
                                                     "sub 48", "beat 2"}));
    loop.step(4);  // 2.0 s
    EXPECT_EQ(clock->currentSubdivision, 96);
    EXPECT_EQ(clock->currentBeat, 4);
    EXPECT_EQ(clock->currentBar, 1);

    // Twice the tempo, twice the counts.
    clock->bpm = 240;
    // The new tempo applies to the whole elapsed time, not just to the new frame: 2.25 s at 4
    // beats a second is 9 beats, or 216 subdivisions. Adding only this frame to the old count
    // would give 96 + 24 = 120.
    loop.step();
    EXPECT_EQ(clock->currentSubdivision, 216);  // 2.25 s at 240 bpm: 9 beats
    EXPECT_EQ(clock->currentBeat, 9);
}

TEST(MusicClock, UnusableTempoIsClampedWithOneWarning) {
    LogCapture cap;
    TestLoop loop(0.5f);
    loop.start({{"Room", [](Scene&) {}}});
    MusicClock* clock = MusicClock::Instance();
    struct Case { float bpm; float effective; };
    // Zero and negative tempos are raised to the minimum; values that are not finite fall back to
    // the default.
    for (Case c : {Case{0.0f, MusicClock::k_MinBpm}, Case{-30.0f, MusicClock::k_MinBpm},
                   Case{NAN, MusicClock::k_DefaultBpm}, Case{INFINITY, MusicClock::k_DefaultBpm}}) {
        SCOPED_TRACE(c.bpm);
        cap.clear();
        clock->bpm = c.bpm;
        // Three frames with the same bad tempo must still give a single warning.
        loop.step(3);
        EXPECT_EQ(clock->EffectiveBpm(), c.effective);
        EXPECT_EQ(cap.count("[MusicClock] Tempo"), 1);
        EXPECT_EQ(cap.messages(LogType::Warning).size(), 1u);
        EXPECT_GE(clock->currentSubdivision, 0);
        clock->bpm = 120;  // a good tempo ends the warning's stretch
        // The clock has to see the good tempo for a frame, or the next case would count as the
        // same stretch and log nothing.
        loop.step();
    }
}

TEST(MusicClock, AutomaticClockPerSceneAndASecondClockRemovesItself) {
    EXPECT_EQ(MusicClock::Instance(), nullptr);  // not playing: nothing is made
    TestLoop loop;
    loop.start({{"A", [](Scene&) {}},
                {"B", [](Scene&) {
                     GameObject::Create("First")->AddComponent<MusicClock>();
                     GameObject::Create("Second")->AddComponent<MusicClock>();
                 }}});
    MusicClock* autoClock = MusicClock::Instance();
    ASSERT_NE(autoClock, nullptr);
    EXPECT_EQ(autoClock->gameObject()->name(), "MusicClock (auto)");
    EXPECT_EQ(MusicClock::Instance(), autoClock);

    // The clock made for scene A must not live on here, or it would be found in place of the
    // placed one.
    SceneManager::LoadScene(1);
    loop.step(2);
    MusicClock* placed = MusicClock::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject()->name(), "First");
    GameObject* second = GameObject::Find("Second");
    ASSERT_NE(second, nullptr);  // only the component went
    EXPECT_EQ(second->GetComponent<MusicClock>(), nullptr);

    SceneManager::LoadScene(0);
    loop.step();
    MusicClock* fresh = MusicClock::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "MusicClock (auto)");
    EXPECT_EQ(fresh->currentSubdivision, 0);
}

TEST(MusicState, SharedAssetSuppressesWhileAnyFlagIsSet) {
    museum::MusicState* s = museum::MusicState::Shared();
    EXPECT_EQ(s, museum::MusicState::Shared());
    EXPECT_FALSE(s->backLoopSuppressed());
    s->isWavSongPlaying = true;
    EXPECT_TRUE(s->backLoopSuppressed());
    // Cleared before the other flag is set, so that each flag is shown to suppress the loop by
    // itself.
    s->isWavSongPlaying = false;
    s->isVideoDrivingAnimation = true;
    EXPECT_TRUE(s->backLoopSuppressed());
}
