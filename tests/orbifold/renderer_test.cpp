// The chord figures: what the build makes, their geometry and sizes, edges, placement
// through the layouts, spin and labels.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "room_fixture.hpp"

using namespace museum;
using engine::Vector3;
using orbifold_test::Room;
using orbifold_test::RoomOptions;

namespace {

// Compares by distance, so eps bounds the whole offset and not each axis. Expected values smaller
// than the default eps need a tighter one, or the origin would match as well.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }

engine::Color ColorOf(const engine::GameObject* tmpl) {
    return tmpl->GetComponent<engine::Renderer>()->sharedMaterial()->color();
}

// The spheres are the node's direct children, in voice order. An index equals the voice number as
// long as no sphere was skipped.
std::vector<engine::Transform*> Spheres(const OrbifoldRenderer& r, int id) {
    return r.NodeObject(id)->transform()->children();
}

}  // namespace

TEST(OrbifoldRenderer, BuildsTheFiguresOfEveryStateOnce) {
    // The capture has to exist before the room, since the build logs its messages while the room
    // is being constructed.
    engine::LogCapture log;
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    ASSERT_TRUE(r.IsBuilt());
    EXPECT_TRUE(log.contains("[OrbifoldRenderer] Built 1365 nodes."));
    EXPECT_EQ(r.ActiveChordCount(), 1365);
    const int layer = engine::LayerMask::NameToLayer("ChordNodes");
    // The point figure is expected on layer 0 further down, so a chord layer of at least 8 keeps
    // the two cases distinguishable.
    ASSERT_GE(layer, 8);

    const int id = room.Id({0, 4, 7, 11});
    const std::string name = std::to_string(id);
    const Vector3 at = room.LayoutPos(id);

    engine::GameObject* node = r.NodeObject(id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name(), name);
    EXPECT_EQ(node->transform()->parent(), r.transform());
    EXPECT_EQ(node->layer(), layer);
    EXPECT_TRUE(node->activeSelf());
    EXPECT_TRUE(Near(node->transform()->position(), at));
    auto* collider = r.NodeCollider(id);
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->gameObject(), node);
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_FLOAT_EQ(collider->radius(), 0.2f);

    // One sphere per voice, copies of the templates of 0, 4, 7 and 11 at vertices 0 to 3.
    auto spheres = Spheres(r, id);
    ASSERT_EQ(spheres.size(), 4u);
    // A sphere radius of 0.5 pulls the spheres inwards: 0.2 x (1 - 0.5) = 0.1 from the centre. The
    // sphere scale of 0.2 is 2 x 0.2 x 0.5.
    const auto v = OrbifoldRenderer::TetraVertices(0.1f);
    const int pcs[] = {0, 4, 7, 11};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spheres[i]->gameObject()->name(), room.templates.pitchClassSpheres[pcs[i]]->name());
        EXPECT_EQ(spheres[i]->gameObject()->layer(), layer);
        EXPECT_TRUE(Near(spheres[i]->localPosition(), v[i]));
        EXPECT_TRUE(Near(spheres[i]->localScale(), Vector3(0.2f)));
        EXPECT_TRUE(spheres[i]->gameObject()->activeInHierarchy());
    }

    // The pyramid: inactive, twelve vertices, four one-triangle faces in the voices' colours.
    engine::GameObject* pyramid = r.PyramidObject(id);
    ASSERT_NE(pyramid, nullptr);
    EXPECT_EQ(pyramid->name(), "Tetra_" + name);
    EXPECT_EQ(pyramid->transform()->parent(), r.transform());
    EXPECT_EQ(pyramid->layer(), layer);
    EXPECT_FALSE(pyramid->activeSelf());
    auto mesh = pyramid->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->name(), "OrbifoldTetra_" + name);
    ASSERT_EQ(mesh->vertexCount(), 12);
    ASSERT_EQ(mesh->subMeshCount(), 4);
    // Each face has its own three corners, which gives 4 x 3 = 12 vertices instead of 4 shared
    // ones. Face 2, for example, uses mesh vertices 6, 7 and 8, which are copies of tetrahedron
    // corners 0, 1 and 3. The corner order sets which way a face points, so it is compared
    // exactly.
    const int faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
    // The pyramid uses the full tetra radius times a scale factor of 1, so its corners lie twice
    // as far out as the sphere centres.
    const auto pv = OrbifoldRenderer::TetraVertices(0.2f);
    auto mats = pyramid->GetComponent<engine::MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(mats.size(), 4u);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(mesh->GetTriangles(f), (std::vector<int>{3 * f, 3 * f + 1, 3 * f + 2}));
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(Near(mesh->vertices()[3 * f + c], pv[faces[f][c]])) << f;
        EXPECT_EQ(mats[f]->shader()->name(), "Unlit/Color");
        EXPECT_EQ(mats[f]->color(), ColorOf(room.templates.pitchClassSpheres[pcs[f]]));
    }
    auto* pyramidCollider = pyramid->GetComponent<engine::SphereCollider>();
    ASSERT_NE(pyramidCollider, nullptr);
    EXPECT_FLOAT_EQ(pyramidCollider->radius(), 0.2f);

    engine::GameObject* point = r.PointObject(id);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->name(), "Point_" + name);
    EXPECT_FALSE(point->activeSelf());
    EXPECT_EQ(point->layer(), 0);
    ASSERT_EQ(point->transform()->childCount(), 1);
    EXPECT_EQ(point->transform()->GetChild(0)->localScale(), Vector3(0.05f));

    engine::TextMesh* label = r.Label(id);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->name(), "Label_" + name);
    EXPECT_EQ(label->text(), "C E G B");
    // The font size is ten times the label size, so 2.5 stands for a label size of 0.25.
    EXPECT_FLOAT_EQ(label->fontSize, 2.5f);
    EXPECT_EQ(label->anchor, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->enableWordWrapping);
    EXPECT_TRUE(Near(label->transform()->position(), at + Vector3(0, 1.5f, 0)));

    // Eight lines are enough for four voices that can each move up or down.
    for (int k = 0; k < 8; ++k) {
        engine::LineRenderer* line = r.EdgeLine(k);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->gameObject()->name(), "Edge_" + std::to_string(k));
        EXPECT_EQ(line->positionCount(), 2);
        EXPECT_FLOAT_EQ(line->startWidth(), 0.02f);
        EXPECT_TRUE(line->useWorldSpace);
        EXPECT_EQ(line->sharedMaterial()->shader()->name(), "Sprites/Default");
        EXPECT_EQ(line->sharedMaterial()->color(), r.edgeColor);
    }
    EXPECT_EQ(r.EdgeLine(8), nullptr);

    // The node, pyramid and point objects resolve to their chord; a sphere or nothing does not.
    EXPECT_EQ(r.GetNodeId(node), id);
    EXPECT_EQ(r.GetNodeId(pyramid), id);
    EXPECT_EQ(r.GetNodeId(point), id);
    // The sphere is a child of the node and still gives -1: the lookup takes the object itself and
    // does not climb to its parent.
    EXPECT_EQ(r.GetNodeId(spheres[0]->gameObject()), -1);
    EXPECT_EQ(r.GetNodeId(nullptr), -1);
    EXPECT_EQ(r.GetNodeId(r.gameObject()), -1);
}

