#pragma once
// The process's one set of solver tables and the worker that reads or makes them, and the
// workers of asynchronous searches. The engine's shutdown tells every worker to stop and joins
// it (the end of the process does, when no engine ran); none starts after that.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/cube/solver.hpp"
#include "engine/cube/tables.hpp"

namespace engine::cube::store {

struct Acquired {
    std::shared_ptr<const Tables> tables;  // null when missing (or stopped)
    double waitedSeconds = 0;
    std::string note;  // how the tables came to be ("read from the cache file in 0.02 s")
};

// The tables, waiting for a read or build under way (or starting one). With `mayBuild` off a
// missing cache file leaves them missing. Returns early with none when `stop` is raised.
Acquired acquire(bool mayBuild, const std::atomic<bool>* stop);
void prepare(bool mayBuild);
bool ready();
void release();

// Runs `work` on a worker thread of the store; `stop` is raised when the process ends.
void runWorker(std::function<void()> work, std::shared_ptr<std::atomic<bool>> stop);

}  // namespace engine::cube::store
