#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "services/autopilot/autopilot_base.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/music_clock.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using museum::AutopilotBase;
using museum::AutopilotManager;
using museum::MusicClock;
using Rate = AutopilotManager::AutopilotRate;

namespace {

// An autopilot whose picks come from a queue (empty: "none") and that records what it
// was asked, with the absolute count at which it happened.
class ScriptedAutopilot : public AutopilotBase {
public:
    std::deque<int> picks;
    int current = 7;
    std::vector<std::string> tape;

    int PickNextAutopilotState() override {
        int s = picks.empty() ? -1 : picks.front();
        if (!picks.empty()) picks.pop_front();
        tape.push_back("pick " + std::to_string(s) + " @" + std::to_string(AbsoluteSub()));
        return s;
    }
    int GetCurrentSceneIndex() override { return current; }
    void ExecuteMove(int index) override {
        tape.push_back("move " + std::to_string(index) + " @" + std::to_string(AbsoluteSub()));
        current = index;
    }
    int previous() const { return _previousIndex; }
};

struct AutopilotFixture : ::testing::Test {
    TempFolder dir;
    TestLoop loop{1.0f / 48};  // one subdivision a frame at 120 bpm
    ScriptedAutopilot* pilot = nullptr;
    std::vector<std::string> journeys;

    void SetUp() override {
        Application::setPersistentDataPath(dir.path.string());
        loop.start({{"Room", [](Scene&) { GameObject::Create("Pilot")->AddComponent<ScriptedAutopilot>(); }}});
        pilot = GameObject::Find("Pilot")->GetComponent<ScriptedAutopilot>();
        pilot->OnJourneyStart.add([this](int s, float secs) {
            journeys.push_back(std::to_string(s) + " in " + std::to_string(secs).substr(0, 3) + " @" +
                               std::to_string(pilot->AbsoluteSub()));
        });
    }
    // Feeds the scheduler the raw counts, as the clock would raise them.
    void feed(std::initializer_list<int> raws) {
        for (int r : raws) pilot->OnSubdivisionHandler(r);
    }
    void feedRange(int from, int to) {
        for (int r = from; r <= to; ++r) pilot->OnSubdivisionHandler(r);
    }
};

using AutopilotSchedule = AutopilotFixture;

}  // namespace

TEST_F(AutopilotSchedule, FirstTickIsTheNextLoopStartAnnouncedOneBeatEarlier) {
    pilot->SetActive(true);
    EXPECT_EQ(pilot->previous(), 7);
    pilot->picks = {30, 31};
    feed({50});  // activation at raw count 50
    EXPECT_EQ(pilot->NextTickSub(), 192);
    feedRange(51, 192);
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick 30 @168", "move 30 @192"}));
    EXPECT_EQ(journeys, (std::vector<std::string>{"30 in 0.5 @168"}));
    EXPECT_EQ(pilot->previous(), 30);
    EXPECT_EQ(pilot->ScheduledJourneyState(), -1);
    EXPECT_EQ(pilot->NextTickSub(), 384);

    // A frame that jumps into the window announces at the first count inside it.
    pilot->SetActive(true);
    pilot->tape.clear();
    pilot->picks = {40};
    feed({10, 100, 170, 200});
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick 40 @170", "move 40 @200"}));
}

TEST_F(AutopilotSchedule, TicksFollowTheRateOnTheGridOfTheFirst) {
    AutopilotManager* m = AutopilotManager::Instance();
    ASSERT_NE(m, nullptr);
    pilot->SetActive(true);
    pilot->picks = {1, 2, 3, 4, 5};
    feedRange(0, 192);  // first tick at 192 with the default rate
    m->SetRate(Rate::TwicePerBar);
    EXPECT_EQ(pilot->NextTickSub(), 384);  // read at the tick: the change waits for the pending one
    feedRange(193, 384);
    EXPECT_EQ(pilot->NextTickSub(), 432);
    feedRange(385, 528);
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick 1 @168", "move 1 @192", "pick 2 @360", "move 2 @384",
                                                     "pick 3 @408", "move 3 @432", "pick 4 @456", "move 4 @480",
                                                     "pick 5 @504", "move 5 @528"}));

    // Straight after a tick at 192 with the rate already twice a bar: 240, 288, 336.
    pilot->SetActive(true);
    pilot->tape.clear();
    pilot->picks = {6, 7, 8, 9};
    feed({0, 168, 192});  // the first tick still waits for the loop start
    feed({216, 240, 264, 288, 312, 336});
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick 6 @168", "move 6 @192", "pick 7 @216", "move 7 @240",
                                                     "pick 8 @264", "move 8 @288", "pick 9 @312", "move 9 @336"}));
}

