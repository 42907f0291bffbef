// The hat geometry: every side of the five levels as the piece's tables give it, the
// elements and their look-ups, and the polygon measures of the two contours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rooms/tilings/hat/hat_geometry.hpp"

using namespace museum::RizezOvorido;
using G = HatGeometry;

namespace {

constexpr double kS3 = 1.7320508075688772;
constexpr SegKind H = SegKind::HalfSide, A = SegKind::Apothem, F = SegKind::FullSide;

// One printed row; y is given in halves of √3 (every point's y is a multiple of √3/2).
struct Row {
    // order is the side's one-based place in its level. kiteOrder is the one-based kite it belongs
    // to, or 0 where the side belongs to a hexagon or a whole contour. h and edge name the hexagon
    // edge that gives the base pitch class, and pc is basePc plus delta, wrapped into 0 to 12.
    int order, kiteOrder, h, edge;
    SegKind kind;
    double ax, ay2, bx, by2;
    int basePc;
    double delta, pc;
    const char* label;
    const char* op;
};

// Keeps the tables free of roots: the row values (3, 2) and (2, 4) become (3, √3) and (2, 2√3),
// which lie √(1 + 3) = 2 apart, a full side.
Pt P(double x, double y2) { return {x, y2 * kS3 / 2}; }

void ExpectPt(Pt got, Pt want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
}

void ExpectRows(int level, const char* role, const std::vector<Row>& rows) {
    const std::vector<SegmentDef> segs = G::LevelSegments(level);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this helper
    // only, not the test that called it.
    ASSERT_EQ(segs.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const SegmentDef& s = segs[i];
        const std::string at = "level " + std::to_string(level) + " order " + std::to_string(r.order);
        EXPECT_EQ(s.level, level) << at;
        EXPECT_EQ(s.order, r.order) << at;
        EXPECT_EQ(s.kiteOrder, r.kiteOrder) << at;
        EXPECT_EQ(s.hexagon, r.h) << at;
        EXPECT_EQ(s.edge, r.edge) << at;
        EXPECT_EQ(s.kind, r.kind) << at;
        EXPECT_EQ(s.role, role) << at;
        ExpectPt(s.a, P(r.ax, r.ay2), at + " a");
        ExpectPt(s.b, P(r.bx, r.by2), at + " b");
        EXPECT_EQ(s.basePc, r.basePc) << at;
        // delta can be compared exactly because the moves are 0, ±1 or ±1.5, which a double holds
        // without rounding; pc and the points get a tolerance.
        EXPECT_EQ(s.delta, r.delta) << at;
        EXPECT_NEAR(s.pc, r.pc, 1e-12) << at;
        EXPECT_EQ(s.label, r.label) << at;
        EXPECT_EQ(s.op, r.op) << at;
        // The length is checked against the kind as well as the end points, so a row whose points
        // and kind disagree fails even if the geometry repeats the same mistake.
        const double kindLength = r.kind == H ? 1 : r.kind == A ? kS3 : 2;
        EXPECT_NEAR(s.Length(), kindLength, 1e-9) << at;
    }
}

// Three hexagons have 18 edges, and three of those are shared, which leaves 15 rows. A shared edge
// is listed under the lower-numbered hexagon: H2 has no row for edge 1 (H1's edge 4), and H3 has
// none for edge 0 (H1's edge 3) or edge 5 (H2's edge 2).
const std::vector<Row> kHexagonRows = {
    {1, 0, 1, 0, F, 3, 2, 2, 4, 4, 0, 4, "E", "E"},
    {2, 0, 1, 1, F, 2, 4, 0, 4, 2, 0, 2, "D", "D"},
    {3, 0, 1, 2, F, 0, 4, -1, 2, 0, 0, 0, "C", "C"},
    {4, 0, 1, 3, F, -1, 2, 0, 0, 10, 0, 10, "B♭", "B♭"},
    {5, 0, 1, 4, F, 0, 0, 2, 0, 9, 0, 9, "A", "A"},
    {6, 0, 1, 5, F, 2, 0, 3, 2, 5, 0, 5, "F", "F"},
    {7, 0, 2, 0, F, 3, -2, 2, 0, 10, 0, 10, "B♭", "B♭"},
    {8, 0, 2, 2, F, 0, 0, -1, -2, 6, 0, 6, "F♯", "F♯"},
    {9, 0, 2, 3, F, -1, -2, 0, -4, 4, 0, 4, "E", "E"},
    {10, 0, 2, 4, F, 0, -4, 2, -4, 2, 0, 2, "D", "D"},
    {11, 0, 2, 5, F, 2, -4, 3, -2, 0, 0, 0, "C", "C"},
    {12, 0, 3, 1, F, -1, 2, -3, 2, 9, 0, 9, "A", "A"},
    {13, 0, 3, 2, F, -3, 2, -4, 0, 8, 0, 8, "G♯", "G♯"},
    {14, 0, 3, 3, F, -4, 0, -3, -2, 4, 0, 4, "E", "E"},
    {15, 0, 3, 4, F, -3, -2, -1, -2, 2, 0, 2, "D", "D"},
};

}  // namespace

