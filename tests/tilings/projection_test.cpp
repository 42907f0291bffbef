/*
 * Checks the mapping of flat tiling points onto the plane, vertical plane, cylinder and sphere,
 * and the box mesh built for each tile on those surfaces. Project takes a flat point, a corner
 * level and a relief, returns the place in space and fills in the direction toward the viewer.
 * WriteSurfacePrism joins the two halves: it maps four corners to the surface and writes a
 * forty-vertex prism over them. The expected numbers rest on the default settings, such as a
 * radius of 6.22 and an arc of 180 degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace museum::RizezOvorido;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using Quad = std::array<Vector3, 4>;
using Prism = std::array<Vector3, 40>;

}  // namespace

TEST(Projection, WithoutSettingsTheFlatPointIsRaisedByItsReliefAndFacesUp) {
    Vector3 toward;
    // The flat y becomes the depth z, and the height is level times relief: 2 * 0.25 = 0.5.
    EXPECT_EQ(RizezOvoridoProjection::Project(3, -4, 2, 0.25f, nullptr, toward), Vector3(3, 0.5f, -4));
    EXPECT_EQ(toward, Vector3(0, 1, 0));
    EXPECT_EQ(RizezOvoridoProjection::GetTowardUser({5, 5, 5}, nullptr), Vector3(0, 1, 0));
    EXPECT_EQ(RizezOvoridoProjection::PlaneK(nullptr), 1);
    EXPECT_EQ(RizezOvoridoProjection::ComputeK(40, 20), 1);
    // A radius of 0 gives the factor 1, not a division by zero.
    EXPECT_EQ(RizezOvoridoProjection::ComputeK(40, 0), 1);
}

TEST(Projection, PlanesScaleWithTheirSizeAndCarryTheirPlacement) {
    TilingFactor f;
    f.projectionMode = ProjectionMode::Plane;
    EXPECT_EQ(RizezOvoridoProjection::PlaneK(&f), 1);
    Vector3 toward;
    EXPECT_EQ(RizezOvoridoProjection::Project(20, 0, 0, 0.1f, &f, toward), Vector3(20, 0, 0));
    EXPECT_EQ(toward, Vector3(0, 1, 0));
    f.planeSize = 80;
    f.planePosition = {1, 2, 3};
    // Size 80 doubles the default 40, so everything is scaled by 2 before the position is added: x
    // = 1 + 20 * 2 = 41, y = 2 + 1 * 0.5 * 2 = 3, z = 3 + 5 * 2 = 13. The relief grows with the
    // plane.
    ExpectNear(RizezOvoridoProjection::Project(20, 5, 1, 0.5f, &f, toward), Vector3(41, 3, 13));

    // The vertical plane: the relief moves toward the viewer (-z), mirrored on request, turned
    // by its rotation (about z, then x, then y).
    f.projectionMode = ProjectionMode::PlaneVertical;
    f.planeSize = 40;
    ExpectNear(RizezOvoridoProjection::Project(3, 4, 2, 0.5f, &f, toward), Vector3(3, 4, -1));
    EXPECT_EQ(toward, Vector3(0, 0, -1));
    f.planeVerticalFlipHandedness = true;
    // The mirror negates x and leaves the height and the facing direction alone.
    ExpectNear(RizezOvoridoProjection::Project(3, 4, 0, 0.5f, &f, toward), Vector3(-3, 4, 0));
    f.planeVerticalRotation = {0, 90, 0};
    f.planeVerticalPosition = {0, 0, 10};
    // The relief gives (0, 0, -1), a quarter turn about y makes that (-1, 0, 0), and the position
    // is added last, unrotated.
    ExpectNear(RizezOvoridoProjection::Project(0, 0, 2, 0.5f, &f, toward), Vector3(-1, 0, 10));
    ExpectNear(toward, Vector3(-1, 0, 0));
    // GetTowardUser answers with the unturned direction although the rotation is still set, unlike
    // the direction Project fills in.
    EXPECT_EQ(RizezOvoridoProjection::GetTowardUser({9, 9, 9}, &f), Vector3(0, 0, -1));
}

TEST(Projection, TheCylinderWrapsTheArcAndTheSphereThePolarAngleSeenFromInside) {
    TilingFactor f;
    Vector3 toward;
    // Twenty flat units are half of the 180 degree arc, so this point lies 90 degrees round. The
    // axis stands at z = -6.22, which puts flat x = 0 on the wall at the origin.
    ExpectNear(RizezOvoridoProjection::ProjectCylinderRaw(20, 0, 0, 0, f, toward), Vector3(6.22f, 0, -6.22f));
    ExpectNear(toward, Vector3(-1, 0, 0));
    // The arc length 6.22 * pi covers 40 flat units, about 0.489 each, and the height uses the
    // same factor so that tiles keep their proportions.
    ExpectNear(RizezOvoridoProjection::ProjectCylinderRaw(0, 3, 0, 0, f, toward), Vector3(0, 6.22f * kPi / 40 * 3, 0));
    ExpectNear(toward, Vector3(0, 0, -1));
    // The relief moves a point toward the axis, scaled by the mode's scale only.
    ExpectNear(RizezOvoridoProjection::ProjectCylinderRaw(0, 0, 2, 0.5f, f, toward), Vector3(0, 0, -1));
    EXPECT_NEAR(RizezOvoridoProjection::CylinderRealHeight(f), 6.22f * kPi, 1e-4f);

    // The flat radius 20 reaches the largest polar angle: the equator at y = -R.
    const Vector3 rim = RizezOvoridoProjection::ProjectSphereRaw(0, 20, 0, 0, f, toward);
    ExpectNear(rim, Vector3(0, -6.22f, 6.22f));
    ExpectNear(toward, Vector3(0, 0, -1));
    // The flat centre is the sphere's pole at the origin; the sphere's centre hangs one radius
    // below it, so the viewer's direction there is straight down.
    ExpectNear(RizezOvoridoProjection::ProjectSphereRaw(0, 0, 0, 0, f, toward), Vector3(0, 0, 0));
    ExpectNear(toward, Vector3(0, -1, 0));
    // The sphere mirrors left and right by default.
    ExpectNear(RizezOvoridoProjection::ProjectSphereRaw(20, 0, 0, 0, f, toward), Vector3(-6.22f, -6.22f, 0));

    // A radius times scale below 0.01 is 0.01.
    f.cylinderRadius = 0.001f;
    f.sphereRadius = 0;
    ExpectNear(RizezOvoridoProjection::ProjectCylinderRaw(20, 0, 0, 0, f, toward), Vector3(0.01f, 0, -0.01f));
    ExpectNear(RizezOvoridoProjection::ProjectSphereRaw(0, 20, 0, 0, f, toward), Vector3(0, -0.01f, 0.01f));

    // Fresh settings, since the radii of the first ones were just made tiny.
    TilingFactor g;
    g.projectionMode = ProjectionMode::Cylinder;
    // A point on the axis has no direction toward it, so a fixed (0, 0, 1) is returned. Its height
    // of 3 plays no part, because the direction is taken level.
    EXPECT_EQ(RizezOvoridoProjection::GetTowardUser({0, 3, -6.22f}, &g), Vector3(0, 0, 1));
    ExpectNear(RizezOvoridoProjection::GetTowardUser({1, 0, -6.22f}, &g), Vector3(-1, 0, 0));
    g.cylinderPosition = {0, 5, 0};
    ExpectNear(RizezOvoridoProjection::Project(0, 0, 0, 0, &g, toward), Vector3(0, 5, 0));
    g.projectionMode = ProjectionMode::Sphere;
    // At the sphere's own centre the fixed answer is straight up.
    EXPECT_EQ(RizezOvoridoProjection::GetTowardUser({0, -6.22f, 0}, &g), Vector3(0, 1, 0));
    ExpectNear(RizezOvoridoProjection::GetTowardUser({0, 0, 0}, &g), Vector3(0, -1, 0));
}

TEST(PrismGeometry, TheInsetMovesEveryEdgeInwardAndIsTheIdentityWhenItCannot) {
    std::array<Vector2, 4> out;
    // Four corners on one line enclose no area, so no inset can be solved and the identity is
    // returned.
    RizezOvoridoPrismGeometry::ComputeInsetAffine({Vector2(0, 0), Vector2(1, 1), Vector2(2, 2), Vector2(3, 3)}, 0.1f, out);
    EXPECT_EQ(out, RizezOvoridoPrismGeometry::IdentityAffine);
    const std::array<Vector2, 4> rhombus{Vector2(0, 0), Vector2(2, 0), Vector2(3, 1.5f), Vector2(1, 1.5f)};
    // The results are coordinates along the quad's own two edges from corner 0, not positions:
    // with no inset a slanted outline gives the same four pairs as a square.
    RizezOvoridoPrismGeometry::ComputeInsetAffine(rhombus, 0, out);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, RizezOvoridoPrismGeometry::IdentityAffine[i].x, 1e-5f);
        EXPECT_NEAR(out[i].y, RizezOvoridoPrismGeometry::IdentityAffine[i].y, 1e-5f);
    }
    RizezOvoridoPrismGeometry::ComputeInsetAffine({Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, 0.1f, out);
    const Vector2 expected[4] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(out[i].y, expected[i].y, 1e-5f);
    }
}

TEST(PrismGeometry, EveryQuadIsWoundTowardItsNormalAndTheTopStandsTowardTheViewer) {
    const std::vector<int> triangles = RizezOvoridoPrismGeometry::BuildTriangleTemplate();
    // Ten quads with four vertices each give 40 vertices, and two triangles each give 60 indices.
    // The last six belong to the bottom quad, whose vertices begin at 36.
    ASSERT_EQ(triangles.size(), 60u);
    EXPECT_EQ(std::vector<int>(triangles.begin() + 54, triangles.end()), (std::vector<int>{36, 37, 38, 36, 38, 39}));
    const std::vector<Vector2> uv = RizezOvoridoPrismGeometry::BuildUVTemplate();
    ASSERT_EQ(uv.size(), 40u);
    EXPECT_EQ(uv[38], Vector2(1, 1));

    // Its own normal (1 - 0) x (3 - 0) points down: the writer turns it up, and the top quad with it.
    const Quad outer{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(0, 0, 1)};
    Prism v, n;
    // The vertices run in fours: the top at 0, the chamfers from 4, the sides from 20, the bottom
    // at 36. A zero hint names no side, and the top then faces up.
    RizezOvoridoPrismGeometry::WriteBoxMesh(outer, RizezOvoridoPrismGeometry::IdentityAffine, 0, 0.2f, v, n, {0, 0, 0});
    // The top is the outline, written a, d, c, b.
    EXPECT_EQ(v[0], outer[0]);
    EXPECT_EQ(v[1], outer[3]);
    EXPECT_EQ(v[2], outer[2]);
    EXPECT_EQ(v[3], outer[1]);
    EXPECT_EQ(n[0], Vector3(0, 1, 0));
    // Without a bevel the chamfer quads have no area and keep their wanted normals.
    for (int k = 0; k < 4; ++k) EXPECT_GT(n[static_cast<std::size_t>(4 + 4 * k)].y, 0.4f) << k;
    // The sides face outward, the bottom down, 0.2 below.
    ExpectNear(n[20], Vector3(0, 0, -1));
    ExpectNear(n[24], Vector3(1, 0, 0));
    EXPECT_EQ(n[36], Vector3(0, -1, 0));
    EXPECT_FLOAT_EQ(v[37].y, -0.2f);
    // Vertex 20 + 4i is outer corner i.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[static_cast<std::size_t>(20 + 4 * i)], outer[static_cast<std::size_t>(i)]);
    for (int q = 0; q < 10; ++q) {
        const std::size_t a = static_cast<std::size_t>(4 * q);
        const Vector3 face = engine::Cross(v[a + 1] - v[a], v[a + 2] - v[a]);
        // Zero is allowed because chamfers without a bevel have no area and so a zero cross
        // product. With a bevel, the same check below demands more than zero.
        EXPECT_GE(engine::Dot(face, n[a]), 0) << q;
    }

    // A hint decides the side; a bevel lifts the inset top toward it.
    std::array<Vector2, 4> inset;
    RizezOvoridoPrismGeometry::ComputeInsetAffine({Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, 0.1f, inset);
    RizezOvoridoPrismGeometry::WriteBoxMesh(outer, inset, 0.05f, 0.2f, v, n, {0, -1, 0});
    EXPECT_EQ(n[0], Vector3(0, -1, 0));
    // The inset moves the corner in by 0.1 along both edges, and the bevel of 0.05 goes along the
    // hint, which points down here.
    ExpectNear(v[0], Vector3(0.1f, -0.05f, 0.1f));
    for (int q = 0; q < 10; ++q) {
        const std::size_t a = static_cast<std::size_t>(4 * q);
        EXPECT_GT(engine::Dot(engine::Cross(v[a + 1] - v[a], v[a + 2] - v[a]), n[a]), 0) << q;
    }
    EXPECT_LT(n[4].y, 0);   // the chamfer faces the viewer too
}

TEST(PrismGeometry, TilesAndBackFacesLieOnEachSurfaceAsItsTableSays) {
    const std::array<CornerData, 4> corners{CornerData{0, 0, 0}, CornerData{0.05f, 0, 1}, CornerData{0.05f, 0.05f, 2},
                                            CornerData{0, 0.05f, 1}};
    Quad outer;
    Prism v, n;
    TilingFactor f;
    f.planeVerticalScale = 2;
    f.planeVerticalPosition = {100, 0, 0};   // the mode's placement is not applied to the corners
    // The corners are small fractions multiplied by 20, so 0.05 becomes 1 flat unit.
    WriteSurfacePrism(corners, 20, 0.02f, 0, RizezOvoridoPrismGeometry::IdentityAffine, 0.1f, &f, outer, v, n);
    // Corner 2 is (1, 1) at level 2; with the mode's scale of 2 it lies at (2, 2), and its relief
    // is 2 * 0.1 * 2 = 0.4 toward the viewer.
    ExpectNear(outer[2], Vector3(2, 2, -0.4f));
    // The levels 0, 1, 2, 1 tilt the tile, so its normal comes close to -z without reaching it.
    EXPECT_LT(n[0].z, -0.9f);
    // The thickness follows the mode's scale: 0.02 * 2 = 0.04, measured from outline corner 3,
    // under which the bottom quad begins.
    EXPECT_NEAR(engine::Distance(v[36], outer[3]), 0.04f, 1e-5f);

    WriteSurfacePrism(corners, 20, 0.02f, 0, RizezOvoridoPrismGeometry::IdentityAffine, 0.1f, nullptr, outer, v, n);
    ExpectNear(outer[2], Vector3(1, 0.2f, 1));
    EXPECT_GT(n[0].y, 0.9f);

    f.projectionMode = ProjectionMode::Cylinder;
    f.cylinderScale = 2;
    // A bevel of 0.3 is passed on purpose, to show that it has no effect on the cylinder.
    WriteSurfacePrism(corners, 20, 0.02f, 0.3f, RizezOvoridoPrismGeometry::IdentityAffine, 0.1f, &f, outer, v, n);
    Vector3 toward;
    ExpectNear(outer[1], RizezOvoridoProjection::ProjectCylinderRaw(1, 0, 1, 0.1f, f, toward));
    EXPECT_EQ(v[0], outer[0]);   // no bevel on the curved surfaces
    EXPECT_NEAR(engine::Distance(v[36], outer[3]), 0.04f, 1e-5f);
    EXPECT_LT(n[0].z, -0.9f);   // toward the axis
}
