/*
 * Checks how three rhombi around a shared corner are read as a cube, and how its hidden faces are
 * built and shown. Compute finds the shared corner S, three arms and the far corner, then derives
 * each hidden face by moving a visible tile along one arm. It is tried on a hand-made cube, on
 * broken input and on the cubes of the real crop, which are grouped by element identifier. The
 * last test runs a RizezOvoridoBackFace in a scene, where BuildMesh comes before the calls that
 * reshape or show it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/back_face.hpp"
#include "rooms/tilings/penrose/geometry/cube_geometry.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace museum::RizezOvorido;
using Corners = std::vector<CornerData>;

namespace {

// Three rhombi of a unit cube seen along its diagonal, around S = (0, 0, 0).
const float kC = 0.8660254f;
// The third number is the lift, the count of arms between a corner and S. XY is X + Y, so its lift
// is 2. X + Y + Z falls back on (0, 0) with lift 3, so the far corner differs from S by its lift
// alone.
const CornerData S{0, 0, 0}, X{kC, -0.5f, 1}, Y{0, 1, 1}, Z{-kC, -0.5f, 1};
const CornerData XY{kC, 0.5f, 2}, YZ{-kC, 0.5f, 2}, ZX{0, -1, 2};

// Tile 0 lacks X, tile 1 lacks Y and tile 2 lacks Z. Any two tiles therefore share S and exactly
// one other corner, which is what identifies an arm.
std::vector<Corners> Cube() { return {{S, Y, YZ, Z}, {S, Z, ZX, X}, {S, X, XY, Y}}; }

bool Same(const CornerData& a, const CornerData& b) { return RizezOvoridoCubeGeometry::SamePoint(a, b); }

}  // namespace

TEST(CubeGeometry, ThreeRhombiAroundACornerGiveItsArmsFarCornerAndHiddenFaces) {
    const std::vector<Corners> tiles = Cube();
    const CubeResult r = RizezOvoridoCubeGeometry::Compute(tiles);
    ASSERT_TRUE(r.valid) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(Same(r.s, S));
    // Arm k is the edge the other two tiles share.
    EXPECT_TRUE(Same(RizezOvoridoCubeGeometry::Add(S, r.a1), X));
    EXPECT_TRUE(Same(RizezOvoridoCubeGeometry::Add(S, r.a2), Y));
    EXPECT_TRUE(Same(RizezOvoridoCubeGeometry::Add(S, r.a3), Z));
    EXPECT_TRUE(Same(r.far, CornerData{0, 0, 3}));
    for (std::size_t k = 0; k < 3; ++k) {
        // The hidden face keeps its tile's corner order, so corner l of one matches corner l of
        // the other.
        ASSERT_EQ(r.backCorners[k].size(), 4u);
        for (std::size_t l = 0; l < 4; ++l)
            EXPECT_TRUE(Same(r.backCorners[k][l], RizezOvoridoCubeGeometry::Add(tiles[k][l], r.complementaryArm[k])));
    }
    const engine::Vector3 e = RizezOvoridoCubeGeometry::Embed(r.a2, 20, 0.5f);
    // Arm a2 is (0, 1) with lift 1. Plane y times 20 becomes z, and the lift times 0.5 becomes the
    // height.
    EXPECT_EQ(e, engine::Vector3(0, 0.5f, 20));
}

TEST(CubeGeometry, WhatIsNoCubeIsSaid) {
    const CornerData far{5, 5, 0}, farther{6, 5, 1}, farthest{6, 6, 0};
    struct Case {
        const char* what;
        std::vector<Corners> tiles;
        const char* error;
    };
    // Each case breaks one condition. Replacing X by (9, 9) in tile 1 leaves tiles 1 and 2 with
    // only S in common. In the last case X is back but Z is gone, so pairs 1/2 and 0/2 still match
    // and the error names 0/1.
    const std::vector<Case> cases = {
        {"two", {Cube()[0], Cube()[1]}, "expected exactly 3 tiles, got 2"},
        {"none", {}, "expected exactly 3 tiles, got 0"},
        {"three corners", {Cube()[0], {S, Z, ZX}, Cube()[2]}, "a tile does not have 4 corners"},
        {"only two share", {Cube()[0], Cube()[1], {far, farther, farthest, CornerData{5, 6, 1}}},
         "no corner shared by all 3 tiles (expected S)"},
        {"no common edge", {{S, Y, YZ, Z}, {S, Z, ZX, CornerData{9, 9, 1}}, {S, X, XY, Y}},
         "tiles 1/2 do not share a non-S corner"},
        {"then the next pair", {{S, Y, YZ, Z}, {S, CornerData{1, 1, 1}, CornerData{2, 2, 2}, X}, {S, X, XY, Y}},
         "tiles 0/1 do not share a non-S corner"},
    };
    for (const Case& c : cases) {
        const CubeResult r = RizezOvoridoCubeGeometry::Compute(c.tiles);
        EXPECT_FALSE(r.valid) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
}

TEST(CubeGeometry, PointsAreOneWithinATenThousandthAndTheSameLift) {
    EXPECT_TRUE(Same(CornerData{1, 1, 2}, CornerData{1.00005f, 0.99995f, 2}));
    EXPECT_FALSE(Same(CornerData{1, 1, 2}, CornerData{1.0002f, 1, 2}));
    EXPECT_FALSE(Same(CornerData{1, 1, 2}, CornerData{1, 1, 3}));
    // The copy of S in one tile is off by half the tolerance, and the three tiles must still be
    // seen to meet there.
    std::vector<Corners> nudged = Cube();
    nudged[1][0].x += 0.00005f;
    EXPECT_TRUE(RizezOvoridoCubeGeometry::Compute(nudged).valid);
    std::vector<Corners> lifted = Cube();
    // Raising a whole tile by one keeps its shape and its plane position, but its S now has lift 1
    // and no longer matches the other two.
    for (CornerData& c : lifted[2]) c.zIndex += 1;
    EXPECT_FALSE(RizezOvoridoCubeGeometry::Compute(lifted).valid);
}

TEST(CubeGeometry, EveryCubeOfTheGeneratedCropHasItsHiddenFacesOneArmBehind) {
    // A resource that cannot be loaded becomes empty text and so an empty crop, which the count of
    // 120 below then catches.
    const CropFile crop = PenroseMeshBuilder::Parse(engine::Resources::LoadText(kPenroseCropResource).value_or(""));
    std::map<std::string, std::vector<Corners>> cubes;
    for (const Tile& t : crop.tiles)
        for (const std::string& id : RizezOvoridoElementId::ComputeElementIds(t.names)) {
            const char ring = RizezOvoridoElementId::RingLetterOf(id);
            // Only identifiers of rings B and D are gathered as cubes. A tile with several names
            // can be added to more than one of them.
            if (ring != 'B' && ring != 'D') continue;
            Corners corners;
            for (const Corner& c : t.corners) corners.push_back({c.x, c.y, c.index});
            cubes[id].push_back(corners);
        }
    ASSERT_EQ(cubes.size(), 120u);
    for (const auto& [id, tiles] : cubes) {
        // Compute refuses anything but three tiles, so a valid result also shows that the crop
        // gives this identifier exactly three.
        const CubeResult r = RizezOvoridoCubeGeometry::Compute(tiles);
        ASSERT_TRUE(r.valid) << id << ": " << r.error;
        const CornerData far = RizezOvoridoCubeGeometry::Add(
            RizezOvoridoCubeGeometry::Add(RizezOvoridoCubeGeometry::Add(r.s, r.a1), r.a2), r.a3);
        EXPECT_TRUE(Same(r.far, far)) << id;
        for (std::size_t k = 0; k < 3; ++k)
            for (std::size_t l = 0; l < 4; ++l)
                EXPECT_TRUE(Same(r.backCorners[k][l], RizezOvoridoCubeGeometry::Add(tiles[k][l], r.complementaryArm[k])))
                    << id;
    }
}

TEST(BackFaces, AFaceIsMadeHiddenShowsOnlyOnRequestAndFollowsTheRelief) {
    engine::TestLoop loop;
    RizezOvoridoBackFace* face = nullptr;
    RizezOvoridoBackFace* bare = nullptr;
    TilingFactor* factor = nullptr;
    engine::LogCapture log;
    loop.start({{"Faces", [&](engine::Scene&) {
                     factor = engine::GameObject::Create("Settings")->AddComponent<TilingFactor>();
                     engine::GameObject* go = engine::GameObject::Create("BackFace");
                     go->AddComponent<engine::MeshFilter>();
                     go->AddComponent<engine::MeshRenderer>();
                     face = go->AddComponent<RizezOvoridoBackFace>();
                     face->cubeId = "2B7";
                     face->faceIndex = 1;
                     // At the scale of 20 that the baked corners show, 0.05 becomes 1 unit.
                     face->corners = {CornerData{0, 0, 0}, CornerData{0.05f, 0, 1}, CornerData{0.05f, 0.05f, 2},
                                      CornerData{0, 0.05f, 1}};
                     face->backMaterial = std::make_shared<engine::Material>("Standard");
                     bare = engine::GameObject::Create("Bare")->AddComponent<RizezOvoridoBackFace>();
                 }}});
    loop.step();
    face->BuildMesh(0.1f, factor);
    ASSERT_NE(face->EnsureMesh(), nullptr);
    EXPECT_EQ(face->EnsureMesh()->name(), "BackFaceMesh_2B7_1");
    EXPECT_EQ(face->EnsureMesh()->vertexCount(), 40);
    // 36 indices are 12 triangles. With a bevel there are 60, so the chamfer adds 8 triangles.
    EXPECT_EQ(face->EnsureMesh()->triangles().size(), 36u);   // no bevel: no chamfer
    EXPECT_FALSE(face->IsVisible());
    EXPECT_EQ(face->GetComponent<engine::MeshRenderer>()->sharedMaterial(), face->backMaterial);
    // The vertical plane by default: corner 2 at flat (1, 1), 0.2 toward the viewer.
    const engine::Vector3 c2 = face->GetBakedOuterCorner(2);
    EXPECT_NEAR(c2.x, 1, 1e-5f);
    EXPECT_NEAR(c2.y, 1, 1e-5f);
    EXPECT_NEAR(c2.z, -0.2f, 1e-5f);
    // An index beyond the four corners gives the zero vector instead of reading out of range.
    EXPECT_EQ(face->GetBakedOuterCorner(9), engine::Vector3(0));

    face->SetVisible(true);
    EXPECT_TRUE(face->IsVisible());
    factor->projectionMode = ProjectionMode::Plane;
    // In Plane mode the lift goes into y: corner 2 has lift 2, so a relief of 0.3 puts it at 0.6.
    // Changing the relief must not hide a face that is shown.
    face->SetRelief(0.3f, factor);
    EXPECT_TRUE(face->IsVisible());
    EXPECT_NEAR(face->GetBakedOuterCorner(2).y, 0.6f, 1e-5f);
    face->SetVisible(false);
    // A rebuild keeps the visibility as it was, so a hidden face does not appear when its shape
    // changes.
    face->RebuildShape(0.3f, factor);
    EXPECT_FALSE(face->IsVisible());
    face->bevelWidth = 0.005f;
    face->RebuildShape(0.3f, factor);
    EXPECT_EQ(face->EnsureMesh()->triangles().size(), 60u);
    // Going back to no bevel must also remove the chamfer triangles of the previous build.
    face->bevelWidth = 0;
    face->RebuildShape(0.3f, factor);
    EXPECT_EQ(face->EnsureMesh()->triangles().size(), 36u);

    // Without a material: one error per build, the renderer left unassigned; without a
    // renderer nothing shows.
    face->backMaterial = nullptr;
    // The renderer still holds the material of the first build, so it is cleared to show that
    // BuildMesh assigns nothing.
    face->GetComponent<engine::MeshRenderer>()->setSharedMaterial(nullptr);
    log.clear();
    face->BuildMesh(0.1f, factor);
    EXPECT_EQ(log.count("[RizezOvoridoBackFace] 2B7 face 1 (Thick): backMaterial is null — renderer left unassigned."), 1);
    EXPECT_EQ(face->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
    bare->SetVisible(true);
    EXPECT_FALSE(bare->IsVisible());
    bare->SetRelief(0.1f, factor);   // no mesh: nothing
    EXPECT_EQ(bare->GetBakedOuterCorner(0), engine::Vector3(0));
}
