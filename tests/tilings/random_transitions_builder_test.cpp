// The random transition table's builder: corners merged through the grid, the three
// adjacency rules, the candidates of each entry (two a tour, nearest first, ties by tile), the
// origin of an element without a clickable tile, the file's fixed layout read back, the
// comparison report, and the table the build generates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/base/resources.hpp"
#include "rooms/tilings/penrose/playback/random_transitions.hpp"

using namespace museum::RizezOvorido;
using T = RizezOvoridoRandomTransitions;

namespace {

// A unit square with its lower left corner at (x, y).
T::TileInfo Square(int id, double x, double y, std::vector<std::string> elements, std::string clickable = "") {
    // The corners go counter-clockwise from the lower left, x values first and then y values. An
    // empty clickable name marks a tile that can be neither a candidate nor an element's own
    // starting tile.
    return {id, {x, x + 1, x + 1, x}, {y, y, y + 1, y + 1}, std::move(elements), std::move(clickable)};
}

// Gives null when the table has no entry for the pair, so callers assert the pointer before
// reading it.
T::Entry const* EntryOf(const T::Table& t, const std::string& tour, const std::string& element) {
    return T::Find(&t, tour, element);
}

}  // namespace

// Corners computed separately for neighbouring tiles differ slightly, and adjacency depends on
// their getting the same index. A lookup therefore has to search the cells next to its own as
// well, or two close corners on either side of a cell boundary would become two vertices.
TEST(RandomTransitionsBuilder, CornersWithinTwoTenThousandthsAreOneVertexAcrossACellBoundary) {
    T::VertexIndex index;
    const int a = index.GetOrAdd(1.0, 2.0);
    EXPECT_EQ(index.GetOrAdd(1.0001, 2.0001), a);
    EXPECT_NE(index.GetOrAdd(1.0003, 2.0), a);
    const int b = index.GetOrAdd(0.000925, 5);
    EXPECT_EQ(index.GetOrAdd(0.001075, 5), b);   // 0.00015 apart, either side of x = 0.001
    // A new y of 7 keeps this pair clear of the vertices already stored at y = 5.
    EXPECT_NE(index.GetOrAdd(0.000875, 7), index.GetOrAdd(0.001125, 7));   // 0.00025 apart
    const int count = index.Count();
    // Values that fit no grid cell, including the finite 1e300, get -1 and add no vertex, which
    // the unchanged count confirms.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_EQ(index.GetOrAdd(bad, 0), -1);
    EXPECT_EQ(index.Count(), count);
}

TEST(RandomTransitionsBuilder, ToursTouchingAtOneCornerAdjoinByVertexOnlyAndSharingAnEdgeByEdgeToo) {
    // Tile 1 meets tile 2 at the corner (1, 1) alone, shares the whole edge x = 1 with tile 3, and
    // covers the same square as tile 4.
    const std::vector<T::TileInfo> tiles = {Square(1, 0, 0, {"1A1"}), Square(2, 1, 1, {"2A1"}),
                                            Square(3, 1, 0, {"3A1"}), Square(4, 0, 0, {"4A1"})};
    // A tour's key is its star number followed by its ring letter, so the first is looked up as
    // 1A.
    const std::vector<T::TourInfo> tours = {{1, 'A', {"1A1"}}, {2, 'A', {"2A1"}}, {3, 'A', {"3A1"}},
                                            {4, 'A', {"4A1"}}};
    const T::Adjacency a = T::ComputeAdjacency(tiles, tours);
    EXPECT_TRUE(a.byVertex.at("1A").count("2A"));
    EXPECT_FALSE(a.byEdge.at("1A").count("2A"));
    EXPECT_FALSE(a.byTile.at("1A").count("2A"));
    EXPECT_TRUE(a.byEdge.at("1A").count("3A"));
    // Adjacency is entered for both tours of a pair.
    EXPECT_TRUE(a.byEdge.at("3A").count("1A"));
    EXPECT_FALSE(a.byTile.at("1A").count("3A"));
    EXPECT_FALSE(a.byTile.at("1A").count("4A"));   // another tile on the same corners
    EXPECT_TRUE(a.byEdge.at("1A").count("4A"));
    EXPECT_EQ(&a.Of(T::AdjacencyRule::ShareTile), &a.byTile);
    // A rule value outside the enumeration falls back to sharing a vertex.
    EXPECT_EQ(&a.Of(static_cast<T::AdjacencyRule>(9)), &a.byVertex);
}

