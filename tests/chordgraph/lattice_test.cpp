// The lattice of edges, faces and level solids: what is built from the data set, how edges
// are coloured and filtered, the path trace, and the level cross-sections.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "graph_fixture.hpp"

using namespace graphtest;
using engine::Color;
using museum::EdgeFaceRenderer;

namespace {

// A missing line counts as hidden, the same as a disabled one.
bool Shows(engine::LineRenderer* lr) { return lr && lr->enabled(); }

int ShownFaces(const EdgeFaceRenderer& l) {
    int n = 0;
    for (const auto& f : l.Faces()) n += f.go->activeSelf();
    return n;
}

std::vector<std::string> ShownSolids(const EdgeFaceRenderer& l) {
    std::vector<std::string> out;
    for (const auto& s : l.LevelSurfaces())
        if (s.go->activeSelf()) out.push_back(s.go->name());
    return out;
}

// Compares within a small tolerance, because mixed colours come out of float arithmetic.
void ExpectColor(const Color& a, const Color& b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-5f) << what;
}

// A and B joined from both ends in T1 (A lists B under X+, B lists A under X- and, in T2, under
// W+); C lies apart; a later chord D takes A's corner code in T1.
std::string SmallLattice() {
    // Three references make two edges here: T1's is named from both ends, T2's from A alone.
    // Corner codes set bit 0 for x up to bit 3 for w when the coordinate is positive, so A and D
    // are both 0 in T1 and B is 1.
    return DataSet({
        NodeJson("A", {0, 3, 6, 9}, {{"T1", {-1, -1, -1, -1}, R"({"X+":"B"})"}, {"T2", {-1, -1, -1, -1}, R"({"W+":"B"})"}}),
        NodeJson("B", {1, 3, 6, 9}, {{"T1", {1, -1, -1, -1}, R"({"X-":"A"})"}, {"T2", {-1, -1, -1, 1}}}),
        NodeJson("C", {2, 5, 8, 11}, {{"T3", {1, 1, 1, 1}}}),
        NodeJson("D", {0, 1, 2, 3}, {{"T1", {-1, -1, -1, -1}}}),
    });
}

}  // namespace

TEST(EdgeFaceLattice, OneLinePerEdgeAndTesseractWithTheFirstReferencesEndsAndAxis) {
    Room room({.dataSet = SmallLattice(), .lattice = true});
    EdgeFaceRenderer& l = *room.lattice;
    ASSERT_TRUE(l.IsBuilt());
    // A key is both ids in a fixed order and the tesseract, so A to B and B to A fall together
    // within T1 while T2 keeps a line of its own.
    ASSERT_EQ(l.EdgeKeys(), (std::vector<std::string>{"A|B|T1", "A|B|T2"}));
    const auto* t1 = l.EdgeDataOf("A|B|T1");
    EXPECT_EQ(t1->nodeA, "A");
    EXPECT_EQ(t1->nodeB, "B");
    EXPECT_EQ(t1->axis, "X");
    EXPECT_EQ(l.EdgeDataOf("A|B|T2")->axis, "W");
    EXPECT_EQ(EdgeFaceRenderer::EdgeKey("b", "a", "T3"), EdgeFaceRenderer::EdgeKey("a", "b", "T3"));
    // Unknown or empty text falls back to X instead of failing.
    for (const char* d : {"Q+", "", "x+"}) EXPECT_EQ(EdgeFaceRenderer::DirectionToAxis(d), "X") << d;
    EXPECT_EQ(EdgeFaceRenderer::DirectionToAxis("W-"), "W");

    // Each coloured by its own tesseract: T1's at alpha 0.45 in its axis colour, T2's grey.
    ExpectColor(l.EdgeLine("A|B|T1")->startColor(), Color(0.2f, 1, 0.2f, 0.45f), "T1 edge");
    ExpectColor(l.EdgeLine("A|B|T2")->startColor(), Color(0.4f, 0.4f, 0.4f, 0.25f), "T2 edge");
    // This makes T2 current as well as A: the T2 edge touches the current chord and rises to its
    // axis colour at alpha 1, and the T1 edge drops to grey.
    l.SetCurrentNode("A", "T2");
    ExpectColor(l.EdgeLine("A|B|T2")->startColor(), Color(0.8f, 0.2f, 1, 1), "T2 edge at its chord");
    ExpectColor(l.EdgeLine("A|B|T1")->startColor(), Color(0.4f, 0.4f, 0.4f, 0.25f), "T1 edge grey");

    // Ends at the chords' projected corners; a chord of no tesseract of the edge stands in its first.
    const engine::Vector3 b = l.GetCoord3D("B", "T1");
    EXPECT_NEAR(l.EdgeLine("A|B|T1")->GetPosition(1).x, b.x, 1e-5f);
    EXPECT_EQ(l.GetCoord3D("C", "T1"), l.GetCoord3D("C", "T3"));
    EXPECT_EQ(l.GetCoord3D("nobody", "T1"), engine::Vector3(0, 0, 0));
    // D took A's corner code in T1.
    EXPECT_EQ(EdgeFaceRenderer::BuildNodeBitsMap(*room.db, "T1").at(0), "D");
}

