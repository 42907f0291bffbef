// Moving the visitor's chord: one-voice moves, journeys, arrival sound and the autopilot's
// announcements.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "room_fixture.hpp"

using namespace museum;
using orbifold_test::Room;
using orbifold_test::RoomOptions;

namespace {

// Stands in for a room autopilot: announces journeys on request.
class FakeAutopilot : public engine::Component, public IJourneyAnnouncer {
public:
    engine::Event<int, float> announce;
    // Returned by reference, so the navigator subscribes to this very event and its size() tells
    // how many listeners are attached.
    engine::Event<int, float>& JourneyAnnouncement() override { return announce; }
};

}  // namespace

TEST(OrbifoldNavigator, StartsOnTheMajorSeventhOfCSilentlyWithTheFollowerInPlace) {
    Room room;
    const int start = room.Id({0, 4, 7, 11});
    EXPECT_EQ(room.nav->CurrentStateId, start);
    // Taking up the starting chord counts as one state change, so the totals in the later tests
    // begin at 1.
    EXPECT_EQ(room.stateChanges, 1);
    EXPECT_FALSE(room.nav->IsMoving);
    for (int v = 0; v < 4; ++v) EXPECT_FALSE(room.player->VoiceSource(v)->isPlaying()) << v;
    EXPECT_EQ(room.nav->CurrentSlotPitches(), (std::array<int, 4>{0, 4, 7, 11}));
    ASSERT_NE(room.nav->Follower(), nullptr);
    EXPECT_EQ(room.FollowerPos(), room.LayoutPos(start));
    EXPECT_EQ(room.nav->Follower()->transform()->localScale(), engine::Vector3(1));
    // Follower sizes are capped: asking for 9 gives a scale of 5.
    room.nav->SetFollowerSize(9);
    EXPECT_EQ(room.nav->Follower()->transform()->localScale(), engine::Vector3(5));
    EXPECT_EQ(OrbifoldNavigator::NoteKey(std::vector<int>{0, 4, 7, 11}), "0,4,7,11");
    // Repeated notes stay in the key; dropping them would make different chords share one.
    EXPECT_EQ(OrbifoldNavigator::NoteKey(std::vector<int>{11, 11, 11, 11}), "11,11,11,11");
}

TEST(OrbifoldNavigator, EvaluatesMovesOnTheSortedNotes) {
    Room room({.renderer = false});
    struct Case {
        int axis, delta;
        std::vector<int> target;  // empty: invalid
    };
    // The axis picks a note by its place in the sorted chord 0,4,7,11, and the result is wrapped
    // to 0..11 and sorted again. Raising the 11 gives 12, so 0, and the chord 0,0,4,7. Large steps
    // wrap too: 4 + 13 = 17 becomes 5, and 4 - 25 = -21 becomes 3. A zero delta or an axis outside
    // 0..3 is invalid.
    const Case cases[] = {
        {3, +1, {0, 0, 4, 7}},   {0, -1, {4, 7, 11, 11}}, {1, +1, {0, 5, 7, 11}}, {2, -1, {0, 4, 6, 11}},
        {1, 0, {}},              {-1, +1, {}},            {4, +1, {}},            {7, -1, {}},
        {1, +13, {0, 5, 7, 11}}, {1, -25, {0, 3, 7, 11}},
    };
    for (const Case& c : cases) {
        OrbifoldMoveResult r = room.nav->EvaluateMove(c.axis, c.delta);
        EXPECT_EQ(r.axisIndex, c.axis);
        EXPECT_EQ(r.delta, c.delta);
        EXPECT_EQ(r.valid, !c.target.empty()) << c.axis << " " << c.delta;
        // An invalid result carries target 0, which can also be the id of a real state, so callers
        // have to look at valid first.
        EXPECT_EQ(r.targetStateId, c.target.empty() ? 0 : room.Id(c.target)) << c.axis << " " << c.delta;
    }
    std::vector<OrbifoldMoveResult> moves = room.nav->GetValidMoves();
    ASSERT_EQ(moves.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        // The list runs axis by axis with the raise before the lowering: k = 5 is axis 2, delta
        // -1.
        EXPECT_EQ(moves[k].axisIndex, k / 2);
        EXPECT_EQ(moves[k].delta, k % 2 == 0 ? +1 : -1);
        EXPECT_TRUE(moves[k].valid);
    }
}

