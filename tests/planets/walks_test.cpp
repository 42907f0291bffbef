// The Zazuze-4Z room's random walks and demos: each rule's steps checked against the harmony
// they stand for (many draws of a seeded source, each step's move cancelled before it is
// handed on), the walk's rhythm, its gate on the menu's tab, and the demos.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/base/random.hpp"
#include "engine/core/log.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_path_player.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

using Place = std::pair<std::string, int>;   // tag, number
// The number beside a tag is a pitch class in semitones from C: {kMajor, 9} is A major and
// {kMinor, 4} is E minor.
const std::string kNote = "PlanetNote", kMajor = "MajorChord", kMinor = "MinorChord";

class Walks : public p4dtest::Room {
protected:
    void SetUp() override {
        // A fatal failure inside Open() would only return from Open(), so the wrapper is what
        // stops SetUp before it looks for the manager.
        ASSERT_NO_FATAL_FAILURE(Open());
        gm = FindObjectOfType<GameManagerP4D>();
        ASSERT_TRUE(gm);
        // The seed makes the draws repeat from run to run, so an exact set comparison cannot pass
        // once and fail the next time.
        Random::shared().InitState(45);
    }
    // The places one step of the current rule reaches from `from`, over many draws.
    std::set<Place> Reached(const Place& from, int draws = 120) {
        // The largest expected set holds ten places. If they were equally likely, 120 draws would
        // miss a given one with a chance of 0.9^120, about three in a million.
        std::set<Place> out;
        for (int i = 0; i < draws; ++i) {
            // The start is written back before each draw. Without this the steps would chain, and
            // the set would hold places several steps away.
            gm->_walkTag = from.first;
            gm->_walkNr = from.second;
            gm->MakeRandomWalkStep();
            gm->fireAnimation = false;   // the move is not handed on
            out.insert({gm->_walkTag, gm->_walkNr});
        }
        // The manager is left on the last place drawn, with fireAnimation false; later steps in a
        // test start from that state.
        return out;
    }
    GameManagerP4D* gm = nullptr;
};

// The parentheses of the call also keep the commas inside the braces from splitting the arguments
// of EXPECT_EQ.
std::set<Place> Set(std::initializer_list<Place> l) { return std::set<Place>(l); }

}  // namespace

TEST_F(Walks, EachRuleStepsAsItsViewSays) {
    struct Case {
        const char* name;
        int mode;
        Place from;
        // Compared as a whole set, so a forbidden place fails the case just as a missing one does.
        std::set<Place> want;
    };
    // The sets can be worked out by hand. D minor is D, F, A (2, 5, 9): its three notes, plus D
    // major, B flat major and F major, the major chords that share two notes with it, give the six
    // places of rule 1.
    const Case cases[] = {
        {"chicken wire from C major", 2, {kMajor, 0}, Set({{kMinor, 0}, {kMinor, 4}, {kMinor, 9}})},
        {"chicken wire from A minor", 2, {kMinor, 9}, Set({{kMajor, 9}, {kMajor, 5}, {kMajor, 0}})},
        {"chicken wire from a note", 2, {kNote, 7}, Set({{kMajor, 7}})},
        {"notes by thirds", 0, {kNote, 0}, Set({{kNote, 3}, {kNote, 9}, {kNote, 4}, {kNote, 8}})},
        {"notes and chords from a note", 1, {kNote, 0},
         Set({{kNote, 3}, {kNote, 9}, {kNote, 4}, {kNote, 8}, {kMajor, 0}, {kMajor, 8}, {kMajor, 5}, {kMinor, 0},
              {kMinor, 9}, {kMinor, 5}})},
        {"notes and chords from D minor", 1, {kMinor, 2},
         Set({{kMajor, 2}, {kMajor, 10}, {kMajor, 5}, {kNote, 2}, {kNote, 5}, {kNote, 9}})},
        {"cube dance from a note", 3, {kNote, 7}, Set({{kMinor, 0}, {kMajor, 7}})},
        {"cube dance from E major", 3, {kMajor, 4}, Set({{kMinor, 4}, {kMinor, 8}, {kNote, 4}})},
        {"cube dance from C minor", 3, {kMinor, 0}, Set({{kMajor, 0}, {kMajor, 8}, {kNote, 7}})},
        {"hexatonic from C major", 4, {kMajor, 0}, Set({{kMinor, 4}, {kMinor, 0}, {kMajor, 3}, {kMajor, 9}})},
        {"hexatonic from a note", 4, {kNote, 2}, Set({{kMajor, 2}, {kMajor, 10}})},
        {"JQZ from C major", 6, {kMajor, 0}, Set({{kMinor, 0}, {kMinor, 4}, {kMinor, 9}})},
        {"JQZ from E minor", 6, {kMinor, 4}, Set({{kMajor, 8}, {kMajor, 0}, {kMajor, 5}})},
        {"JQZ from a note", 6, {kNote, 1}, Set({{kMajor, 1}, {kMajor, 9}, {kMajor, 6}})},
    };
    for (const Case& c : cases) {
        p4dtest::ViewOfMode(c.mode);
        EXPECT_EQ(Reached(c.from), c.want) << c.name;
    }
    // A walk step sets the travel time of a second.
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 1);
}

