// The two chord lattices as tables: rows, levels and the placing of their chords.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "rooms/voices/voice_lattices.hpp"

using namespace museum::voices;

// Checks the pair and triple lattice tables by row counts, pitch sums and chosen rows, with no
// scene or frame loop. DyadLattice gives the pairs as one table, while the triples are read both
// whole through TriadLattice and one level at a time through BaseLevel, which ties the raised
// levels to the base they repeat. The last test leaves the tables and counts the triads that
// isInCubeDance accepts.
TEST(VoiceLattices, TheDyadStripHoldsEveryUnorderedPairOnceAcrossByTheSumUpByTheInterval) {
    const auto& rows = DyadLattice();
    ASSERT_EQ(rows.size(), 78u);
    std::set<std::pair<int, int>> pairs;
    for (const DyadRow& r : rows) {
        // The smaller note goes first, so (11, 0) and (0, 11) would fall together; 66 mixed pairs
        // and 12 unisons make the 78.
        pairs.insert(std::minmax(r.i, r.j));
        // The interval counts upward from i to j: (11, 0) gives (0 - 11 + 12) % 12 = 1, its y. The
        // remainder of y is needed because the unison (5, 5) stands at y 12 as well.
        EXPECT_EQ((r.j - r.i + 12) % 12, r.y % 12);
    }
    EXPECT_EQ(pairs.size(), 78u);
    const auto row = [](const DyadRow& r) { return std::array<int, 4>{r.i, r.j, r.x, r.y}; };
    EXPECT_EQ(row(rows[0]), (std::array<int, 4>{6, 6, 0, 0}));
    EXPECT_EQ(row(rows[1]), (std::array<int, 4>{7, 7, 2, 0}));
    EXPECT_EQ(row(rows[5]), (std::array<int, 4>{11, 11, 10, 0}));
    EXPECT_EQ(row(rows[6]), (std::array<int, 4>{6, 7, 1, 1}));
    EXPECT_EQ(row(rows[11]), (std::array<int, 4>{11, 0, 11, 1}));
    EXPECT_EQ(row(rows[12]), (std::array<int, 4>{5, 7, 0, 2}));
    EXPECT_EQ(row(rows[77]), (std::array<int, 4>{5, 5, 10, 12}));
}

TEST(VoiceLattices, TheTriadLevelsRepeatTheirBaseRaisedByThreeAndKeepTheTablesPlaces) {
    const auto& rows = TriadLattice();
    ASSERT_EQ(rows.size(), 379u);
    std::array<int, 13> perLevel{};
    std::array<int, 13> sums{};
    for (const TriadRow& r : rows) {
        ++perLevel[r.z];
        sums[r.z] = (r.i + r.j + r.k) % 12;
    }
    // Three base levels hold 31 + 26 + 30 = 87 rows; four rounds of them and the first level once
    // more give 379.
    EXPECT_EQ(perLevel, (std::array<int, 13>{31, 26, 30, 31, 26, 30, 31, 26, 30, 31, 26, 30, 31}));
    // Raising three voices by 3 adds 9 to the sum, so level 3 has 9, level 6 has 18 % 12 = 6 and
    // level 12 is back at 0.
    EXPECT_EQ(sums, (std::array<int, 13>{0, 1, 2, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0}));

    // Rows of the printed tables: voice order and place.
    struct Printed {
        int level, i, j, k;
        float x, y;
    };
    const Printed printed[] = {{0, 1, 10, 1, 3, 0},   {0, 7, 3, 2, 7.5f, 1.5f}, {0, 0, 4, 8, 6, 6},
                               {0, 8, 8, 8, 6, 15},   {0, 7, 8, 9, 6, 15},      {1, 6, 9, 10, 5, 9},
                               {1, 9, 8, 8, 6.5f, 13.5f}, {1, 1, 0, 0, 0.5f, 1.5f}, {2, 8, 9, 9, 5.5f, 16.5f},
                               {2, 2, 1, 11, 2.5f, 1.5f}};
    for (const Printed& p : printed) {
        // Kept in a local so that begin, end and the iterator found all belong to one container.
        const auto base = BaseLevel(p.level);
        const auto it = std::find_if(base.begin(), base.end(),
                                     [&](const TriadRow& r) { return r.i == p.i && r.j == p.j && r.k == p.k; });
        ASSERT_NE(it, base.end()) << p.i << " " << p.j << " " << p.k;
        EXPECT_FLOAT_EQ(it->x, p.x) << p.i << " " << p.j << " " << p.k;
        EXPECT_FLOAT_EQ(it->y, p.y) << p.i << " " << p.j << " " << p.k;
    }
    // Level 4 is level 1 raised by 3.
    EXPECT_EQ(rows[31 + 26 + 30 + 31].i, (BaseLevel(1)[0].i + 3) % 12);

    // Level 1 leaves out four chords.
    std::set<std::array<int, 3>> level1;
    for (const TriadRow& r : BaseLevel(1)) {
        std::array<int, 3> c{r.i, r.j, r.k};
        // Sorting drops the voice order, so the ascending chords looked up below match whichever
        // way a row lists them.
        std::sort(c.begin(), c.end());
        level1.insert(c);
    }
    for (auto c : {std::array<int, 3>{0, 6, 7}, {5, 9, 11}, {5, 10, 10}, {6, 8, 11}}) EXPECT_FALSE(level1.count(c));
}

TEST(VoiceLattices, TheCubeDanceIsTheMajorMinorAndAugmentedTriads) {
    int count = 0;
    // With i <= j <= k each unordered triple comes once: 12 major, 12 minor and 4 augmented triads
    // make 28.
    for (int i = 0; i < 12; ++i)
        for (int j = i; j < 12; ++j)
            for (int k = j; k < 12; ++k) count += isInCubeDance(i, j, k);
    EXPECT_EQ(count, 28);
    EXPECT_TRUE(isInCubeDance(0, 4, 7));
    EXPECT_TRUE(isInCubeDance(9, 0, 4));
    EXPECT_TRUE(isInCubeDance(0, 4, 8));
    EXPECT_FALSE(isInCubeDance(0, 0, 0));
    EXPECT_FALSE(isInCubeDance(0, 3, 6));
}
