/*
 * Builds the dyad and triad tables once, on first use, and hands out references to them. Triads
 * start from three base levels whose voice orders are written out; Steps works out each chord's
 * intervals, BaseLevel turns them into a position, and TriadLattice repeats the levels upward by
 * transposing the notes. isInCubeDance stands apart and tests a chord by its note distances.
 */
#include "rooms/voices/voice_lattices.hpp"

#include <algorithm>
#include <cstdlib>

namespace museum::voices {

namespace {

int Mod12(int v) { return ((v % 12) + 12) % 12; }

struct Voicing {
    int i, j, k;
};

// The base levels' chords in drawing order, each in the voice order its clones show.
const std::array<std::vector<Voicing>, 3> kBaseVoicings{{
    {{0, 0, 0},   {1, 10, 1},  {2, 8, 2},   {3, 6, 3},  {4, 4, 4},  {11, 0, 1},  {2, 9, 1},  {7, 3, 2},
     {3, 4, 5},   {10, 0, 2},  {3, 8, 1},   {2, 4, 6},  {11, 2, 11}, {9, 0, 3},  {1, 4, 7},  {5, 2, 5},
     {3, 11, 10}, {0, 4, 8},   {5, 6, 1},   {11, 4, 9}, {7, 0, 5},  {10, 4, 10}, {5, 8, 11}, {6, 0, 6},
     {5, 9, 10},  {6, 7, 11},  {6, 8, 10},  {9, 6, 9},  {7, 10, 7}, {7, 8, 9},   {8, 8, 8}},
    {{11, 1, 1}, {9, 2, 2},  {7, 3, 3},  {5, 4, 4},  {1, 0, 0},   {1, 10, 2}, {8, 3, 2},  {6, 4, 3},  {11, 0, 2},
     {9, 3, 1},  {7, 4, 2},  {3, 5, 5},  {0, 10, 3}, {8, 4, 1},   {6, 5, 2},  {3, 11, 11}, {9, 4, 0}, {7, 5, 1},
     {11, 10, 4}, {8, 5, 0}, {1, 6, 6},  {6, 9, 10}, {11, 7, 7},  {7, 8, 10}, {7, 9, 9},  {9, 8, 8}},
    {{0, 1, 1},  {10, 2, 2}, {8, 3, 3},  {6, 4, 4},  {2, 1, 11},  {2, 9, 3},  {4, 7, 3},  {4, 5, 5},  {2, 0, 0},
     {10, 1, 3}, {2, 8, 4},  {5, 6, 3},  {3, 0, 11}, {9, 1, 4},   {2, 7, 5},  {4, 0, 10}, {8, 1, 5},  {2, 6, 6},
     {4, 11, 11}, {5, 0, 9}, {7, 1, 6},  {5, 11, 10}, {6, 8, 0},  {6, 9, 11}, {0, 7, 7},  {6, 10, 10}, {11, 8, 7},
     {10, 9, 7}, {10, 8, 8}, {8, 9, 9}},
}};

// The rows that sit 3 lower than the placing gives them.
const std::array<std::array<int, 4>, 6> kLowered{{
    {0, 8, 8, 8}, {1, 6, 9, 10}, {1, 11, 7, 7}, {1, 7, 8, 10}, {1, 7, 9, 9}, {1, 9, 8, 8}}};

// The step intervals (a, b) of a chord in base level r.
std::array<int, 2> Steps(int r, int i, int j, int k) {
    std::array<int, 3> pcs{Mod12(i), Mod12(j), Mod12(k)};
    std::sort(pcs.begin(), pcs.end());
    // The three rotations of the sorted notes, the wrapped ones an octave up; their sums are
    // 12 apart, so exactly one of them reaches r by whole octaves of all three voices.
    for (int rot = 0; rot < 3; ++rot) {
        std::array<int, 3> p{};
        for (int n = 0; n < 3; ++n) p[n] = pcs[(rot + n) % 3] + (rot + n >= 3 ? 12 : 0);
        // For r = 0 and notes 0, 4, 8 the rotations sum to 12, 24 and 36; the third, 8, 12, 16,
        // fits and gives steps (4, 4). A match needs the notes' sum to equal r modulo 12.
        if ((r - (p[0] + p[1] + p[2])) % 36 == 0) return {p[1] - p[0], p[2] - p[1]};
    }
    return {0, 0};
}

}  // namespace

// r indexes the table unchecked and must be 0, 1 or 2.
std::vector<TriadRow> BaseLevel(int r) {
    std::vector<TriadRow> rows;
    for (const Voicing& v : kBaseVoicings[static_cast<std::size_t>(r)]) {
        const auto [a, b] = Steps(r, v.i, v.j, v.k);
        TriadRow row{v.i, v.j, v.k, a + b / 2.0f, 1.5f * b, r};
        // The match includes the voice order. In level 0, (8, 8, 8) has steps 0 and 12, so its y
        // of 18 becomes 15.
        for (const auto& low : kLowered)
            if (low[0] == r && low[1] == v.i && low[2] == v.j && low[3] == v.k) row.y -= 3;
        rows.push_back(row);
    }
    return rows;
}

const std::vector<DyadRow>& DyadLattice() {
    static const std::vector<DyadRow> rows = [] {
        std::vector<DyadRow> out;
        for (int y = 0; y <= 12; ++y)
            for (int t = 0; t <= 5; ++t) {
                // For y = 3 and t = 0 this gives i = 5, j = 8 and x = 1, which is the raw pitch
                // sum 13 less 12. Unisons 6 to 11 fall at y = 0 and 0 to 5 at y = 12, so none
                // appears twice.
                const int i = 6 - y / 2 + t;
                out.push_back({Mod12(i), Mod12(i + y), 2 * t + y % 2, y});
            }
        return out;
    }();
    return rows;
}

const std::vector<TriadRow>& TriadLattice() {
    static const std::vector<TriadRow> rows = [] {
        std::array<std::vector<TriadRow>, 3> base{BaseLevel(0), BaseLevel(1), BaseLevel(2)};
        std::vector<TriadRow> out;
        for (int z = 0; z <= 12; ++z) {
            const int up = 3 * (z / 3);
            // Each row is copied, leaving the base untouched for higher levels. Level 10 takes
            // base 1 raised by 9, so (1, 0, 0) becomes (10, 9, 9) at the same x and y.
            for (TriadRow row : base[static_cast<std::size_t>(z % 3)]) {
                row.i = Mod12(row.i + up);
                row.j = Mod12(row.j + up);
                row.k = Mod12(row.k + up);
                row.z = z;
                out.push_back(row);
            }
        }
        return out;
    }();
    return rows;
}

// Expects notes in 0..11, since the distances are not reduced modulo 12. (0, 4, 7) has distances
// 4, 3 and 7 and passes; (0, 3, 6) fails on its 6.
bool isInCubeDance(int i, int j, int k) {
    for (int d : {std::abs(i - j), std::abs(j - k), std::abs(k - i)})
        if (d < 3 || d > 9 || d == 6) return false;
    return true;
}

}  // namespace museum::voices
