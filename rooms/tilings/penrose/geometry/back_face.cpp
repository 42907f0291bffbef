/*
 * Keeps one prism mesh in step with the relief and remembers whether the face was asked to show.
 * BuildMesh must come first, as it creates the mesh and assigns the material; after that SetRelief
 * rewrites the vertices for a new relief, and RebuildShape also renews the inset. Visibility goes
 * through requestedVisible_, which SetRelief applies again after each successful write.
 */
#include "rooms/tilings/penrose/geometry/back_face.hpp"

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"

namespace museum::RizezOvorido {

void RizezOvoridoBackFace::BuildMesh(float initialP, const TilingFactor* factor) {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    prism_.Create(engine::Format("BackFaceMesh_{0}_{1}", cubeId, faceIndex), *filter);
    prism_.ComputeInset(corners, meshScale, bevelWidth);
    SetRelief(initialP, factor);
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!backMaterial)
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoBackFace] {0} face {1} ({2}): backMaterial is null — renderer left unassigned.", cubeId,
            faceIndex, type));
    else if (renderer)
        renderer->setSharedMaterial(backMaterial);
    // SetRelief above has just reapplied the old request, so both the flag and the renderer are
    // reset here; otherwise rebuilding a shown face would leave it visible.
    requestedVisible_ = false;
    if (renderer) renderer->setEnabled(false);
}

void RizezOvoridoBackFace::SetRelief(float p, const TilingFactor* factor) {
    EnsureMesh();
    // When nothing is written, the renderer stays as it was.
    if (!prism_.Write(corners, meshScale, thickness, bevelWidth, p, factor)) return;
    SetVisible(requestedVisible_);
}

void RizezOvoridoBackFace::RebuildShape(float currentP, const TilingFactor* factor) {
    // The inset depends on the corners, the scale and the bevel, so a change to any of these needs
    // this call; SetRelief alone would write with the old inset.
    prism_.ComputeInset(corners, meshScale, bevelWidth);
    SetRelief(currentP, factor);
}

void RizezOvoridoBackFace::SetVisible(bool visible) {
    requestedVisible_ = visible;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->setEnabled(visible);
}

bool RizezOvoridoBackFace::IsVisible() const {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    return renderer && renderer->enabled();
}

engine::Vector3 RizezOvoridoBackFace::GetBakedOuterCorner(int i) const {
    const auto* filter = GetComponent<engine::MeshFilter>();
    // Falls back to the filter's mesh when the prism holds none, because this const method cannot
    // adopt it as EnsureMesh does.
    const engine::Mesh* mesh = prism_.mesh() ? prism_.mesh().get() : filter ? filter->sharedMesh().get() : nullptr;
    return BakedOuterCorner(mesh, *transform(), i);
}

std::shared_ptr<engine::Mesh> RizezOvoridoBackFace::EnsureMesh() {
    prism_.Adopt(GetComponent<engine::MeshFilter>());
    return prism_.mesh();
}

}  // namespace museum::RizezOvorido
