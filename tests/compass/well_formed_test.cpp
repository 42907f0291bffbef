// The well-formed-scale pilot and its step word: the orbit and stack rules, the click rules,
// direction, mirror and root moves, the events' order, and the word with its glow, its
// record and its override.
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

// The circle in the well-formed pilot, with a player that only counts requests.
struct WF : Circle {
    RecordingPlayer* player = nullptr;
    WF()
        : Circle([](Circle& c) { RecordingPlayer::Place(c.room); }) {
        player = engine::FindObjectOfType<RecordingPlayer>();
        controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    }
    WellFormedSelector* wf() const { return room.wf; }
    ChristoffelWordDisplay* word() const { return room.word; }
    std::string shown() const { return room.word->wordText->text(); }
    // Root and generator by two clicks, then the stack count.
    void build(int root, int generatorPc, int stacks) {
        wf()->Reset();
        click(root);
        click(generatorPc);
        wf()->SetStackCount(stacks);
    }
};

struct WordRecorder : ICompassSessionRecorder {
    int scales = 0;
    void RecordModeUsed(const std::string&) override {}
    void RecordGISChain() override {}
    void RecordWFScale() override { ++scales; }
    void RecordOrientationGag() override {}
};

}  // namespace

TEST(WellFormedSelector, OrbitAndStackRulesForCoprimeAndSharedGenerators) {
    struct Case {
        int root, generatorPc;
        int orbit, maxStacks;
        int ask;          // SetStackCount
        int stacks;       // what it keeps
        Pcs scale, down, mirrored;
    };
    const std::vector<Case> cases{
        {0, 7, 12, 11, 2, 2, {0, 7, 2}, {0, 5, 10}, {0, 5, 10}},
        {0, 7, 12, 11, 40, 11, {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5}, {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7},
         {0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7}},
        {0, 4, 3, 2, 5, 2, {0, 4, 8}, {0, 8, 4}, {0, 8, 4}},
        {0, 4, 3, 2, 0, 1, {0, 4}, {0, 8}, {0, 8}},
        {3, 9, 2, 1, 3, 1, {3, 9}, {3, 9}, {3, 9}},            // the tritone: one step only
        {5, 8, 4, 3, -2, 1, {5, 8}, {5, 2}, {5, 2}},           // generator 3
        {11, 0, 12, 11, 3, 3, {11, 0, 1, 2}, {11, 10, 9, 8}, {11, 10, 9, 8}},
        {2, 0, 6, 5, 9, 5, {2, 0, 10, 8, 6, 4}, {2, 4, 6, 8, 10, 0}, {2, 4, 6, 8, 10, 0}},   // generator 10
    };
    WF c;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.root) + "->" + std::to_string(k.generatorPc) + " ask " + std::to_string(k.ask));
        c.build(k.root, k.generatorPc, k.ask);
        EXPECT_EQ(c.wf()->OrbitSize(), k.orbit);
        EXPECT_EQ(c.wf()->MaxStackCount(), k.maxStacks);
        EXPECT_EQ(c.wf()->StackCount(), k.stacks);
        EXPECT_EQ(c.wf()->GetScalePitchClasses(), k.scale);
        EXPECT_EQ(c.wf()->CanAdd(), k.stacks < k.maxStacks);
        EXPECT_EQ(c.wf()->CanRemove(), k.stacks > 1);
        c.wf()->ToggleDirection();
        EXPECT_EQ(c.wf()->GetScalePitchClasses(), k.down);
        c.wf()->ToggleDirection();
        c.wf()->ToggleSymmetric();
        EXPECT_EQ(c.wf()->GetScalePitchClasses(), k.mirrored);
    }
    EXPECT_EQ(WellFormedSelector::Gcd(12, 8), 4);
    EXPECT_EQ(WellFormedSelector::Gcd(7, 12), 1);
    EXPECT_EQ(WellFormedSelector::Gcd(0, 12), 12);
}

TEST(WellFormedSelector, AddAndRemoveStopAtTheEndsAndEveryChangePlays) {
    WF c;
    c.build(0, 7, 1);
    const int before = c.player->wfScaleRequests;
    c.wf()->RemoveStack();   // at one step: nothing
    EXPECT_EQ(c.wf()->StackCount(), 1);
    EXPECT_EQ(c.player->wfScaleRequests, before);
    for (int i = 0; i < 15; ++i) c.wf()->AddStack();
    EXPECT_EQ(c.wf()->StackCount(), 11);
    EXPECT_EQ(c.player->wfScaleRequests, before + 10);
    EXPECT_EQ(c.wf()->GetScalePitchClasses().size(), 12u);
    // The same count again still announces and plays.
    int changes = 0;
    c.wf()->OnSelectionChanged.add([&] { ++changes; });
    c.wf()->SetStackCount(11);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c.player->wfScaleRequests, before + 11);
}

