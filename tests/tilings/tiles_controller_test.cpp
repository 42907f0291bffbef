/*
 * Runs the tiling room through the test fixture and checks what the tiles controller does with
 * clicks, hovers, missing materials, display settings and changes of projection. A click or hover
 * starts at a click target and reaches the controller, which changes tile states and back faces or
 * passes the event to the instruments where the room has them. Settings are shared: a test changes
 * room.settings and then calls the matching Apply, Refresh or Rebuild method, or requests a
 * rebuild and steps the loop. Tile meshes change at the rebuild itself, while colliders catch up
 * over later frames or when settled on demand. The closing tests use single tiles and click
 * targets without the room.
 */
#include <gtest/gtest.h>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/tilings/penrose/tiles/tiles_links.hpp"
#include "tiling_fixture.hpp"

using namespace tilingtest;
using engine::GameObject;
using engine::Vector3;

namespace {

int VisibleFaces(const RizezOvoridoTilesController& c) {
    int n = 0;
    // IsVisible yields a bool, which adds 1 for a visible face and 0 for a hidden one.
    for (const RizezOvoridoBackFace* f : c.AllBackFaces()) n += f->IsVisible();
    return n;
}

// Stands in for a panel that pins one element; with an empty id it pins nothing.
class Pinned : public engine::Component, public IElementPinning {
public:
    std::string id;
    bool IsElementPinned(const std::string& e) const override { return !e.empty() && e == id; }
};

}  // namespace

TEST(TilesController, AFlowerLightsItsTilesAndACubeSelectsItsTilesAndShowsItsBackFaces) {
    TilingRoom room;
    EXPECT_EQ(room.counts.tiles, 3005);
    EXPECT_EQ(room.counts.clickTargets, 150);
    EXPECT_EQ(room.counts.backFaces, 360);
    ASSERT_EQ(room.tiles->AllTiles().size(), 3005u);
    ASSERT_EQ(room.tiles->AllBackFaces().size(), 360u);
    EXPECT_EQ(VisibleFaces(*room.tiles), 0);
    engine::LogCapture log;

    room.tiles->SelectElement("2C3", room.Target("2C3"));
    // Comparing the count with TilesOf shows that no tile outside the flower has left the normal
    // state.
    const auto lit = room.NotNormal();
    EXPECT_EQ(lit.size(), room.tiles->TilesOf("2C3").size());
    for (const RizezOvoridoTile* t : lit) EXPECT_EQ(t->State(), TileState::Lit);
    EXPECT_EQ(room.tiles->SelectedElementId(), "2C3");
    EXPECT_TRUE(log.contains("[RizezOvoridoTilesController] === Click: element 2C3, clicked tile"));
    EXPECT_TRUE(log.contains("  VERDICT: MATCH\n  back faces shown: n/a (fleur has none)\n"));
    EXPECT_EQ(VisibleFaces(*room.tiles), 0);

    // There is no clear in between: the exact count of 3 also proves that the flower's tiles went
    // back to normal.
    room.tiles->SelectElement("B3", room.Target("B3"));
    const auto selected = room.NotNormal();
    ASSERT_EQ(selected.size(), 3u);
    for (const RizezOvoridoTile* t : selected) {
        EXPECT_EQ(t->State(), TileState::Selected);
        // The state alone is not enough; the renderer must really carry the tile's selected
        // material.
        EXPECT_EQ(t->GetComponent<engine::MeshRenderer>()->sharedMaterial(), t->selectedMaterial);
    }
    EXPECT_EQ(VisibleFaces(*room.tiles), 3);
    EXPECT_TRUE(log.contains("  VERDICT: MATCH\n  back faces shown: 3/3\n"));

    // In 2D the back faces stay hidden.
    room.settings->displayMode2D = true;
    room.tiles->SelectElement("5D10", room.Target("5D10"));
    // Selection still works in 2D. Only the faces are held back, so the log reports 0 shown out of
    // 3.
    EXPECT_EQ(room.NotNormal().size(), 3u);
    EXPECT_EQ(VisibleFaces(*room.tiles), 0);
    EXPECT_TRUE(log.contains("  back faces shown: 0/3\n"));
    room.settings->displayMode2D = false;
    // Changing the setting does not touch the faces by itself. This call applies it to the current
    // selection, without a new click.
    room.tiles->RefreshDisplayMode();
    EXPECT_EQ(VisibleFaces(*room.tiles), 3);

    // An identifier without tiles clears everything and selects nothing.
    room.tiles->SelectElement("9Z9", nullptr);
    EXPECT_TRUE(room.NotNormal().empty());
    EXPECT_EQ(VisibleFaces(*room.tiles), 0);
    EXPECT_EQ(room.tiles->SelectedElementId(), "");
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoTilesController] SelectElement('9Z9'): no tiles found for this element id — ignored."));
}

