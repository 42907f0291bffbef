// The Orbifold autopilot's choices and moves, on small chord sets and on the room's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "room_fixture.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/progression_logger.hpp"

using namespace museum;
using orbifold_test::Room;
using orbifold_test::RoomOptions;
using orbifold_test::SmallDataSet;

namespace {

// Gives tests a way to set the inherited previous index directly, so a pick can be tried without
// first making a move.
struct TestPilot : OrbifoldAutopilot {
    void SetPrevious(int id) { _previousIndex = id; }
};

// One component plays both parts the autopilot needs from a panel: the redundancy limit and the
// filter's mode, scale and metric. Writing a field raises no event; only SetRedundancyMax does,
// and filterChanged has to be invoked by the test.
struct FakePanel : engine::Component, IRedundancyTarget, IOrbifoldFilterPanel {
    int redundancy = 3;
    bool chordMode = false;
    std::string scale = "Chromatic";
    DistanceMetric metric = DistanceMetric::Manhattan;
    engine::Event<> redundancyChanged, filterChanged;
    int RedundancyMax() const override { return redundancy; }
    void SetRedundancyMax(int v) override {
        redundancy = v;
        redundancyChanged.invoke();
    }
    engine::Event<>& OnRedundancyChanged() override { return redundancyChanged; }
    engine::Event<>& FilterChanged() override { return filterChanged; }
    bool FilterActive() const override { return chordMode; }
    std::string CurrentScaleName() const override { return scale; }
    DistanceMetric CurrentMetric() const override { return metric; }
};

// A room over the given chords, with a test autopilot (and a panel when asked) and the
// settings and progression files in a folder of its own.
struct PilotRoom {
    std::filesystem::path dir;
    std::unique_ptr<Room> room;
    TestPilot* pilot = nullptr;
    FakePanel* panel = nullptr;

