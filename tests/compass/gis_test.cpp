// The interval-system pilot: its states, the click table, reversal, the mirror about a,
// transposition, the ordered play request and the count of completed systems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compass_fixture.hpp"
#include "engine/core/log.hpp"
#include "frame/records/session_recorders.hpp"

using namespace museum;
using namespace compass_test;
using Pcs = std::vector<int>;

namespace {

// Keeps what the selector announces, in two forms. Resets and state changes are separate events,
// so `states` and `resets` alone could not show that a reset comes before its "state 0"; `order`
// puts both on one line of time. The handlers hold `this`, so an object has to stay where it was
// built for as long as the selector can announce.
struct Announcements {
    std::vector<int> states;
    int resets = 0;
    std::vector<std::string> order;   // "reset" and "state N" as they came
    explicit Announcements(GISSelector* gis) {
        gis->OnStateChanged.add([this](int s) {
            states.push_back(s);
            order.push_back("state " + std::to_string(s));
        });
        gis->OnReset.add([this] {
            ++resets;
            order.push_back("reset");
        });
    }
};

// Lists the roles in rising pitch class, whatever the click order, and skips quarks without one.
// Each entry ends with a space, the last one too, so an expected string must end with a space as
// well.
std::string Roles(const Circle& c) {
    std::string s;
    for (int pc = 0; pc < 12; ++pc)
        if (!c.quark(pc)->Role().empty()) s += std::to_string(pc) + ":" + c.quark(pc)->Role() + " ";
    return s;
}

// Stands in for the session recorder through the static `Current`, which holds a plain pointer: a
// test that installs one has to clear it before the recorder goes out of scope.
struct CountingRecorder : ICompassSessionRecorder {
    int chains = 0, gags = 0;
    std::vector<std::string> modes;
    void RecordModeUsed(const std::string& m) override { modes.push_back(m); }
    void RecordGISChain() override { ++chains; }
    void RecordWFScale() override {}
    void RecordOrientationGag() override { ++gags; }
};

}  // namespace

TEST(GISSelector, ThreeClicksWalkTheStatesAndReverseMirrorAndTransposeAnnounceOnceEach) {
    Circle c;
    GISSelector* gis = c.gis();
    Announcements heard(gis);
    c.click(0);
    EXPECT_EQ(gis->GetGISPitchClasses(), Pcs{0});
    c.click(4);
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{0, 4}));
    c.click(7);
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{0, 4, 7}));
    // One announcement for each click, and the state number is the count of filled slots.
    EXPECT_EQ(heard.states, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Roles(c), "0:A 4:B 7:C ");

    gis->Reverse();
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{7, 4, 0}));
    gis->Reverse();
    gis->ToggleSymmetric();
    // The mirror takes each interval from a the other way round: 0 - 4 gives 8 and 0 - 7 gives 5,
    // both modulo 12. a itself stays.
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{0, 8, 5}));
    EXPECT_EQ(gis->EffectiveQuarkB(), c.quark(8));
    EXPECT_EQ(gis->EffectiveQuarkC(), c.quark(5));
    // The slots keep the quarks the visitor clicked.
    EXPECT_EQ(gis->QuarkB.get(), c.quark(4));
    gis->ToggleSymmetric();
    // Three entries from the clicks and four from the two reversals and two mirror toggles. A
    // change that leaves the state at 3 is still announced, so listeners can redraw.
    EXPECT_EQ(heard.states, (std::vector<int>{1, 2, 3, 3, 3, 3, 3}));

    gis->TransposeToAnchor(2);
    // The whole chain shifts by the distance a moves, here +2: 4 becomes 6 and 7 becomes 9.
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{2, 6, 9}));
    EXPECT_EQ(Roles(c), "2:A 6:B 9:C ");
    EXPECT_EQ(gis->State(), 3);
    // To where a already stands, or beyond the circle: nothing, and no announcement.
    gis->TransposeToAnchor(2);
    gis->TransposeToAnchor(14);
    gis->TransposeToAnchor(-1);
    // Seven announcements so far and one for the transposition that took place. An anchor of -1 is
    // refused, not wrapped: wrapped, it would have carried a to 11.
    EXPECT_EQ(heard.states.size(), 8u);
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{2, 6, 9}));
}

