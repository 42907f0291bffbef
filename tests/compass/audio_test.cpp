// The compass room's sequences as they sound: note onsets, the follower's glide, arrival and
// rest at each of the five tempos, the scale closure, the newest request winning, resets,
// follower size and flash, and the silent steps of an index list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "compass_fixture.hpp"

using namespace museum;
using namespace compass_test;
using Pcs = std::vector<int>;

namespace {

// Harp notes shorter than a frame, each pitch class at its own level: a block of a frame's
// audio tells which note started in it.
struct Sequencer : Circle {
    CompassAudio* audio = nullptr;
    Sequencer() : Circle({}, engine::AudioOutput::Offline) {
        audio = room.audio;
        controller()->organClips.clear();   // the clicks' own organ notes stay out of the measurement
        for (int pc = 0; pc < 12; ++pc)
            controller()->harpClips[static_cast<std::size_t>(pc)] =
                LevelClip("harp" + std::to_string(pc), 0.01f * static_cast<float>(pc + 1), 0.008f);
        block();
    }
    // The sound of the frame so far: the level of the note that started in it, 0 for none.
    float block() {
        return FirstHeard(engine::AudioSystem::Get().Render(kBlock));
    }
    // One frame and its sound.
    float step() {
        loop.step();
        return block();
    }
    static int PcOfLevel(float level) { return static_cast<int>(std::lround(level / 0.01f)) - 1; }
    engine::Vector3 follower() const { return audio->Follower()->transform()->position(); }
    engine::Vector3 at(int pc) const { return quark(pc)->transform()->position(); }
};

struct Onset {
    int frame, pc;
    bool operator==(const Onset&) const = default;
};

}  // namespace

TEST(CompassAudio, AtEachTempoNotesFollowerArrivalAndRestKeepTheTables) {
    Sequencer s;
    ASSERT_NE(s.audio->Follower(), nullptr);
    for (int tempo = 0; tempo < 5; ++tempo) {
        SCOPED_TRACE(tempo);
        s.audio->StopSequence();
        s.audio->SetTempoIndex(tempo);
        const int perNote = static_cast<int>(std::lround(CompassAudio::_tempos[tempo] * 64));
        const int travel = static_cast<int>(std::lround(CompassAudio::_travels[tempo] * 64));
        const int leadIn = static_cast<int>(std::lround(CompassAudio::_leadIns[tempo] * 64));
        s.audio->PlayWithFollower({0, 4, 7}, false);
        ASSERT_TRUE(s.audio->Follower()->activeSelf());
        // Frame 0 is the request's own: the first step of the glide runs in it.
        std::vector<Onset> onsets;
        std::vector<int> arrivals;
        std::vector<int> restFrames(3, 0);
        float level = s.block();
        for (int frame = 0; frame < 3 * perNote + 4; ++frame) {
            if (frame > 0) level = s.step();
            if (level > 0) onsets.push_back({frame, Sequencer::PcOfLevel(level)});
            if (!s.audio->SequenceRunning()) break;
            for (int n = 0; n < 3; ++n)
                if (engine::Distance(s.follower(), s.at(n == 0 ? 0 : n == 1 ? 4 : 7)) < 1e-4f) {
                    if (arrivals.size() == static_cast<std::size_t>(n)) arrivals.push_back(frame);
                    ++restFrames[static_cast<std::size_t>(n)];
                }
        }
        // Each note a tempo apart; it sounds on the frame of departure (tempo 0) or one lead-in later.
        const int first = std::max(leadIn - 1, 0);
        EXPECT_EQ(onsets, (std::vector<Onset>{{first, 0}, {first + perNote, 4}, {first + 2 * perNote, 7}}));
        // The follower reaches each quark on the last frame of its travel (the departure frame is
        // the first) and stays there until the next departure: the dwell and that frame.
        ASSERT_EQ(arrivals.size(), 3u);
        for (int n = 0; n < 3; ++n) EXPECT_EQ(arrivals[static_cast<std::size_t>(n)], n * perNote + travel - 1) << n;
        for (int n = 0; n < 2; ++n) EXPECT_EQ(restFrames[static_cast<std::size_t>(n)], perNote - travel + 1) << n;
        EXPECT_FALSE(s.audio->Follower()->activeSelf());
    }
    s.audio->SetTempoIndex(7);
    EXPECT_EQ(s.audio->TempoIndex(), 4);
    s.audio->SetTempoIndex(-1);
    EXPECT_EQ(s.audio->TempoIndex(), 0);
}

