// The random transition table's tour keys, its look-up and its pick of the next tile: the
// tie set of the nearest tours not excluded, one random draw only for a tie, and what reads
// as no table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "rooms/tilings/penrose/playback/random_transitions.hpp"

using namespace museum::RizezOvorido;
using T = RizezOvoridoRandomTransitions;

namespace {

// Builds an entry with a fixed tour "0B" and last element "B3". Tiles are numbered from 10 in list
// order and each element is its tour plus "1", so {"X", 1.0} as first candidate becomes tile 10,
// tour "X", element "X1".
T::Entry EntryOf(std::vector<std::pair<std::string, double>> candidates) {
    T::Entry e;
    e.tour = "0B";
    e.lastElement = "B3";
    int tile = 10;
    for (auto& [tour, dist] : candidates) e.candidates.push_back({tile++, tour, tour + "1", dist});
    return e;
}

struct Draws {
    double value = 0.5;
    int calls = 0;
    std::function<double()> fn() {
        return [this] {
            ++calls;
            return value;
        };
    }
};

// Sends draws of 1/16, 3/16 up to 15/16 through Pick and drops consecutive repeats. With two tied
// tours the first four draws give index 0 and the last four index 1, so both appear once, in
// order. Eight draws can show at most eight ties; count keeps what the last Pick wrote.
std::vector<std::string> TiesOf(const T::Entry& e, const std::function<bool(const std::string&)>& excluded,
                                double tolerance, int& count) {
    std::vector<std::string> tours;
    // The tie set, member by member: draws that land on each index in turn.
    for (int i = 0; i < 8; ++i) {
        Draws d;
        d.value = (i + 0.5) / 8;
        const T::Candidate* c = T::Pick(&e, excluded, tolerance, d.fn(), count);
        if (c && (tours.empty() || tours.back() != c->tour)) tours.push_back(c->tour);
    }
    return tours;
}

}  // namespace

TEST(RandomTransitions, TourKeysParseSortAndNameTheirElements) {
    struct Case {
        const char* key;
        bool ok;
        int star;
        char letter;
        const char* sort;
    };
    // A sort key is the number padded to three digits, then the letter's place from A = 0: "12A"
    // gives "012" and "0". A letter outside the rings gives -1, and a key that does not parse
    // sorts as its own text.
    for (const Case& c : {Case{"3B", true, 3, 'B', "0031"}, Case{"12A", true, 12, 'A', "0120"},
                          Case{"1234C", true, 1234, 'C', "12342"}, Case{"2X", true, 2, 'X', "002-1"},
                          Case{" 4 D", true, 4, 'D', "0043"}, Case{"-1A", true, -1, 'A', "-0010"},
                          Case{"B", false, 0, '?', "B"}, Case{"", false, 0, '?', ""},
                          Case{"xB", false, 0, 'B', "xB"}, Case{"99999999999A", false, 0, 'A', "99999999999A"}}) {
        // Neither start value is expected by any case, so a failed parse also has to write both
        // outputs: 0 for the star, and the last letter or '?'.
        int star = 7;
        char letter = '!';
        EXPECT_EQ(T::TryParseTourKey(c.key, star, letter), c.ok) << c.key;
        EXPECT_EQ(star, c.star) << c.key;
        EXPECT_EQ(letter, c.letter) << c.key;
        EXPECT_EQ(T::SortKey(c.key), c.sort) << c.key;
    }
    EXPECT_EQ(T::TourKeyOf(3, 'B'), "3B");
    // The tour of an element is its name without the position. Without a leading number it belongs
    // to star 0, so "C2" gives "0C".
    EXPECT_EQ(T::TourKeyOfElement("3B7"), "3B");
    EXPECT_EQ(T::TourKeyOfElement("C2"), "0C");
    EXPECT_FALSE(T::TourKeyOfElement("b2"));
    EXPECT_EQ(EnumName(T::DefaultRule), "ShareVertex");
}

TEST(RandomTransitions, FindTakesTheFirstEntryOfItsTourAndLastElementExactly) {
    T::Table table;
    // All three entries start with the same tour and last element, so only their order separates
    // the first two; the third then differs in letter case alone.
    table.entries = {EntryOf({{"1A", 1}}), EntryOf({{"2A", 1}}), EntryOf({{"3A", 1}})};
    table.entries[2].lastElement = "b3";
    // The comparison is by address: Find returns a pointer into the table's own entries, not a
    // copy.
    EXPECT_EQ(T::Find(&table, "0B", "B3"), &table.entries[0]);
    EXPECT_EQ(T::Find(&table, "0B", "b3"), &table.entries[2]);
    EXPECT_EQ(T::Find(&table, "0b", "B3"), nullptr);
    EXPECT_EQ(T::Find(nullptr, "0B", "B3"), nullptr);
}

