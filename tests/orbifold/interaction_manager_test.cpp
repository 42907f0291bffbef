// The pointer's rules over chords: clicks pin and toggle the selection, long presses unpin,
// hover labels linger a second, and the display is told after the state changed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"

using namespace museum;

namespace {

// Records every display call with what the manager reports at that moment.
struct RecordingDisplay : IChordDisplay {
    ChordInteractionManager* m = nullptr;
    std::vector<std::string> calls;
    void Log(const char* what, int id, bool on) {
        calls.push_back(std::string(what) + " " + std::to_string(id) + (on ? " on" : " off") +
                        " [h" + std::to_string(m->IsHovered(id)) + " p" + std::to_string(m->IsPinned(id)) +
                        " s" + std::to_string(m->IsSelected(id)) + "]");
    }
    void SetHoverState(int id, bool on) override { Log("hover", id, on); }
    void SetPinState(int id, bool on) override { Log("pin", id, on); }
    void SetSelectionState(int id, bool on) override { Log("select", id, on); }
    void RefreshNodeLabel(int id) override { Log("refresh", id, true); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

struct ChordInteraction : ::testing::Test {
    engine::TestLoop loop{0.1f};
    ChordInteractionManager* m = nullptr;
    RecordingDisplay display;

    void SetUp() override {
        loop.start({{"Interaction", [this](engine::Scene&) {
                         m = engine::GameObject::Create("ChordInteractionManager")
                                 ->AddComponent<ChordInteractionManager>();
                     }}});
        loop.step();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(ChordInteractionManager::Instance, m);
        display.m = m;
        m->SetDisplay(&display);
    }
    // A press on `down` held for `seconds`, released over `up`.
    void Click(int down, int up, double seconds = 0.2) {
        m->OnPointerPress(down);
        loop.runFor(seconds);
        m->OnPointerRelease(up);
    }
    void Click(int id) { Click(id, id); }
};

}  // namespace

TEST_F(ChordInteraction, ShortClicksPinAndToggleTheSelection) {
    Click(5);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"pin 5 on [h0 p1 s0]", "select 5 on [h0 p1 s1]"}));
    Click(5);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"select 5 off [h0 p1 s0]"}));
    EXPECT_TRUE(m->IsPinned(5));
    Click(5);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"select 5 on [h0 p1 s1]"}));

    // Another chord: the first is deselected and stays pinned.
    Click(9);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"pin 9 on [h0 p1 s0]", "select 5 off [h0 p1 s0]",
                                                         "select 9 on [h0 p1 s1]"}));
    EXPECT_EQ(m->PinnedChordIds(), (std::set<int>{5, 9}));

    // Pressed on one chord, released on another: nothing.
    Click(5, 9);
    Click(3, 9);
    EXPECT_TRUE(display.Take().empty());
    EXPECT_EQ(m->SelectedChordId(), 9);
    EXPECT_EQ(m->PressedChordId(), -1);
}

TEST_F(ChordInteraction, HoldingUnpinsAPinnedChordWhileStillHeldAndTheReleaseDoesNothing) {
    Click(4);
    display.Take();
    m->OnPointerPress(4);
    loop.runFor(0.35);
    EXPECT_TRUE(display.Take().empty());
    loop.runFor(0.2);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"pin 4 off [h0 p0 s1]", "select 4 off [h0 p0 s0]"}));
    loop.runFor(1.0);
    m->OnPointerRelease(4);
    EXPECT_TRUE(display.Take().empty());
    EXPECT_TRUE(m->PinnedChordIds().empty());
    EXPECT_EQ(m->SelectedChordId(), -1);

    // On an unpinned chord a long hold changes nothing, not even at the release.
    Click(4, 4, 0.8);
    EXPECT_TRUE(display.Take().empty());
    EXPECT_FALSE(m->IsPinned(4));

    // A threshold set in the scene is the one used.
    m->longPressThreshold = 2.0f;
    Click(4, 4, 1.2);
    EXPECT_TRUE(m->IsPinned(4));
}

TEST_F(ChordInteraction, HoverLabelsLingerOneSecondAndComingBackCallsTheLingerOff) {
    m->OnPointerEnter(7);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"hover 7 on [h1 p0 s0]"}));
    m->OnPointerExit(3);  // not the hovered chord
    EXPECT_EQ(m->HoveredChordId(), 7);
    m->OnPointerExit(7);
    EXPECT_TRUE(m->IsHovered(7));
    loop.runFor(0.5);
    m->OnPointerEnter(7);
    loop.runFor(2.0);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"hover 7 on [h1 p0 s0]"}));  // no refresh at the old end

    m->OnPointerExit(7);
    loop.runFor(0.9);
    EXPECT_TRUE(display.Take().empty());
    loop.runFor(0.2);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"refresh 7 on [h0 p0 s0]"}));
    EXPECT_EQ(m->LingeringChordId(), -1);

    // Entering another chord during a linger returns the lingering label at once.
    m->OnPointerEnter(7);
    m->OnPointerExit(7);
    loop.runFor(0.3);
    display.Take();
    m->OnPointerEnter(8);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"refresh 7 on [h0 p0 s0]", "hover 8 on [h1 p0 s0]"}));
    loop.runFor(1.5);
    EXPECT_TRUE(display.Take().empty());
}

TEST_F(ChordInteraction, ClearAllPinsUnpinsEveryChordAndTheSelection) {
    Click(1);
    Click(2);
    Click(3);
    Click(2);
    display.Take();
    ASSERT_EQ(m->SelectedChordId(), 2);
    m->ClearAllPins();
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"pin 1 off [h0 p0 s0]", "pin 2 off [h0 p0 s1]",
                                                         "pin 3 off [h0 p0 s0]", "select 2 off [h0 p0 s0]"}));
    EXPECT_TRUE(m->PinnedChordIds().empty());
    m->DeselectChord();
    EXPECT_TRUE(display.Take().empty());

    // Without a display the rules still hold.
    m->SetDisplay(nullptr);
    Click(6);
    EXPECT_TRUE(m->IsPinned(6));
    EXPECT_TRUE(m->IsSelected(6));
}