TEST(OrbifoldNavigator, OneVoiceMovesGlideAndRestartOnlyTheVoiceThatMoved) {
    Room room({.renderer = false});
    OrbifoldNavigator& nav = *room.nav;
    // A reset to a chord in the voice order 4, 0, 7, 10 restarts all four voices.
    const int dom7 = room.Id({0, 4, 7, 10});
    const int order[] = {4, 0, 7, 10};
    // The voice order is kept until the arrival that uses it, so it is set before the journey
    // begins.
    nav.SetNextSlotPitches(order, true);
    nav.GoToState(dom7);
    EXPECT_TRUE(nav.IsMoving);
    room.Settle();
    EXPECT_EQ(nav.CurrentStateId, dom7);
    EXPECT_EQ(room.stateChanges, 2);
    for (int v = 0; v < 4; ++v) EXPECT_TRUE(room.player->VoiceSource(v)->isPlaying()) << v;
    EXPECT_EQ(room.VoiceClip(0), "shep4");
    EXPECT_EQ(room.VoiceClip(1), "shep0");
    // Lets the voices play for half a second, so that a restarted one can be told from one that
    // kept running by its time().
    room.loop.step(30);

    // Voice 3 holds the 10: raising the top note moves it alone, gliding for moveDuration.
    const int maj7 = room.Id({0, 4, 7, 11});
    const engine::Vector3 from = room.LayoutPos(dom7), to = room.LayoutPos(maj7);
    nav.TryMove(3, +1);
    ASSERT_TRUE(nav.IsMoving);
    // TryMove advances the first frame itself, so 29 more make 30 of the 60.
    room.loop.step(29);  // half of the second: the eased path is half-way
    const engine::Vector3 mid = from + (to - from) * 0.5f;
    EXPECT_NEAR(glm::length(room.FollowerPos() - mid), 0, 1e-3f);
    nav.TryMove(0, +1);  // refused while moving
    // Counts the frames already stepped, so the total also shows that the refused move neither
    // restarted nor lengthened the journey.
    int frames = 29 + room.Settle();
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(nav.CurrentStateId, maj7);
    EXPECT_EQ(room.FollowerPos(), to);
    room.loop.step();
    // The voices keep their own order instead of being sorted: only the 10 in voice 3 has become
    // 11.
    EXPECT_EQ(nav.CurrentSlotPitches(), (std::array<int, 4>{4, 0, 7, 11}));
    for (int v = 0; v < 3; ++v) EXPECT_GT(room.player->VoiceSource(v)->time(), 0.9f) << v;
    EXPECT_LT(room.player->VoiceSource(3)->time(), 0.1f);
    EXPECT_EQ(room.VoiceClip(3), "shep11");
    room.loop.step(30);

    // The example of the voice order 4, 0, 7, 11: raising the E (axis 1) moves voice 0.
    nav.TryMove(1, +1);
    // Axis 1 means the second lowest note, the 4, and voice 0 is the one holding it. The axis
    // number is therefore not a voice number.
    room.Settle();
    room.loop.step();
    EXPECT_EQ(nav.CurrentStateId, room.Id({0, 5, 7, 11}));
    EXPECT_EQ(nav.CurrentSlotPitches(), (std::array<int, 4>{5, 0, 7, 11}));
    EXPECT_LT(room.player->VoiceSource(0)->time(), 0.1f);
    for (int v = 1; v < 4; ++v) EXPECT_GT(room.player->VoiceSource(v)->time(), 0.4f) << v;
    EXPECT_EQ(room.VoiceClip(0), "shep5");
    // The start, the reset and two completed moves make four; the refused move adds nothing.
    EXPECT_EQ(room.stateChanges, 4);
}

TEST(OrbifoldNavigator, RefusesMovesDuringALayoutTransitionAndAnInvalidTarget) {
    Room room({.renderer = false});
    OrbifoldNavigator& nav = *room.nav;
    const int start = nav.CurrentStateId;
    LayoutManager::Instance->SwitchTo(LayoutManager::LayoutType::RingRadial);
    ASSERT_TRUE(LayoutManager::Instance->IsTransitioning());
    nav.TryMove(0, +1);
    nav.GoToState(room.Id({1, 2, 3, 4}));
    // Both ways of starting a journey are refused outright and not queued, as the unchanged count
    // of state changes at the end confirms.
    EXPECT_FALSE(nav.IsMoving);
    // The follower jumps to the new layout when the transition ends.
    room.loop.runFor(2.0);
    ASSERT_FALSE(LayoutManager::Instance->IsTransitioning());
    EXPECT_EQ(room.FollowerPos(), room.LayoutPos(start));

    // The chord already reached, a negative id and an id past the end are all ignored without a
    // state change.
    nav.GoToState(start);
    nav.GoToState(-1);
    nav.GoToState(100000);
    EXPECT_FALSE(nav.IsMoving);
    EXPECT_EQ(room.stateChanges, 1);
}

