#pragma once
// The museum's colour of a pitch class, shared by every room that draws notes as spheres:
// the hue wheel in twelve steps from red at C.
#include "engine/base/math.hpp"

namespace museum {

engine::Color PitchClassColor(int pc);

}  // namespace museum
