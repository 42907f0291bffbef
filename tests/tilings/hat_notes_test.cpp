// The hat's note names in each notation and the geometry's self-check, passing on the
// tables as they are and failing, with its detail lines, when one entry is moved.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/format.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"

using namespace museum::RizezOvorido;
using G = HatGeometry;

namespace {

// getline takes the newline away and yields no empty last entry for a text that ends in one, so
// the result holds exactly the report's lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// rfind with position 0 can match only at the start of the line, so the OK or FAIL mark is
// compared together with the text after it.
bool HasLineStarting(const std::string& report, const std::string& start) {
    for (const std::string& line : Lines(report))
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// Moves one table entry for the test's length and puts it back.
template <class T>
class Moved {
public:
    // old_ is copied in the initialiser list, before the body overwrites the slot. The destructor
    // restores it even when an assertion leaves the test early; the geometry's tables are shared
    // by the whole process, so a value left behind would break later tests.
    Moved(T& slot, T value) : slot_(slot), old_(slot) { slot_ = value; }
    ~Moved() { slot_ = old_; }

private:
    T& slot_;
    T old_;
};

}  // namespace

TEST(HatNotes, EachNotationWritesAPitchClassAndAQuarterToneWithAPlus) {
    struct Case {
        NoteNotation notation;
        double pc;
        const char* want;
    };
    // The computed notations ignore the label passed in and work from the pitch class: 10.5 is the
    // name for 10 with a plus. Values are wrapped and cleared of rounding noise first, so -1 is B,
    // and 11.9999999999 is C and not B+.
    const Case cases[] = {
        {NoteNotation::Standard, 10.5, "A♯+"}, {NoteNotation::PitchClass, 10.5, "10+"},
        {NoteNotation::Latin, 10.5, "La♯+"},   {NoteNotation::Standard, 7.5, "G+"},
        {NoteNotation::Latin, 7.5, "Sol+"},    {NoteNotation::PitchClass, 3, "3"},
        {NoteNotation::Standard, -1, "B"},     {NoteNotation::Standard, 12, "C"},
        {NoteNotation::Standard, 11.9999999999, "C"}, {NoteNotation::Latin, 3, "Re♯"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::NoteText(c.notation, std::string("label"), c.pc, true), c.want) << EnumName(c.notation) << " " << c.pc;
    EXPECT_EQ(G::StandardName(-1), "B");
    EXPECT_EQ(G::StandardName(12), "C");
    EXPECT_EQ(G::PitchClassName(3), "3");
    EXPECT_EQ(G::PitchClassName(7.5), "7+");
    // PcLabel has a spelling of its own: it writes the quarter-tone as +½ and uses flats, where
    // StandardName uses sharps.
    EXPECT_EQ(G::PcLabel(7.5), "G+½");
    EXPECT_EQ(G::PcLabel(10), "B♭");
}

TEST(HatNotes, TheTilingsOwnLabelStandsAndFlatsBecomeBWithoutTheGlyph) {
    EXPECT_EQ(G::NoteText(NoteNotation::Ilvane, std::string("A¾↑"), 10.5, true), "A¾↑");
    EXPECT_EQ(G::NoteText(NoteNotation::Ilvane, std::string("C♭"), 11, true), "C♭");
    EXPECT_EQ(G::NoteText(NoteNotation::Ilvane, std::string("C♭"), 11, false), "Cb");
    EXPECT_EQ(G::NoteText(NoteNotation::Ilvane, std::string("B♭¾↑"), 11.5, false), "Bb¾↑");
    // A value outside the enum falls back to the tiling's own label, as Ilvane does.
    EXPECT_EQ(G::NoteText(static_cast<NoteNotation>(9), std::string("E♭"), 3, false), "Eb");
    // A missing label stays missing in this notation, with or without the glyph, while a computed
    // notation still has its answer from the pitch class.
    EXPECT_EQ(G::NoteText(NoteNotation::Ilvane, std::nullopt, 11, true), std::nullopt);
    EXPECT_EQ(G::NoteText(NoteNotation::Ilvane, std::nullopt, 11, false), std::nullopt);
    EXPECT_EQ(G::NoteText(NoteNotation::Standard, std::nullopt, 11, false), "B");
}

TEST(HatNotes, EdgeNamesSideTypesAndLevelTitles) {
    EXPECT_EQ(G::EdgeNoteName(3, 2), "G♯");
    EXPECT_EQ(G::EdgeNoteName(1, 3), "B♭");
    EXPECT_EQ(G::SideTypeText(SegKind::HalfSide), "Half side");
    EXPECT_EQ(G::SideTypeText(SegKind::Apothem), "Apothem");
    EXPECT_EQ(G::SideTypeText(SegKind::FullSide), "Side");
    // An unknown kind reads as a full side, so the text is never empty.
    EXPECT_EQ(G::SideTypeText(static_cast<SegKind>(7)), "Side");
    EXPECT_EQ(std::string(G::LevelTitlesFr[0]), "I \u2014 Hexagone");
    EXPECT_EQ(std::string(G::LevelTitlesFr[4]), "V \u2014 Le Chapeau");
    EXPECT_EQ(std::string(G::FlatGlyphUtf8), "\u266D");
}

TEST(HatSelfCheck, PassesAllSixtyChecksOnTheTablesWithEveryNameInsideItsFigure) {
    // Starts as the opposite of the expected result, so the test also proves that SelfCheck writes
    // the flag; the failing tests below start from true for the same reason.
    bool ok = false;
    const std::string report = G::SelfCheck(ok);
    EXPECT_TRUE(ok);
    const std::vector<std::string> lines = Lines(report);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "HAT GEOMETRY: ALL CHECKS PASSED");
    EXPECT_EQ(report.back(), '\n');
    int checks = 0, names = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("  OK   ", 0), 0u) << lines[i];
        if (lines[i].find("name centre level") != std::string::npos) {
            ++names;
            EXPECT_NE(lines[i].find(") inside its figure"), std::string::npos) << lines[i];
        } else {
            ++checks;
        }
    }
    EXPECT_EQ(checks, 60);
    EXPECT_EQ(names, 14);
    // The checks are addressed by their place in the report, so inserting or reordering one moves
    // these indices and changes the count of 60.
    EXPECT_EQ(lines[1], "  OK   hexagon side: 2.000000 (expected 2.000000)");
    EXPECT_EQ(lines[15], "  OK   Hat perimeter (6 + 6 sqrt3 + 2): 18.392305 (expected 18.392305)");
    EXPECT_TRUE(HasLineStarting(report, "  OK   name centre level 2 H2: (1.000000, -1.732051) inside its figure"));
    // k1's and the hat's centres lie on y = 0 up to rounding: never "-0.000000".
    EXPECT_TRUE(HasLineStarting(report, "  OK   name centre level 4 k1: (-0.833333, 0.000000) inside its figure"));
    EXPECT_TRUE(HasLineStarting(report, "  OK   name centre level 5 HAT: (-0.500000, 0.000000) inside its figure"));
    EXPECT_EQ(report.find("-0.000000"), std::string::npos);
    EXPECT_EQ(engine::Format("{0:0.000000}", -1e-16), "0.000000");
}