TEST(HatGeometryTables, LevelIIsTheFirstHexagonsSixEdges) {
    ExpectRows(1, "hexagon", std::vector<Row>(kHexagonRows.begin(), kHexagonRows.begin() + 6));
}

TEST(HatGeometryTables, LevelIIHasFifteenSidesTheSharedEdgesKeepTheFirstHexagonsDirection) {
    ExpectRows(2, "hexagon", kHexagonRows);
}

// A half side moves its edge's note by one semitone and an apothem by one and a half. Labels are
// written per side and cannot be derived from pc: orders 3 and 6 both reach 9 - 1.5 = 7.5, yet one
// reads G¼↑ (7 + 0.5) and the other A¾↓ (9 - 1.5).
TEST(HatGeometryTables, LevelIIIIsTheLargeKitesEightSides) {
    ExpectRows(3, "largeKite", {
        {1, 0, 1, 2, H, -0.5, 3, -1, 2, 0, -1, 11, "C♭", "C-1"},
        {2, 0, 3, 1, H, -1, 2, -2, 2, 9, 1, 10, "A♯", "A+1"},
        {3, 0, 3, 1, A, -2, 2, -2, 0, 9, -1.5, 7.5, "G¼↑", "A-1.5"},
        {4, 0, 3, 5, A, -2, 0, -0.5, -1, 6, 1.5, 7.5, "G¼↑", "F♯+1.5"},
        {5, 0, 2, 2, A, -0.5, -1, 1, -2, 6, 1.5, 7.5, "G¼↑", "F♯+1.5"},
        {6, 0, 2, 1, A, 1, -2, 1, 0, 9, -1.5, 7.5, "A¾↓", "A-1.5"},
        {7, 0, 1, 4, A, 1, 0, 1, 2, 9, 1.5, 10.5, "A¾↑", "A+1.5"},
        {8, 0, 1, 2, A, 1, 2, -0.5, 3, 0, -1.5, 10.5, "C¾↓", "C-1.5"},
    });
}

