#pragma once
// Makes the Penrose tiling's objects from its crop, under the tiling's root: the fourteen
// shared tile materials of the settings, one tile object per crop tile (its element
// identifiers, its family's materials or the ghost look for decor tiles, a mesh collider),
// a click target on each clickable tile, the three back faces of every cube element and the
// projection fill light. This is the step a scene file would hold; the running room only
// restyles and reshapes what it makes.
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"

namespace engine {
class Transform;
}

namespace museum::RizezOvorido {

class TilingFactor;

struct PenroseTilingCounts {
    int tiles = 0, coreTiles = 0, clickTargets = 0, backFaces = 0;
};

// Fills the settings' material slots with new materials in their base colours.
void MakeTileMaterials(TilingFactor& settings);

PenroseTilingCounts BuildPenroseTiling(engine::Transform* root, const CropFile& crop, TilingFactor& settings);

}  // namespace museum::RizezOvorido
