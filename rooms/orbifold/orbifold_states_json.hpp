#pragma once
// Reading the chord data set's JSON text into states (one source file holds the parser).
#include <string>
#include <vector>

#include "rooms/orbifold/orbifold_state.hpp"

namespace museum {

struct StatesReadResult {
    enum class Kind {
        Ok,
        Empty,    // no root object, no `states`, or an empty one
        Invalid,  // not JSON, a wrong type, or a value the readers cannot index by
    };
    Kind kind = Kind::Ok;
    std::string error;  // for Invalid: what went wrong and where
};

// Fills `out` with the states in id order (chord types left unset). On anything but
// Ok, `out` is left empty.
StatesReadResult ReadOrbifoldStates(const std::string& text, std::vector<OrbifoldState>& out);

// What makes the states unusable to their readers (an id that is not its position, a note
// outside 0..11, a neighbour id outside the set), or "" when nothing does.
std::string CheckOrbifoldStates(const std::vector<OrbifoldState>& states);

}  // namespace museum
