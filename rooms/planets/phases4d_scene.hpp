#pragma once
// The scene of the Zadara-4D room ("11Phases4D", build index 11): the 156 phase objects over
// one of six surfaces, the knot and grid balls, the origin marker, the room state's component,
// the manager with its flight and model panels, the built-in song's recording, skies and
// objects, and the visitor's rig at the planet model's viewing position.
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

// Where the visitor stands (feet) for each model, looking at the place (0, 0) of its surface.
engine::Vector3 Phases4DViewingPosition(int model);

void BuildPhases4DScene(engine::Scene& scene);

}  // namespace museum
