// The graph autopilot's choices, and the room on the music clock with the autopilot on.
#include <gtest/gtest.h>

#include <map>

#include "engine/base/random.hpp"
#include "graph_fixture.hpp"

using namespace graphtest;
using museum::HyperVoskAutopilot;

namespace {

// Checks the autopilot's picks on small hand-made graphs, with the room's navigator placed by
// hand. A pick returns a direction's index, or -1 for none, and may switch the navigator's
// tesseract on the way; carrying out a move is a separate call. Picks depend on the shared random
// generator, so the tests that repeat them seed it first.
RoomOptions Piloted(std::string dataSet = "") {
    return {.dataSet = std::move(dataSet), .lattice = true, .navigator = true, .player = true, .autopilot = true};
}

// A line of three chords in T1 along X: Start -X+-> Mid -X+-> End, and a chord with no way out.
std::string Line() {
    // Mid offers both X- back to Start and Y+ on to End, while End offers only Y-, so one graph
    // holds a real choice and a dead end. Alone has a place in T1 but no edges.
    return DataSet({
        NodeJson("Start", {0, 3, 6, 9}, {{"T1", {-1, -1, -1, -1}, R"({"X+":"Mid"})"}}),
        NodeJson("Mid", {1, 3, 6, 9}, {{"T1", {1, -1, -1, -1}, R"({"X-":"Start","Y+":"End"})"}}),
        NodeJson("End", {1, 4, 6, 9}, {{"T1", {1, 1, -1, -1}, R"({"Y-":"Mid"})"}}),
        NodeJson("Alone", {2, 4, 6, 9}, {{"T1", {1, 1, 1, -1}}}),
    });
}

}  // namespace

TEST(HyperVoskAutopilot, NeverTurnsBackWhileAnotherWayLeadsOnButTakesTheWayBackAtADeadEnd) {
    Room room(Piloted(Line()));
    auto& pilot = *room.pilot;
    engine::Random::shared().InitState(4);
    // No move is made here: the node is set by hand, so the pilot must remember the direction from
    // its own last pick. A hundred rounds give a wrongly allowed X- at Mid ample chance to turn
    // up.
    for (int i = 0; i < 100; ++i) {
        room.nav->CurrentNodeId = "Start";
        ASSERT_EQ(pilot.PickNextAutopilotState(), 0) << "X+, the only way";
        room.nav->CurrentNodeId = "Mid";
        ASSERT_EQ(pilot.PickNextAutopilotState(), 2) << "after X+ no X- while Y+ leads on";
        room.nav->CurrentNodeId = "End";
        ASSERT_EQ(pilot.PickNextAutopilotState(), 3) << "after Y+ the way back Y- is the only one";
    }
    EXPECT_EQ(HyperVoskAutopilot::ReverseDirection("W-"), "W+");
    EXPECT_EQ(HyperVoskAutopilot::ReverseDirection("W"), std::nullopt);
    EXPECT_EQ(HyperVoskAutopilot::ReverseDirection("W*"), std::nullopt);
}

TEST(HyperVoskAutopilot, NoWayOutOrAMovingNavigatorGivesNoPickAndNoAnnouncement) {
    Room room(Piloted(Line()));
    int announced = 0;
    room.pilot->OnJourneyStart.add([&](int, float) { ++announced; });
    room.nav->CurrentNodeId = "Alone";
    EXPECT_EQ(room.pilot->PickNextAutopilotState(), -1);
    room.nav->CurrentNodeId = "Start";
    room.nav->TryMove("X+");
    EXPECT_EQ(room.pilot->PickNextAutopilotState(), -1);
    room.Settle();
    // The navigator is at rest again, so motion cannot be what stops these calls. -1 is what an
    // empty pick returns, and 8 lies past the two indices for each of four axes, 0 to 7.
    room.pilot->ExecuteMove(-1);
    room.pilot->ExecuteMove(8);
    EXPECT_FALSE(room.nav->IsMoving);
    // The listener was attached before TryMove, so this also shows that a move made directly on
    // the navigator is not announced by the pilot.
    EXPECT_EQ(announced, 0);
}

TEST(HyperVoskAutopilot, AtAHubAboutHalfThePicksSwitchFirstAndNeverStraightBack) {
    // A hub in all three tesseracts with a way on in each.
    const std::string set = DataSet({
        NodeJson("Hub", {0, 3, 6, 9},
                 {{"T1", {-1, -1, -1, -1}, R"({"X+":"A"})"},
                  {"T2", {-1, -1, -1, -1}, R"({"X+":"B"})"},
                  {"T3", {-1, -1, -1, -1}, R"({"X+":"C"})"}},
                 true, {"T1", "T2", "T3"}),
        NodeJson("A", {1, 3, 6, 9}, {{"T1", {1, -1, -1, -1}, R"({"X-":"Hub"})"}}),
        NodeJson("B", {1, 4, 6, 9}, {{"T2", {1, -1, -1, -1}, R"({"X-":"Hub"})"}}),
        NodeJson("C", {1, 4, 7, 9}, {{"T3", {1, -1, -1, -1}, R"({"X-":"Hub"})"}}),
    });
    Room room(Piloted(set));
    engine::Random::shared().InitState(11);
    int switched = 0;
    const int picks = 400;
    for (int i = 0; i < picks; ++i) {
        room.pilot->SetActive(true);
        room.nav->CurrentTesseract = "T1";
        room.pilot->PickNextAutopilotState();
        if (room.nav->CurrentTesseract == "T1") continue;
        ++switched;
        // A later switch never goes straight back to the tesseract the one before it left.
        for (int k = 0; k < 8; ++k) {
            // Read before the pick, because a switch changes it. After T1 to T2 it holds T1, so
            // the next switch may lead to T3 but not to T1.
            const auto left = room.pilot->LastTesseractLeft();
            const std::string before = room.nav->CurrentTesseract;
            room.pilot->PickNextAutopilotState();
            if (room.nav->CurrentTesseract != before) {
                EXPECT_NE(room.nav->CurrentTesseract, left.value_or(""));
            }
        }
        room.pilot->SetActive(false);
    }
    // With 400 picks the bounds are 160 and 240, both excluded. An even chance gives 200 with a
    // standard deviation of 10, so they stand four deviations away.
    EXPECT_GT(switched, picks * 0.4);
    EXPECT_LT(switched, picks * 0.6);
}
