/*
 * Turns a note number into a colour by folding it into 0..11: -1 becomes 11, hue 11/12.
 */
#include "services/music/pitch_class_color.hpp"

namespace museum {

engine::Color PitchClassColor(int pc) {
    const int p = ((pc % 12) + 12) % 12;
    return engine::Color::HSVToRGB(static_cast<float>(p) / 12.0f, 0.8f, 1.0f);
}

}  // namespace museum