TEST(HatSelfCheck, AMovedHexagonCentreFailsTheChecksThatMeasureIt) {
    // H3's centre moves from (-2, 0) half a unit to the left, so its distance to C1 grows from √12
    // = 3.464 to √(3.5² + 3) = 3.905. C1 to C2 does not involve H3 and must still pass.
    const Moved<Pt> moved(G::Centers[3], Pt{-2.5, 0});
    bool ok = true;
    const std::string report = G::SelfCheck(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Lines(report)[0], "HAT GEOMETRY: FAILURES BELOW");
    EXPECT_TRUE(HasLineStarting(report, "  OK   centre-to-centre distance C1-C2:"));
    EXPECT_TRUE(HasLineStarting(report, "  FAIL centre-to-centre distance C1-C3:"));
    EXPECT_TRUE(HasLineStarting(report, "  FAIL centre-to-centre distance C2-C3:"));
    EXPECT_TRUE(HasLineStarting(report, "  FAIL Hat area (8 kites = 8 sqrt3):"));
    // The large kite's second side now runs from H1's corner to H3's moved midpoint.
    EXPECT_TRUE(HasLineStarting(report, "  FAIL level 3 segment 2 (largeKite) declared HalfSide but length 1.5"));
    // Besides the line for the single side there is a summary check that counts such sides, so one
    // bad length is reported in both places.
    EXPECT_TRUE(HasLineStarting(report, "  FAIL segments whose length differs from their declared kind:"));
    EXPECT_TRUE(HasLineStarting(report, "  OK   hexagon side:"));
    EXPECT_EQ(report.find("-0.000000"), std::string::npos);
}

TEST(HatSelfCheck, AChangedPitchClassOnASharedEdgeFailsItsCheck) {
    // Edge 1 of H2 is the same line as edge 4 of H1, whose note is 9. With only one of the two
    // entries changed to 8, the check must report both numbers, while the edge H1 shares with H3
    // is untouched and stays OK.
    const Moved<int> moved(G::EdgePc[2][1], 8);
    bool ok = true;
    const std::string report = G::SelfCheck(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Lines(report)[0], "HAT GEOMETRY: FAILURES BELOW");
    EXPECT_TRUE(HasLineStarting(report, "  FAIL shared edge H1 bottom = H2 top: 9.000000 (expected 8.000000)"));
    EXPECT_TRUE(HasLineStarting(report, "  OK   shared edge H1 lower-left = H3 upper-right:"));
}