TEST(OrbifoldRenderer, SizeSettersClampAndTenChangesInAFrameRebuildOnce) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    const int id = room.Id({0, 4, 7, 11});

    // sphereRadius 1: spheres at the 0.99 cap, scaled 2 x tetraRadius.
    r.SetSphereRadius(1);
    auto spheres = Spheres(r, id);
    // The inward shift is capped at 0.99, which leaves 0.01 of the radius, while the sphere scale
    // uses the uncapped 1. The offset is just 0.002, hence the tighter tolerance below.
    const auto capped = OrbifoldRenderer::TetraVertices(0.01f * 0.2f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(spheres[i]->localPosition(), capped[i], 1e-6f)) << i;
        EXPECT_TRUE(Near(spheres[i]->localScale(), Vector3(0.4f)));
    }

    const int before = r.PyramidRebuildCount();
    // The last pass sets 0.05 x 10 = 0.5. The colliders on the nodes follow within the call, but
    // the pyramid meshes wait for the next frame, so the rebuild count has not moved yet.
    for (int k = 1; k <= 10; ++k) r.SetTetraRadius(0.05f * k);
    EXPECT_EQ(r.PyramidRebuildCount(), before);
    EXPECT_FLOAT_EQ(r.NodeCollider(id)->radius(), 0.5f);
    room.loop.step();
    EXPECT_EQ(r.PyramidRebuildCount(), before + 1);
    room.loop.step(3);
    EXPECT_EQ(r.PyramidRebuildCount(), before + 1);
    auto mesh = r.PyramidObject(id)->GetComponent<engine::MeshFilter>()->sharedMesh();
    // Corner 0 points straight up, so its height reads directly as tetra radius times pyramid
    // scale factor, here 0.5 x 1.
    EXPECT_TRUE(Near(mesh->vertices()[0], Vector3(0, 0.5f, 0)));
    EXPECT_FLOAT_EQ(r.PyramidObject(id)->GetComponent<engine::SphereCollider>()->radius(), 0.5f);

    struct Case {
        void (OrbifoldRenderer::*set)(float);
        float value;
        float OrbifoldRenderer::*field;
        float stored;
    };
    // The cases run on one renderer and their results add up. The scale factor is set to 9 and
    // then to 0, so it ends at 0.1, and together with the tetra radius of 0.001 it decides the
    // mesh checked at the end.
    const Case cases[] = {
        {&OrbifoldRenderer::SetTetraRadius, 0, &OrbifoldRenderer::tetraRadius, 0.001f},
        {&OrbifoldRenderer::SetLabelSize, 0, &OrbifoldRenderer::labelSize, 0.01f},
        {&OrbifoldRenderer::SetPyramidScaleFactor, 9, &OrbifoldRenderer::pyramidScaleFactor, 5},
        {&OrbifoldRenderer::SetPyramidScaleFactor, 0, &OrbifoldRenderer::pyramidScaleFactor, 0.1f},
        {&OrbifoldRenderer::SetSphereRadius, -1, &OrbifoldRenderer::sphereRadius, 0.001f},
        {&OrbifoldRenderer::SetEdgeWidth, 0, &OrbifoldRenderer::edgeWidth, 0.001f},
        {&OrbifoldRenderer::SetRotationSpeed, -4, &OrbifoldRenderer::rotationSpeed, 0},
    };
    for (const Case& c : cases) {
        (r.*c.set)(c.value);
        EXPECT_FLOAT_EQ(r.*c.field, c.stored);
    }
    EXPECT_FLOAT_EQ(r.Label(id)->fontSize, 0.1f);
    EXPECT_FLOAT_EQ(r.EdgeLine(0)->startWidth(), 0.001f);
    room.loop.step();
    // Several setters in the table affect the pyramid, yet they share one frame and so add a
    // single rebuild to the earlier one.
    EXPECT_EQ(r.PyramidRebuildCount(), before + 2);
    // The expected height is 0.0001, as large as the default tolerance, which would accept a
    // corner at the origin too.
    EXPECT_TRUE(Near(r.PyramidObject(id)->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices()[0],
                     Vector3(0, 0.001f * 0.1f, 0), 1e-7f));
}