TEST(TilesController, WithoutInstrumentsAClickSelectsItsElement) {
    TilingRoom plain;
    plain.Target("1B4")->OnRaycastClick();
    EXPECT_EQ(plain.tiles->SelectedElementId(), "1B4");
}

TEST(TilesController, WithInstrumentsTheyDecideWhatAClickDoes) {
    TilingRoom linked(true);
    linked.Target("1B4")->OnRaycastClick();
    // The click is handed over and the controller selects nothing of its own accord.
    EXPECT_EQ(linked.tiles->SelectedElementId(), "");
    EXPECT_EQ(linked.instruments->calls, (std::vector<std::string>{"click 1B4"}));
    linked.tiles->ClearSelection();
    // Clearing the selection also reaches the instruments, as a stop.
    EXPECT_EQ(linked.instruments->calls.back(), "stop");
}

TEST(TilesController, HoverShowsTheLabelUnlessPinnedFlashesTheTourAndIsIgnoredWhileSuspended) {
    TilingRoom room(true);
    // The hover text for 2C1 is the name of this clip, so the label below must read StarTwoFlower.
    room.instruments->instrument.clipC = engine::AudioClip::Create("StarTwoFlower", 10, 1, 48000);
    RizezOvoridoClickTarget* flower = room.Target("2C1");
    flower->OnRaycastEnter();
    GameObject* label = room.tiles->HoverLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->name(), "HoverLabel");
    EXPECT_EQ(label->layer(), 2);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(label->GetComponent<engine::TextMesh>()->text(), "StarTwoFlower");
    EXPECT_EQ(room.instruments->calls, (std::vector<std::string>{"flash 2C1"}));
    // A frame must run before the label's place, size and colour are checked.
    room.loop.step();
    // Hung over the flower's click tile, toward the viewer, sized and coloured by the settings.
    const std::optional<Vector3> anchor = room.tiles->GetElementAnchor("2C1");
    ASSERT_TRUE(anchor.has_value());
    // The label hangs off the anchor by an offset, so the test bounds the distance instead of
    // asking for an equal position.
    EXPECT_LT(engine::Distance(label->transform()->position(), *anchor), 1.3f);
    EXPECT_EQ(label->GetComponent<engine::TextMesh>()->fontSize, room.settings->labelSize);
    EXPECT_EQ(label->GetComponent<engine::TextMesh>()->color, room.settings->labelColor);
    EXPECT_EQ(room.tiles->HoveredTarget(), flower);
    flower->OnRaycastExit();
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(room.tiles->HoveredTarget(), nullptr);
    EXPECT_EQ(room.instruments->calls.back(), "cancel");

    // A pinned element shows no label but still flashes; the hover text falls back to the id.
    auto* panel = room.tiles->gameObject()->AddComponent<Pinned>();
    panel->id = "3B2";
    // The controller learns of pinning through the published object, so adding the component is
    // not enough.
    IElementPinning::Publish(panel);
    room.Target("3B2")->OnRaycastEnter();
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(room.instruments->calls.back(), "flash 3B2");
    // No clip has been set for this element, so its id serves as the text; an unknown id comes
    // back unchanged in the same way.
    EXPECT_EQ(room.tiles->ResolveHoverText("3B2"), "3B2");
    EXPECT_EQ(room.tiles->ResolveHoverText("nonsense"), "nonsense");

    // While the work plays, hovering is ignored and a shown label goes.
    room.Target("1D1")->OnRaycastEnter();
    EXPECT_TRUE(label->activeSelf());
    room.instruments->suspended = true;
    // Suspension takes effect on the next frame, which hides the label and forgets the hovered
    // target.
    room.loop.step();
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(room.tiles->HoveredTarget(), nullptr);
    // The count is taken after that frame, so whatever the suspension itself sent is not mistaken
    // for a reaction to the next hover.
    const std::size_t calls = room.instruments->calls.size();
    room.Target("1D2")->OnRaycastEnter();
    EXPECT_EQ(room.instruments->calls.size(), calls);
    EXPECT_EQ(room.tiles->HoveredTarget(), nullptr);
}