TEST_F(AutopilotSchedule, UnwrappingTheClocksCounts) {
    struct Case { std::vector<int> raws; int absolute; };
    const std::vector<Case> cases = {
        {{190, 191, 0}, 192},   // a 192-subdivision loop restarts: one step on
        {{140, 143, 0}, 192},   // a shorter loop wraps with a jump: 143 -> 0 advances 49
        {{50, 60}, 60},         // the first count is taken as it is
        {{500, 10}, 202},       // the time source changed: the count moves back
    };
    for (const Case& c : cases) {
        pilot->SetActive(true);
        for (int r : c.raws) pilot->OnSubdivisionHandler(r);
        EXPECT_EQ(pilot->AbsoluteSub(), c.absolute) << c.raws.front();
    }

    // After the backwards move the next tick waits until the count reaches it again.
    pilot->SetActive(true);
    pilot->tape.clear();
    pilot->picks = {11};
    feed({300, 370});  // next tick at 384, announced at 370
    feed({10});        // source change: 370 + (10 - 370 + 192)
    EXPECT_EQ(pilot->AbsoluteSub(), 202);
    EXPECT_EQ(pilot->NextTickSub(), 384);
    feed({100});  // 292
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick 11 @370"}));
    feed({192});  // 384
    EXPECT_EQ(pilot->tape.back(), "move 11 @384");
}

TEST_F(AutopilotSchedule, SkippedWindowsRefusedPicksAndSwitchingOff) {
    // A frame that skips the whole window: no announcement, no move, the next tick as usual.
    pilot->SetActive(true);
    pilot->picks = {5};
    feed({100, 200});
    EXPECT_TRUE(pilot->tape.empty());
    EXPECT_EQ(pilot->NextTickSub(), 384);

    // A refused pick is retried inside the window; nothing chosen means no move.
    pilot->SetActive(true);
    pilot->picks = {-1, -1};
    feed({0, 168, 169});
    pilot->picks = {9};
    feed({170, 171, 192});
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick -1 @168", "pick -1 @169", "pick 9 @170", "move 9 @192"}));
    pilot->tape.clear();
    feed({360, 361, 384});  // queue empty: every pick refused
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick -1 @360", "pick -1 @361"}));
    EXPECT_EQ(pilot->current, 9);

    // Switching off forgets the announced state, and a switched-off pilot never moves.
    pilot->picks = {12};
    feed({552});
    EXPECT_EQ(pilot->ScheduledJourneyState(), 12);
    pilot->SetActive(false);
    EXPECT_EQ(pilot->ScheduledJourneyState(), -1);
    pilot->tape.clear();
    feed({576, 600});
    EXPECT_TRUE(pilot->tape.empty());
}

// The whole chain through the scene's clock: the autopilot subscribes itself, ticks on the
// frames' subdivisions, and lets go of the clock while disabled.
TEST(AutopilotClock, TicksOnTheScenesClockAndFollowsItsComponentState) {
    TempFolder dir;
    Application::setPersistentDataPath(dir.path.string());
    TestLoop loop(1.0f / 48);
    loop.start({{"Room", [](Scene&) {
        auto* p = GameObject::Create("Pilot")->AddComponent<ScriptedAutopilot>();
        p->startActive = true;
        p->picks = {3, 4, 5};
    }}});
    auto* pilot = GameObject::Find("Pilot")->GetComponent<ScriptedAutopilot>();
    loop.step();
    ASSERT_TRUE(pilot->IsActive());
    ASSERT_TRUE(pilot->IsSubscribed());
    MusicClock* clock = MusicClock::Instance();
    EXPECT_EQ(clock->gameObject()->name(), "MusicClock (auto)");
    EXPECT_EQ(clock->OnSubdivision.size(), 1u);
    loop.runUntil([&] { return pilot->tape.size() >= 2; }, 400);
    EXPECT_EQ(pilot->tape, (std::vector<std::string>{"pick 3 @168", "move 3 @192"}));
    EXPECT_EQ(clock->currentSubdivision, 192);

    pilot->setEnabled(false);
    EXPECT_FALSE(pilot->IsSubscribed());
    EXPECT_EQ(clock->OnSubdivision.size(), 0u);
    loop.step(200);
    EXPECT_EQ(pilot->tape.size(), 2u);
    pilot->setEnabled(true);  // unwrapping goes on from the last raw count
    EXPECT_TRUE(pilot->IsSubscribed());
    loop.step();
    EXPECT_EQ(pilot->AbsoluteSub(), clock->currentSubdivision);
    loop.runUntil([&] { return pilot->tape.size() >= 4; }, 400);
    EXPECT_EQ(pilot->tape.back(), "move 4 @576");  // 384 passed while disabled

    pilot->SetActive(false);
    EXPECT_EQ(clock->OnSubdivision.size(), 0u);
    GameObject* go = pilot->gameObject();
    pilot->SetActive(true);
    Destroy(go);
    loop.step();
    EXPECT_EQ(clock->OnSubdivision.size(), 0u);
}

