#pragma once
// The two-phase cube solver. Phase 1 turns the cube into the subgroup <U, D, R2, L2, F2, B2>
// (corners twisted right, edges flipped right, middle-layer edges in the middle layer);
// phase 2 solves it inside the subgroup with those moves only. Each phase is an
// iterative-deepening search bounded below by tables; every phase-1 answer, shortest first,
// is tried with phase 2 until the whole fits in the maximum. The cube is also searched as
// seen along the other two axes and as its inverse, and the first answer that fits wins: the
// search does not go on to optimise it. Lengths up to seven are tried first, so a cube a few
// turns from solved gets an answer no longer than those turns.
//
// The tables are made once per process, on a worker thread at first use: read from the
// cache file in the engine's cache folder, or computed and then written there (atomically)
// when that file is missing, of another version or damaged. A search asked for meanwhile
// waits for them; its time-out starts once they are ready.
//
// A search only reads the tables, so it may run on any thread; `searchAsync` runs one on a
// worker and completes on the main thread. Nothing here throws: every failure is an answer
// beginning with "Error", which holds no move name, with the reason in `info` as well.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/routine.hpp"

namespace engine::cube {

inline constexpr int kMinMaxLength = 1;
inline constexpr int kMaxMaxLength = 30;

// Solves the cube of a facelet text (see facelet_cube.hpp). Returns the moves separated by
// single blanks ("" for a solved cube; with `useSeparator` a "." stands between the two
// phases), or an error text. `info` tells how the search went, how long it waited for the
// tables and, on failure, why. `maxLength` outside 1..30 is clamped (and said so in `info`);
// a negative `timeOutMs` is refused. With `buildTables` off the tables are only read from
// the cache file, and their absence is refused.
std::string search(std::string_view facelets, std::string& info, int maxLength = 22, long timeOutMs = 6000,
                   bool useSeparator = false, bool buildTables = true);

// A search on a worker thread. It completes on the main thread (at the start of a frame)
// with `answer()` and `info()` set; `abandon()` stops it, completes it at once with no
// answer, and the late answer is dropped. Dropping the last reference abandons it too.
class SolveOperation : public AsyncOperation {
public:
    ~SolveOperation() override;
    const std::string& answer() const { return answer_; }
    const std::string& info() const { return info_; }
    bool abandoned() const { return abandoned_; }
    // Main thread only.
    void abandon();

private:
    friend std::shared_ptr<SolveOperation> searchAsync(std::string, int, long, bool, bool);
    struct Runner;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::string answer_, info_;
    bool abandoned_ = false;
};

std::shared_ptr<SolveOperation> searchAsync(std::string facelets, int maxLength = 22, long timeOutMs = 6000,
                                            bool useSeparator = false, bool buildTables = true);

// The tables. `prepareTables` starts reading or making them in the background (a room may
// call it when it opens); `tablesReady` tells whether a search would start at once;
// `releaseTables` frees them (after a build under way has ended), so the next search reads
// the cache file again. `tableCachePath` is the file in the engine's cache folder.
void prepareTables(bool buildTables = true);
bool tablesReady();
void releaseTables();
std::string tableCachePath();

}  // namespace engine::cube