TEST_F(Walks, TheHexatonicRegionsAreCyclesOfPAndL) {
    // Region g holds the roots 3g, 3g + 8, 3g + 4; neighbouring places differ by P or L.
    for (int g = 0; g < 4; ++g)
        for (int p = 0; p < 6; ++p) {
            int root = 0;
            bool major = true;
            GameManagerP4D::VarnowChordAtCell(g, p, root, major);
            // Region and position must undo the cell lookup. Four regions of six places make 24
            // cells, one for each major and minor triad.
            EXPECT_EQ(GameManagerP4D::VarnowRegion(root), g) << g << "/" << p;
            EXPECT_EQ(GameManagerP4D::VarnowPos(root, major), p) << g << "/" << p;
            int nextRoot = 0;
            bool nextMajor = true;
            // The modulo joins place 5 back to place 0, which is what makes the region a ring and
            // not a row.
            GameManagerP4D::VarnowChordAtCell(g, (p + 1) % 6, nextRoot, nextMajor);
            // A triad is its root, a third of 4 or 3 semitones, and a fifth of 7. C major {0, 4,
            // 7} and E minor {4, 7, 11} share 4 and 7.
            const std::set<int> a{root, (root + (major ? 4 : 3)) % 12, (root + 7) % 12};
            const std::set<int> b{nextRoot, (nextRoot + (nextMajor ? 4 : 3)) % 12, (nextRoot + 7) % 12};
            int shared = 0;
            for (int n : a) shared += b.count(n);
            // A relative pair such as C major and A minor also shares two notes, but its roots
            // fall into different regions (0 and 3), so the region check above rules it out.
            EXPECT_EQ(shared, 2) << "P or L between neighbouring places";
            EXPECT_NE(major, nextMajor);
        }
}

TEST_F(Walks, TheGeneralisedTonnetzeWalkAlongTheirIntervalsOrNotAtAll) {
    p4dtest::ViewOfMode(5);
    Pilot::showT3Balls = Pilot::showT4Balls = true;
    Place at{kNote, 0};
    for (int i = 0; i < 60; ++i) {
        // One draw gives a set of one place, so begin() is the place the step reached.
        const auto next = Reached(at, 1);
        // Adding 12 keeps the difference from going negative: from 10 to 1 it is (1 - 10 + 12) %
        // 12 = 3. A third downwards would come out as 9 or 8 and fail.
        const int step = (next.begin()->second - at.second + 12) % 12;
        EXPECT_TRUE(step == 3 || step == 4) << at.second << " -> " << next.begin()->second;
        at = *next.begin();
    }
    // With one interval only on the even notes, an odd note jumps to the first note that has one.
    Pilot::showT3Balls = Pilot::showT4Balls = false;
    Pilot::showT2aBalls = true;
    LogCapture log;
    EXPECT_EQ(Reached({kNote, 5}, 1), Set({{kNote, 0}}));
    EXPECT_TRUE(log.contains("[TARVO_WALK] node 5 has no neighbor -> jump to candidate 0"));
    // With every interval off the walk does nothing and never jumps.
    Pilot::showT2aBalls = false;
    // The jump logged just above would otherwise satisfy the search for the same tag below.
    log.clear();
    gm->_walkNr = 5;
    gm->MakeRandomWalkStep();
    // Reached left this flag false, so only the step just made could have set it.
    EXPECT_FALSE(gm->fireAnimation);
    EXPECT_EQ(gm->_walkNr, 5);
    EXPECT_FALSE(log.contains("[TARVO_WALK]"));
}

