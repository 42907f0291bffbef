#pragma once
// The compass edition's scene, "QuastelCompass": the compass room's circle with its selectors,
// arrows, step word and sequence audio, seen upright through one portrait camera, under the
// edition's title bar with its sky button, above the three-tab panel, with the fingers on the
// quarks and the edition's session recorder.
#include "engine/core/scene.hpp"

namespace museum {

void BuildQuastelCompassScene(engine::Scene& scene);

}  // namespace museum