    // An empty chord list leaves the options' own data set in place. The extra callback has run by
    // the time the constructor ends, so pilot (and panel, when asked for) can be used at once. It
    // works on the Room it is handed because the member room is still null until make_unique
    // returns.
    explicit PilotRoom(const std::vector<std::vector<int>>& chords, bool withPanel = false) {
        dir = std::filesystem::temp_directory_path() /
              ("zelm-orbifold-pilot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // A parameterised test's name contains a slash, so the folder can be nested and its
        // parents have to be created too.
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        RoomOptions o;
        if (!chords.empty()) o.dataSet = SmallDataSet(chords);
        o.extra = [this, withPanel](Room& r) {
            pilot = engine::GameObject::Create("OrbifoldAutopilot")->AddComponent<TestPilot>();
            pilot->orbifoldRenderer = r.renderer;
            if (withPanel) {
                panel = engine::GameObject::Create("Panel")->AddComponent<FakePanel>();
                pilot->redundancyTarget = panel;
            }
        };
        room = std::make_unique<Room>(o);
    }

    // Draws again and again from the same state without moving, and collects the distinct results,
    // including -1 when there is no candidate. With three equally likely candidates, 300
    // independent draws miss a given one with a chance of (2/3)^300, about 10^-53.
    std::set<int> Picks(int draws = 300) {
        std::set<int> out;
        for (int i = 0; i < draws; ++i) out.insert(pilot->PickNextAutopilotState());
        return out;
    }
    // Reads the file afresh on each call. ProgressionLogger::Instance must exist, so the autopilot
    // has to have been switched on first.
    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        std::ifstream in(ProgressionLogger::Instance->CurrentFile());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

}  // namespace

TEST(OrbifoldAutopilot, CommonPitchClassesMatchEachNoteOnce) {
    struct Case {
        std::vector<int> a, b;
        int common;
    };
    // Notes are compared modulo 12 and each is used up by its match. {0, 0, 4, 7} and {0, 4, 7, 7}
    // pair one 0, one 4 and one 7, which gives 3; the second 0 and the second 7 find no partner.
    // {12, 4} and {0, 16} both reduce to 0 and 4, which gives 2.
    for (const Case& k : {Case{{0, 4, 7, 11}, {0, 4, 7, 10}, 3}, Case{{0, 0, 4, 7}, {0, 4, 7, 7}, 3},
                          Case{{0, 0, 0, 0}, {0, 4, 7, 11}, 1}, Case{{12, 4}, {0, 16}, 2}, Case{{}, {0}, 0}})
        EXPECT_EQ(OrbifoldAutopilot::CommonPitchClasses(k.a, k.b), k.common);
}

// The current chord (first) is {0, 4, 7, 11} in every set.
struct PickCase {
    std::string name;
    std::vector<std::vector<int>> chords;
    // State ids are positions in chords; -1 means there is no previous chord.
    int previous;
    std::set<int> picks;
};
class OrbifoldAutopilotPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(OrbifoldAutopilotPick, PrefersOneVoiceMovesAndFallsBackOnlyWhenNoneIsLeft) {
    const PickCase& k = GetParam();
    PilotRoom p(k.chords);
    // The picks are worked out from chord 0, so the room has to start there.
    ASSERT_EQ(p.room->nav->CurrentStateId, 0);
    p.pilot->SetPrevious(k.previous);
    EXPECT_EQ(p.Picks(), k.picks) << k.chords.size() << " chords, previous " << k.previous;
}
// {0, 2, 5, 9} shares only the 0 with the current chord, while the other neighbours share three
// notes and so move one voice. With 2 as the previous chord, 1 and 3 remain. Avoiding the previous
// chord outranks the short move: when 1 is both the previous chord and the only one-voice move,
// the distant 2 is picked.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrbifoldAutopilotPick,
    ::testing::Values(
        PickCase{"OneVoiceMovesOnly", {{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 3, 7, 11}, {0, 4, 8, 11}, {0, 2, 5, 9}}, -1, {1, 2, 3}},
        PickCase{"NotThePrevious", {{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 3, 7, 11}, {0, 4, 8, 11}, {0, 2, 5, 9}}, 2, {1, 3}},
        // the previous chord is not gone back to ...
        PickCase{"FurtherMoveOverThePrevious", {{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 2, 5, 9}}, 1, {2}},
        PickCase{"FurtherMoveWhenAlone", {{0, 4, 7, 11}, {0, 2, 5, 9}}, -1, {1}},
        // ... unless nothing else is left
        PickCase{"ThePreviousWhenNothingElse", {{0, 4, 7, 11}, {0, 2, 5, 9}}, 1, {1}},
        PickCase{"NoneWithoutNeighbours", {{0, 4, 7, 11}}, -1, {-1}}),
    [](const auto& info) { return info.param.name; });

TEST(OrbifoldAutopilot, ChordsTheRendererHidesAreNeverCandidates) {
    PilotRoom p({{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 3, 7, 11}, {0, 4, 8, 11}});
    // All three neighbours are one-voice moves, so only the filter can tell them apart; {0, 4, 7,
    // 10} is the one Dom7 among them.
    p.room->renderer->SetActiveFilters({ChordType::Dom7});
    EXPECT_EQ(p.Picks(), std::set<int>{1});
}

struct AlternateCase {
    std::string name;
    std::vector<std::vector<int>> chords;
    AutopilotManager::SelectionMode mode;
    std::set<int> picks;
};
class OrbifoldAutopilotAlternate : public ::testing::TestWithParam<AlternateCase> {};

TEST_P(OrbifoldAutopilotAlternate, AvoidsMovingTheSameVoiceTwiceUnlessNothingRemains) {
    const AlternateCase& k = GetParam();
    PilotRoom p(k.chords);
    AutopilotManager::Instance()->SetSelectionMode(k.mode);
    // Switching on has to come before the move: it makes chord 0 the previous one, which keeps 0
    // out of the picks after the arrival at 1.
    p.pilot->SetActive(true);  // the chord it starts from counts as the previous one
    p.pilot->ExecuteMove(1);   // B to Bb: the voice in slot 3
    EXPECT_EQ(p.pilot->LastMovedSlotIndex(), 3);
    p.room->Settle();
    ASSERT_EQ(p.room->nav->CurrentStateId, 1);
    EXPECT_EQ(p.room->nav->CurrentSlotPitches(), (std::array<int, 4>{0, 4, 7, 10}));
    EXPECT_EQ(p.Picks(), k.picks) << AutopilotManager::Name(k.mode) << " " << k.chords.size();
}
// Seen from chord 1, {0, 4, 7, 10}: chord 2 lowers slot 3 again (10 to 9), while chord 3 moves
// slot 1 (4 to 3). Alternate therefore leaves only 3, and Random allows both.
const std::vector<std::vector<int>> k_WithOtherVoice{{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 4, 7, 9}, {0, 3, 7, 10}};
// Here chord 2 is the only way on besides going back to 0, so Alternate has to accept slot 3 a
// second time.
const std::vector<std::vector<int>> k_SameVoiceOnly{{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 4, 7, 9}};
INSTANTIATE_TEST_SUITE_P(
    Cases, OrbifoldAutopilotAlternate,
    ::testing::Values(AlternateCase{"AlternateMovesAnotherVoice", k_WithOtherVoice, AutopilotManager::SelectionMode::Alternate, {3}},
                      AlternateCase{"RandomMovesAnyVoice", k_WithOtherVoice, AutopilotManager::SelectionMode::Random, {2, 3}},
                      AlternateCase{"AlternateMovesTheSameVoiceWhenAlone", k_SameVoiceOnly,
                                    AutopilotManager::SelectionMode::Alternate, {2}}),
    [](const auto& info) { return info.param.name; });

TEST(OrbifoldAutopilot, RedundancyLimitZeroNeverPicksADoubledChord) {
    PilotRoom p({{0, 0, 4, 7}, {0, 0, 4, 8}, {0, 0, 3, 7}, {0, 4, 7, 9}, {0, 2, 4, 7}}, true);
    ASSERT_EQ(p.room->nav->CurrentStateId, 0);
    // Each neighbour shares three notes with the current chord, so the limit alone decides. The
    // field is set without an event, so the pick has to read the limit at the time of the draw.
    // Chords 1 and 2 double the 0, which a limit of 0 rules out and a limit of 1 allows.
    p.panel->redundancy = 0;
    EXPECT_EQ(p.Picks(), (std::set<int>{3, 4}));
    p.panel->redundancy = 1;
    EXPECT_EQ(p.Picks(), (std::set<int>{1, 2, 3, 4}));
}

TEST(OrbifoldAutopilot, HeatAfterTwoArrivalsWeightsTheDraw) {
    PilotRoom p({{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 0, 4, 7}, {0, 4, 6, 10}});
    p.pilot->SetActive(true);
    for (float h : p.pilot->Heat()) EXPECT_EQ(h, 0.0f);
    p.pilot->ExecuteMove(0);
    for (int pc = 0; pc < 12; ++pc) EXPECT_FLOAT_EQ(p.pilot->Heat()[pc], (pc == 0 || pc == 4 || pc == 7 || pc == 11) ? 0.5f : 0);
    // Each move first scales the old heat by 0.85, then adds 0.5 to the classes of the new chord.
    // Classes 0, 4 and 7 go from 0.5 to 0.425 + 0.5 = 0.925, the new 10 gets 0.5, and 11 only
    // fades to 0.425. This shows before the room has settled.
    p.pilot->ExecuteMove(1);
    const auto& h = p.pilot->Heat();
    for (int pc : {0, 4, 7}) EXPECT_FLOAT_EQ(h[pc], 0.925f);
    EXPECT_FLOAT_EQ(h[10], 0.5f);
    EXPECT_FLOAT_EQ(h[11], 0.425f);
    // The weight is 1 / (1 + the heat summed over the chord's notes). {0, 0, 4, 7} sums to 4 ×
    // 0.925 = 3.7; {0, 4, 6, 10} sums to 0.925 + 0.925 + 0 + 0.5 = 2.35.
    EXPECT_FLOAT_EQ(p.pilot->HeatWeight(2), 1 / 4.7f);  // the doubled C counts twice
    EXPECT_FLOAT_EQ(p.pilot->HeatWeight(3), 1 / 3.35f);
    p.room->Settle();
    ASSERT_EQ(p.room->nav->CurrentStateId, 1);

    // From {0, 4, 7, 10} the candidates are 2 and 3 (0 was the start); drawn by weight.
    std::map<int, int> drawn;
    // The expected share of chord 2 is about 0.416. Over 4000 draws its standard deviation is
    // about 0.008, so the tolerance of 0.04 is five of these wide and still excludes the 0.5 of an
    // unweighted draw.
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) ++drawn[p.pilot->PickNextAutopilotState()];
    ASSERT_EQ(drawn.size(), 2u);
    const double expected = (1 / 4.7) / (1 / 4.7 + 1 / 3.35);
    EXPECT_NEAR(drawn[2] / double(draws), expected, 0.04);
}

