// The hat's pieces: kites as prisms on the planes and grids on the curved surfaces, sides as
// ribbons cut into pieces with their click boxes, and labels with their texts.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/font.hpp"
#include "engine/render/mesh.hpp"
#include "hat_fixture.hpp"

using namespace museum::RizezOvorido;
using engine::Vector3;
using hattest::ExpectNear;
using hattest::HatScene;

TEST(HatPieces, OnAPlaneASideIsOneRibbonPieceWithItsClickBoxAlongIt) {
    HatScene s;
    HatSegment* side = s.Side(1, 5);   // (0, 0) to (2, 0): H1's edge shared with H2
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Pieces(), 1);
    // One piece is a quad of four corners; its 12 indices are four triangles, two for each face,
    // so the ribbon shows from both sides.
    EXPECT_EQ(side->Mesh()->vertexCount(), 4);
    EXPECT_EQ(side->Mesh()->triangles().size(), 12u);
    EXPECT_EQ(side->Mesh()->name(), "HatSeg_L1_5");
    const float ls = s.hat->LengthScale();
    const Vector3 size = side->ClickBox()->size();
    EXPECT_FLOAT_EQ(size.x, std::max(0.6f * ls, 0.05f));
    EXPECT_FLOAT_EQ(size.y, std::max(0.3f * ls, 0.05f));
    // A flat unit is 5 × 0.4 = 2 world units here, so the side of flat length 2 is 4 long and its
    // middle lies at x = 2.
    EXPECT_NEAR(size.z, 2 * 5 * 0.4f, 1e-4f);
    engine::Transform* click = side->ClickBox()->transform();
    EXPECT_EQ(click->gameObject()->name(), "Click");
    // The box's z axis runs along the side and its up axis points at the viewer, so size.z is the
    // length and size.x the width across.
    ExpectNear(click->position(), {2, 0, -0.03f * ls});
    ExpectNear(click->forward(), {1, 0, 0});
    ExpectNear(click->up(), {0, 0, -1});
    ASSERT_NE(side->ClickTarget(), nullptr);
    EXPECT_EQ(side->ClickTarget()->segment.get(), side);
    EXPECT_TRUE(side->ClickTarget()->IsSegment());
    EXPECT_EQ(side->ClickTarget()->level, 1);
    // The ribbon: segmentWidth wide across the side, lifted toward the viewer.
    const std::vector<Vector3>& v = side->Mesh()->vertices();
    EXPECT_NEAR(engine::Distance(v[0], v[1]), 0.12f * ls, 1e-5f);
    EXPECT_EQ(side->GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.hat->levelContour[0]);
    EXPECT_EQ(side->contourRole, "hexagon");
    EXPECT_EQ(side->noteLabel, "A");
    EXPECT_EQ(side->role, ColorRole::HexOutline);
}

TEST(HatPieces, OnTheCylinderSidesAreCutIntoPiecesOfTheirFlatLength) {
    HatScene s({.configure = [](TilingFactor& f) { f.projectionMode = ProjectionMode::Cylinder; }});
    HatSegment* side = s.Side(1, 1);   // a full side, flat length 2
    ASSERT_NE(side, nullptr);
    // The flat length 2 in pieces of 0.4 gives 5. Five pieces have six cross-sections of two
    // vertices, which makes 12, and 5 × 12 = 60 indices.
    EXPECT_EQ(side->PiecesFor(*s.hat), 5);
    EXPECT_EQ(side->Pieces(), 5);
    EXPECT_EQ(side->Mesh()->vertexCount(), 12);
    EXPECT_EQ(side->Mesh()->triangles().size(), 60u);
    // PiecesFor reads the setting at each call, so no rebuild is needed here. The 0.05 floor gives
    // 2 / 0.05 = 40 pieces.
    s.hat->curvedSegmentPieceFlatLength = 0.01f;   // held to 0.05
    EXPECT_EQ(side->PiecesFor(*s.hat), 40);
    s.hat->curvedSegmentPieceFlatLength = 0.4f;
    const double ax = side->ax;
    // A length of 100 would need 250 pieces, but the count is capped at 40.
    side->bx = side->ax + 100;
    side->by = side->ay;
    EXPECT_EQ(side->PiecesFor(*s.hat), 40);
    // An infinite length cannot be turned into a count, so the side falls back to a single piece.
    side->bx = ax + std::numeric_limits<double>::infinity();
    EXPECT_EQ(side->PiecesFor(*s.hat), 1);
    // A curved side's click box grows by its bow on each side.
    HatSegment* longSide = s.Side(1, 2);
    // The box is straight and the ribbon is bent, so the largest distance from the chord is added
    // on both sides of the width; otherwise the middle of the side would lie outside its own click
    // area. A single piece is the chord itself and deviates by 0.
    Vector3 a, b, toward;
    longSide->WorldEnds(*s.hat, a, b, toward);
    const float bow = longSide->MaxDeviationFromChord(a, b, longSide->Pieces());
    EXPECT_GT(bow, 0);
    EXPECT_NEAR(longSide->ClickBox()->size().x, 0.6f * s.hat->LengthScale() + 2 * bow, 1e-5f);
    EXPECT_FLOAT_EQ(longSide->MaxDeviationFromChord(a, b, 1), 0);
}

