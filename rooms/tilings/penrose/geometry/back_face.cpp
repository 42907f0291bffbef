#include "rooms/tilings/penrose/geometry/back_face.hpp"

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"

namespace museum::RizezOvorido {

void RizezOvoridoBackFace::ComputeInset() {
    std::array<engine::Vector2, 4> flat;
    for (std::size_t i = 0; i < 4; ++i) flat[i] = {corners[i].x * meshScale, corners[i].z * meshScale};
    RizezOvoridoPrismGeometry::ComputeInsetAffine(flat, bevelWidth, inset_);
}

void RizezOvoridoBackFace::BuildMesh(float initialP, const TilingFactor* factor) {
    mesh_ = std::make_shared<engine::Mesh>(engine::Format("BackFaceMesh_{0}_{1}", cubeId, faceIndex));
    mesh_->MarkDynamic();
    ComputeInset();
    mesh_->SetVertices(positions_);
    mesh_->setUVs(0, RizezOvoridoPrismGeometry::BuildUVTemplate());
    mesh_->setTriangles(RizezOvoridoPrismGeometry::BuildTriangleTemplate());
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->setMesh(mesh_);
    SetRelief(initialP, factor);
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer && backMaterial) {
        renderer->setSharedMaterial(backMaterial);
    } else if (!backMaterial) {
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoBackFace] {0} face {1} ({2}): backMaterial is null — renderer left unassigned.", cubeId,
            faceIndex, type));
    }
    requestedVisible_ = false;
    if (renderer) renderer->setEnabled(false);
}

void RizezOvoridoBackFace::SetRelief(float p, const TilingFactor* factor) {
    const std::shared_ptr<engine::Mesh> mesh = EnsureMesh();
    if (!mesh) return;
    WriteSurfacePrism(corners, meshScale, thickness, bevelWidth, inset_, p, factor, outer_, positions_, normals_);
    mesh->SetVertices(positions_);
    mesh->SetNormals(normals_);
    mesh->RecalculateBounds();
    SetVisible(requestedVisible_);
}

void RizezOvoridoBackFace::RebuildShape(float currentP, const TilingFactor* factor) {
    ComputeInset();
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
    const std::shared_ptr<engine::Mesh> mesh = mesh_ ? mesh_ : [this] {
        const auto* filter = GetComponent<engine::MeshFilter>();
        return filter ? filter->sharedMesh() : nullptr;
    }();
    const int v = 20 + 4 * i;
    if (!mesh || i < 0 || v >= mesh->vertexCount()) return engine::Vector3(0);
    return transform()->TransformPoint(mesh->vertices()[static_cast<std::size_t>(v)]);
}

std::shared_ptr<engine::Mesh> RizezOvoridoBackFace::EnsureMesh() {
    if (!mesh_)
        if (auto* filter = GetComponent<engine::MeshFilter>()) mesh_ = filter->sharedMesh();
    return mesh_;
}

}  // namespace museum::RizezOvorido
