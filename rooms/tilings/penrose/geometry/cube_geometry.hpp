#pragma once
// With the relief on, three rhombi around a corner read as the three visible faces of a
// cube. From their corners this finds the shared corner S, the three arms (arm k is the
// edge the two tiles other than tile k share), the hidden corner S + a1 + a2 + a3, and the
// three hidden faces: tile k moved by arm k, the one arm that is not its edge. Used when the
// room's back faces are made; points are equal when their lift indices are and x and z lie
// within 1e-4.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "rooms/tilings/penrose/geometry/tile_corner.hpp"

namespace museum::RizezOvorido {

struct ArmVector {
    float dx = 0, dz = 0;
    int dIndex = 0;
};

struct CubeResult {
    bool valid = false;
    std::string error;
    CornerData s;
    ArmVector a1, a2, a3;
    CornerData far;
    std::array<std::vector<CornerData>, 3> backCorners;
    std::array<ArmVector, 3> complementaryArm;
};

class RizezOvoridoCubeGeometry {
public:
    static constexpr float Eps = 1e-4f;

    static CubeResult Compute(std::span<const std::vector<CornerData>> tileCorners);
    static bool SamePoint(const CornerData& a, const CornerData& b);
    static CornerData Add(const CornerData& c, const ArmVector& arm);
    // The arm from a to b.
    static ArmVector Sub(const CornerData& b, const CornerData& a);
    static engine::Vector3 Embed(const ArmVector& arm, float meshScale, float p);
};

}  // namespace museum::RizezOvorido