TEST(EdgeFaceLattice, FacesOfAWholeTesseractCarryTheirAxisColoursAtTheFaceAlpha) {
    Room room({.lattice = true});
    EdgeFaceRenderer& l = *room.lattice;
    ASSERT_TRUE(l.IsBuilt());
    EXPECT_EQ(l.EdgeKeys().size(), 96u);  // 32 edges in each of three tesseracts
    // A tesseract has 6 pairs of axes with 4 faces each, 24 in all, so three of them have 72.
    ASSERT_EQ(l.Faces().size(), 72u);
    EXPECT_EQ(ShownFaces(l), 24) << "only the current tesseract's faces";
    const auto map = EdgeFaceRenderer::BuildNodeBitsMap(*room.db, "T1");
    // Pair (0, 2) on base 0: corners 0, 1, 5, 4.
    const EdgeFaceRenderer::FaceData* face = nullptr;
    // Searched by its corner chords, so the test does not rest on the order of the list. From base
    // 0, bit 0 leads to n10, bit 2 to n01 and both to n11.
    for (const auto& f : l.Faces())
        if (f.tesseract == "T1" && f.n00 == map.at(0) && f.n10 == map.at(1) && f.n11 == map.at(5) && f.n01 == map.at(4))
            face = &f;
    ASSERT_NE(face, nullptr);
    const auto& colors = face->mf->sharedMesh()->colors();
    ASSERT_EQ(colors.size(), 4u);
    // The base and opposite corners lie halfway between the two axis colours; the other two
    // corners take one axis colour each. The mesh holds its colours in the order n00, n10, n11,
    // n01.
    const Color x = l.colorFaceX, z = l.colorFaceZ, mid = x + (z - x) * 0.5f;
    ExpectColor(colors[1], Color(x.r, x.g, x.b, 0.02f), "along axis 0");
    ExpectColor(colors[3], Color(z.r, z.g, z.b, 0.02f), "along axis 2");
    ExpectColor(colors[0], Color(mid.r, mid.g, mid.b, 0.02f), "base corner");
    ExpectColor(colors[2], Color(mid.r, mid.g, mid.b, 0.02f), "opposite corner");
    l.SetFaceAlpha(0.1f);
    EXPECT_NEAR(face->mf->sharedMesh()->colors()[1].a, 0.1f, 1e-6f);
    // The faces' vertices follow a projection change.
    room.projector->angleXW = 40;
    // The projection change reaches the meshes as the loop runs, so one step is needed before the
    // comparison.
    room.loop.step();
    EXPECT_EQ(face->mf->sharedMesh()->vertices()[2], l.GetCoord3D(map.at(5), "T1"));
}

TEST(EdgeFaceLattice, FiltersDecideWhichEdgesFacesAndSolidsShow) {
    Room room({.lattice = true});
    EdgeFaceRenderer& l = *room.lattice;
    l.SetOctaVisible(true);
    ASSERT_EQ(ShownSolids(l), (std::vector<std::string>{"Level_Octa_T1"}));
    // The filter names T2 while T1 stays current. Edges need only pass the filter, but faces and
    // solids must also belong to the current tesseract, so none of them is left.
    l.SetVisibleTesseracts({"T2"});
    int shown = 0;
    for (const std::string& key : l.EdgeKeys()) {
        engine::LineRenderer* lr = l.EdgeLine(key);
        const bool t2 = l.EdgeDataOf(key)->tesseract == "T2";
        EXPECT_EQ(Shows(lr), t2) << key;
        // Colour follows the current tesseract, not the filter: T2's edges are shown but stay
        // grey.
        if (t2) ExpectColor(lr->startColor(), Color(0.4f, 0.4f, 0.4f, 0.25f), "grey");
        shown += Shows(lr);
    }
    EXPECT_EQ(shown, 32);
    EXPECT_EQ(ShownFaces(l), 0);
    EXPECT_TRUE(ShownSolids(l).empty());
    // While a filter is set, neither the pin nor current-only changes an edge.
    l.SetPinnedTesseract("T1");
    l.SetShowCurrentOnly(true);
    for (const std::string& key : l.EdgeKeys()) EXPECT_EQ(Shows(l.EdgeLine(key)), l.EdgeDataOf(key)->tesseract == "T2");
    // An empty set is a filter that lets nothing through, which differs from having no filter set.
    l.SetVisibleTesseracts({});
    for (const std::string& key : l.EdgeKeys()) EXPECT_FALSE(Shows(l.EdgeLine(key))) << key;
    EXPECT_EQ(ShownFaces(l), 0);
}

