#pragma once
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

// The gallery at the south end that the visitor starts on (its top, and the rig's feet there,
// facing north over the ring), with a ramp down to the floor; the height of the chord nodes;
// the observation point in the sky with the place it looks at; the TV beyond the ring.
inline constexpr float kCubeDanceGalleryTop = 3.2f;
inline constexpr engine::Vector3 kCubeDanceStart{0, kCubeDanceGalleryTop, -14};
inline constexpr engine::Vector3 kCubeDanceStartTarget{0, 0, 0.5f};
inline constexpr float kCubeDanceNodeHeight = 0.9f;
inline constexpr engine::Vector3 kCubeDanceSkyPoint{0, 10, -17};
inline constexpr engine::Vector3 kCubeDanceSkyTarget{0, 0.9f, 2};
inline constexpr engine::Vector3 kCubeDanceScreenPosition{0, 6, 13.5f};
inline constexpr float kCubeDanceScreenWidth = 8;   // at rest; twice as wide while the video plays

// Builds "5CubeDance": the 28 triads of the cube dance on the floor's ring ("MajorsTrune",
// "MinorsTrune", "PlusTrune", children "P00" on, and their edges), the follower, the TV with
// the music video's player, the video follower with its switches and buttons on the menu's
// "Cube Dance" tab, the favourite applicator, the gallery and the visitor's rig walking it and
// the floor (flying while the video plays), the sky teleporter with its observation point, and the room menu
// with the manual and its narration.
void BuildCubeDanceScene(engine::Scene& scene);

}  // namespace museum
