// The instruments controller's paths of the recorded work on the generated tiling: the
// voice a row gets (free within 0.02 s, the first free voice with a follower instead, none
// at all on a carrier copy), the path it walks, the rows it skips, the failure that undoes
// a start, and stopping them apart from the interactive tours.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "playback_fixture.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"

using namespace playbacktest;

namespace {

using Controller = RizezOvoridoInstrumentsController;

// Lets a test make the start of a work path fail at a late point, once the real launch is done.
class FailingController : public Controller {
public:
    bool failLaunch = false;

protected:
    void LaunchWorkPlayer(RizezOvoridoPathPlayer* player, const TourKey& key, std::vector<std::string> path,
                          GameObject* carrier, double seconds, GameObject* follower) override {
        Controller::LaunchWorkPlayer(player, key, std::move(path), carrier, seconds, follower);
        // Thrown after the base class has launched the player, so the undoing has a running player
        // and a follower in use to deal with.
        if (failLaunch) throw std::runtime_error("no clock");
    }
};

// Adds a real instruments controller to the playback room, with the tours, one song and a follower
// ball for each of the six voices.
struct WorkRoom : PlaybackRoom {
    FailingController* c = nullptr;
    std::array<GameObject*, 6> followers{};

    WorkRoom() {
        GameObject* root = tiles->gameObject();
        c = root->AddComponent<FailingController>();
        c->tours = LoadTours();
        RizezOvoridoSongInstrument star0;
        // Star 0 alone gets an instrument; the work paths of the other stars start without one.
        star0.instrumentName = "Star0";
        star0.clipB = Constant(0.25f, 1.0, "Star0_B");
        RizezOvoridoSong song;
        song.songName = "Ormeline";
        song.instruments = {star0};
        c->songs = {song};
        for (int v = 0; v < 6; ++v) {
            // Voices count from 1 and the arrays from 0, so voice 2 moves followers[1], named
            // "Follower2".
            followers[static_cast<std::size_t>(v)] = Ball("Follower" + std::to_string(v + 1));
            c->voiceFollowers[static_cast<std::size_t>(v)] = followers[static_cast<std::size_t>(v)];
        }
        tiles->instrumentsController = c;
        loop.step();
    }
    // The time is the row's own start time, not the loop's clock. The line is the number that the
    // warnings quote.
    RizezOvoridoPathPlayer* Work(int star, Ring ring, double seconds, int voice, double time, int line = 7) {
        return c->StartWorkPath(star, ring, seconds, voice, time, line);
    }
    // A group that does not exist counts as 0, the same as an empty one.
    int ChildCount(const char* group) const {
        engine::Transform* g = tiles->transform()->Find(group);
        return g ? g->childCount() : 0;
    }
};

std::vector<std::string> Warnings(const engine::LogCapture& log) { return log.messages(engine::LogType::Warning); }

}  // namespace

TEST(WorkPaths, ARowTakesItsVoiceWhenTheOldPathEndsWithinTheToleranceAndTheOldTrailFades) {
    WorkRoom room;
    // This path ends at 10.01 and the next row starts at 10. The overlap of 0.01 s is within the
    // tolerance, so voice 2 counts as free.
    RizezOvoridoPathPlayer* old = room.Work(1, Ring::B, 10.01, 2, 0);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Carrier(), room.followers[1]);
    // Lets the old path draw a trail, so that there is something to detach when its voice is
    // taken.
    room.loop.step(20);
    ASSERT_TRUE(old->Trail());
    engine::LogCapture log;
    RizezOvoridoPathPlayer* next = room.Work(2, Ring::C, 3, 2, 10);
    ASSERT_TRUE(next);
    EXPECT_TRUE(Warnings(log).empty());
    // The old player is stopped at once although its end time was not quite reached, since the
    // follower can serve one path at a time. Its entry is replaced, and its trail moves to a group
    // of its own.
    EXPECT_TRUE(old->IsStopped());
    EXPECT_EQ(next->workVoice, 2);
    EXPECT_DOUBLE_EQ(next->workEndTime, 13);
    EXPECT_EQ(next->Carrier(), room.followers[1]);
    EXPECT_EQ(room.c->WorkPlayers().size(), 1u);
    EXPECT_EQ(room.ChildCount("DetachedTrails"), 1);
    // The path is a silent player on its own holder, apart from the interactive tours.
    EXPECT_TRUE(next->IsSilent());
    EXPECT_EQ(next->gameObject()->name(), "WorkPath_star2/C");
    EXPECT_EQ(next->transform()->parent()->gameObject()->name(), "InstrumentPlayers");
    // Work paths do not enter the tours' own records, so neither the voice table nor the lookup by
    // tour key may show this one.
    EXPECT_TRUE(room.c->VoiceOfTour().empty());
    EXPECT_FALSE(room.c->ActivePlayer(TourKey{2, Ring::C}));
    room.loop.step(2);
    EXPECT_EQ(room.tiles->GetClickableTile(next->CurrentElementId())->State(), TileState::Lit);
}

