/*
 * Derives the hat tiling's points, sides, notes and shapes from three hexagon centres and a few
 * tables. Corners and midpoints give kites and contours; LevelSegments pairs the contours with
 * rows of a side table, and LevelElements describes shapes as indices into the lists of LevelKites
 * and LevelSegments. The order of those lists and tables is therefore part of the contract: moving
 * one row shifts the indices, the k1 to k8 ids and the notes. ElementFigure and ElementCentre turn
 * an id back into geometry. The polygon helpers work on plain point lists, and BoundaryEdges finds
 * an outline from kites alone, independently of the hand-listed contours.
 */
#include "rooms/tilings/hat/hat_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"

namespace museum::RizezOvorido {

namespace {

// Neighbouring hexagons share an edge, so their centres lie two apothems apart: (1, √3) and (1,
// -√3) are 2√3 from each other, and so are (1, √3) and (-2, 0).
constexpr double kS3 = HatGeometry::Apothem;
constexpr double kPi = 3.141592653589793;

Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt Sub(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt Scale(Pt a, double k) { return {a.x * k, a.y * k}; }
double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }

// The remainder keeps the sign of the dividend in C++, so -1 % 6 is -1 and needs the extra 6 to
// become 5. Callers rely on this when they pass i - 1 or i + 1 as a neighbour.
int Fold6(int i) {
    i %= 6;
    return i < 0 ? i + 6 : i;
}
int Fold12(int v) {
    v %= 12;
    return v < 0 ? v + 12 : v;
}

// A hexagon number outside the table reads as the meeting point (index 0).
const Pt& CentreOf(int h) { return HatGeometry::Centers[static_cast<std::size_t>(h >= 0 && h <= 3 ? h : 0)]; }

// The edge is folded but the hexagon is not: edge -1 of hexagon 1 reads as edge 5, while a hexagon
// outside 1..3 gives pitch class 0.
int EdgePcOf(int h, int e) {
    if (h < 1 || h > 3) return 0;
    return HatGeometry::EdgePc[static_cast<std::size_t>(h)][static_cast<std::size_t>(Fold6(e))];
}

// Joins one table row with the two endpoints the caller picked; nothing here checks that the
// points match the row's kind or edge. Row {1, 2, HalfSide, -1} has base 0, so pc wraps from -1 to
// 11 and op becomes "C-1". kiteOrder stays 0 unless the caller sets it.
SegmentDef FromRow(int level, const SideRow& row, Pt a, Pt b, const char* role, int order) {
    SegmentDef s;
    s.level = level;
    s.a = a;
    s.b = b;
    s.kind = row.kind;
    s.hexagon = row.h;
    s.edge = row.e;
    s.role = role;
    s.order = order;
    s.label = row.label;
    s.delta = row.delta;
    s.basePc = EdgePcOf(row.h, row.e);
    s.pc = HatGeometry::Wrap12(s.basePc + s.delta);
    s.op = HatGeometry::OperationText(s.basePc, s.delta);
    return s;
}

}  // namespace

double Pt::Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string EnumName(SegKind kind) {
    switch (kind) {
        case SegKind::HalfSide: return "HalfSide";
        case SegKind::Apothem: return "Apothem";
        case SegKind::FullSide: return "FullSide";
    }
    // Reached only by a value outside the enumerators, which then comes out as its number.
    return std::to_string(static_cast<int>(kind));
}

std::string EnumName(NoteNotation notation) {
    switch (notation) {
        case NoteNotation::Ilvane: return "Ilvane";
        case NoteNotation::Standard: return "Standard";
        case NoteNotation::PitchClass: return "PitchClass";
        case NoteNotation::Latin: return "Latin";
    }
    return std::to_string(static_cast<int>(notation));
}

// Multiplying by 60 gives the direction of the kite's tip in degrees: hexagon 3, index 4 is
// "Kite_H3_240".
std::string KiteDef::name() const { return engine::Format("Kite_H{0}_{1}", hexagon, index * 60); }

// --- tables ------------------------------------------------------------------------------

std::array<Pt, 4> HatGeometry::Centers{Pt{0, 0}, Pt{1, kS3}, Pt{1, -kS3}, Pt{-2, 0}};

// An edge shared by two hexagons appears in both rows and has the same value in each: H1 edge 3
// and H3 edge 0 are 10, H1 edge 4 and H2 edge 1 are 9, H2 edge 2 and H3 edge 5 are 6.
// LevelSegments keeps just the first of each pair, so unequal values would make the note depend on
// which hexagon a row names.
std::array<std::array<int, 6>, 4> HatGeometry::EdgePc{{
    {0, 0, 0, 0, 0, 0},
    {4, 2, 0, 10, 9, 5},
    {10, 9, 6, 4, 2, 0},
    {10, 9, 8, 4, 2, 6},
}};

const std::array<const char*, 12> HatGeometry::PcNames{"C", "C♯", "D", "E♭", "E", "F", "F♯", "G", "G♯", "A", "B♭", "B"};

// The position in this list is the kite's identity: entry n - 1 is element "kn", has kiteOrder n,
// and takes its moves from the same row of Level4Delta. Reorder all of them together or not at
// all.
const std::array<KiteRow, 8> HatGeometry::HatKites{
    KiteRow{3, 0}, KiteRow{3, 1}, KiteRow{3, 4}, KiteRow{3, 5}, KiteRow{1, 3}, KiteRow{1, 4}, KiteRow{2, 1}, KiteRow{2, 2}};

const std::array<KiteRow, 5> HatGeometry::LargeKiteKites{KiteRow{1, 3}, KiteRow{1, 4}, KiteRow{2, 2}, KiteRow{3, 0},
                                                         KiteRow{3, 1}};

// Row i describes the side that ends at HatContour()[i], so row 0 runs from the last contour point
// to the first. An apothem side does not lie along a hexagon edge; its h and e name the edge whose
// midpoint it touches.
const std::array<SideRow, 13> HatGeometry::HatSideTable{{
    {1, 2, SegKind::HalfSide, -1, "C♭"},
    {3, 1, SegKind::HalfSide, +1, "A♯"},
    {3, 1, SegKind::Apothem, -1.5, "A¾↓"},
    {3, 3, SegKind::Apothem, +1.5, "F¼↑"},
    {3, 3, SegKind::HalfSide, -1, "E♭"},
    {3, 4, SegKind::FullSide, 0, "D"},
    {3, 5, SegKind::HalfSide, -1, "F"},
    {2, 2, SegKind::Apothem, +1.5, "G¼↑"},
    {2, 0, SegKind::Apothem, -1.5, "A¼↓"},
    {2, 0, SegKind::HalfSide, -1, "A"},
    {2, 1, SegKind::HalfSide, +1, "A♯"},
    {1, 4, SegKind::Apothem, +1.5, "A¾↑"},
    {1, 2, SegKind::Apothem, -1.5, "C¾↓"},
}};

// Row k describes the side that starts at LargeKiteContour()[k], one place off from the pairing
// used for the hat.
const std::array<SideRow, 8> HatGeometry::LargeKiteSideTable{{
    {1, 2, SegKind::HalfSide, -1, "C♭"},
    {3, 1, SegKind::HalfSide, +1, "A♯"},
    {3, 1, SegKind::Apothem, -1.5, "G¼↑"},
    {3, 5, SegKind::Apothem, +1.5, "G¼↑"},
    {2, 2, SegKind::Apothem, +1.5, "G¼↑"},
    {2, 1, SegKind::Apothem, -1.5, "A¾↓"},
    {1, 4, SegKind::Apothem, +1.5, "A¾↑"},
    {1, 2, SegKind::Apothem, -1.5, "C¾↓"},
}};

// One row per entry of HatKites. The columns are not in walking order: first the half sides on the
// edge before the tip and the edge after it, then the apothems to those same two edges.
const std::array<std::array<double, 4>, 8> HatGeometry::Level4Delta{{
    {-1, 1, -1.5, 1.5},
    {1, -1, 1.5, -1.5},
    {-1, -1, 1.5, 1.5},
    {1, 1, -1.5, -1.5},
    {-1, 1, 1.5, 1.5},
    {1, -1, -1.5, -1.5},
    {-1, -1, -1.5, 1.5},
    {1, 1, 1.5, -1.5},
}};

// Taken as edge + 1 to edge, these edges form a closed clockwise walk through corners 5, 4, 3, 2,
// 1, 0 and back to 5.
const std::array<int, 6> HatGeometry::HexagonEdgeOrder{4, 3, 2, 1, 0, 5};

// --- corners, kites and contours ------------------------------------------------------------

Pt HatGeometry::Vertex(int h, int i) {
    // Folding before the trigonometry makes corner 6 bit-for-bit the same as corner 0, not merely
    // close to it.
    const double a = Fold6(i) * 60.0 * kPi / 180.0;
    return Add(CentreOf(h), Pt{Side * std::cos(a), Side * std::sin(a)});
}

Pt HatGeometry::Mid(int h, int i) {
    // Edge i runs from corner i to corner i + 1, so its midpoint lies 30 degrees past corner i.
    const double a = (Fold6(i) * 60.0 + 30.0) * kPi / 180.0;
    return Add(CentreOf(h), Pt{Apothem * std::cos(a), Apothem * std::sin(a)});
}

// The corners run counter-clockwise, and LevelSegments walks the four sides of a level IV kite in
// this same order. For i = 0 the first midpoint is that of edge 5.
std::array<Pt, 4> HatGeometry::KiteCorners(int h, int i) { return {CentreOf(h), Mid(h, i - 1), Vertex(h, i), Mid(h, i)}; }

std::vector<Pt> HatGeometry::HexagonCorners(int h) {
    std::vector<Pt> out;
    out.reserve(6);
    for (int i = 0; i < 6; ++i) out.push_back(Vertex(h, i));
    return out;
}

// Counter-clockwise from the midpoint of H1's upper-left edge, where the large kite starts too.
std::vector<Pt> HatGeometry::HatContour() {
    // These 13 points must stay in step with HatSideTable. Points on a shared edge can be named
    // from either hexagon: Vertex(1, 3) is also Vertex(3, 1), and Mid(3, 5) is also Mid(2, 2),
    // which is why the next side's row names hexagon 2.
    return {Vertex(1, 3), Mid(3, 1),    Centers[3], Mid(3, 3), Vertex(3, 4), Vertex(3, 5), Mid(3, 5),
            Centers[2],   Mid(2, 0),    Vertex(2, 1), Mid(2, 1), Centers[1], Mid(1, 2)};
}

std::vector<Pt> HatGeometry::LargeKiteContour() {
    return {Mid(1, 2), Vertex(1, 3), Mid(3, 1), Centers[3], Mid(3, 5), Centers[2], Mid(2, 1), Centers[1]};
}

// --- notes of the sides --------------------------------------------------------------------

double HatGeometry::Wrap12(double v) { return std::fmod(std::fmod(v, 12.0) + 12.0, 12.0); }

// A zero move gives the bare note name; otherwise the sign is written out and the size follows
// without it, so base 9 with -1.5 reads "A-1.5".
std::string HatGeometry::OperationText(int basePc, double delta) {
    std::string name = PcNames[static_cast<std::size_t>(Fold12(basePc))];
    if (std::fabs(delta) < 1e-9) return name;
    return name + (delta > 0 ? "+" : "-") + engine::ToString(std::fabs(delta), "0.#");
}

// A fractional move is written as the edge's own name with ¾ and an arrow, where only the sign of
// delta matters; the level IV table holds ±1.5 as its only fractional moves. A whole move uses the
// name of the resulting pitch class instead: base 6 with -1 and pc 5 gives "F".
std::string HatGeometry::GeneratedLabel(int basePc, double delta, double pc) {
    if (std::fabs(delta - engine::RoundHalfEven(delta)) >= 1e-9)
        return std::string(PcNames[static_cast<std::size_t>(Fold12(basePc))]) + "¾" + (delta > 0 ? "↑" : "↓");
    const double r = engine::RoundHalfEven(pc);
    // Converting a NaN, an infinity or a huge double to int is undefined, so non-finite values
    // become 0 and the rest are reduced below 12 first. A pc of 11.6 rounds to 12 and then reads
    // as C.
    const int whole = std::isfinite(r) ? static_cast<int>(std::fmod(r, 12.0)) : 0;
    return PcNames[static_cast<std::size_t>(Fold12(whole))];
}

// --- levels --------------------------------------------------------------------------------

std::vector<KiteDef> HatGeometry::LevelKites(int level) {
    std::vector<KiteRow> rows;
    if (level == 1 || level == 2) {
        for (int h = 1; h <= (level == 1 ? 1 : 3); ++h)
            for (int k = 0; k < 6; ++k) rows.emplace_back(h, k);
    } else if (level == 3) {
        rows.assign(LargeKiteKites.begin(), LargeKiteKites.end());
    } else if (level == 4 || level == 5) {
        rows.assign(HatKites.begin(), HatKites.end());
    }
    std::vector<KiteDef> out;
    out.reserve(rows.size());
    for (const auto& [h, k] : rows) out.push_back({level, h, k, KiteCorners(h, k)});
    return out;
}

// Yields 6, 15, 8, 32 and 13 sides for levels 1 to 5, and none for other levels. The position in
// the result is what Step::seg refers to, and order is that position plus one.
std::vector<SegmentDef> HatGeometry::LevelSegments(int level) {
    std::vector<SegmentDef> out;
    if (level == 1 || level == 2) {
        std::vector<std::string> emitted;
        for (int h = 1; h <= (level == 1 ? 1 : 3); ++h)
            for (int j = 0; j < 6; ++j) {
                const Pt a = Vertex(h, j), b = Vertex(h, j + 1);
                const std::string ka = Key(a), kb = Key(b);
                const std::string forward = ka + "|" + kb, backward = kb + "|" + ka;
                // The neighbour lists a shared edge in the opposite direction, so both directions
                // are looked up. Level 2 drops three of its 18 edges this way, and each shared
                // edge keeps the hexagon, edge number and direction of the lower-numbered hexagon.
                if (std::find(emitted.begin(), emitted.end(), forward) != emitted.end() ||
                    std::find(emitted.begin(), emitted.end(), backward) != emitted.end())
                    continue;
                emitted.push_back(forward);
                SegmentDef s;
                s.level = level;
                s.a = a;
                s.b = b;
                s.kind = SegKind::FullSide;
                s.hexagon = h;
                s.edge = j;
                s.role = "hexagon";
                s.order = static_cast<int>(out.size()) + 1;
                s.basePc = EdgePcOf(h, j);
                s.pc = s.basePc;
                s.label = s.op = PcNames[static_cast<std::size_t>(Fold12(s.basePc))];
                out.push_back(std::move(s));
            }
    } else if (level == 3) {
        const std::vector<Pt> q = LargeKiteContour();
        for (std::size_t k = 0; k < LargeKiteSideTable.size(); ++k)
            out.push_back(FromRow(level, LargeKiteSideTable[k], q[k], q[(k + 1) % q.size()], "largeKite",
                                  static_cast<int>(k) + 1));
    } else if (level == 4) {
        for (std::size_t i = 0; i < HatKites.size(); ++i) {
            const auto [h, k] = HatKites[i];
            const Pt c = CentreOf(h), m1 = Mid(h, k - 1), v = Vertex(h, k), m2 = Mid(h, k);
            const std::array<double, 4>& d = Level4Delta[i];
            const int before = Fold6(k - 1), at = Fold6(k);
            // Puts the moves into walking order. For the first kite, (3, 0), the edges are 5 and 0
            // with base notes 6 and 10, so the four sides sound at 6 - 1.5 = 4.5, 6 - 1 = 5, 10 +
            // 1 = 11 and 10 + 1.5 = 11.5.
            const SideRow rows[4] = {{h, before, SegKind::Apothem, d[2], ""},
                                     {h, before, SegKind::HalfSide, d[0], ""},
                                     {h, at, SegKind::HalfSide, d[1], ""},
                                     {h, at, SegKind::Apothem, d[3], ""}};
            const Pt ends[5] = {c, m1, v, m2, c};
            for (int n = 0; n < 4; ++n) {
                SegmentDef s = FromRow(level, rows[n], ends[n], ends[n + 1], "kite", 4 * static_cast<int>(i) + n + 1);
                s.kiteOrder = static_cast<int>(i) + 1;
                // The rows above carry an empty label, so the text is made from the computed note.
                s.label = GeneratedLabel(s.basePc, s.delta, s.pc);
                out.push_back(std::move(s));
            }
        }
    } else if (level == 5) {
        const std::vector<Pt> p = HatContour();
        for (std::size_t i = 0; i < HatSideTable.size(); ++i)
            out.push_back(FromRow(level, HatSideTable[i], p[(i + p.size() - 1) % p.size()], p[i], "hat",
                                  static_cast<int>(i) + 1));
    }
    return out;
}

// Builds the shapes of a level, with kite and segment indices that hold only for LevelKites and
// LevelSegments of that same level. Hexagon contours are looked up by their endpoints, because
// shared edges are stored once; the other levels use runs of consecutive indices.
std::vector<ElementDef> HatGeometry::LevelElements(int level) {
    const std::vector<SegmentDef> segs = LevelSegments(level);
    std::vector<ElementDef> out;
    // The second argument is a count, not an end: range(6, 6) gives 6 to 11.
    auto range = [](int from, int count) {
        std::vector<int> v(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = from + i;
        return v;
    };
    auto forward = [&](int from, int count) {
        std::vector<Step> steps;
        for (int s : range(from, count)) steps.push_back({s, false});
        return steps;
    };
    if (level == 1 || level == 2) {
        for (int h = 1; h <= (level == 1 ? 1 : 3); ++h) {
            ElementDef e{level, HexagonName(h), range(6 * (h - 1), 6), {}};
            for (int edge : HexagonEdgeOrder) {
                const Pt p = Vertex(h, edge + 1), q = Vertex(h, edge);
                const int seg = FindSegment(segs, p, q);
                if (seg < 0) continue;
                // The walk goes from p to q, so a segment that starts at q is taken backwards. H1
                // walks its own edge 4 with rev set, while H2 reuses that same segment for its
                // edge 1, from (0, 0) to (2, 0), with rev clear.
                e.steps.push_back({seg, Pt::Dist(segs[static_cast<std::size_t>(seg)].a, q) < 1e-6});
            }
            out.push_back(std::move(e));
        }
    } else if (level == 3) {
        out.push_back({level, "KITE", range(0, 5), forward(0, 8)});
    } else if (level == 4) {
        for (int n = 1; n <= 8; ++n)
            out.push_back({level, "k" + std::to_string(n), {n - 1}, forward(4 * (n - 1), 4)});
    } else if (level == 5) {
        out.push_back({level, "HAT", range(0, 8), forward(0, 13)});
    }
    return out;
}

// Direction does not matter, and the caller has to compare endpoints itself to learn it. The first
// match wins; -1 means none. The tolerance absorbs the rounding between the same corner computed
// from two hexagons.
int HatGeometry::FindSegment(std::span<const SegmentDef> segs, Pt p, Pt q) {
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const SegmentDef& s = segs[i];
        if ((Pt::Dist(s.a, p) < 1e-6 && Pt::Dist(s.b, q) < 1e-6) || (Pt::Dist(s.a, q) < 1e-6 && Pt::Dist(s.b, p) < 1e-6))
            return static_cast<int>(i);
    }
    return -1;
}

bool HatGeometry::ElementValidAtLevel(std::string_view id, int level) {
    if (id.empty()) return false;
    for (const ElementDef& e : LevelElements(level))
        if (engine::Str::EqualsIgnoreCase(e.id, id)) return true;
    return false;
}

// Letter case is ignored, and an id that does not belong to the level gives no figure. The check
// also guarantees a non-empty id, which the later id[0] and substr(1) need.
std::optional<std::vector<Pt>> HatGeometry::ElementFigure(int level, std::string_view id) {
    if (!ElementValidAtLevel(id, level)) return std::nullopt;
    // The two word ids go first, since they share their initials with the numbered ones and have
    // no number to parse.
    if (engine::Str::EqualsIgnoreCase(id, "KITE")) return LargeKiteContour();
    if (engine::Str::EqualsIgnoreCase(id, "HAT")) return HatContour();
    const std::optional<int> n = engine::ParseInt(id.substr(1));
    if (!n) return std::nullopt;
    if (id[0] == 'H' || id[0] == 'h') return HexagonCorners(*n);
    if (*n < 1 || *n > static_cast<int>(HatKites.size())) return std::nullopt;
    const auto [h, k] = HatKites[static_cast<std::size_t>(*n - 1)];
    const std::array<Pt, 4> c = KiteCorners(h, k);
    return std::vector<Pt>(c.begin(), c.end());
}

Pt HatGeometry::ElementCentre(int level, std::string_view id) {
    const std::optional<std::vector<Pt>> figure = ElementFigure(level, id);
    if (!figure) return {0, 0};
    // "HAT" also begins with H and must not be taken for a hexagon. A real hexagon gets its exact
    // table centre rather than a computed centroid.
    if ((id[0] == 'H' || id[0] == 'h') && !engine::Str::EqualsIgnoreCase(id, "HAT"))
        return CentreOf(engine::ParseInt(id.substr(1)).value_or(0));
    const Pt c = AreaCentroid(*figure);
    if (engine::Str::EqualsIgnoreCase(id, "HAT") && !StrictlyInside(c, *figure)) {
        std::vector<Pt> centroids;
        for (const auto& [h, k] : HatKites) {
            const std::array<Pt, 4> corners = KiteCorners(h, k);
            centroids.push_back(AreaCentroid(corners));
        }
        return Avg(centroids);
    }
    return c;
}

std::string HatGeometry::HexagonName(int h) { return "H" + std::to_string(h); }

// A reference point for choosing a side's inward direction, not an area centroid: except for
// hexagons it is the plain mean of the corners. A role other than the three tested here is treated
// as the hat.
Pt HatGeometry::ShapeCentroid(const SegmentDef& s) {
    if (s.role == "hexagon") return CentreOf(s.hexagon);
    if (s.role == "kite" && s.kiteOrder >= 1 && s.kiteOrder <= static_cast<int>(HatKites.size())) {
        const auto [h, k] = HatKites[static_cast<std::size_t>(s.kiteOrder - 1)];
        const std::array<Pt, 4> c = KiteCorners(h, k);
        return Avg(c);
    }
    if (s.role == "largeKite") return Avg(LargeKiteContour());
    return Avg(HatContour());
}

// Takes the left-hand normal and flips it if it points away from ShapeCentroid. For H1's edge from
// (0, 0) to (2, 0) the normal (0, 1) already faces the centre (1, √3) and stays. A shared hexagon
// edge points into the hexagon stored in the segment; a side of no length gives (0, 0).
Pt HatGeometry::InwardUnit(const SegmentDef& s) {
    const Pt d = Sub(s.b, s.a);
    const double l = std::hypot(d.x, d.y);
    if (l < 1e-9) return {0, 0};
    Pt n{-d.y / l, d.x / l};
    const Pt mid = Scale(Add(s.a, s.b), 0.5);
    if (Dot(n, Sub(ShapeCentroid(s), mid)) < 0) n = Scale(n, -1);
    return n;
}

// --- polygons ------------------------------------------------------------------------------

double HatGeometry::PolyArea(std::span<const Pt> p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}

double HatGeometry::KiteArea(std::span<const Pt> p) { return std::fabs(PolyArea(p)); }

double HatGeometry::Perimeter(std::span<const Pt> p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) sum += Pt::Dist(p[i], p[(i + 1) % p.size()]);
    return sum;
}

