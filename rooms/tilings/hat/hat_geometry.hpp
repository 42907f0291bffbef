#pragma once
// The hat tiling in five levels that grow out of one another: I one regular hexagon, II three
// hexagons meeting at one point, III a large kite of five small kites, IV the eight small kites
// of the hat with their four sides each, V the hat monotile, a 13-sided polygon made of those
// kites. Every point is computed from the three hexagon centres (side 2): corners and edge
// midpoints by angle, kites from a centre, two midpoints and a corner, the two contours as
// named corners, midpoints and centres. The note of every side is the pitch class of the
// hexagon edge it lies on, moved by a signed number of semitones in halves (a quarter-tone is
// 0.5); those pitch classes, moves and the tiling's own labels are the piece's authored tables.
//
// Stateless: every call builds its lists afresh from the tables, and callers keep what they
// need. The tables are set before first use; the room never changes them (tests move one
// hexagon centre or one edge's pitch class to see the self-check fail, and put it back).
// The note names, notations and the self-check are in hat_notes.cpp.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace museum::RizezOvorido {

struct Pt {
    double x = 0, y = 0;
    static double Dist(Pt a, Pt b);
    bool operator==(const Pt&) const = default;
};

enum class SegKind : std::int32_t {
    HalfSide = 0,   // length 1, from an edge midpoint to a corner
    Apothem = 1,    // length √3, from a centre to an edge midpoint
    FullSide = 2,   // length 2, a whole hexagon edge
};
std::string EnumName(SegKind kind);

struct KiteDef {
    int level = 0;     // 1..5
    int hexagon = 0;   // 1..3
    int index = 0;     // 0..5: which of the hexagon's six kites (the one whose tip is corner index)
    std::array<Pt, 4> corners{};   // centre, midpoint of edge index - 1, corner index, midpoint of edge index
    // "Kite_H{hexagon}_{index × 60}"
    std::string name() const;
};

struct SegmentDef {
    int level = 0;
    Pt a, b;                    // start and end
    SegKind kind = SegKind::HalfSide;
    int hexagon = 0;            // 1..3: the hexagon whose edge gives the note
    int edge = 0;               // 0..5: that edge
    std::string role;           // "hexagon", "largeKite", "kite" or "hat"
    int order = 0;              // 1-based position within the level
    std::string label;          // the note in the level's own notation
    double pc = 0;              // sounding pitch class, 0 <= pc < 12, halves allowed
    double delta = 0;           // semitones added to the edge's pitch class: 0, ±1 or ±1.5
    int basePc = 0;             // the edge's pitch class, 0..11
    std::string op;             // operation text, such as "C-1.5"
    int kiteOrder = 0;          // level IV: the small kite (1..8) the side belongs to; else 0
    double Length() const { return Pt::Dist(a, b); }
};

struct Step {
    int seg = 0;        // index into the level's segment list
    bool rev = false;   // walked from b to a
};

struct ElementDef {
    int level = 0;
    std::string id;               // "H1".."H3", "KITE", "k1".."k8", "HAT"
    std::vector<int> kites;       // indices into the level's kite list
    std::vector<Step> steps;      // the contour in walking order
};

// One row of a contour's side table: the hexagon edge, kind, move and the authored label.
struct SideRow {
    int h = 0;
    int e = 0;
    SegKind kind = SegKind::HalfSide;
    double delta = 0;
    const char* label = "";
};

enum class NoteNotation : std::int32_t { Ilvane = 0, Standard = 1, PitchClass = 2, Latin = 3 };
std::string EnumName(NoteNotation notation);

// A kite as a row of (hexagon, kite index).
using KiteRow = std::pair<int, int>;

class HatGeometry {
public:
    static constexpr double Side = 2.0;
    static constexpr double Apothem = 1.7320508075688772;   // √3
    static constexpr int LevelCount = 5;
    static constexpr int DataVersion = 97;