TEST(GISSelector, EveryClickKindFollowsTheTransitionTable) {
    struct Case {
        const char* name;
        std::vector<int> clicks;   // from state 0
        int state;
        Pcs pcs;
        std::vector<std::string> tail;   // the announcements of the last click
    };
    // All cases start from a = 3, with 5 as b and 9 as c where they are needed, so a row differs
    // from its neighbours only in the last click.
    const std::vector<Case> cases{
        {"FirstClickTakesA", {3}, 1, {3}, {"state 1"}},
        {"AAgainInState1StartsOver", {3, 3}, 0, {}, {"reset", "state 0"}},
        {"OtherInState1TakesB", {3, 5}, 2, {3, 5}, {"state 2"}},
        {"AInState2StartsOver", {3, 5, 3}, 0, {}, {"reset", "state 0"}},
        {"BInState2GoesBackToA", {3, 5, 5}, 1, {3}, {"state 1"}},
        {"OtherInState2TakesC", {3, 5, 9}, 3, {3, 5, 9}, {"state 3"}},
        {"AInState3StartsOver", {3, 5, 9, 3}, 0, {}, {"reset", "state 0"}},
        {"BInState3DropsBAndC", {3, 5, 9, 5}, 1, {3}, {"state 1"}},
        {"CInState3DropsC", {3, 5, 9, 9}, 2, {3, 5}, {"state 2"}},
        {"OtherInState3ReplacesC", {3, 5, 9, 11}, 3, {3, 5, 11}, {"state 3"}},
    };
    Circle c;
    Announcements heard(c.gis());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The rows share one selector, so each has to begin from an empty system. What this reset
        // announces does no harm, since only the end of `order` is compared.
        c.gis()->Reset();
        for (int pc : k.clicks) c.click(pc);
        EXPECT_EQ(c.gis()->State(), k.state);
        EXPECT_EQ(c.gis()->GetGISPitchClasses(), k.pcs);
        // Has to stop the test when too little was announced, because the next check counts back
        // from the end of the list.
        ASSERT_GE(heard.order.size(), k.tail.size());
        EXPECT_EQ(std::vector<std::string>(heard.order.end() - static_cast<long>(k.tail.size()), heard.order.end()),
                  k.tail);
        // Only the quarks in the slots carry a role.
        int marked = 0;
        for (int pc = 0; pc < 12; ++pc) marked += c.quark(pc)->IsSelected();
        EXPECT_EQ(marked, k.state);
    }
}

TEST(GISSelector, ReversalAndMirrorSurviveTransitionsUntilTheSystemStartsOver) {
    Circle c;
    GISSelector* gis = c.gis();
    // Reversal works in state 0 too, and applies to the system built next.
    gis->ToggleSymmetric();
    EXPECT_FALSE(gis->isSymmetric());
    gis->Reverse();
    EXPECT_TRUE(gis->isReversed());
    c.click(0);
    c.click(4);
    // The reversal set before the first click still holds: a = 0 and b = 4 read from the far end.
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{4, 0}));
    gis->ToggleSymmetric();
    // b mirrored about a: the mark (b) shows on pitch class 8; clicking 8 makes it c, while
    // clicking 4 (the slot's own quark) goes back to a alone.
    EXPECT_EQ(gis->EffectiveQuarkB(), c.quark(8));
    c.click(8);
    EXPECT_EQ(gis->State(), 3);
    EXPECT_TRUE(gis->isReversed());
    EXPECT_TRUE(gis->isSymmetric());
    // The slots hold a = 0, b = 4, c = 8. Mirrored about 0 they read 0, 8, 4, and reversed 4, 8,
    // 0. Clicked and mirrored pitch classes are the same set here, so only the order tells them
    // apart.
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{4, 8, 0}));
    c.click(4);
    EXPECT_EQ(gis->State(), 1);
    EXPECT_TRUE(gis->isSymmetric());
    // Starting over by clicking a clears both flags, while dropping b and c just before left the
    // mirror on.
    c.click(0);
    EXPECT_EQ(gis->State(), 0);
    EXPECT_FALSE(gis->isReversed());
    EXPECT_FALSE(gis->isSymmetric());

    // A b opposite a mirrors onto itself.
    c.click(0);
    c.click(6);
    gis->ToggleSymmetric();
    EXPECT_EQ(gis->EffectiveQuarkB(), c.quark(6));
    EXPECT_EQ(gis->GetGISPitchClasses(), (Pcs{0, 6}));
}

TEST(GISSelector, AMirrorWithoutItsQuarkFallsBackToTheClickedOneWithAWarning) {
    Circle c;
    c.click(0);
    c.click(4);
    c.gis()->ToggleSymmetric();
    c.quark(8)->gameObject()->SetActive(false);
    // The warning is written by the lookup of the mirrored quark, so the capture must be in place
    // before `EffectiveQuarkB` is called.
    engine::LogCapture log;
    EXPECT_EQ(c.gis()->EffectiveQuarkB(), c.quark(4));
    EXPECT_TRUE(log.contains(
        "[Compass] GIS MirrorOf: no active quark at mirrored pc 8 (orig pc=4); falling back to original"));
    // The pitch classes still mirror: the list is arithmetic.
    EXPECT_EQ(c.gis()->GetGISPitchClasses(), (Pcs{0, 8}));
}

