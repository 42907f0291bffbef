#pragma once
// The record a digit ball of the pi room carries: its note, colour and digit, whether a note
// sphere caught it, and the run of the rain that dropped it (a ball of an earlier run still
// falling after a restart neither counts nor records in the new one).
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace museum {

class PiBallTag : public engine::Component {
public:
    int pitchClass = -1;                 // 0 to 11
    engine::Color color{1, 1, 1, 1};     // the ball's material colour
    std::string digitChar;               // the digit character that made the ball
    bool captured = false;               // set by the first note sphere it enters
    int run = 0;                         // the run of the rain it belongs to
};

}  // namespace museum
