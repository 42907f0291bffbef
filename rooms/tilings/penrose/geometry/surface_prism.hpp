#pragma once
// The one mesh of a tile or a back face and the arrays it is rewritten from, each allocated
// once: made from the prism templates, then reshaped in place whenever the relief, the mode
// or the shape changes.
#include <array>
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "rooms/tilings/penrose/geometry/tile_corner.hpp"

namespace engine {
class Mesh;
class MeshFilter;
class Transform;
}  // namespace engine

namespace museum::RizezOvorido {

class TilingFactor;

class SurfacePrismMesh {
public:
    // A new dynamic mesh of that name, with the templates' texture coordinates and triangles,
    // given to the filter.
    void Create(const std::string& name, engine::MeshFilter& filter);
    // Takes the filter's mesh when none was made here (a copied object).
    void Adopt(const engine::MeshFilter* filter);
    void ComputeInset(const std::array<CornerData, 4>& corners, float meshScale, float bevelWidth);
    // Writes the prism for relief p on the factor's surface; false without a mesh.
    bool Write(const std::array<CornerData, 4>& corners, float meshScale, float thickness, float bevelWidth, float p,
               const TilingFactor* factor);
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::array<engine::Vector3, 40> positions_{}, normals_{};
    std::array<engine::Vector3, 4> outer_{};
    std::array<engine::Vector2, 4> inset_{};
    bool chamfered_ = true;   // the mesh's triangles include the chamfer's
};

// Vertex 20 + 4i of the mesh (outer corner i) in the world, zero when there is none.
engine::Vector3 BakedOuterCorner(const engine::Mesh* mesh, const engine::Transform& transform, int i);

}  // namespace museum::RizezOvorido
