#pragma once
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

// Where the visitor first stands and looks: the model before them at the origin.
inline constexpr engine::Vector3 kVoicesViewPosition{0, 0.3f, -6};
inline constexpr engine::Vector3 kVoicesViewTarget{0, 0, 0};
// The model's size in the room: its layouts are ten units across, drawn 2.5 m wide.
inline constexpr float kVoicesModelScale = 0.25f;

// Builds "10Voices": the room's record with its sound sets and clip scale, the model root with
// the note balls and the probe, the probe mover, the scene controls, the visitor's rig with
// the theater's walking, and the room menu with the voice controls.
void BuildVoicesScene(engine::Scene& scene);

}  // namespace museum
