/*
 * Turns a facelet text into a move sequence, either directly on the calling thread or through a
 * worker. Both routes go through runSearch, which checks the input, obtains the shared tables,
 * runs the two-phase search and words the result; errors come back in the same string as answers,
 * with details in `info`. The asynchronous route posts its result to the main thread, where it is
 * stored in the operation. A shared stop flag links the operation to its worker, so dropping or
 * abandoning the operation cancels the work.
 */
#include "engine/cube/solver.hpp"

#include <algorithm>
#include <chrono>

#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/cube/cubie_cube.hpp"
#include "engine/cube/table_store.hpp"
#include "engine/cube/two_phase.hpp"

namespace engine::cube {

namespace {

using Clock = std::chrono::steady_clock;

// Error texts are numbered and worded so that no word of them reads as a move.
const char* readError(CubeError e) {
    switch (e) {
        case CubeError::Letters: return "Error 1: the text is not 54 face letters";
        case CubeError::Colours: return "Error 2: a colour is not there exactly nine times";
        case CubeError::Centres: return "Error 3: a centre is out of place";
        case CubeError::Edges: return "Error 4: an edge is missing or there twice";
        case CubeError::Corners: return "Error 5: a corner is missing or there twice";
        case CubeError::Flip: return "Error 6: an edge is flipped";
        case CubeError::Twist: return "Error 7: a corner is twisted";
        case CubeError::Parity: return "Error 8: two pieces are swapped (odd parity)";
        case CubeError::None: break;
    }
    return "";
}

// Appends to `info` and does not replace it, so an earlier note about a clamped length survives.
// The error must contain ": ", because only the words after it are copied; the full numbered text
// is returned.
std::string fail(std::string& info, std::string error, const std::string& detail = {}) {
    info += error.substr(error.find(": ") + 2);
    if (!detail.empty()) info += "; " + detail;
    return error;
}

std::string runSearch(std::string_view facelets, std::string& info, int maxLength, long timeOutMs, bool useSeparator,
                      bool buildTables, const std::atomic<bool>* stop) {
    info.clear();
    if (timeOutMs < 0) return fail(info, "Error 12: the time-out is negative", Format("{0} ms", timeOutMs));
    // A length out of range is not an error: it is pulled to the nearest limit and noted, and
    // later messages quote the clamped value.
    if (maxLength < kMinMaxLength || maxLength > kMaxMaxLength) {
        const int clamped = std::clamp(maxLength, kMinMaxLength, kMaxMaxLength);
        info += Format("the maximum of {0} moves was clamped to {1}; ", maxLength, clamped);
        maxLength = clamped;
    }
    CubieCube cube;
    if (CubeError e = readFacelets(facelets, cube); e != CubeError::None) return fail(info, readError(e));
    // An already solved cube gives an empty answer, which differs from an error by its missing
    // text, and it returns before the tables are asked for.
    if (cube.isSolved()) {
        info += "the cube is solved already";
        return "";
    }

    store::Acquired got = store::acquire(buildTables, stop);
    const std::string waited = Format("waited {0:F3} s for the tables", got.waitedSeconds);
    if (!got.tables) {
        // Missing tables can also mean that the wait was cut short, so the flag is looked at first
        // to report a stop and not a table problem. The flag is null for a synchronous search.
        if (stop && stop->load()) return fail(info, "Error 13: the search was stopped", waited);
        return fail(info, "Error 11: the tables are missing and may not be built", got.note + "; " + waited);
    }

    SearchLimits limits;
    limits.maxLength = maxLength;
    // The clock starts only once the tables are there, so the time-out covers the search alone and
    // waiting for tables is reported separately.
    const auto t0 = Clock::now();
    limits.deadline = t0 + std::chrono::milliseconds(timeOutMs);
    limits.stop = stop;
    const SearchResult r = twoPhaseSearch(*got.tables, cube, limits);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const std::string how = Format("searched {0:F3} ms over {1} nodes; {2} ({3})", ms, r.nodes, waited, got.note);
    switch (r.end) {
        case SearchEnd::Found: break;
        case SearchEnd::Exhausted: return fail(info, Format("Error 9: no answer within {0} moves", maxLength), how);
        case SearchEnd::TimedOut:
            return fail(info, Format("Error 10: no answer within {0} moves in the time-out of {1} ms", maxLength, timeOutMs),
                        how);
        case SearchEnd::Stopped: return fail(info, "Error 13: the search was stopped", how);
    }
    std::string answer;
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
        if (i > 0) answer += ' ';
        // The dot goes before the first move of phase 2. Moves R, U, F2 with a boundary of 2 give
        // "R U . F2"; a boundary equal to the number of moves is never reached in this loop, so
        // the dot is added after it.
        if (useSeparator && static_cast<int>(i) == r.phaseBoundary) answer += ". ";
        answer += moveName(r.moves[i]);
    }
    if (useSeparator && r.phaseBoundary == static_cast<int>(r.moves.size())) answer += " .";
    info += Format("{0} moves ({1} in phase 1, {2} in phase 2); ", r.moves.size(), r.phase1Length, r.phase2Length) + how;
    return answer;
}

}  // namespace