TEST(EdgeFaceLattice, ASetEditedAndSentAgainShowsTheEditAndAFreedSetIsNeverRead) {
    Room room({.lattice = true});
    EdgeFaceRenderer& l = *room.lattice;
    auto panelSet = std::make_unique<std::set<std::string>>(std::set<std::string>{"T1"});
    l.SetVisibleTesseracts(*panelSet);
    room.renderer->SetVisibleTesseracts(*panelSet);
    panelSet->insert("T3");
    // The same object goes in again with new contents, so a check that only compared addresses
    // would miss T3.
    l.SetVisibleTesseracts(*panelSet);
    room.renderer->SetVisibleTesseracts(*panelSet);
    int t3 = 0;
    for (const std::string& key : l.EdgeKeys()) t3 += l.EdgeDataOf(key)->tesseract == "T3" && Shows(l.EdgeLine(key));
    EXPECT_EQ(t3, 32);
    EXPECT_TRUE(room.renderer->GetNodeGO("Fm7b5")->activeSelf());
    panelSet.reset();  // the panel is gone
    // Changing the current tesseract applies the filter again, which must come from the renderers'
    // own copies by now. T3 is current and in the filter, so its 24 faces show.
    l.SetCurrentTesseract("T3");
    room.renderer->SetCurrentTesseract("T3");
    room.renderer->SetShowCurrentOnly(false);
    EXPECT_EQ(ShownFaces(l), 24);
}

TEST(EdgeFaceLattice, HighlightPrefersTheGivenTesseractElseAnyElseDrawsATrailAndClearRestoresAll) {
    Room room({.dataSet = SmallLattice(), .lattice = true});
    EdgeFaceRenderer& l = *room.lattice;
    const Color gold(1, 0.84f, 0, 1), red(1, 0, 0, 1);
    l.HighlightEdge("B", "A", gold, std::string("T2"));
    ExpectColor(l.EdgeLine("A|B|T2")->startColor(), gold, "the asked tesseract");
    ExpectColor(l.EdgeLine("A|B|T1")->startColor(), Color(0.2f, 1, 0.2f, 0.45f), "the other untouched");
    // T3 has no edge between A and B, so the first one found elsewhere, T1's, is coloured.
    l.HighlightEdge("A", "B", red, std::string("T3"));
    ExpectColor(l.EdgeLine("A|B|T1")->startColor(), red, "joined elsewhere: the first such edge");
    l.HighlightEdge("A", "B", gold, std::string("T3"));
    ExpectColor(l.EdgeLine("A|B|T1")->startColor(), gold, "a second colour replaces the first");

    l.SetEdgeThickness(0.1f);
    // A and C are joined nowhere, so a line of its own is drawn, 1.2 times the edge width at that
    // moment: 0.1 gives 0.12. A later change of thickness does not reach it.
    l.HighlightEdge("A", "C", red, std::string("T2"));
    ASSERT_EQ(l.TrailSegs().size(), 1u);
    EXPECT_EQ(l.TrailSegs()[0].tess, "T2");
    EXPECT_EQ(l.TrailSegs()[0].lr->gameObject()->name(), "Trail_A_C");
    EXPECT_NEAR(l.TrailSegs()[0].lr->startWidth(), 0.12f, 1e-6f);
    l.SetEdgeThickness(0.2f);
    EXPECT_NEAR(l.TrailSegs()[0].lr->startWidth(), 0.12f, 1e-6f) << "a trail keeps its width";
    EXPECT_NEAR(l.EdgeLine("A|B|T1")->startWidth(), 0.2f, 1e-6f);
    // A chord joined to itself or an empty id draws nothing, so the count stays at 1.
    l.HighlightEdge("A", "A", red);
    l.HighlightEdge("", "B", red);
    EXPECT_EQ(l.TrailSegs().size(), 1u);

    l.ClearPathTrace();
    EXPECT_TRUE(l.TrailSegs().empty());
    EXPECT_TRUE(l.PathHighlights().empty());
    ExpectColor(l.EdgeLine("A|B|T1")->startColor(), Color(0.2f, 1, 0.2f, 0.45f), "restored");
    ExpectColor(l.EdgeLine("A|B|T2")->startColor(), Color(0.4f, 0.4f, 0.4f, 0.25f), "restored");
}

