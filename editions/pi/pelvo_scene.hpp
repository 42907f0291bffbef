#pragma once
// The pi edition's scene, "PELVOPi": the pi room seen through one phone camera that orbits the
// catching sphere (touch viewer and view anchors), the flat circle of the twelve notes at the
// top of the screen and a portrait panel at the bottom with the room's controls, the anchor
// buttons, the recap and the auto storm.
#include "engine/core/scene.hpp"

namespace museum {

void BuildPelvoPiScene(engine::Scene& scene);

}  // namespace museum