TEST(WellFormedSelector, ClicksPickRootThenGeneratorAndEveryLaterClickIsIgnored) {
    WF c;
    std::vector<std::string> order;
    c.wf()->OnSelectionChanged.add([&] { order.push_back("changed"); });
    c.wf()->OnReset.add([&] { order.push_back("reset"); });
    c.quark(5)->SetRole("A");   // left over from another pilot: dimmed away
    c.click(3);
    EXPECT_EQ(c.wf()->Root(), c.quark(3));
    EXPECT_EQ(c.quark(3)->Role(), "Root");
    EXPECT_EQ(c.quark(5)->Role(), "");
    EXPECT_EQ(c.wf()->Generator(), -1);
    c.click(3);   // the root again, before a generator: ignored
    EXPECT_EQ(c.wf()->Generator(), -1);
    EXPECT_EQ(c.player->wfScaleRequests, 0);
    c.click(1);
    EXPECT_EQ(c.wf()->Generator(), 10);
    EXPECT_EQ(c.wf()->StackCount(), 1);
    EXPECT_EQ(c.quark(1)->Role(), "");   // the generator quark carries no mark
    EXPECT_EQ(c.player->wfScaleRequests, 1);
    c.click(8);
    c.click(3);
    EXPECT_EQ(c.wf()->Generator(), 10);
    EXPECT_EQ(c.wf()->Root(), c.quark(3));
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "changed"}));
    // Reset: every role cleared, the reset heard before the change.
    c.wf()->Reset();
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "changed", "reset", "changed"}));
    EXPECT_EQ(c.wf()->Root(), nullptr);
    EXPECT_EQ(c.quark(3)->Role(), "");
    EXPECT_TRUE(c.wf()->DirectionUp());
    // Direction toggles without a root; symmetry needs a generator.
    c.wf()->ToggleDirection();
    EXPECT_FALSE(c.wf()->DirectionUp());
    c.wf()->ToggleSymmetric();
    EXPECT_FALSE(c.wf()->Symmetric());
}

TEST(WellFormedSelector, MovingTheRootCarriesTheWholeScaleSilently) {
    WF c;
    c.build(0, 7, 2);
    const int plays = c.player->wfScaleRequests;
    c.wf()->SetRootToPc(2);
    EXPECT_EQ(c.wf()->GetScalePitchClasses(), (Pcs{2, 9, 4}));
    EXPECT_EQ(c.quark(2)->Role(), "Root");
    EXPECT_EQ(c.quark(0)->Role(), "");
    EXPECT_EQ(c.player->wfScaleRequests, plays);
    c.wf()->SetRootToPc(2);    // already the root
    c.wf()->SetRootToPc(12);   // no quark there
    EXPECT_EQ(c.wf()->Root(), c.quark(2));
    // The ordered play sorts upward from the root and asks for the closure on it.
    c.wf()->PlayScaleOrdered();
    ASSERT_FALSE(c.player->played.empty());
    EXPECT_EQ(c.player->played.back(), (Pcs{2, 4, 9}));
    EXPECT_TRUE(c.player->closures.back());
    // Before a generator a root move dims the others again.
    c.wf()->Reset();
    c.click(4);
    c.quark(9)->SetRole("B");
    c.wf()->SetRootToPc(6);
    EXPECT_EQ(c.quark(9)->Role(), "");
    EXPECT_EQ(c.quark(4)->Role(), "");
    EXPECT_EQ(c.quark(6)->Role(), "Root");
}