TEST(HatPieces, OnTheCurvedSurfacesKitesAreDoubleSidedGridsOfTwoToTwelveCells) {
    HatScene s({.configure = [](TilingFactor& f) { f.projectionMode = ProjectionMode::Sphere; }});
    HatKite* kite = s.Kite(1, 0);
    EXPECT_EQ(kite->Topology(), 6);
    EXPECT_EQ(kite->Mesh()->vertexCount(), 49);
    EXPECT_EQ(kite->Mesh()->name(), "HatKite_L1_H1_0");
    struct Case {
        int setting, cells;
    };
    // The setting is held to 2 at least and 12 at most, and takes effect on Rebuild. A grid of c
    // cells has (c + 1)² vertices, 49 for the usual 6, and 12 indices a cell: two triangles for
    // each of the two faces.
    for (Case c : {Case{20, 12}, Case{1, 2}, Case{3, 3}}) {
        s.hat->curvedKiteGrid = c.setting;
        kite->Rebuild(*s.hat);
        EXPECT_EQ(kite->Topology(), c.cells);
        EXPECT_EQ(kite->Mesh()->vertexCount(), (c.cells + 1) * (c.cells + 1));
        EXPECT_EQ(kite->Mesh()->triangles().size(), static_cast<std::size_t>(12 * c.cells * c.cells));
    }
    // Every vertex lies on the sphere, its normal toward the centre.
    const float r = s.settings->sphereRadius * s.settings->sphereScale;
    // The sphere hangs below the origin and touches it with its top, so its centre is one radius
    // down.
    const Vector3 centre{0, -r, 0};
    const std::vector<Vector3>& v = kite->Mesh()->vertices();
    const std::vector<Vector3>& n = kite->Mesh()->normals();
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(engine::Distance(v[i], centre), r, 1e-3f);
        EXPECT_GT(engine::Dot(n[i], centre - v[i]), 0.99f * r);
    }
    // Back on a plane: the prism again.
    s.settings->projectionMode = ProjectionMode::PlaneVertical;
    kite->Rebuild(*s.hat);
    EXPECT_EQ(kite->Topology(), 0);
    EXPECT_EQ(kite->Mesh()->vertexCount(), 40);
}

