// The solver's input and answer: a shuffled cube solved through the two-phase solver, answers
// that are no list of moves, and answers that come too late.
#include <gtest/gtest.h>

#include "rubik_fixture.hpp"

using namespace rubiktest;

TEST(RubikSolver, ShuffleThenSolveEndsSolvedAndTheLogHoldsTheStateAndTheSolversInformation) {
    RubikRoom room(true);
    room.setTurnSpeed(900);
    LogCapture log;
    SolveTwoPhase* solver = FindObjectOfType<SolveTwoPhase>();
    ASSERT_TRUE(room.loop.runUntil([&] { return !solver->searching(); }, 2000));   // the start's own solve
    room.automate()->Shuffle();
    const std::vector<std::string> shuffle = Automate::moveList;
    std::string moves;
    for (const auto& m : shuffle) moves += m + " ";
    // Pressed at once: the solver waits for the shuffle to be played.
    solver->Solver();
    ASSERT_TRUE(room.Settle());
    ASSERT_TRUE(room.loop.runUntil([&] { return !solver->searching() && Automate::moveList.empty() && !CubeState::Busy(); },
                                   20000));
    EXPECT_EQ(room.Read(), cube::FaceletCube::solvedText());
    const std::string shuffled = ModelAfter(moves);
    // The start's own solve may end after the log began (on a loaded machine), so the answer is
    // the one queued after the shuffled state.
    const int state = log.indexOf("[SolveTwoPhase] state " + shuffled);
    ASSERT_GE(state, 0);
    const int queued = log.indexOf("[SolveTwoPhase] queued ", state);
    ASSERT_GE(queued, 0);
    // The answer, played on the shuffled model, solves it.
    const std::string line = log.messages()[static_cast<std::size_t>(queued)];
    cube::FaceletCube model = *cube::FaceletCube::fromText(shuffled);
    ASSERT_TRUE(model.apply(line.substr(line.find(": ") + 2)));
    EXPECT_TRUE(model.isSolved());
    // And the solver's information text follows it ("22 moves (9 in phase 1, ...); searched ...").
    EXPECT_GT(log.indexOf("in phase 1", queued), queued);
}

TEST(RubikSolver, AnAnswerThatIsNoListOfMovesQueuesNothing) {
    RubikRoom room;
    LogCapture log;
    SolveTwoPhase* solver = FindObjectOfType<SolveTwoPhase>();
    room.loop.step(3);
    for (const char* answer : {"R U X2 F", "Error 8: Probably no solution within the maximum length", "R U2 F3"}) {
        SolveTwoPhase::scriptedSearch = [answer](const std::string&, std::string& info) {
            info = "scripted";
            return std::string(answer);
        };
        solver->Solver();
        room.loop.step(3);
        EXPECT_TRUE(Automate::moveList.empty()) << answer;
        EXPECT_TRUE(log.contains(std::string("[SolveTwoPhase] the answer is not a list of moves, nothing queued: ") + answer));
    }
    // A good answer is queued and played.
    SolveTwoPhase::scriptedSearch = [](const std::string&, std::string& info) {
        info = "scripted";
        return std::string("R  U'");
    };
    solver->Solver();
    room.loop.step(2);
    EXPECT_TRUE(log.contains("[SolveTwoPhase] queued 2 moves: R  U'"));
    ASSERT_TRUE(room.Settle());
    EXPECT_EQ(room.Read(), ModelAfter("R U'"));
}

TEST(RubikSolver, AnAnswerForACubeThatHasTurnedSinceOrForARoomThatHasGoneIsDropped) {
    RubikRoom room;
    LogCapture log;
    room.loop.step(3);
    SolveTwoPhase::scriptedSearch = [](const std::string&, std::string& info) {
        info = "scripted";
        // Meanwhile a move was queued.
        Automate::moveList = {"F"};
        return std::string("U");
    };
    FindObjectOfType<SolveTwoPhase>()->Solver();
    room.loop.step(2);
    EXPECT_TRUE(log.contains("[SolveTwoPhase] the cube turned or moves were queued during the search, its answer is dropped: U"));
    ASSERT_TRUE(room.Settle());
    EXPECT_EQ(room.Read(), ModelAfter("F"));

    // The real solver, its answer due after the room was reloaded: nothing of it arrives.
    SolveTwoPhase::scriptedSearch = nullptr;
    LinkBuiltTables(cube::tableCachePath());
    Automate::moveList = {"R"};
    ASSERT_TRUE(room.Settle());
    FindObjectOfType<SolveTwoPhase>()->Solver();
    room.loop.step();
    ASSERT_TRUE(FindObjectOfType<SolveTwoPhase>()->searching());   // the tables are still being read
    SceneManager::LoadScene(kRubikIndex);
    room.loop.step(3);
    // The new room's own first solve answers its solved cube with no moves.
    ASSERT_TRUE(room.loop.runUntil([] { return !FindObjectOfType<SolveTwoPhase>()->searching(); }, 2000));
    room.loop.step(30);
    EXPECT_TRUE(Automate::moveList.empty());
    EXPECT_FALSE(log.contains("[SolveTwoPhase] queued 1 moves: R'"));
    EXPECT_EQ(room.Read(), cube::FaceletCube::solvedText());
}
