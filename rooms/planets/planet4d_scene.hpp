#pragma once
// The scene of the Zazuze-4Z room ("4Planet4D", build index 4): the twelve notes and twenty-
// four triads on the surface of the torus renderer, the room state's component, the collision
// watcher at the place that faces the visitor, the note names and the chord list, a platform
// to stand on before the drawing with a floor below it, and the visitor's rig.
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

// Where the visitor stands (feet), looking along -x at the point (0, 0) of the surface.
inline constexpr engine::Vector3 kPlanet4DStand{16.5f, -1.4f, 0};

void BuildPlanet4DScene(engine::Scene& scene);

}  // namespace museum