TEST(RandomTransitions, PickChoosesAmongTheNearestToursNotExcludedDrawingOnlyForATie) {
    // The limit is the nearest distance times 1 + tolerance: 1.0 × 1.05 = 1.05 lets in Y at 1.04
    // and leaves out Z at 1.06.
    const T::Entry e = EntryOf({{"X", 1.0}, {"Y", 1.04}, {"Z", 1.06}});
    int count = -1;
    EXPECT_EQ(TiesOf(e, {}, 0.05, count), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(count, 2);
    auto noX = [](const std::string& t) { return t == "X"; };
    // Exclusion comes before the nearest distance is taken. With X gone the nearest is 1.04, and
    // the wider limit now admits Z.
    EXPECT_EQ(TiesOf(e, noX, 0.05, count), (std::vector<std::string>{"Y", "Z"}));   // threshold 1.092

    // Equal distances tie with a tolerance of 0; a single eligible one is taken without a draw.
    const T::Entry equal = EntryOf({{"X", 2.5}, {"Y", 2.5}, {"Z", 3}});
    EXPECT_EQ(TiesOf(equal, {}, 0, count), (std::vector<std::string>{"X", "Y"}));
    Draws d;
    // A tolerance of 0 puts the limit at 1.0, which only X meets.
    const T::Candidate* only = T::Pick(&e, {}, 0, d.fn(), count);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->tour, "X");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(d.calls, 0);

    // A draw just below 1 (or of 1) with three tied picks the third, a negative one the first.
    const T::Entry three = EntryOf({{"X", 1}, {"Y", 1}, {"Z", 1}});
    // The draw is scaled by the number of ties: 0.9999999999 × 3 falls in index 2, while 1.0 × 3
    // would be index 3, one past the end, and has to be held at 2. Values below zero and NaN end
    // at index 0.
    for (const auto& [value, tour] : std::vector<std::pair<double, std::string>>{
             {0.9999999999, "Z"}, {1.0, "Z"}, {-0.3, "X"}, {std::nan(""), "X"}}) {
        Draws r;
        r.value = value;
        const T::Candidate* c = T::Pick(&three, {}, 0.05, r.fn(), count);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->tour, tour) << value;
        // An out-of-range draw is brought into range, not drawn again.
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(count, 3);
    }

    // Nothing to pick: every tour excluded, no candidates, no entry.
    count = 5;
    EXPECT_EQ(T::Pick(&e, [](const std::string&) { return true; }, 0.05, d.fn(), count), nullptr);
    // The 5 set before shows that Pick writes the count even when it returns null.
    EXPECT_EQ(count, 0);
    const T::Entry empty = EntryOf({});
    EXPECT_EQ(T::Pick(&empty, {}, 0.05, d.fn(), count), nullptr);
    EXPECT_EQ(T::Pick(nullptr, {}, 0.05, d.fn(), count), nullptr);
    // This Draws also served the single-candidate pick above, so neither that pick nor the empty
    // ones asked for a number.
    EXPECT_EQ(d.calls, 0);
}

TEST(RandomTransitions, ATextIsATableOnlyWhenItIsJsonOfThisVersionWithEntries) {
    T::ReadFailure why = T::ReadFailure::None;
    const std::optional<T::Table> table = T::Read(
        R"({"version": 1, "adjacency": "ShareEdge", "entries": [{"tour": "3B", "lastElement": "3B7", "lastTile": -1,)"
        R"( "candidates": [{"tile": 12, "tour": "4A", "element": "4A\"\\1", "dist": 0.123456789}]}]})",
        why);
    ASSERT_TRUE(table);
    EXPECT_EQ(why, T::ReadFailure::None);
    EXPECT_EQ(table->adjacency, "ShareEdge");
    ASSERT_EQ(table->entries.size(), 1u);
    EXPECT_EQ(table->entries[0].lastTile, -1);
    EXPECT_EQ(table->entries[0].candidates[0].element, "4A\"\\1");
    EXPECT_DOUBLE_EQ(table->entries[0].candidates[0].dist, 0.123456789);

    struct Case {
        const char* text;
        T::ReadFailure why;
    };
    // Each text fails for one reason. The version 2 text does hold an entry, so only its version
    // can be to blame, and a missing list counts the same as an empty one.
    for (const Case& c : {Case{"", T::ReadFailure::NotJson}, Case{"{\"entries\": [", T::ReadFailure::NotJson},
                          Case{R"({"version": 2, "entries": [{"tour": "3B"}]})", T::ReadFailure::OtherVersion},
                          Case{R"({"version": 1, "entries": []})", T::ReadFailure::NoEntries},
                          Case{R"({"version": 1})", T::ReadFailure::NoEntries}}) {
        // The same variable goes through all cases, so each failed read has to overwrite the
        // reason left by the one before.
        EXPECT_FALSE(T::Read(c.text, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}