TEST(OrbifoldAutopilot, MovesHandTheVoiceOrderAndLogTheChord) {
    engine::LogCapture log;
    PilotRoom p({{0, 4, 7, 11}, {0, 4, 7, 10}, {2, 5, 9, 10}});
    p.pilot->SetActive(true);
    // The sequence number is static and carries on from earlier tests in the same process, so the
    // expected numbers count from here.
    const int seq = OrbifoldAutopilot::AutopilotLogSeq;
    p.pilot->ExecuteMove(1);
    EXPECT_TRUE(log.contains(engine::Format("[Autopilot] CHORD seq={0} id=1 notes=[0,4,7,10]", seq + 1)));
    p.room->Settle();
    // Not a one-voice move: the target's notes, sounded afresh.
    p.pilot->ExecuteMove(2);
    // {0, 4, 7, 10} and {2, 5, 9, 10} share only the 10, so no single slot moved and the index is
    // -1.
    EXPECT_EQ(p.pilot->LastMovedSlotIndex(), -1);
    EXPECT_EQ(std::vector<int>(p.pilot->SlotPitches().begin(), p.pilot->SlotPitches().end()),
              (std::vector<int>{2, 5, 9, 10}));
    EXPECT_TRUE(log.contains(engine::Format("[Autopilot] CHORD seq={0} id=2 notes=[2,5,9,10]", seq + 2)));
    p.room->Settle();
    EXPECT_EQ(p.room->nav->CurrentStateId, 2);
    // Without a panel the header shows Scale Mode, Chromatic and redundancy 0. The chord the
    // autopilot starts from is not written; only the two moves are.
    EXPECT_EQ(p.FileLines(), (std::vector<std::string>{"Scale Mode, Chromatic, redundancy 0, selection Random, rate 1/loop",
                                                       "0 4 7 10", "2 5 9 10"}));
}

