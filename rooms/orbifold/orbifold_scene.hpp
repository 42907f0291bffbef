#pragma once
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class Camera;
}

namespace museum {

// Where the visitor first stands in the room and what they look at: the chord cloud whole.
inline constexpr engine::Vector3 kOrbifoldViewPosition{-33.3f, 7.3f, -27.3f};
inline constexpr engine::Vector3 kOrbifoldViewTarget{-32.8f, 7.0f, -26.5f};

// Builds "1Orbifold": the chord database, the projector, the layout manager with the cube
// and ring layouts (cube active), the room's clock and chord sound engine, the renderer
// with its sphere and marker templates, the navigator with its follower, a light and the
// camera.
void BuildOrbifoldScene(engine::Scene& scene);

// The room's camera "Main Camera" at the start viewpoint (until the visitor's rig comes).
engine::Camera* PlaceOrbifoldViewpoint();

}  // namespace museum