// Weights each edge by its cross product. A clockwise polygon negates both the sums and the area,
// so the result does not depend on direction. With almost no area the division would blow up, so
// the mean of the points is used, or (0, 0) for no points.
Pt HatGeometry::AreaCentroid(std::span<const Pt> p) {
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        const double c = a.x * b.y - b.x * a.y;
        area += c;
        cx += (a.x + b.x) * c;
        cy += (a.y + b.y) * c;
    }
    area *= 0.5;
    if (std::fabs(area) < 1e-12) return Avg(p);
    return {cx / (6 * area), cy / (6 * area)};
}

Pt HatGeometry::Avg(std::span<const Pt> p) {
    if (p.empty()) return {0, 0};
    Pt sum;
    for (const Pt& q : p) sum = Add(sum, q);
    return Scale(sum, 1.0 / static_cast<double>(p.size()));
}

bool HatGeometry::PointInPolygon(Pt pt, std::span<const Pt> p) {
    bool inside = false;
    for (std::size_t i = 0, j = p.empty() ? 0 : p.size() - 1; i < p.size(); j = i++) {
        const Pt& pi = p[i];
        const Pt& pj = p[j];
        // Counts crossings of a ray towards positive x; an odd number means inside. Comparing with
        // < at both ends counts a corner at the ray's height once for a passing contour, and skips
        // horizontal edges, so the division never sees equal heights.
        if ((pt.y < pj.y) != (pt.y < pi.y) && pt.x < pi.x + (pt.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y))
            inside = !inside;
    }
    return inside;
}

