#pragma once
// Hands the cube to the two-phase solver and queues its answer as named moves for `Automate`:
// once by itself, in the first frame after the cube has been read, and again whenever a
// control asks. The search runs on a worker thread (the main thread never waits for it, not
// even for a first build of the solver's tables), with the solver's maximum of 22 moves and
// its 6 s time-out. The cube is read when nothing turns or waits to turn; the answer is queued
// only when it is a list of the eighteen moves and the cube has neither turned nor been given
// other moves meanwhile, and it is dropped when the room has gone (a reset, a door) before it came.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/cube/solver.hpp"

namespace museum {

class ReadCube;
class CubeState;

class SolveTwoPhase : public engine::Component {
public:
    // A stand-in for the search, for tests: answers the facelet text (and fills `info`) one frame later.
    using ScriptedSearch = std::function<std::string(const std::string& facelets, std::string& info)>;
    static inline ScriptedSearch scriptedSearch;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the cube once it is still, asks the solver, queues the answer. A call while one
    // is under way gives that one up.
    void Solver();
    bool searching() const { return searching_; }

private:
    engine::Routine solve();
    bool cubeIsStill() const;
    void giveUp();

    engine::Ref<ReadCube> readCube;
    engine::Ref<CubeState> cubeState;
    bool doOnce = true;
    bool searching_ = false;
    std::shared_ptr<engine::cube::SolveOperation> op_;
    engine::RoutineHandle routine_;
};

}  // namespace museum