// Each kite goes round from its hexagon's centre: apothem, half side, half side, apothem. A line
// between two kites is listed once for each of them, in opposite directions, and the two rows may
// carry different moves: orders 12 and 13 are the same line, but one is D+1.5 = 3.5 and the other
// D-1.5 = 0.5.
TEST(HatGeometryTables, LevelIVIsTheEightSmallKitesFourSidesEach) {
    ExpectRows(4, "kite", {
        {1, 1, 3, 5, A, -2, 0, -0.5, -1, 6, -1.5, 4.5, "F♯¾↓", "F♯-1.5"},
        {2, 1, 3, 5, H, -0.5, -1, 0, 0, 6, -1, 5, "F", "F♯-1"},
        {3, 1, 3, 0, H, 0, 0, -0.5, 1, 10, 1, 11, "B", "B♭+1"},
        {4, 1, 3, 0, A, -0.5, 1, -2, 0, 10, 1.5, 11.5, "B♭¾↑", "B♭+1.5"},
        {5, 2, 3, 0, A, -2, 0, -0.5, 1, 10, 1.5, 11.5, "B♭¾↑", "B♭+1.5"},
        {6, 2, 3, 0, H, -0.5, 1, -1, 2, 10, 1, 11, "B", "B♭+1"},
        {7, 2, 3, 1, H, -1, 2, -2, 2, 9, -1, 8, "G♯", "A-1"},
        {8, 2, 3, 1, A, -2, 2, -2, 0, 9, -1.5, 7.5, "A¾↓", "A-1.5"},
        {9, 3, 3, 3, A, -2, 0, -3.5, -1, 4, 1.5, 5.5, "E¾↑", "E+1.5"},
        {10, 3, 3, 3, H, -3.5, -1, -3, -2, 4, -1, 3, "E♭", "E-1"},
        {11, 3, 3, 4, H, -3, -2, -2, -2, 2, -1, 1, "C♯", "D-1"},
        {12, 3, 3, 4, A, -2, -2, -2, 0, 2, 1.5, 3.5, "D¾↑", "D+1.5"},
        {13, 4, 3, 4, A, -2, 0, -2, -2, 2, -1.5, 0.5, "D¾↓", "D-1.5"},
        {14, 4, 3, 4, H, -2, -2, -1, -2, 2, 1, 3, "E♭", "D+1"},
        {15, 4, 3, 5, H, -1, -2, -0.5, -1, 6, 1, 7, "G", "F♯+1"},
        {16, 4, 3, 5, A, -0.5, -1, -2, 0, 6, -1.5, 4.5, "F♯¾↓", "F♯-1.5"},
        {17, 5, 1, 2, A, 1, 2, -0.5, 3, 0, 1.5, 1.5, "C¾↑", "C+1.5"},
        {18, 5, 1, 2, H, -0.5, 3, -1, 2, 0, -1, 11, "B", "C-1"},
        {19, 5, 1, 3, H, -1, 2, -0.5, 1, 10, 1, 11, "B", "B♭+1"},
        {20, 5, 1, 3, A, -0.5, 1, 1, 2, 10, 1.5, 11.5, "B♭¾↑", "B♭+1.5"},
        {21, 6, 1, 3, A, 1, 2, -0.5, 1, 10, -1.5, 8.5, "B♭¾↓", "B♭-1.5"},
        {22, 6, 1, 3, H, -0.5, 1, 0, 0, 10, 1, 11, "B", "B♭+1"},
        {23, 6, 1, 4, H, 0, 0, 1, 0, 9, -1, 8, "G♯", "A-1"},
        {24, 6, 1, 4, A, 1, 0, 1, 2, 9, -1.5, 7.5, "A¾↓", "A-1.5"},
        {25, 7, 2, 0, A, 1, -2, 2.5, -1, 10, -1.5, 8.5, "B♭¾↓", "B♭-1.5"},
        {26, 7, 2, 0, H, 2.5, -1, 2, 0, 10, -1, 9, "A", "B♭-1"},
        {27, 7, 2, 1, H, 2, 0, 1, 0, 9, -1, 8, "G♯", "A-1"},
        {28, 7, 2, 1, A, 1, 0, 1, -2, 9, 1.5, 10.5, "A¾↑", "A+1.5"},
        {29, 8, 2, 1, A, 1, -2, 1, 0, 9, 1.5, 10.5, "A¾↑", "A+1.5"},
        {30, 8, 2, 1, H, 1, 0, 0, 0, 9, 1, 10, "B♭", "A+1"},
        {31, 8, 2, 2, H, 0, 0, -0.5, -1, 6, 1, 7, "G", "F♯+1"},
        {32, 8, 2, 2, A, -0.5, -1, 1, -2, 6, -1.5, 4.5, "F♯¾↓", "F♯-1.5"},
    });
}