TEST(TilesController, MissingMaterialsFallBackAndAreRepairedFromThePaletteOnce) {
    TilingRoom room;
    RizezOvoridoTile* core = room.tiles->TilesOf("1B1").front();
    // First fallback: a state without its own material shows the normal one.
    core->flashMaterial = nullptr;
    core->SetState(TileState::Flash);
    EXPECT_EQ(core->GetComponent<engine::MeshRenderer>()->sharedMaterial(), core->normalMaterial);

    engine::LogCapture log;
    // Second fallback: with the normal material gone too, the renderer keeps what it had and a
    // warning is logged. The material is remembered first so the two can be compared.
    const auto before = core->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    core->normalMaterial = nullptr;
    core->SetState(TileState::Flash);
    EXPECT_EQ(core->GetComponent<engine::MeshRenderer>()->sharedMaterial(), before);
    EXPECT_TRUE(log.contains("): no material available for state Flash (normalMaterial is null) — renderer left unassigned."));

    RizezOvoridoTile* ghost = nullptr;
    // The loop does not stop at a match, so it ends with the last thin ghost tile.
    for (RizezOvoridoTile* t : room.tiles->AllTiles())
        if (t->isGhost && t->type == TileType::Thin) ghost = t;
    ASSERT_NE(ghost, nullptr);
    ghost->normalMaterial = nullptr;
    log.clear();
    room.tiles->ClearAllStates();
    // The second call finds the material already in place, so the warning must still have been
    // logged just once.
    room.tiles->ClearAllStates();
    EXPECT_EQ(ghost->normalMaterial, room.settings->ghostGreen);
    // A ghost gets its normal material back, but its empty lit slot stays empty.
    EXPECT_EQ(ghost->litMaterial, nullptr);
    // The parentheses in the message are empty because this tile has no element id to print.
    EXPECT_EQ(log.count(engine::Format("Tile {0} (): normalMaterial was null", ghost->tileIndex)), 1);
    // The core tile got its normal material back (and its flash one).
    EXPECT_EQ(core->normalMaterial,
              core->type == TileType::Thick ? room.settings->normalViolet : room.settings->normalGreen);
    // This slot was emptied at the start of the test and is filled by the same repair.
    EXPECT_NE(core->flashMaterial, nullptr);

    RizezOvoridoBackFace* face = room.tiles->BackFacesOf("B1").front();
    face->backMaterial = nullptr;
    log.clear();
    // Clearing the states repairs back faces as well as tiles.
    room.tiles->ClearAllStates();
    EXPECT_NE(face->backMaterial, nullptr);
    EXPECT_TRUE(log.contains(engine::Format("Back face B1/{0}: backMaterial was null — repaired", face->faceIndex)));
}

