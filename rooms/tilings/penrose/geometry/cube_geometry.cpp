/*
 * Recovers a cube from three four-cornered tiles using only corner comparisons. Compute first
 * finds the corner common to all three, then one arm per pair of tiles, and from these derives the
 * far corner and the hidden faces. Each failed step returns early with an error text and valid
 * still false; the shared corner may be filled in by then, so callers must test valid before using
 * any field.
 */
#include "rooms/tilings/penrose/geometry/cube_geometry.hpp"

#include <cmath>

#include "engine/base/format.hpp"

namespace museum::RizezOvorido {

bool RizezOvoridoCubeGeometry::SamePoint(const CornerData& a, const CornerData& b) {
    return a.zIndex == b.zIndex && std::fabs(a.x - b.x) < Eps && std::fabs(a.z - b.z) < Eps;
}

CornerData RizezOvoridoCubeGeometry::Add(const CornerData& c, const ArmVector& arm) {
    return {c.x + arm.dx, c.z + arm.dz, c.zIndex + arm.dIndex};
}

ArmVector RizezOvoridoCubeGeometry::Sub(const CornerData& b, const CornerData& a) {
    return {b.x - a.x, b.z - a.z, b.zIndex - a.zIndex};
}

// Only x and z are scaled by meshScale; height is the index difference times p. An arm of dx 0.5,
// dz 0 and dIndex 1, with meshScale 20 and p 0.3, becomes (10, 0.3, 0).
engine::Vector3 RizezOvoridoCubeGeometry::Embed(const ArmVector& arm, float meshScale, float p) {
    return {arm.dx * meshScale, static_cast<float>(arm.dIndex) * p, arm.dz * meshScale};
}

CubeResult RizezOvoridoCubeGeometry::Compute(std::span<const std::vector<CornerData>> tiles) {
    CubeResult r;
    if (tiles.size() != 3) {
        r.error = engine::Format("expected exactly 3 tiles, got {0}", static_cast<int>(tiles.size()));
        return r;
    }
    for (const auto& t : tiles)
        if (t.size() != 4) {
            r.error = "a tile does not have 4 corners";
            return r;
        }
    auto has = [](const std::vector<CornerData>& tile, const CornerData& c) {
        for (const CornerData& k : tile)
            if (SamePoint(k, c)) return true;
        return false;
    };
    bool foundS = false;
    for (const CornerData& c : tiles[0])
        if (has(tiles[1], c) && has(tiles[2], c)) {
            r.s = c;
            foundS = true;
            break;
        }
    if (!foundS) {
        r.error = "no corner shared by all 3 tiles (expected S)";
        return r;
    }
    // Row k names the two tiles other than k, so arms[k] is the edge that tile k lacks.
    static constexpr int kPairs[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    ArmVector arms[3];
    for (int k = 0; k < 3; ++k) {
        const auto& first = tiles[static_cast<std::size_t>(kPairs[k][0])];
        const auto& second = tiles[static_cast<std::size_t>(kPairs[k][1])];
        bool found = false;
        // S belongs to both tiles and has to be skipped, or the arm could come out with zero
        // length.
        for (const CornerData& c : first)
            if (!SamePoint(c, r.s) && has(second, c)) {
                arms[k] = Sub(c, r.s);
                found = true;
                break;
            }
        if (!found) {
            r.error = engine::Format("tiles {0}/{1} do not share a non-S corner", kPairs[k][0], kPairs[k][1]);
            return r;
        }
    }
    for (std::size_t k = 0; k < 3; ++k) r.complementaryArm[k] = arms[k];
    r.a1 = arms[0], r.a2 = arms[1], r.a3 = arms[2];
    r.far = Add(Add(Add(r.s, r.a1), r.a2), r.a3);
    // Corner order is kept, so back corner i lies opposite tile corner i. For tile 0 with corners
    // S, S+a2, S+a2+a3 and S+a3, the result is S+a1, S+a1+a2, the far corner and S+a1+a3.
    for (std::size_t k = 0; k < 3; ++k)
        for (const CornerData& c : tiles[k]) r.backCorners[k].push_back(Add(c, arms[k]));
    r.valid = true;
    return r;
}

}  // namespace museum::RizezOvorido
