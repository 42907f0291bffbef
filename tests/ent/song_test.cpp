// The built-in song's table: its 69 rows within the song's bounds, the written rows as they
// stand and the computed ones by the rule of tools/ent_song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "rooms/others/ent/ent_song.hpp"

using museum::entsong::kGivenRows;
using museum::entsong::Row;
using museum::entsong::SongRows;

namespace {

std::vector<int> Numbers(const std::string& lit) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i < lit.size()) {
        if (std::isdigit(static_cast<unsigned char>(lit[i]))) {
            std::size_t end = i;
            out.push_back(std::stoi(lit.substr(i), &end));
            i += end;
        } else {
            ++i;
        }
    }
    return out;
}

bool IsGiven(int index) {
    for (const auto& g : kGivenRows)
        if (g.index == index) return true;
    return false;
}

// The chord a row lights (root, third, fifth on sphere A) as its root and kind.
struct Chord {
    int root;
    bool minor;
};
Chord ChordOf(const std::vector<int>& n) { return {n[0], (n[1] - n[0] + 12) % 12 == 3}; }

}  // namespace

TEST(EntSong, HasSixtyNineRowsWithinTheSongsBoundsAndItsWrittenRowsIntact) {
    const std::vector<Row>& rows = SongRows();
    ASSERT_EQ(rows.size(), 69u);
    for (int i = 0; i < 69; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].index, i);
    for (const auto& g : kGivenRows) {
        const Row& r = rows[static_cast<std::size_t>(g.index)];
        EXPECT_DOUBLE_EQ(r.time, g.time) << g.index;
        EXPECT_EQ(r.alpha, g.alpha) << g.index;
        EXPECT_EQ(r.theta, g.theta) << g.index;
        EXPECT_STREQ(r.lit, g.lit) << g.index;
    }
    int aMin = 0, aMax = 0, tMin = 0, tMax = 0;
    int dark = 0;
    for (const Row& r : rows) {
        aMin = std::min(aMin, r.alpha), aMax = std::max(aMax, r.alpha);
        tMin = std::min(tMin, r.theta), tMax = std::max(tMax, r.theta);
        const std::string lit = r.lit;
        if (lit == ",,,,,,,,") ++dark;
        else EXPECT_EQ(std::count(lit.begin(), lit.end(), ','), 11) << r.index;
        const std::vector<int> n = Numbers(lit);
        for (std::size_t k = 0; k < n.size(); ++k) EXPECT_TRUE(n[k] >= 0 && n[k] <= 23) << r.index;
        EXPECT_NEAR(std::remainder(r.time, 0.04), 0.0, 1e-9) << r.index;
    }
    EXPECT_EQ(aMin, -506);
    EXPECT_EQ(aMax, 565);
    EXPECT_EQ(tMin, -508);
    EXPECT_EQ(tMax, 565);
    EXPECT_EQ(dark, 6);   // rows 0, 3, 5, 12, 17, 28
    // The gaps grow from 4.16 s to 162.36 s, never shrinking after row 1.
    EXPECT_NEAR(rows[2].time - rows[1].time, 4.16, 1e-9);
    EXPECT_NEAR(rows[68].time - rows[67].time, 162.36, 1e-9);
    for (int i = 2; i < 68; ++i)
        EXPECT_GE(rows[static_cast<std::size_t>(i) + 1].time - rows[static_cast<std::size_t>(i)].time,
                  rows[static_cast<std::size_t>(i)].time - rows[static_cast<std::size_t>(i) - 1].time - 1e-9)
            << i;
    EXPECT_NEAR(rows[68].time / 60, 97.5, 0.1);
}

TEST(EntSong, ComputedRowsFollowTheirRule) {
    const std::vector<Row>& rows = SongRows();
    // Equal gaps on the grid in each stretch: at most one step of 0.04 s apart.
    for (auto [from, to] : {std::pair{4, 9}, std::pair{9, 67}}) {
        double lo = 1e9, hi = 0;
        for (int i = from; i < to; ++i) {
            const double gap = rows[static_cast<std::size_t>(i) + 1].time - rows[static_cast<std::size_t>(i)].time;
            lo = std::min(lo, gap), hi = std::max(hi, gap);
        }
        EXPECT_LE(hi - lo, 0.04 + 1e-9) << from;
    }
    // Poses linear in the row between written neighbours, but for the three rows at the range's ends.
    for (auto [from, to] : {std::pair{4, 9}, std::pair{9, 67}}) {
        const Row& a = rows[static_cast<std::size_t>(from)];
        const Row& b = rows[static_cast<std::size_t>(to)];
        for (int i = from + 1; i < to; ++i) {
            const double f = static_cast<double>(i - from) / (to - from);
            const Row& r = rows[static_cast<std::size_t>(i)];
            if (i != 30 && i != 45) {
                EXPECT_NEAR(r.alpha, a.alpha + (b.alpha - a.alpha) * f, 0.5) << i;
            }
            if (i != 55) {
                EXPECT_NEAR(r.theta, a.theta + (b.theta - a.theta) * f, 0.5) << i;
            }
        }
    }
    EXPECT_EQ(rows[30].alpha, 565);
    EXPECT_EQ(rows[45].alpha, -506);
    EXPECT_EQ(rows[55].theta, -508);
    // Lit: a chain of triads from C major by P, L and R in turn, the same on both spheres.
    std::vector<Chord> chain;
    for (int i = 0; i < 69; ++i) {
        if (IsGiven(i)) continue;
        const std::string lit = rows[static_cast<std::size_t>(i)].lit;
        if (i == 5 || i == 12 || i == 17 || i == 28) {
            EXPECT_EQ(lit, ",,,,,,,,") << i;
            continue;
        }
        const std::vector<int> n = Numbers(lit);
        ASSERT_EQ(n.size(), 6u) << i;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(n[static_cast<std::size_t>(k) + 3], n[static_cast<std::size_t>(k)] + 12) << i;
        EXPECT_EQ(lit, "," + std::to_string(n[0]) + "," + std::to_string(n[1]) + "," + std::to_string(n[2]) + ",,," +
                           std::to_string(n[3]) + "," + std::to_string(n[4]) + "," + std::to_string(n[5]) + ",,,");
        EXPECT_EQ((n[2] - n[0] + 12) % 12, 7) << i;
        chain.push_back(ChordOf(n));
    }
    ASSERT_EQ(chain.size(), 57u);
    EXPECT_EQ(chain[0].root, 0);
    EXPECT_FALSE(chain[0].minor);
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const Chord& was = chain[k - 1];
        const Chord& is = chain[k];
        EXPECT_NE(was.minor, is.minor) << k;
        const int op = static_cast<int>((k - 1) % 3);   // P, L, R
        const int shift = (is.root - was.root + 12) % 12;
        const int want[3][2] = {{0, 0}, {4, 8}, {9, 3}};   // from major, from minor
        EXPECT_EQ(shift, want[op][was.minor ? 1 : 0]) << k;
    }
}
