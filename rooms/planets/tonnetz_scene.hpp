#pragma once
// The scene of the Tonnetz room ("2Tonnetz"): twenty copies of a Tonnetz laid out on a
// plane, the song follower on the chosen copy, the second (TV) camera above it, and the song
// tab of the menu with its cards, transport, read-outs, sliders and toggles.
#include "engine/core/scene.hpp"

namespace museum {

// Where the visitor starts: before the copy the songs are followed on, looking over it.
inline constexpr float kTonnetzStartX = 29, kTonnetzStartY = 2, kTonnetzStartZ = 17;

void BuildTonnetzScene(engine::Scene& scene);

}  // namespace museum