// PointInPolygon may answer either way for a point on the outline, so points within 1e-6 of a side
// are ruled out separately.
bool HatGeometry::StrictlyInside(Pt pt, std::span<const Pt> p) {
    if (!PointInPolygon(pt, p)) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (DistToSegment(pt, p[i], p[(i + 1) % p.size()]) < 1e-6) return false;
    return true;
}

double HatGeometry::DistToSegment(Pt p, Pt a, Pt b) {
    const Pt ab = Sub(b, a);
    const double len2 = Dot(ab, ab);
    // A segment shorter than about 1e-9 is treated as the point a. Otherwise t is clamped to the
    // segment: for (3, 1) against (0, 0) to (2, 0), t is 1.5, becomes 1, and the distance is √2 to
    // the end point.
    double t = len2 < 1e-18 ? 0 : Dot(Sub(p, a), ab) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return Pt::Dist(p, Add(a, Scale(ab, t)));
}

// Keeps the kite edges that occur exactly once; an edge between two kites occurs twice and
// cancels. The hat's eight kites have 32 edges, nine of them shared, which leaves 14: its 13 sides
// with the full side split into two halves. A kite listed twice would cancel itself out.
std::vector<std::pair<Pt, Pt>> HatGeometry::BoundaryEdges(std::span<const KiteRow> kites) {
    std::vector<std::string> firstSeen;
    std::map<std::string, std::pair<int, std::pair<Pt, Pt>>> byKey;   // count, edge last seen
    for (const auto& [h, k] : kites) {
        const std::array<Pt, 4> c = KiteCorners(h, k);
        for (std::size_t i = 0; i < 4; ++i) {
            const Pt a = c[i], b = c[(i + 1) % 4];
            const std::string ka = Key(a), kb = Key(b);
            // Ordering the two keys gives an edge the same name whichever way a kite walks it.
            const std::string key = engine::Str::CompareOrdinal(ka, kb) <= 0 ? ka + "|" + kb : kb + "|" + ka;
            auto [it, added] = byKey.try_emplace(key, 0, std::pair<Pt, Pt>{a, b});
            if (added) firstSeen.push_back(key);
            ++it->second.first;
            it->second.second = {a, b};
        }
    }
    std::vector<std::pair<Pt, Pt>> out;
    // Results follow the order in which the edges were first met, not a walk around the outline,
    // so they cannot be used directly as a contour.
    for (const std::string& key : firstSeen) {
        const auto& entry = byKey.at(key);
        if (entry.first == 1) out.push_back(entry.second);
    }
    return out;
}