TEST(OrbifoldNavigator, AnAnnouncedJourneyInterruptsTheRunningOneFromTheCurrentState) {
    FakeAutopilot* pilot = nullptr;
    Room room({.renderer = false, .extra = [&](Room&) { pilot = engine::GameObject::Create("Autopilot")->AddComponent<FakeAutopilot>(); }});
    OrbifoldNavigator& nav = *room.nav;
    // The navigator has found the autopilot in the scene and subscribed exactly once; a second
    // listener would start each journey twice.
    ASSERT_EQ(pilot->announce.size(), 1u);
    const int start = nav.CurrentStateId;
    const int a = room.Id({0, 4, 7, 10}), b = room.Id({2, 5, 9, 11});

    nav.TryMove(3, -1);  // towards a
    // A third of the way along, so the announcement arrives in the middle of a journey.
    room.loop.step(20);
    pilot->announce.invoke(b, 0.5f);
    // Restarted from the (unchanged) current state towards b, with the announced time.
    EXPECT_EQ(nav.CurrentStateId, start);
    EXPECT_TRUE(nav.IsMoving);
    const int frames = room.Settle();
    // The announced 0.5 s replaces moveDuration: 30 frames at 60 a second, where the default takes
    // 60.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(nav.CurrentStateId, b);
    EXPECT_EQ(room.FollowerPos(), room.LayoutPos(b));

    // No time given: moveDuration. The target itself or an unknown state is no journey.
    pilot->announce.invoke(a, 0);
    EXPECT_NEAR(room.Settle(), 60, 1);
    EXPECT_EQ(nav.CurrentStateId, a);
    pilot->announce.invoke(a, 0.5f);
    pilot->announce.invoke(5000, 0.5f);
    EXPECT_FALSE(nav.IsMoving);

    engine::Destroy(nav.gameObject());
    // The step lets the destruction take effect. The navigator has to unsubscribe then, or the
    // autopilot would go on calling an object that is gone.
    room.loop.step();
    EXPECT_EQ(pilot->announce.size(), 0u);
}

TEST(OrbifoldNavigator, AStateWithoutCoordinatesLeavesTheFollowerWhereItWas) {
    // The second argument lists the states that get no coordinates, here index 1, the chord
    // 0,4,7,10.
    Room room({.dataSet = orbifold_test::SmallDataSet({{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 4, 6, 11}}, {1}),
               .renderer = false});
    OrbifoldNavigator& nav = *room.nav;
    ASSERT_EQ(nav.CurrentStateId, 0);
    const engine::Vector3 before = room.FollowerPos();
    EXPECT_EQ(before, room.LayoutPos(0));
    // Lowering the 11 leads to state 1 and lowering the 7 to state 2. The other six one-step
    // chords are not in the set, so those moves are left out.
    ASSERT_EQ(nav.GetValidMoves().size(), 2u);  // only two neighbours in this set
    // A layout change puts the follower back on a state with coordinates...
    nav.Follower()->transform()->setPosition(engine::Vector3(7, 7, 7));
    LayoutManager::Instance->OnLayoutChanged.invoke();
    EXPECT_EQ(room.FollowerPos(), before);
    // ...and leaves it where it is on one without.
    nav.TryMove(3, -1);
    room.Settle();
    // Missing coordinates do not stop the journey: the state is still reached and only the
    // follower's placing is skipped.
    EXPECT_EQ(nav.CurrentStateId, 1);
    nav.Follower()->transform()->setPosition(engine::Vector3(7, 7, 7));
    LayoutManager::Instance->OnLayoutChanged.invoke();
    EXPECT_EQ(room.FollowerPos(), engine::Vector3(7, 7, 7));
}

TEST(OrbifoldNavigator, WithoutASoundEngineArrivalsAreSilentAndTheVoiceOrderWaits) {
    Room room({.renderer = false, .player = false, .follower = false});
    OrbifoldNavigator& nav = *room.nav;
    EXPECT_EQ(nav.Follower(), nullptr);
    nav.TryMove(0, +1);
    // The journey runs to its end on time alone, with no follower to move.
    room.Settle();
    EXPECT_EQ(nav.CurrentStateId, room.Id({1, 4, 7, 11}));
    // The new voice order is still pending because there is no player to take it over on arrival.
    EXPECT_TRUE(nav.HasPendingSlotPitches());
    EXPECT_EQ(room.stateChanges, 2);
}