TEST(WorkPaths, ABusyVoiceGivesWayToTheFirstFreeVoiceWithAFollowerWithAWarning) {
    WorkRoom room;
    room.c->voiceFollowers[0] = nullptr;   // voice 1 is free but has no follower
    // Ends at 10.5, half a second after the next row's start and well past the tolerance, so voice
    // 2 is busy at 10.
    ASSERT_TRUE(room.Work(1, Ring::B, 10.5, 2, 0));
    engine::LogCapture log;
    // The prediction skips voice 1 for want of a follower and voice 2 as busy. It gives the voice
    // that the start then uses, and logs nothing itself: the single warning below belongs to the
    // start.
    EXPECT_EQ(room.c->PredictWorkVoice(2, 10), 3);
    RizezOvoridoPathPlayer* p = room.Work(3, Ring::A, 4, 2, 10);
    ASSERT_TRUE(p);
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"[RizezOvoridoInstrumentsController] Timing line 7: voice 2 is "
                                                        "still busy at t=10 s — using voice 3 instead."}));
    EXPECT_EQ(p->workVoice, 3);
    EXPECT_EQ(p->Carrier(), room.followers[2]);
    EXPECT_EQ(room.c->WorkPlayers().size(), 2u);
}

TEST(WorkPaths, WithAllSixVoicesBusyThePathRunsWithoutVoiceOnACarrierCopy) {
    WorkRoom room;
    // Voices 1 to 6 are all taken until 20, so a row at 10 finds none free.
    for (int v = 1; v <= 6; ++v) ASSERT_TRUE(room.Work(v - 1, Ring::D, 20, v, 0));
    engine::LogCapture log;
    RizezOvoridoPathPlayer* p = room.Work(3, Ring::A, 4, 4, 10, 12);
    ASSERT_TRUE(p);
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"[RizezOvoridoInstrumentsController] Timing line 12: voice 4 is "
                                                        "still busy at t=10 s — no voice is free."}));
    // Voice 0 marks a path without a voice. It still runs, as a seventh player, on a carrier copy
    // named after its star and ring.
    EXPECT_EQ(p->workVoice, 0);
    ASSERT_TRUE(p->Carrier());
    EXPECT_EQ(p->Carrier()->name(), "Carrier_star3/A");
    EXPECT_EQ(room.c->WorkPlayers().size(), 7u);
    // The path already on voice 4 keeps its voice and its end time.
    EXPECT_EQ(room.c->WorkPlayerOnVoice(4)->workEndTime, 20);
}

TEST(WorkPaths, ARowWithoutAVoiceTakesThePredictedOneSilently) {
    WorkRoom room;
    ASSERT_TRUE(room.Work(1, Ring::B, 10, 1, 0));
    engine::LogCapture log;
    // 0 and 9 both lie outside 1..6 and count as no wish. Voice 1 is busy until 10, so the first
    // row gets 2; the second starts at the same time, finds 2 busy as well and gets 3. No wish was
    // refused, so there is no warning.
    for (int none : {0, 9}) {
        RizezOvoridoPathPlayer* p = room.Work(2, Ring::B, 1, none, 1);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->workVoice, none == 0 ? 2 : 3);
    }
    EXPECT_TRUE(Warnings(log).empty());
}

