/*
 * Makes one prism mesh and then rewrites it in place. Create or Adopt supplies the mesh;
 * ComputeInset stores the inset of the bevel, and Write turns the corners and that stored inset
 * into positions and normals. Write does not refresh the inset, so ComputeInset has to run first
 * whenever the corners, the scale or the bevel change.
 */
#include "rooms/tilings/penrose/geometry/surface_prism.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"

namespace museum::RizezOvorido {

void SurfacePrismMesh::Create(const std::string& name, engine::MeshFilter& filter) {
    mesh_ = std::make_shared<engine::Mesh>(name);
    mesh_->MarkDynamic();
    mesh_->SetVertices(positions_);
    mesh_->setUVs(0, RizezOvoridoPrismGeometry::BuildUVTemplate());
    mesh_->setTriangles(RizezOvoridoPrismGeometry::BuildTriangleTemplate());
    chamfered_ = true;
    filter.setMesh(mesh_);
}

void SurfacePrismMesh::Adopt(const engine::MeshFilter* filter) {
    if (mesh_ || !filter) return;
    mesh_ = filter->sharedMesh();
    // The chamfer is read off the triangle count: a list as long as the template without chamfer
    // counts as plain, and another length as chamfered. The next Write compares this with its
    // bevel and swaps the triangles if they differ.
    chamfered_ = !mesh_ || mesh_->triangles().size() != RizezOvoridoPrismGeometry::BuildTriangleTemplate(false).size();
}

void SurfacePrismMesh::ComputeInset(const std::array<CornerData, 4>& corners, float meshScale, float bevelWidth) {
    std::array<engine::Vector2, 4> flat;
    for (std::size_t i = 0; i < 4; ++i) flat[i] = {corners[i].x * meshScale, corners[i].z * meshScale};
    RizezOvoridoPrismGeometry::ComputeInsetAffine(flat, bevelWidth, inset_);
}

bool SurfacePrismMesh::Write(const std::array<CornerData, 4>& corners, float meshScale, float thickness,
                             float bevelWidth, float p, const TilingFactor* factor) {
    if (!mesh_) return false;
    WriteSurfacePrism(corners, meshScale, thickness, bevelWidth, inset_, p, factor, outer_, positions_, normals_);
    // Without a bevel the chamfer's quads have no area: they are left out of the triangles.
    if (const bool chamfer = bevelWidth > 0; chamfer != chamfered_) {
        mesh_->setTriangles(RizezOvoridoPrismGeometry::BuildTriangleTemplate(chamfer));
        chamfered_ = chamfer;
    }
    mesh_->SetVertices(positions_);
    mesh_->SetNormals(normals_);
    mesh_->RecalculateBounds();
    return true;
}

engine::Vector3 BakedOuterCorner(const engine::Mesh* mesh, const engine::Transform& transform, int i) {
    // Corner 0 is vertex 20 and corner 3 is vertex 32; a mesh with too few vertices gives zero.
    const int v = 20 + 4 * i;
    if (!mesh || i < 0 || v >= mesh->vertexCount()) return engine::Vector3(0);
    return transform.TransformPoint(mesh->vertices()[static_cast<std::size_t>(v)]);
}

}  // namespace museum::RizezOvorido