TEST(OrbifoldRenderer, FiguresSpinUntilTheSpeedIsZeroAndLabelsFaceTheCamera) {
    engine::Camera* cam = nullptr;
    Room room({.extra = [&](Room&) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        // The camera stands off the axis so that its rotation differs from identity; otherwise a
        // label that was never turned would pass.
        go->transform()->setPosition(Vector3(3, 2, -20));
        go->transform()->LookAt(Vector3(0, 0, 0));
        cam = go->AddComponent<engine::Camera>();
    }});
    OrbifoldRenderer& r = *room.renderer;
    const int id = room.Id({0, 4, 7, 11});
    r.PyramidObject(id)->SetActive(true);
    room.loop.step(60);
    engine::Transform* node = r.NodeObject(id)->transform();
    engine::Transform* pyramid = r.PyramidObject(id)->transform();
    // A second at 8 degrees a second: about its own up axis, the node also half as much about its right.
    EXPECT_NEAR(glm::degrees(glm::angle(node->localRotation())), 8.0f * std::sqrt(1.25f), 0.5f);
    // The pyramid turns about one axis, so a second gives the plain 8 degrees. The node combines 8
    // and 4 degrees about two axes, sqrt(64 + 16) = 8.94, and gets a wider tolerance because small
    // turns about moving axes do not add up exactly.
    EXPECT_NEAR(glm::degrees(glm::angle(pyramid->localRotation())), 8.0f, 0.2f);
    EXPECT_NEAR(glm::angle(r.PointObject(id)->transform()->localRotation()), 0, 1e-6f);
    // A dot product of 1 between two unit quaternions means the same orientation.
    EXPECT_NEAR(glm::dot(r.Label(id)->transform()->rotation(), cam->transform()->rotation()), 1, 1e-5f);

    r.SetRotationSpeed(0);
    // Speed zero puts the figures back to identity within the call rather than freezing them at
    // their current angle.
    EXPECT_EQ(node->localRotation(), engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(pyramid->localRotation(), engine::Quaternion(1, 0, 0, 0));
    room.loop.step(10);
    EXPECT_EQ(node->localRotation(), engine::Quaternion(1, 0, 0, 0));
    r.SetRotationSpeed(60);
    room.loop.step(6);
    // Six frames are a tenth of a second, so 60 degrees a second gives 6 degrees, counted from the
    // reset rotation.
    EXPECT_NEAR(glm::degrees(glm::angle(pyramid->localRotation())), 6.0f, 0.2f);
}

