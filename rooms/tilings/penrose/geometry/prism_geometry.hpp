#pragma once
// The one prism writer of the room: a four-cornered piece (a tile, a back face, a hat kite)
// as ten quads of four vertices, 40 in all: the top, four chamfer quads, four sides and the
// bottom. Each quad is wound so that its triangles face its wanted normal: n, the outline's
// normal turned toward the viewer, for the top; outward and toward the viewer for the
// chamfer; outward for the sides; away for the bottom. The chamfer's top corners stand
// `bevelWidth` toward the viewer above the inset outline, which is how the chamfer quads'
// wanted normals face. Callers make their mesh once from the templates and then rewrite its
// positions and normals in place; WriteBoxMesh allocates nothing and uses two shared
// scratch buffers, so it is not re-entrant (main thread only).
#include <array>
#include <span>
#include <vector>

#include "engine/base/math.hpp"

namespace museum::RizezOvorido {

class RizezOvoridoPrismGeometry {
public:
    static constexpr int VertCount = 40;
    // Top corners on the outer corners: no inset.
    static constexpr std::array<engine::Vector2, 4> IdentityAffine{
        engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(1, 1), engine::Vector2(0, 1)};

    // Scratch corners shared by every write: the top (inner) and the bottom ones.
    static std::array<engine::Vector3, 4> InnerBuffer;
    static std::array<engine::Vector3, 4> BottomBuffer;

    // Every quad's two triangles; without the chamfer (no bevel: its quads have no area) twelve.
    static std::vector<int> BuildTriangleTemplate(bool chamfer = true);
    static std::vector<engine::Vector2> BuildUVTemplate();
    // The inset of a chamfer of width `bevelWidth` as (u, v) pairs in the frame of the flat
    // quad; the identity for a degenerate quad.
    static void ComputeInsetAffine(const std::array<engine::Vector2, 4>& flat, float bevelWidth,
                                   std::array<engine::Vector2, 4>& outAffine);
    static void WriteBoxMesh(const std::array<engine::Vector3, 4>& outer, const std::array<engine::Vector2, 4>& insetAffine,
                             float bevelWidth, float thickness, std::span<engine::Vector3, 40> verts,
                             std::span<engine::Vector3, 40> normals, const engine::Vector3& towardUserHint);
};

}  // namespace museum::RizezOvorido
