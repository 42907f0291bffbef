#pragma once
// One rhombus of the Penrose tiling: its crop corners, element identifiers, the six shared
// materials of its family and its state, drawn as a prism that follows the relief and the
// projection mode. Reshaping rewrites its one mesh in place (the position, normal, corner
// and inset arrays are the tile's own, allocated once) and gives the collider, if any, the
// new shape so that clicks hit what is drawn. Decor tiles (ghosts) beyond the clickable core
// are never clickable and never part of a tour; their normal material is the ghost look.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "rooms/tilings/penrose/geometry/surface_prism.hpp"
#include "rooms/tilings/penrose/geometry/tile_corner.hpp"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace museum::RizezOvorido {

class TilingFactor;

enum class TileState : std::int32_t { Normal = 0, Lit = 1, Selected = 2, Flash = 3, Pending = 4 };
std::string EnumName(TileState state);

class RizezOvoridoTile : public engine::Component {
public:
    int tileIndex = 0;
    std::vector<std::string> names;
    TileType type = TileType::Thick;
    std::vector<std::string> elementIds;
    bool isGhost = false;
    float meshScale = 20;
    std::array<CornerData, 4> corners{};
    float thickness = 0.02f;
    float bevelWidth = 0;
    std::shared_ptr<engine::Material> normalMaterial, litMaterial, selectedMaterial, backMaterial, flashMaterial,
        pendingMaterial;

    TileState State() const { return state_; }

    // The authoring step's call: the mesh "TileMesh_{tileIndex}" from the prism templates,
    // shaped for `initialP`, in the current state's material.
    void BuildMesh(float initialP, const TilingFactor* factor);
    // Rewrites the prism; the collider takes the new shape at once, or with `colliderLater`
    // at the next RefreshCollider (a rebuild of the whole tiling spreads its colliders over
    // frames: the meshes are cheap to rewrite, the colliders are not).
    void SetRelief(float p, const TilingFactor* factor, bool colliderLater = false);
    void RebuildShape(float currentP, const TilingFactor* factor, bool colliderLater = false);
    // Gives the collider, if any, the mesh as it is now (cleared, then set, then enabled).
    void RefreshCollider();
    // Records the state, then shows its material (the normal one when its slot is empty).
    void SetState(TileState newState);
    // The world centre of the outer outline; false without a full prism mesh.
    bool TryGetOuterCentroid(engine::Vector3& centroid) const;
    engine::Vector3 GetBakedOuterCorner(int i) const;

private:
    const engine::Mesh* TileMesh() const;
    TileState state_ = TileState::Normal;
    SurfacePrismMesh prism_;
};

}  // namespace museum::RizezOvorido