TEST(AutopilotClock, WithoutAClockItWarnsAndDoesNotSubscribe) {
    LogCapture cap;
    ScriptedAutopilot free;  // not in a playing scene: no clock can be had
    free.SetActive(true);
    EXPECT_FALSE(free.IsSubscribed());
    EXPECT_EQ(cap.count("[ScriptedAutopilot] MusicClock not found — autopilot won't tick."), 1);
}

TEST(AutopilotHelpers, FindChangedPitchClasses) {
    struct Case { std::vector<int> from, to; int result, departing, arriving; };
    const std::vector<Case> cases = {
        {{0, 4, 7, 11}, {0, 4, 7, 10}, 1, 11, 10},
        {{0, 0, 4, 7}, {0, 4, 7, 7}, 1, 0, 7},
        {{0, 4, 7, 10}, {10, 7, 4, 0}, 0, -1, -1},  // order does not matter
        {{12, 16, 19, 23}, {0, 4, 7, -2}, 1, 11, 10},  // counted mod 12, negatives too
        {{0, 1, 2, 3}, {6, 7, 8, 3}, 3, 0, 6},
        {{0, 4, 7}, {0, 4, 7, 10}, 1, -1, 10},  // lists of different lengths
        {{}, {}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        int dep = 99, arr = 99;
        EXPECT_EQ(AutopilotBase::FindChangedPitchClasses(c.from, c.to, dep, arr), c.result);
        EXPECT_EQ(dep, c.departing);
        EXPECT_EQ(arr, c.arriving);
    }
}

TEST(AutopilotHelpers, PickRandomAndPickNearest) {
    EXPECT_EQ(AutopilotBase::PickRandom({}), -1);
    std::vector<int> three{4, 8, 15};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(AutopilotBase::PickRandom(three));
    EXPECT_EQ(seen, (std::set<int>{4, 8, 15}));

    auto from = [](std::vector<float> d) { return [d](int c) { return d[static_cast<std::size_t>(c)]; }; };
    auto picks = [](const std::vector<int>& cands, const std::function<float(int)>& fn) {
        std::set<int> out;
        for (int i = 0; i < 200; ++i) out.insert(AutopilotBase::PickNearest(cands, fn));
        return out;
    };
    std::vector<int> ids{0, 1, 2};
    // Ties are within 0.001 of the value that last lowered the best.
    EXPECT_EQ(picks(ids, from({1.0f, 0.9995f, 0.999f})), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(picks({0, 1}, from({1.0f, 0.998f})), (std::set<int>{1}));
    EXPECT_EQ(picks(ids, from({0.5f, 2.0f, 0.5005f})), (std::set<int>{0, 2}));
    EXPECT_EQ(picks(ids, from({3.0f, 1.0f, 2.0f})), (std::set<int>{1}));
    // Distances that are no number are passed over; with none usable there is no pick.
    EXPECT_EQ(picks(ids, from({NAN, 2.0f, INFINITY})), (std::set<int>{1}));
    EXPECT_EQ(AutopilotBase::PickNearest(ids, from({NAN, NAN, NAN})), -1);
    EXPECT_EQ(AutopilotBase::PickNearest({}, from({})), -1);
    EXPECT_EQ(AutopilotBase::PickNearest(ids, nullptr), -1);
}
