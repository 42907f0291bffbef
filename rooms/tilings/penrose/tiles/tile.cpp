/*
 * Keeps one tile's mesh, collider, renderer and state in step. BuildMesh runs the whole chain of
 * mesh, inset, relief and material; later changes enter further along it, through RebuildShape for
 * a new bevel, SetRelief for a new depth and SetState for a new look.
 */
#include "rooms/tilings/penrose/tiles/tile.hpp"

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"

namespace museum::RizezOvorido {

std::string EnumName(TileState state) {
    switch (state) {
        case TileState::Normal: return "Normal";
        case TileState::Lit: return "Lit";
        case TileState::Selected: return "Selected";
        case TileState::Flash: return "Flash";
        case TileState::Pending: return "Pending";
    }
    // Reached only by a value outside the enumeration: 7 prints as "7".
    return std::to_string(static_cast<int>(state));
}

const engine::Mesh* RizezOvoridoTile::TileMesh() const {
    // The tile's own prism mesh comes first; the filter's mesh serves until the prism has one.
    if (prism_.mesh()) return prism_.mesh().get();
    const auto* filter = GetComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

void RizezOvoridoTile::BuildMesh(float initialP, const TilingFactor* factor) {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    prism_.Create(engine::Format("TileMesh_{0}", tileIndex), *filter);
    // The inset depends on corners, scale and bevel but not on relief, so it is computed here and
    // in RebuildShape while SetRelief leaves it alone.
    prism_.ComputeInset(corners, meshScale, bevelWidth);
    SetRelief(initialP, factor);
    SetState(state_);
}

void RizezOvoridoTile::SetRelief(float p, const TilingFactor* factor, bool colliderLater) {
    prism_.Adopt(GetComponent<engine::MeshFilter>());
    // When nothing was written, the collider and the renderer stay as they were.
    if (!prism_.Write(corners, meshScale, thickness, bevelWidth, p, factor)) return;
    if (!colliderLater) RefreshCollider();
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->setEnabled(true);
}

void RizezOvoridoTile::RefreshCollider() {
    if (!prism_.mesh()) return;
    if (auto* collider = GetComponent<engine::MeshCollider>()) {
        // The mesh is rewritten in place, so its pointer stays the same. Clearing first makes the
        // next call a real change of mesh rather than a repeat of the current one.
        collider->setSharedMesh(nullptr);
        collider->setSharedMesh(prism_.mesh());
        collider->setEnabled(true);
    }
}

void RizezOvoridoTile::RebuildShape(float currentP, const TilingFactor* factor, bool colliderLater) {
    prism_.ComputeInset(corners, meshScale, bevelWidth);
    SetRelief(currentP, factor, colliderLater);
}

void RizezOvoridoTile::SetState(TileState newState) {
    // Recorded before any early return, so State() is right even on a tile without a renderer or a
    // material.
    state_ = newState;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const std::shared_ptr<engine::Material>* own = &normalMaterial;
    switch (newState) {
        case TileState::Lit: own = &litMaterial; break;
        case TileState::Selected: own = &selectedMaterial; break;
        case TileState::Flash: own = &flashMaterial; break;
        case TileState::Pending: own = &pendingMaterial; break;
        default: break;
    }
    const std::shared_ptr<engine::Material>& material = *own ? *own : normalMaterial;
    if (!material) {
        std::string joined;
        for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? "," : "") + names[i];
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoTile] Tile {0} ({1}, type={2}): no material available for state {3} (normalMaterial is null) — renderer left unassigned.",
            tileIndex, joined, type, newState));
        return;
    }
    if (renderer->sharedMaterial() != material) renderer->setSharedMaterial(material);
}

bool RizezOvoridoTile::TryGetOuterCentroid(engine::Vector3& centroid) const {
    centroid = engine::Vector3(0);
    const engine::Mesh* mesh = TileMesh();
    // Index 32 is read below, so at least 33 vertices are needed. On failure the centroid has
    // already been set to zero. On success it is the mean of four outer vertices, taken to world
    // space.
    if (!mesh || mesh->vertexCount() <= 32) return false;
    const auto& v = mesh->vertices();
    centroid = transform()->TransformPoint((v[20] + v[24] + v[28] + v[32]) * 0.25f);
    return true;
}

engine::Vector3 RizezOvoridoTile::GetBakedOuterCorner(int i) const { return BakedOuterCorner(TileMesh(), *transform(), i); }

}  // namespace museum::RizezOvorido