TEST(OrbifoldRenderer, EdgesFollowTheNavigatorsValidMoves) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    OrbifoldNavigator& nav = *room.nav;
    // Line k belongs to move k in the navigator's order, and lines past the last move must be
    // hidden. An ASSERT in here leaves just the lambda, so the test itself carries on after a
    // failure.
    auto checkEdges = [&](int from) {
        auto moves = nav.GetValidMoves();
        for (int k = 0; k < 8; ++k) {
            engine::LineRenderer* line = r.EdgeLine(k);
            const bool shown = k < static_cast<int>(moves.size());
            ASSERT_EQ(line->gameObject()->activeSelf(), shown) << k;
            if (!shown) continue;
            EXPECT_TRUE(Near(line->GetPosition(0), room.LayoutPos(from)));
            EXPECT_TRUE(Near(line->GetPosition(1), room.LayoutPos(moves[k].targetStateId)));
        }
    };
    checkEdges(nav.CurrentStateId);
    nav.TryMove(2, -1);
    // The move has to finish first, so that the lines are compared with the new current state.
    room.Settle();
    checkEdges(nav.CurrentStateId);

    // Hidden at once when turned off; back at the next edge update.
    r.SetEdgesVisible(false);
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(r.EdgeLine(k)->gameObject()->activeSelf());
    // An update while edges are turned off must not bring the lines back.
    r.UpdateEdges(nav.CurrentStateId);
    EXPECT_FALSE(r.EdgeLine(0)->gameObject()->activeSelf());
    r.SetEdgesVisible(true);
    EXPECT_FALSE(r.EdgeLine(0)->gameObject()->activeSelf());
    // Turning edges on stores the setting without drawing. Repositioning all figures includes an
    // edge update, and that shows the lines again.
    r.RepositionAll();
    checkEdges(nav.CurrentStateId);
    // An id of -1 names no chord, so the update hides all the lines.
    r.UpdateEdges(-1);
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(r.EdgeLine(k)->gameObject()->activeSelf());
}

TEST(OrbifoldRenderer, FewerThanEightMovesLeaveTheOtherLinesHidden) {
    // The ids follow the list order, and the second argument names state 3 as the one without
    // coordinates. State 0 has two neighbours: voice 2 down leads to state 2, and voice 3 down to
    // state 1.
    Room room({.dataSet = orbifold_test::SmallDataSet({{0, 4, 7, 11}, {0, 4, 7, 10}, {0, 4, 6, 11}, {3, 3, 3, 3}}, {3})});
    OrbifoldRenderer& r = *room.renderer;
    EXPECT_EQ(r.NodeObject(3), nullptr);  // no coordinates, no figures
    EXPECT_EQ(r.Label(3), nullptr);
    // The count still includes the state that has no figures.
    EXPECT_EQ(r.ActiveChordCount(), 4);
    EXPECT_TRUE(r.EdgeLine(0)->gameObject()->activeSelf());
    EXPECT_TRUE(r.EdgeLine(1)->gameObject()->activeSelf());
    for (int k = 2; k < 8; ++k) EXPECT_FALSE(r.EdgeLine(k)->gameObject()->activeSelf()) << k;
    EXPECT_TRUE(Near(r.EdgeLine(0)->GetPosition(1), room.LayoutPos(2)));  // voice 2 down comes first
    EXPECT_TRUE(Near(r.EdgeLine(1)->GetPosition(1), room.LayoutPos(1)));
}

