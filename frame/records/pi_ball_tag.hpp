#pragma once
// The record a ball of the pi room carries: its note, colour, digit and whether the
// visitor caught it.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace museum {

class PiBallTag : public engine::Component {
public:
    int pitchClass = 0;
    engine::Color color{1, 1, 1, 1};
    char digitChar = '0';
    bool captured = false;
};

}  // namespace museum