TEST(HatPieces, OnAPlaneAKiteIsAThinPrismFacingTheViewer) {
    HatScene s;
    HatKite* kite = s.Kite(1, 0);
    EXPECT_EQ(kite->Topology(), 0);
    EXPECT_EQ(kite->Mesh()->vertexCount(), 40);
    const std::vector<Vector3>& v = kite->Mesh()->vertices();
    const std::vector<Vector3>& n = kite->Mesh()->normals();
    ExpectNear(n[0], {0, 0, -1});   // the top
    ExpectNear(v[20], {2, 2 * 1.7320508f, 0});   // the centre of H1, 5 × 0.4 flat units a unit
    EXPECT_NEAR(v[36].z - v[20].z, 0.05f * 0.4f, 1e-5f);   // the bottom lies kiteThickness behind
    ASSERT_NE(kite->ClickTarget(), nullptr);
    EXPECT_EQ(kite->ClickTarget()->kite.get(), kite);
    EXPECT_FALSE(kite->ClickTarget()->IsSegment());
    EXPECT_EQ(kite->GetComponent<engine::MeshCollider>()->sharedMesh(), kite->Mesh());
    EXPECT_EQ(kite->GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.hat->levelFill[0]);
    // An override wins over the level's fill, but setting the field alone changes nothing on
    // screen: ApplyMaterial has to run before the renderer shows it.
    kite->overrideMat = s.hat->instrumentShapeMaterials[1];
    kite->ApplyMaterial(*s.hat);
    EXPECT_EQ(kite->GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.hat->instrumentShapeMaterials[1]);
}

TEST(HatPieces, PointsAlongASideRunFromEitherEndAndStopAtThem) {
    HatScene s;
    HatSegment* side = s.Side(1, 5);
    Vector3 a, b, toward, t;
    side->WorldEnds(*s.hat, a, b, toward);
    ExpectNear(toward, {0, 0, -1});
    // With the reverse flag the quarter is measured from b, which is three quarters of the way
    // from a. Fractions outside 0 to 1 are held at the ends, as the next two lines show.
    ExpectNear(side->PointAlong(*s.hat, 0.25f, true, t), a + (b - a) * 0.75f);
    ExpectNear(side->PointAlong(*s.hat, 1.5f, false, t), b);
    ExpectNear(side->PointAlong(*s.hat, -1, false, t), a);
    ExpectNear(t, {0, 0, -1});
}

TEST(HatPieces, ASideWhoseLiftedEndsMeetKeepsItsClickBoxWhereItWas) {
    HatScene s;
    HatSegment* side = s.Side(1, 5);
    engine::Transform* click = side->ClickBox()->transform();
    const Vector3 at = click->position();
    const Vector3 size = side->ClickBox()->size();
    // With both ends on one point there is no direction to turn the box along, so Rebuild must
    // leave its place and size exactly as they were. The enabled state does not depend on the ends
    // and still has to follow the level.
    side->bx = side->ax;
    side->by = side->ay;
    s.hat->SetLevel(2);   // level I is no longer clickable
    side->Rebuild(*s.hat);
    EXPECT_EQ(click->position(), at);
    EXPECT_EQ(side->ClickBox()->size(), size);
    EXPECT_FALSE(side->ClickBox()->enabled());
}

TEST(HatPieces, LabelsFollowTheNotationAndTheirKindsSwitch) {
    HatScene s;
    // The level change reaches the labels on the next step, so a test must step before it reads
    // their texts. The same holds for the switches and the notation further down.
    s.hat->SetLevel(5);
    s.loop.step();
    HatLabel* note = s.Label(5, HatLabel::Kind::NoteName, 0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->DisplayText(), "C♭");
    ASSERT_NE(note->TextComponent(), nullptr);
    engine::GameObject* text = note->TextComponent()->gameObject();
    EXPECT_EQ(text->name(), "Text");
    EXPECT_EQ(text->layer(), 2);
    EXPECT_TRUE(text->activeSelf());
    EXPECT_FLOAT_EQ(note->TextComponent()->fontSize, 2);
    // Placed toward the camera, turned like it.
    const Vector3 anchor = s.hat->WorldPoint(note->flatX + note->inX * 0.16, note->flatY + note->inY * 0.16, 5,
                                             s.hat->LengthScale() * 0.3f);
    const Vector3 toCamera = engine::Normalized(s.camera->transform()->position() - anchor);
    ExpectNear(note->transform()->position(), anchor + toCamera * s.settings->hatLabelCameraOffset);
    // The switches: operations off by default, on here; level I's labels stay hidden.
    HatLabel* op = s.Label(5, HatLabel::Kind::Operation, 0);
    // A label's text object is created when it is first shown, so a kind that is switched off has
    // none yet. Once made it is kept and only deactivated, as the note name below shows.
    EXPECT_EQ(op->TextComponent(), nullptr);
    s.hat->showOperations = true;
    s.hat->showNoteNames = false;
    s.loop.step();
    ASSERT_NE(op->TextComponent(), nullptr);
    EXPECT_EQ(op->TextComponent()->text(), "C-1");
    EXPECT_FALSE(text->activeSelf());
    EXPECT_EQ(s.Label(1, HatLabel::Kind::NoteName, 0)->TextComponent()->gameObject()->activeSelf(), false);
    s.hat->SetNotation(NoteNotation::PitchClass);
    s.loop.step();
    EXPECT_EQ(note->DisplayText(), "11");
    EXPECT_EQ(s.Label(5, HatLabel::Kind::NoteName, 2)->DisplayText(), "7+");
    EXPECT_EQ(s.Label(5, HatLabel::Kind::SegmentType, 5)->DisplayText(), "Side");
    EXPECT_EQ(s.Label(5, HatLabel::Kind::HexagonName)->DisplayText(), "HAT");
    EXPECT_EQ(s.Label(5, HatLabel::Kind::LevelTitle)->DisplayText(), "V — Le Chapeau");
}