TEST(StepWord, WordsGlowAndRecordOnceOnEachEntryIntoAWellFormedWord) {
    WordRecorder rec;
    ICompassSessionRecorder::Current = &rec;
    WF c;
    engine::LogCapture log;
    struct Step {
        int stacks;
        const char* word;
        bool highlighted;
        int recorded;   // scales recorded so far
    };
    // Root 0, generator 7: ab, abb, abac, aabab, aabaac, aaabaab, ...
    const std::vector<Step> steps{
        {1, "ab", true, 1},       {2, "abb", true, 1},   {3, "abac", false, 1},    {4, "aabab", true, 2},
        {5, "aabaac", false, 2},  {6, "aaabaab", true, 3}, {7, "aabbabba", true, 3}, {11, "aaaaaaaaaaaa", true, 3},
        {6, "aaabaab", true, 3},  {3, "abac", false, 3}, {4, "aabab", true, 4},
    };
    c.click(0);
    EXPECT_EQ(c.shown(), "");
    c.click(7);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stacks);
        c.wf()->SetStackCount(s.stacks);
        EXPECT_EQ(c.shown(), s.word);
        EXPECT_EQ(c.word()->Highlighted(), s.highlighted);
        EXPECT_FLOAT_EQ(c.word()->TargetScale(), s.highlighted ? c.word()->largeScale : c.word()->smallScale);
        EXPECT_EQ(rec.scales, s.recorded);
    }
    EXPECT_TRUE(log.contains("[ChristoffelWordDisplay] word='abac' distinct=3 highlight=False"));
    EXPECT_TRUE(log.contains("[ChristoffelWordDisplay] word='aabab' distinct=2 highlight=True"));
    // The glow fades back to the normal colour.
    EXPECT_GT(c.word()->GlowRemaining(), 0);
    c.loop.runFor(0.7);
    EXPECT_EQ(c.word()->wordText->color, c.word()->normalColor);

    // Other generators: the tritone's one step, the whole tone's six equal steps.
    c.build(0, 6, 1);
    EXPECT_EQ(c.shown(), "aa");
    c.build(0, 2, 5);
    EXPECT_EQ(c.shown(), "aaaaaa");
    EXPECT_EQ(ChristoffelWordDisplay::StepWord({0, 7, 2, 9}, 12), "abac");
    EXPECT_EQ(ChristoffelWordDisplay::StepWord({4}, 12), "");
    ICompassSessionRecorder::Current = nullptr;
}

TEST(StepWord, AResetEmptiesTheWordBeforeItsRefreshAndAnOverrideOutlastsChanges) {
    WF c;
    c.build(0, 7, 4);
    ASSERT_EQ(c.shown(), "aabab");
    // During the reset the display is already empty and small when the change arrives.
    std::string seenAtChange;
    bool highlightedAtChange = true;
    c.wf()->OnSelectionChanged.add([&] {
        seenAtChange = c.shown();
        highlightedAtChange = c.word()->Highlighted();
    });
    c.wf()->Reset();
    EXPECT_EQ(seenAtChange, "");
    EXPECT_FALSE(highlightedAtChange);
    EXPECT_FLOAT_EQ(c.word()->TargetScale(), c.word()->smallScale);

    c.click(0);
    c.click(7);
    c.word()->SetOverride("Bye...");
    c.wf()->SetStackCount(5);
    c.wf()->Reset();
    EXPECT_EQ(c.shown(), "Bye...");
    EXPECT_FLOAT_EQ(c.word()->TargetScale(), c.word()->largeScale);
    c.click(2);
    c.click(9);
    c.wf()->SetStackCount(2);
    EXPECT_EQ(c.shown(), "Bye...");
    c.word()->ClearOverride();
    EXPECT_EQ(c.shown(), "abb");
    // The display grows towards its target and turns to the camera.
    c.loop.runFor(2);
    EXPECT_NEAR(c.word()->wordText->transform()->localScale().x, c.word()->largeScale, 1e-3f);
    const engine::Vector3 toCamera = c.camera->transform()->position() - c.word()->transform()->position();
    EXPECT_LT(engine::Angle(c.word()->transform()->forward(), -toCamera), 0.5f);
}

TEST(StepWord, TheSpinGagShowsItsTextAndGivesTheWordBack) {
    WF c;
    c.build(0, 7, 4);
    c.controller()->SetOrientation(CompassController::Orientation::Horizontal);
    EXPECT_EQ(c.shown(), "Try this one in VR 😉");
    c.wf()->AddStack();   // a change during the gag leaves the text
    EXPECT_EQ(c.shown(), "Try this one in VR 😉");
    c.loop.runFor(10);
    EXPECT_FALSE(c.controller()->SpinGagRunning());
    EXPECT_FALSE(c.word()->OverrideActive());
    EXPECT_EQ(c.shown(), "aabaac");
}