// The outline is made of fourteen kite edges but has thirteen sides, because order 6 joins two
// half sides that lie in one line, level IV's orders 11 and 14, into a full side with no move.
// Labels can differ from level IV for the same operation: C-1 is C♭ here and B there.
TEST(HatGeometryTables, LevelVIsTheHatsThirteenSides) {
    ExpectRows(5, "hat", {
        {1, 0, 1, 2, H, -0.5, 3, -1, 2, 0, -1, 11, "C♭", "C-1"},
        {2, 0, 3, 1, H, -1, 2, -2, 2, 9, 1, 10, "A♯", "A+1"},
        {3, 0, 3, 1, A, -2, 2, -2, 0, 9, -1.5, 7.5, "A¾↓", "A-1.5"},
        {4, 0, 3, 3, A, -2, 0, -3.5, -1, 4, 1.5, 5.5, "F¼↑", "E+1.5"},
        {5, 0, 3, 3, H, -3.5, -1, -3, -2, 4, -1, 3, "E♭", "E-1"},
        {6, 0, 3, 4, F, -3, -2, -1, -2, 2, 0, 2, "D", "D"},
        {7, 0, 3, 5, H, -1, -2, -0.5, -1, 6, -1, 5, "F", "F♯-1"},
        {8, 0, 2, 2, A, -0.5, -1, 1, -2, 6, 1.5, 7.5, "G¼↑", "F♯+1.5"},
        {9, 0, 2, 0, A, 1, -2, 2.5, -1, 10, -1.5, 8.5, "A¼↓", "B♭-1.5"},
        {10, 0, 2, 0, H, 2.5, -1, 2, 0, 10, -1, 9, "A", "B♭-1"},
        {11, 0, 2, 1, H, 2, 0, 1, 0, 9, 1, 10, "A♯", "A+1"},
        {12, 0, 1, 4, A, 1, 0, 1, 2, 9, 1.5, 10.5, "A¾↑", "A+1.5"},
        {13, 0, 1, 2, A, 1, 2, -0.5, 3, 0, -1.5, 10.5, "C¾↓", "C-1.5"},
    });
}

TEST(HatGeometry, CornersFoldTheirIndexAndKitesStartAtTheCentre) {
    for (int h = 1; h <= 3; ++h) {
        EXPECT_EQ(G::Vertex(h, 6), G::Vertex(h, 0));
        EXPECT_EQ(G::Vertex(h, -1), G::Vertex(h, 5));
        // A negative index needs a true modulo: C++ gives -7 % 6 = -1, while the edge meant is 5.
        // The comparison is exact, so the folded index must give the identical point.
        EXPECT_EQ(G::Mid(h, -7), G::Mid(h, 5));
        // Kite k surrounds corner k of its hexagon, so it lies between the midpoints of edges k -
        // 1 and k; for k = 0 the first of these folds to edge 5. Its area is that of two right
        // triangles with legs 1 and √3, together √3.
        const std::array<Pt, 4> k = G::KiteCorners(h, 0);
        EXPECT_EQ(k[0], G::Centers[static_cast<std::size_t>(h)]);
        EXPECT_EQ(k[1], G::Mid(h, 5));
        EXPECT_EQ(k[2], G::Vertex(h, 0));
        EXPECT_EQ(k[3], G::Mid(h, 0));
        EXPECT_NEAR(G::KiteArea(k), kS3, 1e-12);
    }
    ExpectPt(G::Mid(1, 0), {1 + 1.5, kS3 + kS3 / 2}, "midpoint of H1's edge 0");
    // Level II lists six kites for each hexagon in turn, so entry 16 = 2 × 6 + 4 is kite 4 of H3,
    // and its name carries the angle 4 × 60 = 240.
    const KiteDef kite = G::LevelKites(2)[16];
    EXPECT_EQ(kite.name(), "Kite_H3_240");
    EXPECT_EQ(G::LevelKites(1).size(), 6u);
    EXPECT_EQ(G::LevelKites(3).size(), 5u);
    EXPECT_EQ(G::LevelKites(5)[2].hexagon, 3);
    EXPECT_EQ(G::LevelKites(5)[2].index, 4);
}

TEST(HatGeometry, LevelsOutsideOneToFiveAreEmpty) {
    // Levels just below and above the range and a negative one must give empty lists, so a caller
    // can loop over the result without testing the level first.
    for (int level : {0, 6, -1}) {
        EXPECT_TRUE(G::LevelKites(level).empty());
        EXPECT_TRUE(G::LevelSegments(level).empty());
        EXPECT_TRUE(G::LevelElements(level).empty());
    }
}