TEST(HatPieces, WithoutTheFlatGlyphOperationsShowBAndTheLineIsLoggedOnce) {
    const std::shared_ptr<engine::Font> mono =
        engine::Font::FromFiles({"/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf"}, "NotoMono");
    // The skip comes before SetTextFont, so a machine without this font leaves the shared font
    // setting untouched.
    if (!mono) GTEST_SKIP() << "no Noto Mono";
    ASSERT_FALSE(mono->HasCharacter(U'\u266D'));
    // Capturing starts before the font is set, so the message is caught whenever it is written.
    // Level IV has many flats and three steps run, yet the count must be 1.
    engine::LogCapture log;
    HatFactor::SetTextFont(mono);
    HatScene s;
    s.hat->showOperations = true;
    s.hat->SetLevel(4);
    s.loop.step(3);
    EXPECT_FALSE(HatFactor::FlatGlyphAvailable());
    HatLabel* op = s.Label(4, HatLabel::Kind::Operation, 3);   // kite 1's fourth side: B♭+1.5
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->opText, "B♭+1.5");
    EXPECT_EQ(op->DisplayText(), "Bb+1.5");
    EXPECT_EQ(op->TextComponent()->text(), "Bb+1.5");
    EXPECT_EQ(s.Label(4, HatLabel::Kind::NoteName, 3)->DisplayText(), "Bb¾↑");
    EXPECT_EQ(s.hat->NoteTextOf(*s.Side(4, 4)), "Bb¾↑");
    EXPECT_EQ(log.count("[HatFactor] The text font has no flat sign (U+266D): flats are written with a lowercase b (Cb, Bb, Eb)."), 1);
    // A note label without its own label keeps the text it was given.
    HatLabel* plain = s.Label(4, HatLabel::Kind::NoteName, 0);
    // With its own label cleared, the label has no note to convert, so RefreshText leaves the text
    // alone even in a computed notation.
    plain->ilvaneLabel.clear();
    plain->text = "as authored";
    plain->RefreshText(NoteNotation::Standard, false);
    EXPECT_EQ(plain->DisplayText(), "as authored");
    // The font belongs to the class and not to the scene, so it would stay in force for later
    // tests; null brings back a font that has the flat sign.
    HatFactor::SetTextFont(nullptr);
    EXPECT_TRUE(HatFactor::FlatGlyphAvailable());
}

TEST(HatPieces, TheRoomsFontHasEverySignOfTheLabels) {
    const std::shared_ptr<engine::Font> font = engine::Font::Default();
    // On failure the message prints the code point of a sign the font lacks, which is easier to
    // trace than the glyph itself.
    char32_t missing = 0;
    EXPECT_TRUE(font->HasCharacters("♯♭¼¾↑↓—", &missing)) << static_cast<unsigned>(missing);
    EXPECT_TRUE(HatFactor::FlatGlyphAvailable());
}