TEST(TilesController, BackdropsSurroundTheCurvedModesAndTheDiscOnlyWhenAsked) {
    TilingRoom room;
    // This is a reference, so later changes to the settings are seen through it.
    const TilingFactor& f = *room.settings;
    // The backdrop lies behind the tiles: a radius of 6.22 grows by 1 to 7.22.
    EXPECT_FLOAT_EQ(room.tiles->CurvedBackdropRadius(6.22f, 1, f), 7.22f);
    GameObject* backdrop = room.tiles->Backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->layer(), 2);
    auto* renderer = backdrop->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->enabled());   // vertical plane, no plane backdrop

    room.settings->showPlaneBackdrop = true;
    room.tiles->ApplyBackdrop();
    ASSERT_TRUE(renderer->enabled());
    // The mesh is fetched once. Later checks read the cylinder and the sphere through the same
    // pointer, so ApplyBackdrop must refill this mesh and not replace it.
    const auto mesh = backdrop->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->name(), "RizezOvoridoBackdrop");
    // Vertex 0 is the centre and vertex 1 lies on the rim, 22 out. The 48 triangles use indices up
    // to 48, so the last vertex belongs to none of them.
    ASSERT_EQ(mesh->vertexCount(), 50);
    EXPECT_NEAR(mesh->vertices()[1].x, 22, 1e-4f);
    EXPECT_NEAR(mesh->vertices()[0].z, 1.0f, 1e-5f);
    const std::vector<int> tris = mesh->triangles();
    ASSERT_EQ(tris.size(), 48u * 3);
    EXPECT_EQ(std::count(tris.begin(), tris.end(), 49), 0);
    // Faces the viewer: (0, 0, -1).
    const Vector3 n = engine::Cross(mesh->vertices()[static_cast<std::size_t>(tris[1])] - mesh->vertices()[0],
                                    mesh->vertices()[static_cast<std::size_t>(tris[2])] - mesh->vertices()[0]);
    EXPECT_LT(n.z, 0);
    EXPECT_EQ(renderer->sharedMaterial()->name(), "RizezOvoridoAutoBackdrop");
    EXPECT_TRUE(renderer->sharedMaterial()->isTransparent());
    EXPECT_EQ(renderer->sharedMaterial()->GetColor("_BaseColor"), f.backdropColor);

    room.settings->showPlaneBackdrop = false;
    // The plane flag is off again, yet the curved mode must show its backdrop.
    room.settings->projectionMode = ProjectionMode::Cylinder;
    room.settings->cylinderPosition = {0, 2, 0};
    room.tiles->ApplyBackdrop();
    EXPECT_TRUE(renderer->enabled());
    // Two rings of 49 vertices make 98.
    EXPECT_EQ(mesh->vertexCount(), 98);
    EXPECT_EQ(backdrop->transform()->localPosition(), Vector3(0, 2, 0));
    // Seen from the axis: its triangles face inward, like its normals.
    for (std::size_t i = 0; i < 6; i += 3) {
        const Vector3 a = mesh->vertices()[static_cast<std::size_t>(mesh->triangles()[i])];
        const Vector3 b = mesh->vertices()[static_cast<std::size_t>(mesh->triangles()[i + 1])];
        const Vector3 c = mesh->vertices()[static_cast<std::size_t>(mesh->triangles()[i + 2])];
        EXPECT_GT(engine::Dot(engine::Cross(b - a, c - a), mesh->normals()[static_cast<std::size_t>(mesh->triangles()[i])]), 0);
    }
    room.settings->projectionMode = ProjectionMode::Sphere;
    room.tiles->ApplyBackdrop();
    EXPECT_EQ(mesh->vertexCount(), 25 * 49);
    // The sphere's centre lies 6.22 below the origin, and the backdrop shares that centre with its
    // larger radius of 7.22.
    EXPECT_NEAR(engine::Distance(mesh->vertices()[300], {0, -6.22f, 0}), 7.22f, 1e-4f);

    // A material of the mode's slot wins; the planes fall back on the sphere's.
    auto own = std::make_shared<engine::Material>("Standard");
    // Only the sphere's slot is filled, so in plane mode this material can be reached only by the
    // fallback.
    room.settings->backdropMaterialSphere = own;
    room.settings->projectionMode = ProjectionMode::Plane;
    room.settings->showPlaneBackdrop = true;
    room.tiles->ApplyBackdrop();
    EXPECT_EQ(renderer->sharedMaterial(), own);
}

