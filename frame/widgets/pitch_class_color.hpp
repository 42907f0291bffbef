#pragma once
// The museum's colour of a pitch class, so that a note looks the same in every room.
#include "engine/base/math.hpp"

namespace museum {

// The hue wheel in twelve steps from red at C (any integer, reduced into 0..11).
inline engine::Color PitchClassColor(int pc) {
    const int p = ((pc % 12) + 12) % 12;
    return engine::Color::HSVToRGB(static_cast<float>(p) / 12.0f, 0.8f, 1.0f);
}

}  // namespace museum
