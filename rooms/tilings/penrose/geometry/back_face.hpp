#pragma once
// One hidden face of a cube element: a prism with a fixed back material, shown while the
// cube's element is the current step of a playing tour (or selected) and the display is
// three-dimensional, reshaped with the relief and the projection like a tile. It has no
// collider and never enables its renderer by itself: it shows only when asked to.
#include <array>
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/tilings/penrose/geometry/surface_prism.hpp"
#include "rooms/tilings/penrose/geometry/tile_corner.hpp"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace museum::RizezOvorido {

class TilingFactor;

class RizezOvoridoBackFace : public engine::Component {
public:
    std::string cubeId;                        // the cube's element identifier
    int faceIndex = 0;                         // 0..2
    TileType type = TileType::Thick;           // like the visible tile it mirrors
    float meshScale = 20;
    std::array<CornerData, 4> corners{};       // the cube's back corners for this face
    float thickness = 0.02f;
    float bevelWidth = 0;
    std::shared_ptr<engine::Material> backMaterial;

    // Makes the face's mesh "BackFaceMesh_{cubeId}_{faceIndex}", shaped for `initialP`, hidden.
    void BuildMesh(float initialP, const TilingFactor* factor);
    void SetRelief(float p, const TilingFactor* factor);
    void RebuildShape(float currentP, const TilingFactor* factor);
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Outer corner i as the mesh now holds it, in world space; zero without a mesh.
    engine::Vector3 GetBakedOuterCorner(int i) const;
    std::shared_ptr<engine::Mesh> EnsureMesh();

private:
    SurfacePrismMesh prism_;
    bool requestedVisible_ = false;
};

}  // namespace museum::RizezOvorido
