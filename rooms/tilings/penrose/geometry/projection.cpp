/*
 * Maps flat tiling points onto the selected surface and builds prisms there. The raw cylinder and
 * sphere formulas work in a local frame; Project then adds the mode's position and rotation, while
 * WriteSurfacePrism feeds the same local points to the box writer. The two plane mappings are
 * written out in both functions and have to stay in step, or labels placed by one would part from
 * tiles written by the other.
 */
#include "rooms/tilings/penrose/geometry/projection.hpp"

#include <cmath>

#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {
constexpr float kPi = engine::Mathf::PI;

// The floor of 0.01 keeps the radius positive when a setting is zero or negative.
float CylinderR(const TilingFactor& f) { return std::max(f.cylinderRadius * f.cylinderScale, 0.01f); }
float SphereR(const TilingFactor& f) { return std::max(f.sphereRadius * f.sphereScale, 0.01f); }
}  // namespace

// A planeSize of 10 gives 10 * 0.5 / 20 = 0.25, so the flat radius 20 becomes 5, half the plane's
// size.
float RizezOvoridoProjection::PlaneK(const TilingFactor* f) { return f ? f->planeSize * 0.5f / FullCropRadiusRtot : 1.0f; }
float RizezOvoridoProjection::PlaneVerticalK(const TilingFactor* f) { return PlaneK(f); }
// The same ratio for a radius the caller chooses; one near zero gives 1 instead of a division by
// zero.
float RizezOvoridoProjection::ComputeK(float size, float rtot) { return rtot > 1e-6f ? size * 0.5f / rtot : 1.0f; }

engine::Vector3 RizezOvoridoProjection::ProjectCylinderRaw(float flatX, float flatZ, int zIndex, float p,
                                                           const TilingFactor& f, engine::Vector3& towardUser) {
    // Radians per flat unit: half the arc is spread over the flat radius 20. With arcDegrees 180,
    // c is about 0.0785 and flatX 20 reaches 90 degrees.
    const float c = f.arcDegrees * kPi / 180.0f * 0.5f / FullCropRadiusRtot;
    const float x = f.cylinderFlipHandedness ? -flatX : flatX;
    const float theta = c * x;
    const float r = CylinderR(f);
    const float h = f.cylinderScale * p * static_cast<float>(zIndex);
    const float s = std::sin(theta), co = std::cos(theta);
    towardUser = {-s, 0, -co};
    // The axis stands at z = -r, so the flat origin lands on (0, 0, -h), and a positive lift
    // shortens the radius toward the viewer. Height is r * c per flat unit, equal to the arc
    // length per unit, which keeps proportions at lift 0.
    return {(r - h) * s, r * c * flatZ, (r - h) * co - r};
}

engine::Vector3 RizezOvoridoProjection::ProjectSphereRaw(float flatX, float flatZ, int zIndex, float p,
                                                         const TilingFactor& f, engine::Vector3& towardUser) {
    const float x = f.sphereFlipHandedness ? -flatX : flatX;
    const float phi = std::atan2(flatZ, x);
    // The polar angle grows in proportion to the distance from the flat origin: with
    // maxPolarDegrees 90, a point at distance 10 sits at 45 degrees. At the origin phi has no
    // effect, as sin(psi) is 0.
    const float psi = f.maxPolarDegrees * kPi / 180.0f / FullCropRadiusRtot * std::sqrt(x * x + flatZ * flatZ);
    const float r = SphereR(f);
    const float h = f.sphereScale * p * static_cast<float>(zIndex);
    const float sp = std::sin(psi), cp = std::cos(psi), cf = std::cos(phi), sf = std::sin(phi);
    towardUser = {-sp * cf, -cp, -sp * sf};
    // The sphere's centre is at (0, -r, 0), so the flat origin lands on (0, -h, 0).
    return {(r - h) * sp * cf, (r - h) * cp - r, (r - h) * sp * sf};
}

engine::Vector3 RizezOvoridoProjection::ApplyModeTransform(const engine::Vector3& localPoint, const engine::Vector3& pos,
                                                           const engine::Vector3& eulerDeg, float scale,
                                                           const engine::Vector3& hintIn, engine::Vector3& hintOut) {
    const engine::Quaternion r = engine::Euler(eulerDeg);
    // The direction is rotated but neither moved nor scaled, so a unit vector stays one.
    hintOut = r * hintIn;
    return pos + r * (localPoint * scale);
}