std::string search(std::string_view facelets, std::string& info, int maxLength, long timeOutMs, bool useSeparator,
                   bool buildTables) {
    return runSearch(facelets, info, maxLength, timeOutMs, useSeparator, buildTables, nullptr);
}

struct SolveOperation::Runner {
    static void deliver(const std::weak_ptr<SolveOperation>& weak, std::string answer, std::string info) {
        auto op = weak.lock();
        // The operation may have been destroyed or abandoned while the result was queued. Checking
        // again here keeps a late result from overwriting it or completing it twice.
        if (!op || op->abandoned_) return;
        op->answer_ = std::move(answer);
        op->info_ = std::move(info);
        op->complete();
    }
};

// The worker shares ownership of the flag, so it can still read it after the operation is gone.
SolveOperation::~SolveOperation() {
    if (stop_) stop_->store(true);
}

void SolveOperation::abandon() {
    // A finished operation keeps its answer. Otherwise abandoned_ is set before complete(), so a
    // result already queued is dropped by deliver().
    if (isDone()) return;
    abandoned_ = true;
    if (stop_) stop_->store(true);
    info_ = "the search was abandoned";
    complete();
}

std::shared_ptr<SolveOperation> searchAsync(std::string facelets, int maxLength, long timeOutMs, bool useSeparator,
                                            bool buildTables) {
    auto op = std::make_shared<SolveOperation>();
    op->stop_ = std::make_shared<std::atomic<bool>>(false);
    // The cache folder is read here, on the main thread, where it is set.
    prepareTables(buildTables);
    // The worker gets only a weak reference; a strong one would keep the operation alive, and its
    // destructor could not stop the search when the caller lets go.
    std::weak_ptr<SolveOperation> weak = op;
    store::runWorker(
        [weak, stop = op->stop_, facelets = std::move(facelets), maxLength, timeOutMs, useSeparator, buildTables] {
            std::string info;
            std::string answer = runSearch(facelets, info, maxLength, timeOutMs, useSeparator, buildTables, stop.get());
            // After a stop there is no one to deliver to: the operation has been completed by
            // abandon() or destroyed.
            if (stop->load()) return;
            Engine::instance().postToMainThread([weak, answer = std::move(answer), info = std::move(info)]() mutable {
                SolveOperation::Runner::deliver(weak, std::move(answer), std::move(info));
            });
        },
        op->stop_);
    return op;
}

void prepareTables(bool buildTables) { store::prepare(buildTables); }
bool tablesReady() { return store::ready(); }
void releaseTables() { store::release(); }
std::string tableCachePath() { return Paths::Combine(Paths::temporaryCachePath(), "cube_tables.bin"); }

}  // namespace engine::cube