TEST_F(Walks, AWalkMovesForASecondAndRestsForOneItsFirstStepAtOnceAndSoundsEachArrival) {
    p4dtest::ViewOfMode(2);
    auto* player = FindObjectOfType<LmdPathPlayer>();
    ASSERT_TRUE(player);
    gm->MajChordClicked(0);
    loop.step(60);
    // The edge detection below starts from "not moving"; a move still under way would be counted
    // as the walk's first.
    ASSERT_FALSE(Pilot::isMoving);
    LogCapture log;
    gm->RandomMove_Clicked();
    EXPECT_TRUE(log.contains("[BTN] RandomMove_Clicked -> randomWalk=True tab='ItemInfo'"));
    EXPECT_EQ(gm->_walkTag, kMajor) << "from the chord the watcher reports";
    std::vector<int> starts, arrivals;
    bool was = false;
    for (int f = 1; f <= 300; ++f) {
        loop.step();
        if (Pilot::isMoving && !was) starts.push_back(f);
        if (!Pilot::isMoving && was) arrivals.push_back(f);
        was = Pilot::isMoving;
    }
    ASSERT_GE(starts.size(), 3u);
    EXPECT_LE(starts[0], 3) << "the first step at once";
    // The last start is left out because its arrival may lie beyond the 300 frames: a start near
    // 241 arrives near 301.
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        EXPECT_NEAR(arrivals[i] - starts[i], 60, 2) << "a second of travel";
        EXPECT_NEAR(starts[i + 1] - arrivals[i], 60, 3) << "a second of rest";
    }
    EXPECT_GT(AudioSystem::Get().voicesInUse(), 0) << "the walk's tones";

    // Another tab stops the walk; its tones fall silent the next frame.
    gm->theGUI->SelectItemQX("ItemHelp");
    loop.step();
    EXPECT_FALSE(gm->randomWalk);
    EXPECT_TRUE(log.contains("[WALK_GATE] tab 'ItemInfo' -> 'ItemHelp' : walk stopped"));
    loop.step();
    for (auto& s : player->shepardSources) EXPECT_FALSE(s->isPlaying());
}

TEST_F(Walks, TheDemosChainMovesWithoutRestAndStopTheWalk) {
    gm->randomWalk = true;
    gm->DemoClickPlanet();
    EXPECT_FALSE(gm->randomWalk);
    EXPECT_TRUE(gm->demoModePlanet);
    // At half a second a move, 240 frames (four seconds) have room for about eight; six leaves
    // some slack.
    Pilot::timeToGo = 0.5f;
    std::set<std::pair<int, int>> steps;
    float a = Pilot::Alpha, t = Pilot::Theta;
    int moves = 0;
    bool was = false;
    for (int f = 0; f < 240; ++f) {
        loop.step();
        if (!Pilot::isMoving && was) {
            // Each difference runs from the previous arrival, so it is a single move. Rounding
            // absorbs the float error; the angles must run on past a full turn, since a wrap from
            // 240 to 0 would read as -240.
            steps.insert({static_cast<int>(std::lround(Pilot::Alpha - a)), static_cast<int>(std::lround(Pilot::Theta - t))});
            a = Pilot::Alpha;
            t = Pilot::Theta;
            ++moves;
        }
        was = Pilot::isMoving;
    }
    EXPECT_GE(moves, 6) << "a move every half second";
    for (const auto& s : steps)
        EXPECT_TRUE(s == std::make_pair(120, 0) || s == std::make_pair(-120, 0) || s == std::make_pair(0, 90) ||
                    s == std::make_pair(0, -90))
            << s.first << "," << s.second;
    EXPECT_TRUE(Pilot::demoModePlanet);

    gm->DemoClickChicken();
    EXPECT_FALSE(gm->demoModePlanet);
    LogCapture log;
    loop.step(120);
    // Which of the three is pressed does not matter, so their counts are added.
    const int presses = log.count("[P_CLICK]") + log.count("[L_CLICK]") + log.count("[R_CLICK]");
    EXPECT_GE(presses, 2);
    gm->DemoClickChicken();
    EXPECT_FALSE(gm->demoModeChicken);
}