TEST(TilesController, TheFillLightFollowsEachModesFlag) {
    TilingRoom room;
    GameObject* fill = room.tiles->transform()->Find("ProjectionFillLight")->gameObject();
    auto* light = fill->GetComponent<engine::Light>();
    EXPECT_FALSE(light->enabled());
    // Only the sphere's flag is set, so the later switch to the cylinder must turn the light off
    // again.
    room.settings->fillLightInSphere = true;
    room.settings->fillLightIntensity = 2;
    room.settings->projectionMode = ProjectionMode::Sphere;
    room.tiles->ApplyFillLight();
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(light->intensity, 2);
    room.settings->projectionMode = ProjectionMode::Cylinder;
    room.tiles->ApplyFillLight();
    EXPECT_FALSE(light->enabled());
}

TEST(TilesController, ARebuildReshapesTilesBackFacesAndTheCollidersClicksHit) {
    TilingRoom room;
    RizezOvoridoTile* tile = room.tiles->GetClickableTile("C1");
    // The corner is copied before the rebuild, to compare with the reshaped one.
    const Vector3 flat = tile->GetBakedOuterCorner(0);
    Vector3 centre;
    ASSERT_TRUE(tile->TryGetOuterCentroid(centre));
    engine::RaycastHit hit;
    // The tiling stands upright at first, so the ray comes from in front, along z.
    ASSERT_TRUE(engine::Physics::Raycast(centre + Vector3(0, 0, -5), {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject(), tile->gameObject());

    room.settings->projectionMode = ProjectionMode::Plane;
    // This only asks for a rebuild; it happens in a later frame, once the debounce has run out.
    room.settings->RequestTileRebuild();
    room.loop.step(10);
    EXPECT_EQ(tile->GetBakedOuterCorner(0), flat);   // not yet: the debounce
    // These frames cover the rest of the debounce and also let the colliders follow, which the ray
    // below depends on.
    room.loop.step(15);
    const Vector3 lying = tile->GetBakedOuterCorner(0);
    EXPECT_NEAR(lying.x, flat.x, 1e-5f);
    // Lying down turns the old height into depth: y becomes z, while x stays.
    EXPECT_NEAR(lying.z, flat.y, 1e-5f);
    ASSERT_TRUE(tile->TryGetOuterCentroid(centre));
    // The ray now has to come from above. It would miss if the collider still had its upright
    // shape.
    ASSERT_TRUE(engine::Physics::Raycast(centre + Vector3(0, 5, 0), {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject(), tile->gameObject());
    const Vector3 faceBefore = room.tiles->BackFacesOf("B1")[0]->GetBakedOuterCorner(1);
    room.settings->reliefP = 0.3f;
    // A direct call skips the debounce, so the new shape can be read in the next line.
    room.tiles->RebuildForProjectionChange();
    EXPECT_NE(room.tiles->BackFacesOf("B1")[0]->GetBakedOuterCorner(1), faceBefore);

    // The shape sliders reach every tile and back face.
    room.tiles->tileThickness = 0.1f;
    room.tiles->ApplyTileShape();
    EXPECT_EQ(tile->thickness, 0.1f);
    // The last face in the list is checked to show that the change goes beyond the clicked tile.
    EXPECT_EQ(room.tiles->AllBackFaces().back()->thickness, 0.1f);
}

// A rebuild shows the new shape at once; the colliders follow, CollidersPerFrame a frame, and
// a press settles the rest before it is resolved.
TEST(TilesController, ARebuildShowsItsShapeAtOnceAndItsCollidersFollowOrSettleForAPress) {
    TilingRoom room;
    // The colliders left from building the room are worked off first, so that the counts below
    // start from 0.
    room.loop.step(6);
    ASSERT_EQ(room.tiles->PendingColliders(), 0);
    RizezOvoridoTile* tile = room.tiles->GetClickableTile("C1");
    auto hitFromAbove = [&] {
        Vector3 centre;
        // An ASSERT returns from a void function and would not compile in this lambda, which
        // returns a bool.
        EXPECT_TRUE(tile->TryGetOuterCentroid(centre));
        engine::RaycastHit hit;
        // The collider is read only after a hit, because && stops at a miss.
        return engine::Physics::Raycast(centre + Vector3(0, 5, 0), {0, -1, 0}, hit, 20) &&
               hit.collider->gameObject() == tile->gameObject();
    };
    const Vector3 standing = tile->GetBakedOuterCorner(0);
    room.settings->projectionMode = ProjectionMode::Plane;
    room.tiles->RebuildForProjectionChange();
    EXPECT_NE(tile->GetBakedOuterCorner(0), standing);
    const int total = static_cast<int>(room.tiles->AllTiles().size());
    // No frame has run since the rebuild, so every tile's collider is still waiting.
    EXPECT_EQ(room.tiles->PendingColliders(), total);
    room.loop.step();
    EXPECT_EQ(room.tiles->PendingColliders(), total - RizezOvoridoTilesController::CollidersPerFrame);
    // Rounding up covers a last batch that is not full. With 3005 tiles and, say, 1000 a frame,
    // the sum gives 4 frames, where plain division would give 3.
    room.loop.step((total + RizezOvoridoTilesController::CollidersPerFrame - 1) / RizezOvoridoTilesController::CollidersPerFrame);
    EXPECT_EQ(room.tiles->PendingColliders(), 0);
    EXPECT_TRUE(hitFromAbove());

    room.settings->reliefP = 0.3f;
    room.tiles->RebuildForProjectionChange();
    room.loop.step();
    EXPECT_GT(room.tiles->PendingColliders(), 0);
    // This static call stands for the press: it finishes the waiting colliders at once, without
    // another frame.
    RizezOvoridoTilesController::SettleAllColliders();
    EXPECT_EQ(room.tiles->PendingColliders(), 0);
    EXPECT_TRUE(hitFromAbove());

    // A rebuild in a frame (the settings' debounced one) leaves its colliders to the frames after.
    room.settings->reliefP = 0.2f;
    room.settings->RequestTileRebuild();
    while (room.settings->pendingProjectionRebuildAt >= 0) room.loop.step();
    // A negative time means that no rebuild is due, so the loop above ends with the frame that did
    // it. That frame leaves all colliders waiting; the first batch comes with the next.
    EXPECT_EQ(room.tiles->PendingColliders(), total);
    room.loop.step();
    EXPECT_EQ(room.tiles->PendingColliders(), total - RizezOvoridoTilesController::CollidersPerFrame);
    // Held colliders stay as they are until released; a press still settles them.
    room.tiles->HoldColliders(true);
    room.loop.step(3);
    // Three frames have passed and the count has not moved.
    EXPECT_EQ(room.tiles->PendingColliders(), total - RizezOvoridoTilesController::CollidersPerFrame);
    RizezOvoridoTilesController::SettleAllColliders();
    EXPECT_EQ(room.tiles->PendingColliders(), 0);
    room.tiles->HoldColliders(false);
}

TEST(Tiles, AMeshIsMadeOnceAndTheCentroidNeedsIt) {
    engine::TestLoop loop;
    RizezOvoridoTile* tile = nullptr;
    loop.start({{"T", [&](engine::Scene&) {
                     GameObject* go = GameObject::Create("Tile");
                     go->AddComponent<engine::MeshRenderer>();
                     tile = go->AddComponent<RizezOvoridoTile>();
                     tile->tileIndex = 12;
                     // The lift indices are 0, 1, 2 and 1, which the height checks below build on.
                     tile->corners = {CornerData{0, 0, 0}, CornerData{0.05f, 0, 1}, CornerData{0.05f, 0.05f, 2},
                                      CornerData{0, 0.05f, 1}};
                 }}});
    Vector3 c;
    EXPECT_FALSE(tile->TryGetOuterCentroid(c));
    // Without a mesh the corner reads as the zero vector, whereas the centroid reports failure.
    EXPECT_EQ(tile->GetBakedOuterCorner(1), Vector3(0));
    tile->SetRelief(0.1f, nullptr);   // no mesh yet: nothing
    tile->BuildMesh(0.2f, nullptr);
    const auto mesh = tile->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->name(), "TileMesh_12");
    ASSERT_TRUE(tile->TryGetOuterCentroid(c));
    // The corners' mean x is 0.025 and comes out as 0.5, which is 20 times as large.
    EXPECT_NEAR(c.x, 0.5f, 1e-5f);
    EXPECT_NEAR(c.y, 0.2f, 1e-5f);   // the mean lift, 1, times 0.2
    // The address of the vertex data is kept; it would differ if SetRelief swapped in a new array.
    const Vector3* storage = mesh->vertices().data();
    tile->SetRelief(0.4f, nullptr);
    EXPECT_EQ(mesh->vertices().data(), storage);   // rewritten in place
    // Corner 2 has lift 2, and 2 times the new relief of 0.4 is 0.8.
    EXPECT_NEAR(tile->GetBakedOuterCorner(2).y, 0.8f, 1e-5f);
}

TEST(ClickTargets, LabelsNameTheKindAndGroupAndCollidersTakeTheirFootprint) {
    RizezOvoridoClickTarget t;
    t.kind = ElementKind::CubeBleu;
    t.groupNumber = 7;
    t.names = {"1B7a", "1B7b"};
    EXPECT_EQ(t.DisplayLabel(), "cube bleu 7 (1B7a/1B7b)");
    t.kind = ElementKind::Fleur;
    // Without names the bracketed part is left out entirely, not printed empty.
    t.names.clear();
    EXPECT_EQ(t.DisplayLabel(), "fleur 7");
    t.kind = ElementKind::CubeVert;
    EXPECT_EQ(t.DisplayLabel(), "cube vert 7");
    // A value outside the known kinds gives a bare question mark, without the group number.
    t.kind = static_cast<ElementKind>(5);
    EXPECT_EQ(t.DisplayLabel(), "?");

    engine::TestLoop loop;
    RizezOvoridoClickTarget* target = nullptr;
    loop.start({{"T", [&](engine::Scene&) {
                     GameObject* go = GameObject::Create("Target");
                     go->AddComponent<engine::BoxCollider>();
                     target = go->AddComponent<RizezOvoridoClickTarget>();
                 }}});
    target->centroidX = 3;
    target->centroidZ = -2;
    target->avgIndex = 1.5f;
    target->baseFootprint = {0.5f, 0.01f};
    target->ApplyColliderSettings(0.2f, 2, 0);
    // The height is the average index times the relief: 1.5 * 0.2 = 0.3.
    EXPECT_EQ(target->transform()->localPosition(), Vector3(3, 0.3f, -2));
    // The footprint's 0.5 is doubled to 1. Even with 0 as the last argument the box keeps 0.02 in
    // y, so it does not become flat.
    EXPECT_EQ(target->GetComponent<engine::BoxCollider>()->size(), Vector3(1, 0.02f, 0.02f));
    int clicks = 0;
    // The handler counts a click only if the event passes the very target that was clicked.
    target->Clicked.add([&](RizezOvoridoClickTarget* c) { clicks += c == target; });
    target->OnRaycastClick();
    target->OnRaycastEnter();   // nobody listens: nothing
    EXPECT_EQ(clicks, 1);
}