// The move from 0 to 2 sends b to 6 and c to 9. If b finds no quark, c is dropped too, although 9
// is there, because a filled c behind an empty b would break the rule that the slots fill in
// order.
TEST(GISSelector, ATranspositionThatFindsNoQuarkForBOrCLeavesNoGapInTheChain) {
    Circle c;
    for (int pc : {0, 4, 7}) c.click(pc);
    c.quark(6)->gameObject()->SetActive(false);   // where b would go
    std::vector<int> states;
    c.gis()->OnStateChanged.add([&](int s) { states.push_back(s); });
    c.gis()->TransposeToAnchor(2);
    EXPECT_EQ(c.gis()->State(), 1);
    EXPECT_EQ(c.gis()->GetGISPitchClasses(), Pcs{2});
    EXPECT_EQ(c.gis()->QuarkC.get(), nullptr);
    // The state falls from 3 to 1 in one announcement, without passing through 2.
    EXPECT_EQ(states, std::vector<int>{1});
    EXPECT_EQ(Roles(c), "2:A ");

    // Pitch class 6 has to be back before the second half, so that c alone lacks a place to go.
    c.quark(6)->gameObject()->SetActive(true);
    c.gis()->Reset();
    for (int pc : {0, 4, 7}) c.click(pc);
    c.quark(9)->gameObject()->SetActive(false);   // where c would go
    c.gis()->TransposeToAnchor(2);
    EXPECT_EQ(c.gis()->State(), 2);
    EXPECT_EQ(c.gis()->GetGISPitchClasses(), (Pcs{2, 6}));
    EXPECT_EQ(Roles(c), "2:A 6:B ");
}

TEST(GISSelector, OrderedPlayAscendsFromAOrDescendsToItWhenReversed) {
    // The recording player is placed while the scene is being built, with the room's own player
    // switched off.
    Circle c([](Circle& k) { RecordingPlayer::Place(k.room); });
    auto* player = engine::FindObjectOfType<RecordingPlayer>();
    ASSERT_NE(player, nullptr);
    c.gis()->PlayGISOrdered();   // nothing chosen: nothing asked
    EXPECT_TRUE(player->played.empty());
    for (int pc : {0, 7, 4}) c.click(pc);
    c.gis()->PlayGISOrdered();
    c.gis()->Reverse();
    c.gis()->PlayGISOrdered();
    // Also takes the reversal off, so the third request ascends again.
    c.gis()->Reset();
    c.click(5);
    c.click(2);
    c.gis()->PlayGISOrdered();
    ASSERT_EQ(player->played.size(), 3u);
    // The order comes from the distance above a, not from the clicks 0, 7, 4.
    EXPECT_EQ(player->played[0], (Pcs{0, 4, 7}));
    EXPECT_EQ(player->played[1], (Pcs{7, 4, 0}));
    EXPECT_EQ(player->played[2], (Pcs{5, 2}));   // the key of 2 from 5 is 9
}

TEST(GISSelector, CompletedSystemsCountOnceEachAndModesAreRecorded) {
    CountingRecorder rec;
    ICompassSessionRecorder::Current = &rec;
    Circle c;
    for (int pc : {0, 4, 7}) c.click(pc);
    c.click(9);             // replaces c: still the same chain
    c.gis()->Reverse();
    c.gis()->ToggleSymmetric();
    // A chain counts on entry into state 3. Replacing c, reversing and mirroring all stay within
    // that state and add nothing.
    EXPECT_EQ(rec.chains, 1);
    c.gis()->Reset();
    for (int pc : {1, 2, 3}) c.click(pc);
    EXPECT_EQ(rec.chains, 2);
    c.click(3);             // back to 2, then to 3 again: a new entry
    c.click(5);
    EXPECT_EQ(rec.chains, 3);
    c.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    c.controller()->SetActivePilot(CompassController::PilotMode::GIS);
    // Only switches are recorded: the pilot the circle starts with leaves no entry.
    EXPECT_EQ(rec.modes, (std::vector<std::string>{"WF", "GIS"}));
    // `rec` lives on this test's stack, so the static pointer must not outlast it.
    ICompassSessionRecorder::Current = nullptr;
}

// The extra selector is added after the circle's own, so the first one keeps the instance. The
// duplicate takes away only its component: the ring's object, which the circle needs, stays.
TEST(GISSelector, ANullClickIsIgnoredAndASecondSelectorRemovesItself) {
    Circle c([](Circle& k) { k.room.ring->gameObject()->AddComponent<GISSelector>(); });
    c.gis()->OnQuarkClicked(nullptr);
    EXPECT_EQ(c.gis()->State(), 0);
    c.loop.step();
    EXPECT_EQ(c.room.ring->gameObject()->GetComponent<GISSelector>(), nullptr);
    EXPECT_NE(c.room.ring->gameObject(), nullptr);
    EXPECT_EQ(GISSelector::Instance(), c.gis());
}