TEST(OrbifoldAutopilot, HeaderLineNamesModeScaleRedundancyMetricSelectionAndRate) {
    using Mode = AutopilotManager::SelectionMode;
    using Rate = AutopilotManager::AutopilotRate;
    struct Case {
        bool chordMode;
        int redundancy;
        Mode mode;
        Rate rate;
        std::string line;
    };
    PilotRoom p({{0, 4, 7, 11}, {0, 4, 7, 10}}, true);
    p.panel->scale = "Diatonic D";
    p.panel->metric = DistanceMetric::OptimalMatching;
    for (const Case& k : {
             Case{false, 1, Mode::Random, Rate::OncePerLoop, "Scale Mode, Diatonic D, redundancy 1, selection Random, rate 1/loop"},
             Case{true, 2, Mode::Alternate, Rate::OncePerBar,
                  "Chord Mode, selected chord types, redundancy 2, metric OptimalMatching, selection Alternate, rate 1/2loop"},
             Case{false, 3, Mode::Alternate, Rate::TwicePerBar, "Scale Mode, Diatonic D, redundancy 3, selection Alternate, rate 2/bar"},
             Case{true, 0, Mode::Random, Rate::ThreePerLoop,
                  "Chord Mode, selected chord types, redundancy 0, metric OptimalMatching, selection Random, rate 3/loop"},
         }) {
        // The fields change without any event, so BuildHeaderLine has to read them on each call.
        // The scale appears only in Scale Mode and the metric only in Chord Mode.
        p.panel->chordMode = k.chordMode;
        p.panel->redundancy = k.redundancy;
        AutopilotManager::Instance()->SetSelectionMode(k.mode);
        AutopilotManager::Instance()->SetRate(k.rate);
        EXPECT_EQ(p.pilot->BuildHeaderLine(), k.line);
    }

    // The panel's filter changes reach the autopilot only while it is on.
    p.panel->filterChanged.invoke();
    EXPECT_FALSE(ProgressionLogger::Instance && ProgressionLogger::Instance->HasOpenSession());
    p.pilot->SetActive(true);
    p.panel->filterChanged.invoke();
    // One header from switching on and one from the filter change; the current chord stays
    // visible, so no chord line follows.
    EXPECT_EQ(p.FileLines().size(), 2u);
}

TEST(OrbifoldAutopilot, AFilterThatHidesTheCurrentChordMovesAtOnce) {
    engine::LogCapture log;
    // With no panel to raise the event, the test calls OnFilterChanged itself after changing the
    // renderer's filters.
    PilotRoom p({});
    Room& room = *p.room;
    p.pilot->SetActive(true);
    room.loop.step(30);
    const int start = room.nav->CurrentStateId;
    const int seq = OrbifoldAutopilot::AutopilotLogSeq;

    // Still visible: nothing moves.
    room.renderer->SetActiveFilters({ChordType::Maj7, ChordType::Dom7});
    p.pilot->OnFilterChanged();
    EXPECT_EQ(OrbifoldAutopilot::AutopilotLogSeq, seq);
    EXPECT_FALSE(room.nav->IsMoving);

    room.renderer->SetActiveFilters({ChordType::Dom7});
    p.pilot->OnFilterChanged();
    ASSERT_EQ(OrbifoldAutopilot::AutopilotLogSeq, seq + 1);
    // The next tick still lies ahead, which shows that the filter change caused this move and not
    // the clock.
    EXPECT_LT(p.pilot->AbsoluteSub(), p.pilot->NextTickSub());  // no tick has come yet
    EXPECT_TRUE(room.nav->IsMoving);
    room.Settle();
    const int now = room.nav->CurrentStateId;
    EXPECT_NE(now, start);
    EXPECT_EQ(room.State(now)->chordType, ChordType::Dom7);
    // Even this forced move changes one voice only: three of the four notes are kept.
    EXPECT_EQ(OrbifoldAutopilot::CommonPitchClasses(room.State(start)->notes, room.State(now)->notes), 3);
    EXPECT_TRUE(log.contains(engine::Format("[Autopilot] CHORD seq={0} id={1} ", seq + 1, now)));
    // Header from switching on, header from the first filter change, which moved nothing, then the
    // second change's header and its chord: four lines.
    EXPECT_EQ(p.FileLines().size(), 4u);  // header at the start and at each change, one chord
}
