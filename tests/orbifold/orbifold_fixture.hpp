/*
 * Builds hand-made chord states and a scene with one database, and gives tests two plain integer
 * distances between four-note chords to compare results against. MakeState fills a state and then
 * classifies it, while DatabaseScene hands out the component its start callback created. Manhattan
 * pairs the voices as they stand, and OptimalMatching tries every pairing on the twelve-step
 * circle.
 */
#pragma once
// Helpers of the Orbifold room's tests: hand-made states and the room's data set.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_state.hpp"

namespace orbifold_test {

inline museum::OrbifoldState MakeState(std::vector<int> notes, std::vector<float> coord = {}) {
    museum::OrbifoldState s;
    s.notes = std::move(notes);
    s.coord4D = std::move(coord);
    // Classification takes the whole state, so the notes and coordinates have to be in place
    // first.
    s.chordType = museum::chords::ClassifyState(s);
    return s;
}

// A scene holding one database (with the given resource path), started and stepped once.
struct DatabaseScene {
    engine::TestLoop loop;
    museum::OrbifoldDatabase* db = nullptr;
    explicit DatabaseScene(std::string resourcePath = "brannoth_ordered_states_1365_with_rankings") {
        // The callback writes to this object's db, so the scene must not be moved or copied.
        loop.start({{"S", [this, resourcePath](engine::Scene&) {
                         db = engine::GameObject::Create("OrbifoldDatabase")->AddComponent<museum::OrbifoldDatabase>();
                         db->resourcePath = resourcePath;
                     }}});
        loop.step(1);
    }
};

inline int Manhattan(const std::vector<int>& a, const std::vector<int>& b) {
    int s = 0;
    for (int k = 0; k < 4; ++k) s += std::abs(a[k] - b[k]);
    return s;
}

inline int OptimalMatching(const std::vector<int>& a, const std::vector<int>& b) {
    // Must start sorted: next_permutation then visits all 24 orders before it returns false.
    std::array<int, 4> p{0, 1, 2, 3};
    int best = 1 << 30;
    do {
        int s = 0;
        for (int k = 0; k < 4; ++k) {
            int d = std::abs(a[k] - b[p[k]]);
            // The shorter way round: 0 and 11 differ by 11, which counts as min(11, 1) = 1. Pitch
            // classes must be 0 to 11, as a difference above 12 would turn negative.
            s += std::min(d, 12 - d);
        }
        best = std::min(best, s);
    } while (std::next_permutation(p.begin(), p.end()));
    return best;
}

}  // namespace orbifold_test