TEST(CompassAudio, ScaleModeClosesOnTheRootAndAPlayOfNothingLeavesTheSequenceRunning) {
    Sequencer s;
    s.audio->SetTempoIndex(0);
    s.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    s.audio->IsScaleMode = true;
    s.click(0);
    s.click(7);
    s.room.wf->SetStackCount(6);   // seven notes
    s.block();                      // the first notes of the requests made so far
    s.audio->PlayWFInCurrentMode();
    std::vector<int> heard;
    for (int frame = 0; frame < 200 && (frame == 0 || s.audio->SequenceRunning()); ++frame) {
        const float level = frame == 0 ? s.block() : s.step();
        if (level > 0) heard.push_back(Sequencer::PcOfLevel(level));
        if (frame == 40) s.audio->PlayWithFollower({}, true);   // nothing to play: ignored
    }
    EXPECT_EQ(heard, (Pcs{0, 2, 4, 6, 7, 9, 11, 0}));
    // A one-note list gets no closure.
    s.audio->PlayWithFollower({5}, true);
    heard.clear();
    for (int frame = 0; frame < 40; ++frame) {
        const float level = frame == 0 ? s.block() : s.step();
        if (level > 0) heard.push_back(Sequencer::PcOfLevel(level));
    }
    EXPECT_EQ(heard, Pcs{5});
}

TEST(CompassAudio, TheNewestRequestWinsAnIntervalResetStopsAndAWellFormedResetDoesNot) {
    Sequencer s;
    s.audio->SetTempoIndex(0);
    // Every interval-system announcement restarts the progression from its first note.
    s.click(0);
    s.click(4);
    for (int i = 0; i < 70; ++i) s.step();
    s.click(7);
    std::vector<int> heard;
    for (int frame = 0; frame < 20; ++frame) {
        const float level = frame == 0 ? s.block() : s.step();
        if (level > 0) heard.push_back(Sequencer::PcOfLevel(level));
    }
    s.gis()->Reset();
    EXPECT_FALSE(s.audio->SequenceRunning());
    EXPECT_FALSE(s.audio->Follower()->activeSelf());
    for (int frame = 0; frame < 200; ++frame)
        if (const float level = s.step(); level > 0) heard.push_back(Sequencer::PcOfLevel(level));
    EXPECT_EQ(heard, (Pcs{0, 4}));   // the restarted system from its start, silent after the reset

    s.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    s.click(2);
    s.click(9);
    s.room.wf->SetStackCount(3);
    ASSERT_TRUE(s.audio->SequenceRunning());
    s.room.wf->Reset();
    EXPECT_TRUE(s.audio->SequenceRunning());
}

TEST(CompassAudio, AFollowerSizeChangeRescalesAndOnlyAnIdleFollowerFlashes) {
    Sequencer s;
    engine::GameObject* f = s.audio->Follower();
    EXPECT_EQ(f->transform()->localScale(), engine::Vector3(3));
    s.audio->SetFollowerSize(1.5f);
    EXPECT_EQ(f->transform()->localScale(), engine::Vector3(1.5f));
    s.audio->FlashFollower(0.6f);
    EXPECT_TRUE(f->activeSelf());
    s.loop.runFor(0.5);
    EXPECT_TRUE(f->activeSelf());
    s.loop.runFor(0.15);
    EXPECT_FALSE(f->activeSelf());
    // During a sequence: rescaled at once, no flash, and the end of the sequence hides it.
    s.audio->PlayWithFollower({1, 2}, false);
    s.audio->SetFollowerSize(0.5f);
    s.audio->FlashFollower(0.6f);
    EXPECT_FALSE(s.audio->FlashRunning());
    EXPECT_EQ(f->transform()->localScale(), engine::Vector3(0.5f));
    s.loop.runFor(2.2);
    EXPECT_FALSE(s.audio->SequenceRunning());
    EXPECT_FALSE(f->activeSelf());
}

TEST(CompassAudio, IndexListsPlayTheirQuarksWithRestsAndSkipWhatIsNotOnTheRing) {
    Sequencer s;
    s.audio->SetTempoIndex(0);
    // Entries 3 and 9 of the ring, a rest, one past the ring and one far below it (skipped), entry 0.
    s.audio->PlaySequenceByIndices({3, 9, -1, 12, -7, 0});
    std::vector<Onset> onsets;
    engine::Vector3 beforeRest{0}, duringRest{1};
    for (int frame = 0; frame < 120 && (frame == 0 || s.audio->SequenceRunning()); ++frame) {
        const float level = frame == 0 ? s.block() : s.step();
        if (level > 0) onsets.push_back({frame, Sequencer::PcOfLevel(level)});
        if (frame == 31) beforeRest = s.follower();
        if (frame == 40) duringRest = s.follower();
    }
    EXPECT_EQ(onsets, (std::vector<Onset>{{0, 3}, {16, 9}, {48, 0}}));
    EXPECT_LT(engine::Distance(beforeRest, s.at(9)), 1e-4f);
    EXPECT_LT(engine::Distance(duringRest, s.at(9)), 1e-4f);   // a rest: the follower waits where it is
    s.audio->PlaySequenceByIndices({});
    EXPECT_FALSE(s.audio->SequenceRunning());
}