TEST(RandomTransitionsBuilder, EachAdjoiningTourGivesItsTwoNearestTilesAndAnUnclickableElementStartsMidway) {
    // Tour 1B ends on 1B1, carried by two unclickable tiles: the origin is midway, (1, 0.5).
    std::vector<T::TileInfo> tiles = {Square(1, 0, 0, {"1B1"}), Square(2, 1, 0, {"1B1"})};
    // Tour 2C: tiles at distances 1, 2, 2, 3 and 4 from the origin along x (all touch 1B by a corner
    // through a long thin strip tile carrying 2C1..2C5).
    int id = 20;
    // The ids run from 20 in this order, so tile 22 is at distance 1 and tiles 21 and 24 tie at 2.
    // The distances are deliberately unsorted, so taking the first two tiles would give the wrong
    // candidates.
    for (double d : {4.0, 2.0, 1.0, 3.0, 2.0}) {
        const int g = id - 19;
        tiles.push_back({id++, {1 + d - 0.5, 1 + d + 0.5, 1 + d + 0.5, 1 + d - 0.5}, {0, 0, 1, 1},
                         {"2C" + std::to_string(g)}, "2C" + std::to_string(g)});
    }
    // The strip touches tile 2 at the corner (2, 0), which is what makes the tours adjoin. It has
    // no clickable name, so it never becomes a candidate itself.
    tiles.push_back({40, {2, 6, 6, 2}, {0, 0, -0.1, -0.1}, {"2C1", "2C2", "2C3", "2C4", "2C5"}, ""});
    const std::vector<T::TourInfo> tours = {{2, 'C', {"2C1", "2C2", "2C3", "2C4", "2C5"}}, {1, 'B', {"1B1"}}};
    const T::Table table = T::Compute(tiles, tours, T::AdjacencyRule::ShareVertex);
    ASSERT_EQ(table.tours.size(), 2u);
    EXPECT_EQ(table.tours[0].key, "1B");   // by star, then ring letter
    const T::Entry* e = EntryOf(table, "1B", "1B1");
    ASSERT_TRUE(e);
    // No single tile stands for this element, hence -1; the distances are measured from the midway
    // point.
    EXPECT_EQ(e->lastTile, -1);
    ASSERT_EQ(e->candidates.size(), 2u);
    EXPECT_EQ(e->candidates[0].tile, 22);   // at 1
    EXPECT_EQ(e->candidates[1].tile, 21);   // the lower id of the two at 2
    EXPECT_DOUBLE_EQ(e->candidates[0].dist, 1.0);
    EXPECT_DOUBLE_EQ(e->candidates[1].dist, 2.0);
    // A clickable element starts from its own tile.
    const T::Entry* c3 = EntryOf(table, "2C", "2C3");
    ASSERT_TRUE(c3);
    EXPECT_EQ(c3->lastTile, 22);

    // A second tile with id 1 makes the input ambiguous, and Compute throws instead of choosing
    // one.
    tiles.push_back(Square(1, 9, 9, {"5A1"}));
    EXPECT_THROW(T::Compute(tiles, tours, T::AdjacencyRule::ShareVertex), std::invalid_argument);
}

TEST(RandomTransitionsBuilder, TheFileIsWrittenInItsLayoutAndReadsBackUnchanged) {
    T::Table t;
    T::TourRecord r;
    r.key = "0B";
    r.elements = {"B1", "B2"};
    t.tours = {r, r};
    // A quote and a backslash in the key show that strings are escaped on writing and restored on
    // reading.
    t.tours[1].key = "q\"\\";
    T::Entry e;
    e.tour = "0B";
    e.lastElement = "B2";
    e.lastTile = -1;
    // The three distances cover the number format: a plain fraction, a whole number written
    // without a decimal point, and a long one cut to nine significant digits.
    e.candidates = {{7, "1A", "1A3", 0.5}, {8, "1A", "1A4", 2}, {9, "2C", "2C1", 0.12345678912345}};
    t.entries = {e};
    const std::string json = T::ToJson(t);
    EXPECT_EQ(json,
              "{\n"
              "  \"version\": 1,\n"
              "  \"adjacency\": \"ShareVertex\",\n"
              "  \"distanceUnits\": \"flat crop units (PenroseCropN7x3.json x,y)\",\n"
              "  \"maxCandidatesPerTour\": 2,\n"
              "  \"tours\": [\n"
              "    {\"key\": \"0B\", \"elements\": [\"B1\", \"B2\"], \"adjoining\": []},\n"
              "    {\"key\": \"q\\\"\\\\\", \"elements\": [\"B1\", \"B2\"], \"adjoining\": []}\n"
              "  ],\n"
              "  \"entries\": [\n"
              "    {\"tour\": \"0B\", \"lastElement\": \"B2\", \"lastTile\": -1, \"candidates\": [{\"tile\": 7, \"tour\": "
              "\"1A\", \"element\": \"1A3\", \"dist\": 0.5}, {\"tile\": 8, \"tour\": \"1A\", \"element\": \"1A4\", "
              "\"dist\": 2}, {\"tile\": 9, \"tour\": \"2C\", \"element\": \"2C1\", \"dist\": 0.123456789}]}\n"
              "  ]\n"
              "}\n");
    T::ReadFailure why = T::ReadFailure::None;
    const std::optional<T::Table> back = T::Read(json, why);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tours[1].key, "q\"\\");
    // The report's last line holds the verdict. The third distance lost about 1.2e-10 when it was
    // written, which the comparison does not count as a difference.
    EXPECT_EQ(T::Diff(&t, *back).substr(T::Diff(&t, *back).rfind('\n') + 1), "RESULT: IDENTICAL");
    T::Table empty;
    // With no tours and no entries, both arrays still open and close on lines of their own.
    EXPECT_EQ(T::ToJson(empty).find("  \"tours\": [\n  ],\n  \"entries\": [\n  ]\n}\n") != std::string::npos, true);
}

