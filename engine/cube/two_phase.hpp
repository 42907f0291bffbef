#pragma once
// The search itself, over ready tables: no threads, no files, no texts.
#include <atomic>
#include <chrono>
#include <vector>

#include "engine/cube/cubie_cube.hpp"
#include "engine/cube/tables.hpp"

namespace engine::cube {

struct SearchLimits {
    int maxLength = 22;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* stop = nullptr;
};

enum class SearchEnd { Found, Exhausted, TimedOut, Stopped };

struct SearchResult {
    SearchEnd end = SearchEnd::Exhausted;
    std::vector<Move> moves;
    int phaseBoundary = 0;  // moves before the "." between the phases
    int phase1Length = 0, phase2Length = 0;
    long long nodes = 0;
};

SearchResult twoPhaseSearch(const Tables& tables, const CubieCube& cube, const SearchLimits& limits);

}  // namespace engine::cube
