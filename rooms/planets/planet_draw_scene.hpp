#pragma once
// The scene of the planet drawing ("7PlanetDraw", build index 7): the plain drawing of the
// notes, triads, cycle lines and P, L, R and J rows on the two-circle map, coloured by the
// minor-third cycles; the Zazuze-4Z room state and a manager whose panel brings notes and
// triads to the visitor, applies P, L and R, walks by itself, turns by angle buttons, sets the
// travel time and picks the drawn modes; the visitor on a platform before the place that faces
// them, with a hearing radius for the notes' soft tones.
#include "engine/core/scene.hpp"

namespace museum {

void BuildPlanetDrawScene(engine::Scene& scene);

}  // namespace museum