    // Index 0 is the point where the three hexagons meet, not a hexagon.
    static std::array<Pt, 4> Centers;
    // Pitch class of each hexagon edge, rows by hexagon (row 0 unused), columns by edge.
    static std::array<std::array<int, 6>, 4> EdgePc;
    static const std::array<const char*, 12> PcNames;
    static const std::array<KiteRow, 8> HatKites;
    static const std::array<KiteRow, 5> LargeKiteKites;
    static const std::array<SideRow, 13> HatSideTable;
    static const std::array<SideRow, 8> LargeKiteSideTable;
    static const std::array<std::array<double, 4>, 8> Level4Delta;
    static const std::array<int, 6> HexagonEdgeOrder;

    // --- note names and notations (hat_notes.cpp) ---
    static const std::array<const char*, 12> SharpNames;
    static const std::array<const char*, 12> LatinNames;
    static constexpr char32_t FlatGlyph = U'\u266D';
    static constexpr std::string_view FlatGlyphUtf8 = "\u266D";
    static const std::array<const char*, 5> LevelTitlesFr;
    static const std::array<const char*, 8> LargeKiteArticleTableOrder;
    static const std::array<int, 8> Level4Beats;

    // --- corners, kites and contours ---
    static Pt Vertex(int h, int i);
    static Pt Mid(int h, int i);
    static std::array<Pt, 4> KiteCorners(int h, int i);
    static std::vector<Pt> HexagonCorners(int h);
    static std::vector<Pt> HatContour();
    static std::vector<Pt> LargeKiteContour();

    // --- notes of the sides ---
    static double Wrap12(double v);
    static std::string OperationText(int basePc, double delta);
    static std::string GeneratedLabel(int basePc, double delta, double pc);

    // --- levels ---
    static std::vector<KiteDef> LevelKites(int level);
    static std::vector<SegmentDef> LevelSegments(int level);
    static std::vector<ElementDef> LevelElements(int level);
    static int FindSegment(std::span<const SegmentDef> segs, Pt p, Pt q);
    static bool ElementValidAtLevel(std::string_view id, int level);
    static std::optional<std::vector<Pt>> ElementFigure(int level, std::string_view id);
    static Pt ElementCentre(int level, std::string_view id);
    static std::string HexagonName(int h);
    static Pt ShapeCentroid(const SegmentDef& s);
    static Pt InwardUnit(const SegmentDef& s);

    // --- polygons (closed implicitly) ---
    static double PolyArea(std::span<const Pt> p);   // signed, positive counter-clockwise
    static double KiteArea(std::span<const Pt> p);
    static double Perimeter(std::span<const Pt> p);
    static Pt AreaCentroid(std::span<const Pt> p);
    static Pt Avg(std::span<const Pt> p);
    static bool PointInPolygon(Pt pt, std::span<const Pt> p);
    static bool StrictlyInside(Pt pt, std::span<const Pt> p);
    static double DistToSegment(Pt p, Pt a, Pt b);
    static std::vector<std::pair<Pt, Pt>> BoundaryEdges(std::span<const KiteRow> kites);
    static double BoundaryLength(std::span<const KiteRow> kites);
    static bool BoundaryContains(std::span<const KiteRow> kites, std::span<const Pt> contour);
    // Both coordinates to four decimals (halves to even), "x,y".
    static std::string Key(Pt p);

    // --- names and notations (hat_notes.cpp) ---
    static std::string StandardName(double pc);
    static std::string LatinName(double pc);
    static std::string PitchClassName(double pc);
    static std::string PcLabel(double pc);
    // The text of a note in a notation; with the flat sign missing from the font, "b" stands
    // for it. A missing label (Ilvane) stays missing.
    static std::optional<std::string> NoteText(NoteNotation notation, const std::optional<std::string>& ilvaneLabel,
                                               double pc, bool flatGlyphAvailable);
    static std::string EdgeNoteName(int h, int e);
    static std::string SideTypeText(SegKind kind);
    // Every flat sign of the text as a lowercase b.
    static std::string FlatsAsB(std::string_view text);
    // Measures the geometry and tables and reports every fact tested, one line each.
    static std::string SelfCheck(bool& allOk);
};

}  // namespace museum::RizezOvorido
