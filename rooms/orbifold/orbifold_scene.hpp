#pragma once
#include "engine/core/scene.hpp"

namespace museum {

// Builds "1Orbifold": the chord database, the projector and the layout manager with the
// cube and ring layouts, the cube active.
void BuildOrbifoldScene(engine::Scene& scene);

}  // namespace museum