TEST(HatGeometry, EveryLevelIVKiteClosesItsLoopOfFourSides) {
    const std::vector<SegmentDef> segs = G::LevelSegments(4);
    double gaps = 0;
    // Adds up the distance from each side's end to the next side's start; (j + 1) % 4 leads the
    // fourth side back to the first. Distances cannot be negative, so a sum near zero means that
    // no single joint is open.
    for (std::size_t n = 0; n < 8; ++n) {
        for (std::size_t j = 0; j < 4; ++j)
            gaps += Pt::Dist(segs[4 * n + j].b, segs[4 * n + (j + 1) % 4].a);
        EXPECT_LT(Pt::Dist(segs[4 * n + 3].b, segs[4 * n].a), 1e-12) << "kite " << n + 1;
    }
    EXPECT_NEAR(gaps, 0, 1e-9);
}

TEST(HatGeometry, ElementsWalkTheirContoursInTheLevelsSideList) {
    const std::vector<ElementDef> l2 = G::LevelElements(2);
    ASSERT_EQ(l2.size(), 3u);
    // Writes a contour as zero-based positions in the level's side list, with an r where the side
    // is walked from b to a.
    auto walk = [](const ElementDef& e) {
        std::string s;
        for (const Step& st : e.steps) s += (s.empty() ? "" : " ") + std::to_string(st.seg) + (st.rev ? "r" : "");
        return s;
    };
    EXPECT_EQ(walk(l2[0]), "4r 3r 2r 1r 0r 5r");
    // The hexagons are walked clockwise while their own edges run counter-clockwise, hence the r
    // on most steps. The edge shared with H1, position 4, already runs clockwise as seen from H2,
    // so it is taken forwards.
    EXPECT_EQ(walk(l2[1]), "9r 8r 7r 4 6r 10r");
    EXPECT_EQ(walk(l2[2]), "14r 13r 12r 11r 3 7");
    EXPECT_EQ(l2[1].kites, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(walk(G::LevelElements(1)[0]), "4r 3r 2r 1r 0r 5r");
    const std::vector<ElementDef> l4 = G::LevelElements(4);
    ASSERT_EQ(l4.size(), 8u);
    // Ids count from 1 but positions count from 0: k3 is element 2 and holds kite 2, whose sides
    // start at position 4 × 2 = 8.
    EXPECT_EQ(l4[2].id, "k3");
    EXPECT_EQ(walk(l4[2]), "8 9 10 11");
    EXPECT_EQ(l4[2].kites, std::vector<int>{2});
    EXPECT_EQ(walk(G::LevelElements(3)[0]), "0 1 2 3 4 5 6 7");
    EXPECT_EQ(G::LevelElements(5)[0].id, "HAT");
    EXPECT_EQ(G::LevelElements(5)[0].steps.size(), 13u);
    EXPECT_EQ(G::LevelElements(5)[0].kites.size(), 8u);
}

TEST(HatGeometry, FindSegmentFindsASideEitherWayRoundAndNothingForPointsNotJoined) {
    const std::vector<SegmentDef> segs = G::LevelSegments(2);
    // The result is the position in the list, here 4 for the side whose order is 5; -1 means that
    // no side joins the points, even when both are corners of the same hexagon, as (0, 0) and (3,
    // 2) are.
    EXPECT_EQ(G::FindSegment(segs, P(0, 0), P(2, 0)), 4);
    EXPECT_EQ(G::FindSegment(segs, P(2, 0), P(0, 0)), 4);
    EXPECT_EQ(G::FindSegment(segs, P(0, 0), P(3, 2)), -1);
    EXPECT_EQ(G::FindSegment({}, P(0, 0), P(2, 0)), -1);
}

TEST(HatGeometry, ElementsAreLookedUpWithoutRegardToCase) {
    const std::optional<std::vector<Pt>> k3 = G::ElementFigure(4, "K3");
    ASSERT_TRUE(k3);
    const std::array<Pt, 4> third = G::KiteCorners(3, 4);
    EXPECT_EQ(*k3, std::vector<Pt>(third.begin(), third.end()));
    // An id counts only at its own level: k9 is beyond the eight kites, HAT belongs to level V,
    // and an empty id matches nothing. Each gives an empty optional and not an empty figure.
    EXPECT_FALSE(G::ElementFigure(4, "k9"));
    EXPECT_FALSE(G::ElementFigure(3, "HAT"));
    EXPECT_FALSE(G::ElementFigure(2, ""));
    EXPECT_EQ(G::ElementFigure(5, "hat"), G::HatContour());
    EXPECT_EQ(G::ElementFigure(3, "Kite"), G::LargeKiteContour());
    EXPECT_EQ(G::ElementFigure(2, "h3"), G::HexagonCorners(3));
    ExpectPt(G::ElementCentre(2, "h2"), {1, -kS3}, "centre of h2");
    // An unknown element gives the origin, which cannot be told from a real centre there, so a
    // caller that must know should ask ElementValidAtLevel first.
    ExpectPt(G::ElementCentre(2, "H4"), {0, 0}, "no H4");
    ExpectPt(G::ElementCentre(5, "HAT"), {-0.5, 0}, "hat's centroid");
    EXPECT_TRUE(G::ElementValidAtLevel("kite", 3));
    EXPECT_FALSE(G::ElementValidAtLevel("KITE", 4));
    EXPECT_EQ(G::HexagonName(2), "H2");
}

TEST(HatGeometry, NotesWrapIntoTwelveAndWriteTheirOperationsAndLabels) {
    EXPECT_EQ(G::Wrap12(-1), 11);
    EXPECT_EQ(G::Wrap12(12), 0);
    EXPECT_EQ(G::Wrap12(25.5), 1.5);
    EXPECT_EQ(G::OperationText(9, -1.5), "A-1.5");
    EXPECT_EQ(G::OperationText(2, 0), "D");
    // The base is wrapped before it is named, -3 to 9 and 22 to 10, and a move as small as 1e-12
    // counts as none, so rounding noise does not print as an operation.
    EXPECT_EQ(G::OperationText(-3, 1), "A+1");
    EXPECT_EQ(G::OperationText(22, 1e-12), "B♭");
    EXPECT_EQ(G::GeneratedLabel(10, 1.5, 11.5), "B♭¾↑");
    // A whole move is named by the note it arrives at, F♯ - 1 = F, whereas a quarter-tone move
    // keeps the name of its base and adds the sign and arrow.
    EXPECT_EQ(G::GeneratedLabel(6, -1, 5), "F");
    EXPECT_EQ(G::GeneratedLabel(2, -1.5, 0.5), "D¾↓");
    EXPECT_EQ(G::GeneratedLabel(9, -0.5, 8.5), "A¾↓");   // every non-whole move reads as three quarter-tones
    // The pitch class is rounded first and wrapped afterwards: 11.6 becomes 12 and then 0, which
    // is C. Wrapping alone would leave 12, outside the twelve names.
    EXPECT_EQ(G::GeneratedLabel(0, -1, 11.6), "C");
}

TEST(HatGeometry, ContoursHaveTheAreaAndPerimeterOfTheirKites) {
    std::vector<Pt> hat = G::HatContour();
    // PolyArea is signed: counter-clockwise contours such as this one come out positive and
    // reversed ones negative. KiteArea drops the sign, so it holds for either direction.
    EXPECT_NEAR(G::PolyArea(hat), 8 * kS3, 1e-9);
    // Six half sides of 1, six apothems of √3 and one full side of 2, about 18.392 in all.
    // BoundaryLength below must reach the same sum from the kites alone, without the contour.
    EXPECT_NEAR(G::Perimeter(hat), 6 + 6 * kS3 + 2, 1e-9);
    std::reverse(hat.begin(), hat.end());
    EXPECT_NEAR(G::PolyArea(hat), -8 * kS3, 1e-9);
    EXPECT_NEAR(G::KiteArea(hat), 8 * kS3, 1e-9);
    const std::vector<Pt> large = G::LargeKiteContour();
    EXPECT_NEAR(G::PolyArea(large), 5 * kS3, 1e-9);
    EXPECT_NEAR(G::BoundaryLength(G::HatKites), 6 + 6 * kS3 + 2, 1e-9);
    EXPECT_NEAR(G::BoundaryLength(G::LargeKiteKites), 2 + 6 * kS3, 1e-9);
    EXPECT_TRUE(G::BoundaryContains(G::HatKites, G::HatContour()));
    EXPECT_TRUE(G::BoundaryContains(G::LargeKiteKites, large));
    // An empty contour has nothing that could lie off the boundary, so the answer is true.
    EXPECT_TRUE(G::BoundaryContains(G::HatKites, {}));
    EXPECT_FALSE(G::BoundaryContains(G::LargeKiteKites, G::HatContour()));
    // Two kites of one hexagon share one apothem: six of their eight edges are boundary.
    const std::array<KiteRow, 2> pair{KiteRow{1, 0}, KiteRow{1, 1}};
    EXPECT_EQ(G::BoundaryEdges(pair).size(), 6u);
    // Two kites have four half sides and four apothems between them; the shared apothem takes away
    // two of these, which leaves 4 × 1 + 2 × √3.
    EXPECT_NEAR(G::BoundaryLength(pair), 4 + 2 * kS3, 1e-9);
}

TEST(HatGeometry, PolygonHelpersOnASquare) {
    const std::vector<Pt> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    ExpectPt(G::AreaCentroid(square), {1, 1}, "centroid");
    // Three points on a line enclose no area, and the centroid formula would divide by zero, so
    // the mean of the corners is expected instead.
    ExpectPt(G::AreaCentroid(std::vector<Pt>{{0, 0}, {1, 1}, {2, 2}}), {1, 1}, "a flat polygon's mean");
    EXPECT_TRUE(G::PointInPolygon({1, 1}, square));
    EXPECT_FALSE(G::PointInPolygon({3, 1}, square));
    EXPECT_TRUE(G::StrictlyInside({1, 1}, square));
    // The point is inside by 1e-7 but too near the edge to count: the strict test keeps a margin,
    // so that rounding cannot turn a point on the border into one inside.
    EXPECT_FALSE(G::StrictlyInside({1, 1e-7}, square));
    EXPECT_NEAR(G::DistToSegment({1, 1}, {0, 0}, {2, 0}), 1, 1e-12);
    // The foot of the perpendicular falls beyond the end, so the distance is taken to (2, 0),
    // which is √(1 + 1). In the next line both ends coincide, and the distance to that single
    // point is 5.
    EXPECT_NEAR(G::DistToSegment({3, 1}, {0, 0}, {2, 0}), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(G::DistToSegment({3, 4}, {0, 0}, {0, 0}), 5, 1e-12);
}

TEST(HatGeometry, KeysRoundToFourDecimalsWithoutANegativeZero) {
    // Tiny negatives would otherwise print as -0, and two keys for the same point would differ as
    // text. -0.00004 shows that this also holds for values that become zero only by rounding.
    EXPECT_EQ(G::Key({-1e-17, 2.5}), "0,2.5");
    EXPECT_EQ(G::Key({1, kS3}), "1,1.7321");
    EXPECT_EQ(G::Key({-0.00004, -3}), "0,-3");
    EXPECT_EQ(G::Key(G::Vertex(1, 4)), "0,0");
}

TEST(HatGeometry, EverySidesInwardUnitPointsIntoItsShape) {
    for (int level = 1; level <= 5; ++level)
        for (const SegmentDef& s : G::LevelSegments(level)) {
            std::vector<Pt> shape;
            if (s.role == "hexagon") shape = G::HexagonCorners(s.hexagon);
            else if (s.role == "kite") {
                // kiteOrder counts from 1 and is 0 on the other roles, so the subtraction is valid
                // only within this branch.
                const auto [h, k] = G::HatKites[static_cast<std::size_t>(s.kiteOrder - 1)];
                const std::array<Pt, 4> c = G::KiteCorners(h, k);
                shape.assign(c.begin(), c.end());
            } else if (s.role == "largeKite") shape = G::LargeKiteContour();
            else shape = G::HatContour();
            const Pt n = G::InwardUnit(s);
            EXPECT_NEAR(std::hypot(n.x, n.y), 1, 1e-12);
            // The probe sits 0.01 inside the middle of the side: near enough not to cross the
            // shape and come out at another side, and far enough to clear the margin of
            // StrictlyInside.
            const Pt probe{(s.a.x + s.b.x) / 2 + 0.01 * n.x, (s.a.y + s.b.y) / 2 + 0.01 * n.y};
            EXPECT_TRUE(G::StrictlyInside(probe, shape)) << "level " << level << " side " << s.order;
        }
    // A side whose ends coincide has no direction; the zero vector is expected in place of a
    // division by its zero length.
    SegmentDef point;
    EXPECT_EQ(G::InwardUnit(point), (Pt{0, 0}));
}
