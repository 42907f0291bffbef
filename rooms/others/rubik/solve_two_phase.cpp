/*
 * Runs one solve as a routine: it waits for a still cube, takes its state as text, awaits the
 * search and puts the moves into the shared Automate::moveList. Update starts the first solve once
 * CubeState::started is set; Solver starts that one and later ones. searching_ spans the wait and
 * the search, op_ only the search itself, and giveUp clears both.
 */
#include "rooms/others/rubik/solve_two_phase.hpp"

#include <sstream>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/others/rubik/automate.hpp"
#include "rooms/others/rubik/cube_state.hpp"
#include "rooms/others/rubik/game_manager_rubik.hpp"
#include "rooms/others/rubik/read_cube.hpp"

namespace museum {

using namespace engine;

namespace {
constexpr int kMaxLength = 22;
constexpr long kTimeOutMs = 6000;
}  // namespace

void SolveTwoPhase::Start() {
    readCube = FindObjectOfType<ReadCube>();
    cubeState = FindObjectOfType<CubeState>();
}

void SolveTwoPhase::Update() {
    if (!CubeState::started || !doOnce) return;
    doOnce = false;
    Solver();
}

void SolveTwoPhase::OnDestroy() { giveUp(); }

void SolveTwoPhase::giveUp() {
    // op_ is null while the routine still waits for the cube, and during a scripted search.
    if (op_) op_->abandon();
    op_.reset();
    searching_ = false;
}

void SolveTwoPhase::Solver() {
    if (searching_) {
        // The old routine is stopped before its search is abandoned, so it can't wake and go on
        // beside the new one.
        StopRoutine(routine_);
        giveUp();
    }
    searching_ = true;
    routine_ = StartRoutine(solve());
}

// No side turns or is held, and no named move waits, here or in the manager's sequence.
bool SolveTwoPhase::cubeIsStill() const {
    if (CubeState::Busy() || !Automate::moveList.empty()) return false;
    const GameManagerRubik* manager = FindObjectOfType<GameManagerRubik>();
    return !manager || (manager->movesForward.empty() && manager->movesBackward.empty());
}

Routine SolveTwoPhase::solve() {
    if (!cubeIsStill()) co_await WaitUntil([this] { return cubeIsStill(); });
    if (ReadCube* reader = readCube.get()) reader->ReadState();
    CubeState* state = cubeState.get();
    if (!state) {
        searching_ = false;
        co_return;
    }
    // This text is also what the cube is compared with when the answer comes.
    const std::string facelets = state->GetStateString();
    Debug::Log("[SolveTwoPhase] state " + facelets);

    std::string answer, info;
    if (scriptedSearch) {
        co_await NextFrame();
        answer = scriptedSearch(facelets, info);
    } else {
        op_ = cube::searchAsync(facelets, kMaxLength, kTimeOutMs, false, true);
        co_await op_;
        // giveUp empties op_ and clears searching_ itself, so this exit touches neither.
        if (!op_ || op_->abandoned()) co_return;
        answer = op_->answer();
        info = op_->info();
        op_.reset();
    }
    searching_ = false;

    std::vector<std::string> moves;
    std::istringstream pieces(answer);
    for (std::string piece; pieces >> piece;) moves.push_back(piece);
    bool allMoves = true;
    // One unknown word rejects the whole answer; an empty answer passes and leaves an empty queue.
    for (const std::string& m : moves) allMoves = allMoves && LookUpMove(m).has_value();
    if (!allMoves) {
        Debug::LogWarning("[SolveTwoPhase] the answer is not a list of moves, nothing queued: " + answer);
    } else if (!cubeIsStill() || state->GetStateString() != facelets) {
        Debug::LogWarning("[SolveTwoPhase] the cube turned or moves were queued during the search, its answer is "
                          "dropped: " + answer);
    } else {
        Automate::moveList = moves;
        Debug::Log("[SolveTwoPhase] queued " + std::to_string(moves.size()) + " moves: " + answer);
    }
    Debug::Log("[SolveTwoPhase] " + info);
}

}  // namespace museum
