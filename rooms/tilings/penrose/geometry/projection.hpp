#pragma once
// The four surfaces the tilings are shown on: a flat point (flat units, crop units times the
// mesh scale) with its lift index and relief depth p is mapped onto the horizontal or
// vertical plane, the inside of a cylinder or the inside of a sphere, and the direction
// toward the viewer there is known (the axis of the cylinder, the centre of the sphere).
// The whole Penrose crop lies within the flat radius 20, the reference of every scale. Closed
// formulas that allocate nothing: tiles, back faces, labels and balls call them every time the
// relief or the mode changes.
#include <array>
#include <span>

#include "engine/base/math.hpp"
#include "rooms/tilings/penrose/geometry/tile_corner.hpp"

namespace museum::RizezOvorido {

class TilingFactor;

class RizezOvoridoProjection {
public:
    static constexpr float FullCropRadiusRtot = 20;
    static constexpr float CoreRadiusRc = 7.093604f;   // read by nothing

    // World size of one flat unit on the planes before their own scale (1 without settings).
    static float PlaneK(const TilingFactor* f);
    static float PlaneVerticalK(const TilingFactor* f);
    static float ComputeK(float size, float rtot);

    static engine::Vector3 ProjectCylinderRaw(float flatX, float flatZ, int zIndex, float p, const TilingFactor& f,
                                              engine::Vector3& towardUser);
    static engine::Vector3 ProjectSphereRaw(float flatX, float flatZ, int zIndex, float p, const TilingFactor& f,
                                            engine::Vector3& towardUser);
    // pos + R × (localPoint × scale), R the Euler rotation (about z, then x, then y).
    static engine::Vector3 ApplyModeTransform(const engine::Vector3& localPoint, const engine::Vector3& pos,
                                              const engine::Vector3& eulerDeg, float scale,
                                              const engine::Vector3& hintIn, engine::Vector3& hintOut);
    // The point of the current mode with its position, rotation and scale; without settings
    // the flat point raised by p × zIndex, up.
    static engine::Vector3 Project(float flatX, float flatZ, int zIndex, float p, const TilingFactor* f,
                                   engine::Vector3& towardUser);
    // The direction toward the viewer at a point of the mode frame.
    static engine::Vector3 GetTowardUser(const engine::Vector3& localPosition, const TilingFactor* f);
    // Height of the band of the cylinder the crop covers.
    static float CylinderRealHeight(const TilingFactor& f);
};

// Four crop corners laid on the factor's surface as tiles and back faces lay them out (the
// horizontal plane without settings), written as one prism. Unlike Project, the mode's
// position and rotation are not applied to them.
void WriteSurfacePrism(const std::array<CornerData, 4>& corners, float meshScale, float thickness, float bevelWidth,
                       const std::array<engine::Vector2, 4>& insetAffine, float p, const TilingFactor* f,
                       std::array<engine::Vector3, 4>& outer, std::span<engine::Vector3, 40> verts,
                       std::span<engine::Vector3, 40> normals);

}  // namespace museum::RizezOvorido
