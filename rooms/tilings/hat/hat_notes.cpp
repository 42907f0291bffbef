// The hat's note names in the four notations, the flat sign's stand-in, the level titles, and
// the self-check that measures the geometry and tables of hat_geometry.cpp. The self-check is
// a diagnostic: the room never runs it; it returns its report to whoever does.
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"

namespace museum::RizezOvorido {

// WriteOf yields a note from 0 to 11 that indexes this table and the Latin one directly, so both
// must keep twelve entries starting at C. Black keys are spelled with sharps only; no computed
// name here contains a flat.
const std::array<const char*, 12> HatGeometry::SharpNames{"C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "A♯", "B"};
const std::array<const char*, 12> HatGeometry::LatinNames{"Do",   "Do♯",  "Re", "Re♯", "Mi",  "Fa",
                                                          "Fa♯",  "Sol",  "Sol♯", "La", "La♯", "Si"};
const std::array<const char*, 5> HatGeometry::LevelTitlesFr{"I — Hexagone", "II — Trois hexagones", "III — Cerf-volant",
                                                            "IV — Triangles isométriques", "V — Le Chapeau"};
const std::array<const char*, 8> HatGeometry::LargeKiteArticleTableOrder{"C♭", "A♯", "C¾↓", "A¾↑",
                                                                         "A¾↓", "G¼↑", "G¼↑", "G¼↑"};
const std::array<int, 8> HatGeometry::Level4Beats{6, 3, 6, 3, 6, 3, 6, 3};

namespace {

// The whole note below a pitch class and whether it is a quarter-tone above it; a value
// within 1e-9 under the next note counts as that note.
struct Written {
    int note = 0;
    bool quarter = false;
};

// Any fraction sets quarter, not just one half: the callers add a plus sign to the note below. If
// Wrap12 leaves 7.5 as it is, the floor is 7 and the remainder 0.5, so StandardName writes G+.
Written WriteOf(double pc) {
    const double a = HatGeometry::Wrap12(pc);
    // The nudge absorbs rounding from earlier arithmetic: 6.9999999999 floors to 7 and reads as G,
    // where a bare floor would give F♯ with a quarter-tone mark.
    const double c = std::floor(a + 1e-9);
    Written w;
    // Written as a negated comparison, so a NaN difference counts as a quarter-tone.
    w.quarter = !(std::fabs(a - c) < 1e-9);
    // Converting a non-finite double to int is undefined, hence the fallback to 0. The modulo
    // matters just under the octave: 11.9999999999 floors to 12 after the nudge and must become 0,
    // not index past the tables.
    w.note = std::isfinite(c) ? static_cast<int>(c) % 12 : 0;
    return w;
}

}  // namespace

std::string HatGeometry::StandardName(double pc) {
    const Written w = WriteOf(pc);
    return std::string(SharpNames[static_cast<std::size_t>(w.note)]) + (w.quarter ? "+" : "");
}

std::string HatGeometry::LatinName(double pc) {
    const Written w = WriteOf(pc);
    return std::string(LatinNames[static_cast<std::size_t>(w.note)]) + (w.quarter ? "+" : "");
}

// Here the number itself is the name, so 10.5 becomes 10+.
std::string HatGeometry::PitchClassName(double pc) {
    const Written w = WriteOf(pc);
    return std::to_string(w.note) + (w.quarter ? "+" : "");
}

// Same split as the other names, but the suffix spells out the half step.
std::string HatGeometry::PcLabel(double pc) {
    const Written w = WriteOf(pc);
    return std::string(PcNames[static_cast<std::size_t>(w.note)]) + (w.quarter ? "+½" : "");
}

// Every occurrence is replaced and the rest of the text is kept, so C♭ becomes Cb. HatLabel also
// uses it for operation texts.
std::string HatGeometry::FlatsAsB(std::string_view text) { return engine::Str::Replace(text, FlatGlyphUtf8, "b"); }

// The three computed notations always produce a text. Any other notation passes the given label
// through, so the result is empty exactly when that label is.
std::optional<std::string> HatGeometry::NoteText(NoteNotation notation, const std::optional<std::string>& ilvaneLabel,
                                                 double pc, bool flatGlyphAvailable) {
    std::optional<std::string> text;
    switch (notation) {
        case NoteNotation::Standard: text = StandardName(pc); break;
        case NoteNotation::PitchClass: text = PitchClassName(pc); break;
        case NoteNotation::Latin: text = LatinName(pc); break;
        default: text = ilvaneLabel; break;
    }
    // The substitution comes after the switch so that it covers every notation, and the test on
    // text keeps an absent label from being dereferenced.
    if (!flatGlyphAvailable && text) text = FlatsAsB(*text);
    return text;
}

// Out-of-range indices give a question mark instead of reading outside EdgePc. Row 0 is accepted
// as well as the hexagon rows 1 to 3.
std::string HatGeometry::EdgeNoteName(int h, int e) {
    if (h < 0 || h > 3 || e < 0 || e > 5) return "?";
    const int pc = EdgePc[static_cast<std::size_t>(h)][static_cast<std::size_t>(e)];
    // In C++ the remainder of a negative number is negative, so 12 is added before the second
    // modulo: -1 gives -1, then 11, and the table index stays valid.
    return PcNames[static_cast<std::size_t>(((pc % 12) + 12) % 12)];
}

std::string HatGeometry::SideTypeText(SegKind kind) {
    switch (kind) {
        case SegKind::HalfSide: return "Half side";
        case SegKind::Apothem: return "Apothem";
        default: return "Side";
    }
}

// --- the self-check ------------------------------------------------------------------------

namespace {

// Collects the report text and one verdict. The verdict starts true and can only turn false, so a
// later success never hides an earlier failure.
class Report {
public:
    // A NaN measurement fails, because its comparison with the tolerance is false.
    void Check(const std::string& name, double got, double want, double tol) {
        const bool pass = std::fabs(got - want) <= tol;
        ok = ok && pass;
        Line(engine::Format("  {0} {1}: {2:0.000000} (expected {3:0.000000})", pass ? "OK  " : "FAIL", name, got, want));
    }
    // Counts go through the same comparison as lengths; a tolerance far below 1 makes the match
    // exact in practice.
    void Count(const std::string& name, std::size_t got, double want) { Check(name, static_cast<double>(got), want, 1e-9); }
    void Yes(const std::string& name, bool got) { Check(name, got ? 1 : 0, 1, 1e-9); }
    // Writing a line does not touch the verdict. A failure reported this way must also be counted
    // by a later check, as SelfCheck does for wrong lengths and misplaced centres.
    void Line(const std::string& line) { text += line + "\n"; }

    std::string text;
    bool ok = true;
};

// The angle at b in degrees, from the dot product of the two arms. If a or c coincides with b the
// division is 0 by 0, and the resulting NaN shows up as a failed check.
double AngleAt(Pt a, Pt b, Pt c) {
    const double ux = a.x - b.x, uy = a.y - b.y, vx = c.x - b.x, vy = c.y - b.y;
    const double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    return std::acos(cosine) * 180 / 3.141592653589793;
}

double KindLength(SegKind kind) {
    switch (kind) {
        case SegKind::HalfSide: return 1;
        case SegKind::Apothem: return HatGeometry::Apothem;
        default: return 2;
    }
}

}  // namespace

// Runs every check even after a failure, so one report shows all the mismatches. The verdict is
// known only at the end, which is why the heading is put in front of the collected text last.
std::string HatGeometry::SelfCheck(bool& allOk) {
    using G = HatGeometry;
    // Stands for the square root of 3 in the expected values: a regular hexagon of side 2 has an
    // apothem of 2 times sqrt3 / 2.
    const double s3 = Apothem;
    Report r;
    r.Check("hexagon side", Pt::Dist(Vertex(1, 0), Vertex(1, 1)), 2, 1e-9);
    r.Check("apothem (centre to edge midpoint)", Pt::Dist(Centers[1], Mid(1, 0)), s3, 1e-9);
    r.Check("half side (edge midpoint to vertex)", Pt::Dist(Mid(1, 0), Vertex(1, 0)), 1, 1e-9);
    r.Check("centre-to-centre distance C1-C2", Pt::Dist(Centers[1], Centers[2]), 2 * s3, 1e-9);
    r.Check("centre-to-centre distance C1-C3", Pt::Dist(Centers[1], Centers[3]), 2 * s3, 1e-9);
    r.Check("centre-to-centre distance C2-C3", Pt::Dist(Centers[2], Centers[3]), 2 * s3, 1e-9);
    // The corners run centre, edge midpoint, vertex, next edge midpoint, and the four expected
    // angles add up to 360. The kite is two right triangles with legs 1 and sqrt3, so its area is
    // sqrt3.
    const std::array<Pt, 4> k = KiteCorners(1, 0);
    r.Check("kite angle at centre", AngleAt(k[3], k[0], k[1]), 60, 1e-7);
    r.Check("kite angle at M(i-1)", AngleAt(k[0], k[1], k[2]), 90, 1e-7);
    r.Check("kite angle at vertex", AngleAt(k[1], k[2], k[3]), 120, 1e-7);
    r.Check("kite angle at M(i)", AngleAt(k[2], k[3], k[0]), 90, 1e-7);
    r.Check("kite area", KiteArea(k), s3, 1e-9);
    // Hexagons are numbered from 1, so entry 0 of Centers is left out of the count.
    r.Count("number of kites (3 hexagons x 6)", (Centers.size() - 1) * 6, 18);

    const std::vector<Pt> hat = HatContour();
    r.Count("Hat kites", HatKites.size(), 8);
    r.Count("Hat contour sides", hat.size(), 13);
    // Six sides of 1, six of sqrt3 and one of 2 give about 18.392305.
    r.Check("Hat perimeter (6 + 6 sqrt3 + 2)", Perimeter(hat), 6 * s3 + 8, 1e-9);
    r.Check("Hat area (8 kites = 8 sqrt3)", std::fabs(PolyArea(hat)), 8 * s3, 1e-9);
    // The boundary is measured from the kite list and the perimeter from the contour, so the two
    // tables check each other. Equal lengths alone could come from different outlines, hence the
    // vertex test that follows.
    r.Check("Hat boundary of 8 kites: total length", BoundaryLength(HatKites), 6 * s3 + 8, 1e-9);
    r.Yes("Hat boundary of 8 kites: contour vertices all on it", BoundaryContains(HatKites, hat));

    const std::vector<Pt> large = LargeKiteContour();
    r.Count("Large kite: kites", LargeKiteKites.size(), 5);
    r.Count("Large kite: contour vertices (brief)", large.size(), 8);
    r.Check("Large kite perimeter (2 + 6 sqrt3)", Perimeter(large), 6 * s3 + 2, 1e-9);
    r.Check("Large kite area (5 kites = 5 sqrt3)", std::fabs(PolyArea(large)), 5 * s3, 1e-9);
    r.Check("Large kite boundary of 5 kites: total length", BoundaryLength(LargeKiteKites), 6 * s3 + 2, 1e-9);
    r.Yes("Large kite boundary of 5 kites: contour vertices all on it", BoundaryContains(LargeKiteKites, large));

    // Slot 0 stays empty so that a level number from 1 to 5 is its own index; raising LevelCount
    // needs larger arrays.
    std::array<std::vector<SegmentDef>, 6> segs;
    std::array<std::vector<ElementDef>, 6> elements;
    for (int level = 1; level <= LevelCount; ++level) {
        segs[static_cast<std::size_t>(level)] = LevelSegments(level);
        elements[static_cast<std::size_t>(level)] = LevelElements(level);
    }
    const auto& l3 = segs[3];
    const auto& l4 = segs[4];
    const auto& l5 = segs[5];
    struct LevelCounts {
        int level;
        const char* kites;
        const char* segments;
        int wantKites, wantSegments;
    };
    // At Level II the three hexagons have 18 sides, and the 3 shared ones are stored once, leaving
    // 15. Level IV keeps all four sides of each of its 8 kites, shared or not, which gives 32.
    const LevelCounts counts[] = {
        {5, "Level V kites", "Level V segments", 8, 13},
        {3, "Level III kites", "Level III segments", 5, 8},
        {2, "Level II kites", "Level II segments (3 hexagons, 3 shared edges)", 18, 15},
        {1, "Level I kites", "Level I segments", 6, 6},
        {4, "Level IV kites", "Level IV segments (8 kites x 4 sides)", 8, 32},
    };
    for (const LevelCounts& c : counts) {
        r.Count(c.kites, LevelKites(c.level).size(), c.wantKites);
        r.Count(c.segments, segs[static_cast<std::size_t>(c.level)].size(), c.wantSegments);
    }

    const double l3Pitches[8] = {11, 10, 7.5, 7.5, 7.5, 7.5, 10.5, 10.5};
    for (std::size_t i = 0; i < 8; ++i)
        r.Check(engine::Format("Level III side {0} pitch", static_cast<int>(i) + 1), i < l3.size() ? l3[i].pc : -1,
                l3Pitches[i], 1e-9);
    // Distances cannot be negative, so the sum is zero only when every side ends where the next
    // begins, the last one meeting the first. An empty list would also give zero; the segment
    // count above catches that case.
    double gaps = 0;
    for (std::size_t i = 0; i < l3.size(); ++i) gaps += Pt::Dist(l3[i].b, l3[(i + 1) % l3.size()].a);
    r.Check("Level III contour is a closed chain (sum of gaps)", gaps, 0, 1e-9);
    r.Yes("Level III contour is counter-clockwise (area > 0)", PolyArea(large) > 0);
    r.Yes("Level III starts with the C-flat half side", !l3.empty() && l3[0].kind == SegKind::HalfSide && l3[0].pc == 11);

    double kiteGaps = 0;
    for (const ElementDef& e : elements[4]) {
        const std::size_t n = e.steps.size();
        // Running j up to n and taking it modulo n includes the closing pair: four steps compare
        // 0-1, 1-2, 2-3 and 3-0. Each step holds an index into the Level IV segments.
        for (std::size_t j = 1; j <= n; ++j) {
            const auto seg = [&](std::size_t s) -> const SegmentDef& {
                return l4[static_cast<std::size_t>(e.steps[s].seg)];
            };
            kiteGaps += Pt::Dist(seg(j - 1).b, seg(j % n).a);
        }
    }
    r.Check("Level IV: every small kite's 4 sides chain into a closed loop (sum of gaps)", kiteGaps, 0, 1e-9);
    r.Count("elements: Level I", elements[1].size(), 1);
    r.Count("elements: Level II", elements[2].size(), 3);
    for (std::size_t i = 0; i < 3; ++i)
        r.Count(engine::Format("H{0} (Level II) contour steps", static_cast<int>(i) + 1),
                i < elements[2].size() ? elements[2][i].steps.size() : 0, 6);

    // The loop writes a detail line for each mismatch; the count after it is what turns the
    // verdict to a failure.
    int wrongLength = 0;
    for (int level = 1; level <= LevelCount; ++level)
        for (const SegmentDef& s : segs[static_cast<std::size_t>(level)])
            if (std::fabs(s.Length() - KindLength(s.kind)) > 1e-9) {
                ++wrongLength;
                r.Line(engine::Format("  FAIL level {0} segment {1} ({2}) declared {3} but length {4:0.0000}", level, s.order,
                                      s.role, s.kind, s.Length()));
            }
    r.Count("segments whose length differs from their declared kind", static_cast<std::size_t>(wrongLength), 0);
    // Every kind numbered above Apothem counts as a side of length 2, so this relies on the order
    // of the enumerators. The totals 6, 6 and 1 make up the 13 sides.
    int half = 0, apothem = 0, longer = 0;
    for (const SegmentDef& s : l5) {
        half += s.kind == SegKind::HalfSide;
        apothem += s.kind == SegKind::Apothem;
        longer += static_cast<int>(s.kind) > static_cast<int>(SegKind::Apothem);
    }
    r.Count("Hat sides of length 1", static_cast<std::size_t>(half), 6);
    r.Count("Hat sides of length sqrt3", static_cast<std::size_t>(apothem), 6);
    r.Count("Hat sides of length 2", static_cast<std::size_t>(longer), 1);
    // Two hexagons reach the same edge under different indices, so both entries must carry the
    // same pitch.
    r.Check("shared edge H1 bottom = H2 top", EdgePc[1][4], EdgePc[2][1], 1e-9);
    r.Check("shared edge H1 lower-left = H3 upper-right", EdgePc[1][3], EdgePc[3][0], 1e-9);
    r.Check("shared edge H2 upper-left = H3 lower-right", EdgePc[2][2], EdgePc[3][5], 1e-9);

    std::size_t named = 0;
    int outside = 0;
    for (int level = 1; level <= LevelCount; ++level)
        for (const ElementDef& e : elements[static_cast<std::size_t>(level)]) {
            ++named;
            const std::optional<std::vector<Pt>> figure = G::ElementFigure(level, e.id);
            const Pt c = ElementCentre(level, e.id);
            // An element without a figure counts as outside, and the short circuit keeps the empty
            // optional from being read.
            const bool inside = figure && StrictlyInside(c, *figure);
            outside += !inside;
            r.Line(engine::Format("  {0} name centre level {1} {2}: ({3:0.000000}, {4:0.000000}) {5} its figure",
                                  inside ? "OK  " : "FAIL", level, e.id, c.x, c.y, inside ? "inside" : "NOT inside"));
        }
    r.Count("element names (1 + 3 + 1 + 8 + 1)", named, 14);
    r.Count("element name centres outside their figure", static_cast<std::size_t>(outside), 0);

    allOk = r.ok;
    return std::string(r.ok ? "HAT GEOMETRY: ALL CHECKS PASSED\n" : "HAT GEOMETRY: FAILURES BELOW\n") + r.text;
}

}  // namespace museum::RizezOvorido