// For the hat this is 8 + 6√3, eight half sides and six apothems, the same as the perimeter of its
// contour.
double HatGeometry::BoundaryLength(std::span<const KiteRow> kites) {
    double sum = 0;
    for (const auto& [a, b] : BoundaryEdges(kites)) sum += Pt::Dist(a, b);
    return sum;
}

// A point is on an edge when the detour through it is no longer than the edge itself. Only the
// listed corners are tested, not the sides between them, and an empty contour passes.
bool HatGeometry::BoundaryContains(std::span<const KiteRow> kites, std::span<const Pt> contour) {
    const std::vector<std::pair<Pt, Pt>> edges = BoundaryEdges(kites);
    for (const Pt& v : contour) {
        const bool on = std::any_of(edges.begin(), edges.end(), [&](const std::pair<Pt, Pt>& e) {
            return Pt::Dist(e.first, v) + Pt::Dist(v, e.second) - Pt::Dist(e.first, e.second) < 1e-7;
        });
        if (!on) return false;
    }
    return true;
}

// Rounding makes one corner computed from different hexagons yield the same text: Vertex(1, 4),
// Vertex(2, 2) and Vertex(3, 0) all meet at the origin but may differ in their last bits.
// LevelSegments and BoundaryEdges depend on this to recognise shared edges.
std::string HatGeometry::Key(Pt p) {
    // Adding 0 turns a negative zero into zero.
    const double x = engine::RoundHalfEven(p.x, 4) + 0.0, y = engine::RoundHalfEven(p.y, 4) + 0.0;
    return engine::Format("{0:0.####},{1:0.####}", x, y);
}

}  // namespace museum::RizezOvorido