TEST(OrbifoldRenderer, FiguresFollowLayoutChangesAndTransitions) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    LayoutManager& m = *LayoutManager::Instance;
    const int id = room.Id({2, 5, 9, 11});
    // The label offset is read from the renderer at each call, so the check stays valid after
    // labelYOffset changes below.
    auto placedAt = [&](const Vector3& at) {
        return Near(r.NodeObject(id)->transform()->position(), at) && Near(r.PyramidObject(id)->transform()->position(), at) &&
               Near(r.PointObject(id)->transform()->position(), at) &&
               Near(r.Label(id)->transform()->position(), at + Vector3(0, r.labelYOffset, 0));
    };
    const Vector3 cube = room.LayoutPos(id);
    m.SwitchTo(LayoutManager::LayoutType::RingRadial);
    room.loop.step(20);
    ASSERT_TRUE(m.IsTransitioning());
    const Vector3 mid = room.LayoutPos(id);
    // Guards the next check: had the layout not moved yet, figures left at their old place would
    // pass.
    EXPECT_FALSE(Near(mid, cube, 1e-2f));
    EXPECT_TRUE(placedAt(mid));
    EXPECT_TRUE(Near(r.EdgeLine(0)->GetPosition(0), room.LayoutPos(room.nav->CurrentStateId)));
    room.loop.runFor(2);
    ASSERT_FALSE(m.IsTransitioning());
    EXPECT_TRUE(placedAt(room.LayoutPos(id)));

    // A parameter of the active layout moves every figure.
    r.labelYOffset = 3;
    // ringLayout is held through a more general type, so the cast is needed to reach ringRadius.
    // The ring is the active layout since the switch, which is why the change shows in the
    // figures.
    auto* ring = static_cast<RingRadialLayout*>(m.ringLayout.get());
    ring->ringRadius = 14;
    room.loop.step(2);
    EXPECT_TRUE(placedAt(room.LayoutPos(id)));
}

TEST(OrbifoldRenderer, AnEmptyTemplateSlotWarnsSkipsTheSphereAndGreysTheFace) {
    engine::LogCapture log;
    // The slot is emptied while the room is being set up, before the renderer builds from its
    // templates.
    Room room({.extra = [](Room& r) { r.renderer->pitchClassPrefabs[4] = nullptr; }});
    OrbifoldRenderer& r = *room.renderer;
    const int id = room.Id({0, 4, 7, 11});
    EXPECT_TRUE(log.contains("[OrbifoldRenderer] pitchClassPrefabs[4] is null — sphere skipped for node " +
                             std::to_string(id) + "."));
    auto spheres = Spheres(r, id);
    ASSERT_EQ(spheres.size(), 3u);
    // Later spheres take the earlier vertices when the geometry is applied again.
    r.SetSphereRadius(0.5f);
    const auto v = OrbifoldRenderer::TetraVertices(0.1f);
    EXPECT_TRUE(Near(spheres[1]->localPosition(), v[1]));
    EXPECT_EQ(spheres[1]->gameObject()->name(), room.templates.pitchClassSpheres[7]->name());
    auto mats = r.PyramidObject(id)->GetComponent<engine::MeshRenderer>()->sharedMaterials();
    // Face materials are indexed by voice and not by remaining sphere, so the grey stays on face 1
    // and the other faces keep their own colours.
    EXPECT_EQ(mats[1]->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(mats[0]->color(), ColorOf(room.templates.pitchClassSpheres[0]));
    EXPECT_TRUE(log.contains("[OrbifoldRenderer] Built 1365 nodes."));
}

TEST(OrbifoldRenderer, WaitsForALaterNavigatorAndSetsSizesStoredBeforeTheBuild) {
    OrbifoldNavigator* late = nullptr;
    // The fields are written directly, without the setters, so the sizes can reach the figures
    // through the build alone.
    Room room({.navigator = false, .extra = [](Room& r) {
                   r.renderer->tetraRadius = 0.3f;
                   r.renderer->labelSize = 0.5f;
               }});
    OrbifoldRenderer& r = *room.renderer;
    ASSERT_TRUE(r.IsBuilt());
    // The figures do not depend on a navigator, but without one there are no moves to draw.
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(r.EdgeLine(k)->gameObject()->activeSelf());
    late = engine::GameObject::Create("OrbifoldNavigator")->AddComponent<OrbifoldNavigator>();
    // The renderer finds the late navigator within these frames and draws its edges without being
    // told.
    room.loop.step(3);
    EXPECT_EQ(late->GetValidMoves().size(), 8u);
    EXPECT_TRUE(r.EdgeLine(7)->gameObject()->activeSelf());
    const int id = room.Id({0, 4, 7, 11});
    // The collider takes the stored 0.3 as it is, and the label size of 0.5 becomes font size 0.5
    // x 10 = 5.
    EXPECT_FLOAT_EQ(r.NodeCollider(id)->radius(), 0.3f);
    EXPECT_FLOAT_EQ(r.Label(id)->fontSize, 5);
}