TEST(WorkPaths, APathWalksItsWholeTourFromTheFirstElement) {
    WorkRoom room;
    EXPECT_EQ(room.c->GetWorkRoute(3, Ring::A), TourElements(3, Ring::A));
    EXPECT_EQ(room.c->GetWorkRoute(0, Ring::C), (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5"}));
    EXPECT_EQ(room.c->GetWorkRoute(0, Ring::A), TourElements(0, Ring::A));
    RizezOvoridoPathPlayer* p = room.Work(3, Ring::A, 5, 1, 0);
    ASSERT_TRUE(p);
    // The player's path is the whole tour in its order, and the row's duration is the time for all
    // of it.
    EXPECT_EQ(p->Path(), TourElements(3, Ring::A));
    EXPECT_DOUBLE_EQ(p->Duration(), 5);
}

TEST(WorkPaths, RowsWithoutDurationTourOrTilesAreSkippedWithTheirWarnings) {
    WorkRoom room;
    // Removes one tour, so that star 4 on ring B has no path while the other rows keep theirs.
    std::erase_if(room.c->tours, [](const RizezOvoridoTour& t) { return t.starIndex == 4 && t.ring == Ring::B; });
    engine::LogCapture log;
    EXPECT_FALSE(room.Work(2, Ring::A, 0, 1, 0));
    // An infinite duration is refused like 0 and with the same message, since no path could be
    // spread over it.
    EXPECT_FALSE(room.Work(2, Ring::A, std::numeric_limits<double>::infinity(), 1, 0));
    EXPECT_FALSE(room.Work(4, Ring::B, 2, 1, 0));
    EXPECT_EQ(room.c->GetWorkRoute(4, Ring::B), std::vector<std::string>{});
    // The tour for star 2 on ring A still exists; without the tiles there is nothing to walk, so
    // the route is empty and the start is refused.
    room.c->tilesController = nullptr;
    EXPECT_FALSE(room.Work(2, Ring::A, 2, 1, 0));
    EXPECT_EQ(room.c->GetWorkRoute(2, Ring::A), std::vector<std::string>{});
    // The whole list is compared, so it also shows that the two GetWorkRoute calls warned of
    // nothing.
    EXPECT_EQ(Warnings(log),
              (std::vector<std::string>{
                  "[RizezOvoridoInstrumentsController] StartWorkPath: non-positive duration for star 2 / A — event skipped.",
                  "[RizezOvoridoInstrumentsController] StartWorkPath: non-positive duration for star 2 / A — event skipped.",
                  "[RizezOvoridoInstrumentsController] StartWorkPath: no path for star 4 / B (is the scene built with "
                  "Phase 17+ tours?) — event skipped.",
                  "[RizezOvoridoInstrumentsController] StartWorkPath: no tilesController — ignored."}));
    EXPECT_TRUE(room.c->WorkPlayers().empty());
}

TEST(WorkPaths, AFailedStartIsLoggedAndUndoesThePlayerAndTheFollower) {
    WorkRoom room;
    room.c->failLaunch = true;
    engine::LogCapture log;
    // The exception stays inside the controller: the caller gets null and the log gets the reason.
    EXPECT_FALSE(room.Work(1, Ring::C, 3, 2, 0));
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] StartWorkPath(star 1, C) failed: no clock"));
    EXPECT_TRUE(room.c->WorkPlayers().empty());
    EXPECT_FALSE(room.c->FollowerInUse(room.followers[1]));
    EXPECT_FALSE(room.followers[1]->activeSelf());
    // The player's holder is counted after a frame, as destroyed objects may remain until the
    // frame ends.
    room.loop.step();
    EXPECT_EQ(room.ChildCount("InstrumentPlayers"), 0);
    EXPECT_TRUE(room.NotNormal().empty());
}

TEST(WorkPaths, StopAllWorkPathsClearsTheWorkAloneAndStopAllLeavesTheWorkRunning) {
    WorkRoom room;
    room.c->HandleTileClicked(room.Target("B1"));   // an interactive tour on voice 1
    ASSERT_TRUE(room.c->IsRunning(TourKey{0, Ring::B}));
    // Two work paths of different length: this one ends during the test, the other outlasts it.
    RizezOvoridoPathPlayer* a = room.Work(2, Ring::A, 1, 3, 0);
    ASSERT_TRUE(room.Work(3, Ring::C, 8, 4, 0));
    room.loop.step(20);
    room.c->PauseWorkPaths();
    EXPECT_TRUE(a->IsPaused());
    room.c->ResumeWorkPaths();
    EXPECT_FALSE(a->IsPaused());
    room.loop.step(60);   // the 1 s path ends by itself; its entry stays until pruned
    EXPECT_EQ(room.c->WorkPlayers().size(), 2u);
    // The result is the number of paths left, not of those removed: the second call below gives 1
    // again although nothing more has ended.
    EXPECT_EQ(room.c->PruneWorkPaths(), 1);

    // Ends the interactive tour but must leave the longer work path running.
    room.c->StopAll();
    EXPECT_FALSE(room.c->IsRunning(TourKey{0, Ring::B}));
    ASSERT_EQ(room.c->PruneWorkPaths(), 1);
    EXPECT_FALSE(room.c->WorkPlayers()[0]->IsStopped());

    // Starts the tour again, so that the opposite stop has something it must spare.
    room.c->HandleTileClicked(room.Target("B1"));
    room.c->StopAllWorkPaths();
    room.loop.step();
    EXPECT_TRUE(room.c->WorkPlayers().empty());
    // The trails go with the work at once and are not left to fade.
    EXPECT_EQ(room.ChildCount("DetachedTrails"), 0);
    // Voice 1 is left out of the loop because its follower still carries the interactive tour and
    // must stay active.
    for (int v = 2; v <= 6; ++v) EXPECT_FALSE(room.followers[static_cast<std::size_t>(v - 1)]->activeSelf()) << v;
    EXPECT_TRUE(room.c->IsRunning(TourKey{0, Ring::B}));
    EXPECT_TRUE(room.followers[0]->activeSelf());
}
