#pragma once
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class Camera;
}

namespace museum {

// Where the visitor first stands in the room and what they look at: below the cloud, near the
// first chord, which shows with its eleven neighbours' names right of the menu; in the ring
// layout the ring's near side, where the same chords then stand.
inline constexpr engine::Vector3 kOrbifoldViewPosition{16.0f, -10.34f, 10.0f};
inline constexpr engine::Vector3 kOrbifoldViewTarget{10.5f, -8.41f, 1.87f};

// Builds "1Orbifold": the chord database, the projector, the layout manager with the cube
// and ring layouts (cube active), the room's clock and chord sound engine, the renderer
// with its sphere and marker templates, the navigator with its follower, a light and the
// camera.
void BuildOrbifoldScene(engine::Scene& scene);

// The room's camera "Main Camera" at the start viewpoint (until the visitor's rig comes).
engine::Camera* PlaceOrbifoldViewpoint();

}  // namespace museum