TEST(EdgeFaceLattice, LevelSolidsAreBuiltWhereTheirCornersExistAndShowOnlyInTheCurrentTesseract) {
    Room whole({.lattice = true});
    EdgeFaceRenderer& l = *whole.lattice;
    ASSERT_EQ(l.LevelSurfaces().size(), 9u);
    const auto& first = l.LevelSurfaces()[0];
    EXPECT_EQ(first.go->name(), "Level_UpperTetra_T1");
    // Four corners give 6 pairs, each drawn as a line; the octahedron's six corners give 15.
    EXPECT_EQ(first.edgeLRs.size(), 6u);
    EXPECT_EQ(l.LevelSurfaces()[1].go->name(), "Level_Octa_T1");
    EXPECT_EQ(l.LevelSurfaces()[1].edgeLRs.size(), 15u) << "twelve edges and three diagonals";
    EXPECT_EQ(l.LevelSurfaces()[2].go->name(), "Level_LowerTetra_T1");
    EXPECT_TRUE(ShownSolids(l).empty()) << "the three switches start off";
    EXPECT_EQ(l.LevelSurfaces()[1].go->transform()->parent()->gameObject()->name(), "LevelSurfaces");

    l.SetOctaVisible(true);
    l.SetCurrentTesseract("T3");
    EXPECT_EQ(ShownSolids(l), (std::vector<std::string>{"Level_Octa_T3"}));
    l.SetCurrentTesseract("T1");
    EXPECT_EQ(ShownSolids(l), (std::vector<std::string>{"Level_Octa_T1"}));

    l.SetLevelFaceAlpha(0.8f);
    for (const auto& s : l.LevelSurfaces()) {
        for (const Color& c : s.mf->sharedMesh()->colors()) EXPECT_NEAR(c.a, 0.8f, 1e-6f);
        EXPECT_NEAR(s.faceColor.a, 0.4f, 1e-6f) << "the stored colour keeps its alpha";
    }
    l.SetEdgeThickness(0.1f);
    // Solids draw their lines at half the edge thickness and follow later changes: 0.1 gives 0.05
    // and 0.2 gives 0.1.
    EXPECT_NEAR(first.edgeLRs[0]->startWidth(), 0.05f, 1e-6f);
    l.SetEdgeThickness(0.2f);
    EXPECT_NEAR(first.edgeLRs[0]->startWidth(), 0.1f, 1e-6f);
}

TEST(EdgeFaceLattice, AMapWithoutCode12GivesBothTetrahedraAndNoOctahedron) {
    // The corners of T1 but the one with code 12 (z and w positive).
    std::vector<std::string> nodes;
    // Bit n of c gives the sign on axis n: 5 is 0101 in binary and becomes (1, -1, 1, -1).
    for (int c = 0; c < 16; ++c) {
        if (c == 12) continue;
        std::vector<float> coord;
        for (int axis = 0; axis < 4; ++axis) coord.push_back((c >> axis) & 1 ? 1.0f : -1.0f);
        // No neighbours are listed, so the solids can only come from the corner codes, not from
        // links in the file.
        nodes.push_back(NodeJson("N" + std::to_string(c), {0, 3, 6, 9}, {{"T1", coord}}));
    }
    Room room({.dataSet = DataSet(nodes), .lattice = true});
    std::vector<std::string> names;
    for (const auto& s : room.lattice->LevelSurfaces()) names.push_back(s.go->name());
    // Code 12 is one of the six codes with two bits set (3, 5, 6, 9, 10, 12), which the octahedron
    // needs complete; neither tetrahedron uses it.
    EXPECT_EQ(names, (std::vector<std::string>{"Level_UpperTetra_T1", "Level_LowerTetra_T1"}));
    // Three of the six faces at corner 12's two axes are missing.
    EXPECT_LT(room.lattice->Faces().size(), 24u);
}
