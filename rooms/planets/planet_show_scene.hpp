#pragma once
// The scene of the planet show ("9PlanetShow", build index 9): twelve named notes, each looping
// a soft tone of its pitch class, turned by the show's loop with their seven cycle lines; the
// visitor on a platform before them, whose hearing-radius keys size the show's dummy and so
// how far the notes carry.
#include "engine/core/scene.hpp"

namespace museum {

void BuildPlanetShowScene(engine::Scene& scene);

}  // namespace museum