TEST(RandomTransitionsBuilder, TheReportCountsDifferingEntriesNamingTheFirstFive) {
    T::Table a;
    for (int i = 0; i < 9; ++i) {
        T::Entry e;
        e.tour = "1B";
        e.lastElement = "1B" + std::to_string(i + 1);
        e.candidates = {{i, "2C", "2C1", 1.0 + i}};
        a.entries.push_back(e);
    }
    // A null previous table gives this one message and no comparison.
    EXPECT_EQ(T::Diff(nullptr, a), "no previous file");
    T::Table b = a;
    // A shift of 1e-7 stays within the tolerance for distances, while the 1e-5 added further down
    // counts as a difference.
    b.entries[0].candidates[0].dist += 1e-7;
    EXPECT_EQ(T::Diff(&a, b),
              "adjacency: old=ShareVertex new=ShareVertex\n"
              "tours: old=0 new=0; entries: old=9 new=9\n"
              "entries differing=0, only in new=0, only in old=0\n"
              "RESULT: IDENTICAL");
    b.entries[0].candidates[0].dist += 1e-5;
    EXPECT_NE(T::Diff(&a, b).find("entries differing=1, only in new=0"), std::string::npos);
    // Entries 1 to 6 now differ as well as entry 0, seven in all. Dropping 1B9 and renaming 1B8 to
    // 1B99 then leaves two keys in the old table alone and one in the new.
    for (int i = 1; i < 7; ++i) b.entries[static_cast<std::size_t>(i)].lastTile = 3;
    b.entries.pop_back();
    b.entries[7].lastElement = "1B99";
    const std::string report = T::Diff(&a, b);
    int lines = 0;
    for (std::size_t at = report.find("  differs: "); at != std::string::npos; at = report.find("  differs: ", at + 1))
        ++lines;
    // Seven entries differ but five are named; the closing counts still give the full number.
    EXPECT_EQ(lines, 5);
    EXPECT_NE(report.find("  differs: 1B|1B1\n"), std::string::npos);
    EXPECT_NE(report.find("entries differing=7, only in new=1, only in old=2\nRESULT: DIFFERENT"), std::string::npos);
}

// Reads the table shipped as a resource and checks the properties that playback needs, without
// fixing particular tiles or distances. A change to the tiling or its tours can therefore alter
// the table and still pass.
TEST(RandomTransitionsBuilder, TheGeneratedTableHopsFromTheLastElementOfEveryTourToAnAdjoiningOne) {
    const std::optional<std::string> text = engine::Resources::LoadText(T::ResourcePath);
    ASSERT_TRUE(text);
    T::ReadFailure why = T::ReadFailure::None;
    const std::optional<T::Table> table = T::Read(*text, why);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->adjacency, "ShareVertex");
    ASSERT_EQ(table->tours.size(), 24u);
    std::map<std::string, std::set<std::string>> adjoining;
    // Gathered by tour key first, because the entries below name their tour by key and are checked
    // against that tour's adjoining list.
    for (const T::TourRecord& r : table->tours) adjoining[r.key].insert(r.adjoining.begin(), r.adjoining.end());
    for (const T::TourRecord& r : table->tours) {
        ASSERT_FALSE(r.elements.empty()) << r.key;
        // A hop starts where a tour ends, so the entry for its last element has to exist and offer
        // at least one candidate.
        const T::Entry* last = T::Find(&*table, r.key, r.elements.back());
        ASSERT_TRUE(last) << r.key;
        EXPECT_FALSE(last->candidates.empty()) << r.key;
    }
    for (const T::Entry& e : table->entries) {
        // Started afresh for each entry: the limit holds for each adjoining tour within one entry,
        // not for the entry's whole list.
        std::map<std::string, int> perTour;
        for (const T::Candidate& c : e.candidates) {
            // A tour key missing from the table yields an empty set here, so the check fails with
            // both names printed.
            EXPECT_TRUE(adjoining[e.tour].count(c.tour)) << e.tour << " -> " << c.tour;
            EXPECT_NE(c.tour, e.tour);
            EXPECT_LE(++perTour[c.tour], T::MaxCandidatesPerTour);
        }
    }
    // A chain on a centre tile of ring C hops on.
    const T::Entry* c = T::Find(&*table, "0C", "C5");
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->candidates.empty());
}