engine::Vector3 RizezOvoridoProjection::Project(float flatX, float flatZ, int zIndex, float p, const TilingFactor* f,
                                                engine::Vector3& towardUser) {
    const float lift = p * static_cast<float>(zIndex);
    if (!f) {
        towardUser = engine::Vec3::up;
        return {flatX, lift, flatZ};
    }
    engine::Vector3 toward;
    switch (f->projectionMode) {
        case ProjectionMode::Cylinder: {
            const engine::Vector3 local = ProjectCylinderRaw(flatX, flatZ, zIndex, p, *f, toward);
            // Scale 1, because cylinderScale is already in the radius and the lift; the sphere
            // does the same with its own scale.
            return ApplyModeTransform(local, f->cylinderPosition, f->cylinderRotation, 1, toward, towardUser);
        }
        case ProjectionMode::Sphere: {
            const engine::Vector3 local = ProjectSphereRaw(flatX, flatZ, zIndex, p, *f, toward);
            return ApplyModeTransform(local, f->spherePosition, f->sphereRotation, 1, toward, towardUser);
        }
        case ProjectionMode::PlaneVertical: {
            const float x = f->planeVerticalFlipHandedness ? -flatX : flatX;
            // This plane faces -z, so a positive lift goes that way, and the lift is scaled along
            // with the plane.
            return ApplyModeTransform({x, flatZ, -lift}, f->planeVerticalPosition, f->planeVerticalRotation,
                                      PlaneVerticalK(f) * f->planeVerticalScale, engine::Vec3::back, towardUser);
        }
        default:
            return ApplyModeTransform({flatX, lift, flatZ}, f->planePosition, f->planeRotation, PlaneK(f) * f->planeScale,
                                      engine::Vec3::up, towardUser);
    }
}

engine::Vector3 RizezOvoridoProjection::GetTowardUser(const engine::Vector3& p, const TilingFactor* f) {
    if (!f) return engine::Vec3::up;
    switch (f->projectionMode) {
        case ProjectionMode::PlaneVertical: return engine::Vec3::back;
        case ProjectionMode::Cylinder: {
            // Runs from p to the axis at z = -r, leaving out height. For a point lifted by less
            // than the radius it gives the direction ProjectCylinderRaw reports. The mode's
            // rotation is not applied.
            const engine::Vector3 v{-p.x, 0, -CylinderR(*f) - p.z};
            const float sq = engine::SqrMagnitude(v);
            return sq <= 1e-9f ? engine::Vec3::forward : v / std::sqrt(sq);
        }
        case ProjectionMode::Sphere: {
            const engine::Vector3 v{-p.x, -SphereR(*f) - p.y, -p.z};
            const float sq = engine::SqrMagnitude(v);
            return sq <= 1e-9f ? engine::Vec3::up : v / std::sqrt(sq);
        }
        default: return engine::Vec3::up;
    }
}

float RizezOvoridoProjection::CylinderRealHeight(const TilingFactor& f) {
    // The length of 40 flat units at r * c each: a radius of 2 and 90 degrees give about 3.14.
    return CylinderR(f) * f.arcDegrees * kPi / 180.0f;
}

void WriteSurfacePrism(const std::array<CornerData, 4>& corners, float meshScale, float thickness, float bevelWidth,
                       const std::array<engine::Vector2, 4>& insetAffine, float p, const TilingFactor* f,
                       std::array<engine::Vector3, 4>& outer, std::span<engine::Vector3, 40> verts,
                       std::span<engine::Vector3, 40> normals) {
    using P = RizezOvoridoProjection;
    const ProjectionMode mode = f ? f->projectionMode : ProjectionMode::Plane;
    engine::Vector3 hint{0, 0, 0};
    const std::array<engine::Vector2, 4>* inset = &insetAffine;
    float bevel = bevelWidth;
    if (mode == ProjectionMode::Cylinder || mode == ProjectionMode::Sphere) {
        engine::Vector3 toward, sum{0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            const CornerData& c = corners[i];
            outer[i] = mode == ProjectionMode::Cylinder
                           ? P::ProjectCylinderRaw(c.x * meshScale, c.z * meshScale, c.zIndex, p, *f, toward)
                           : P::ProjectSphereRaw(c.x * meshScale, c.z * meshScale, c.zIndex, p, *f, toward);
            sum += toward;
        }
        // On a curved surface the corners face different ways, so their normalized sum serves as
        // the one hint.
        hint = engine::Normalized(sum);
        thickness *= mode == ProjectionMode::Cylinder ? f->cylinderScale : f->sphereScale;
        // Curved surfaces get no bevel: the top lies on the outline, and insetAffine and
        // bevelWidth go unused.
        inset = &RizezOvoridoPrismGeometry::IdentityAffine;
        bevel = 0;
    } else if (mode == ProjectionMode::PlaneVertical) {
        const float k = P::PlaneVerticalK(f) * f->planeVerticalScale;
        for (std::size_t i = 0; i < 4; ++i) {
            const CornerData& c = corners[i];
            const float x = f->planeVerticalFlipHandedness ? -c.x * meshScale : c.x * meshScale;
            outer[i] = {k * x, k * c.z * meshScale, k * (-p * static_cast<float>(c.zIndex))};
        }
        thickness *= k;
        hint = engine::Vec3::back;
    } else {
        const float k = f ? P::PlaneK(f) * f->planeScale : 1.0f;
        for (std::size_t i = 0; i < 4; ++i) {
            const CornerData& c = corners[i];
            outer[i] = engine::Vector3(c.x * meshScale, p * static_cast<float>(c.zIndex), c.z * meshScale) * k;
        }
        // The hint stays zero here, so WriteBoxMesh turns the top toward positive y.
        thickness *= k;
    }
    // After the call outer still holds the projected corners for the caller.
    RizezOvoridoPrismGeometry::WriteBoxMesh(outer, *inset, bevel, thickness, verts, normals, hint);
}

}  // namespace museum::RizezOvorido
