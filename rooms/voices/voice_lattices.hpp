#pragma once
// The two chord lattices of the Voices room, as tables of rows that the renderer walks.
//
// Dyads: the 78 unordered pairs of pitch classes (unisons included) on the strip of two-note
// chords, across by the sum of the two pitches, up by the interval (0 to 12 semitones).
//
// Triads: the three-note chords in thirteen levels z = 0..12 (pitch-class sum 0, 1, 2, 9, 10,
// 11, 6, ... mod 12). Each chord of a base level r = 0, 1, 2 is placed by its step intervals:
// with integers p1 <= p2 <= p3 congruent to its notes, p1 + p2 + p3 = r and p3 - p1 <= 12,
// a = p2 - p1 and b = p3 - p2 give x = a + b / 2 and y = 1.5 b. Level 3m + r repeats base
// level r with every note raised by 3m. The voice order of each base row (which of the
// renderer's three clones shows which note) is the room's own and is kept as a table; the
// lattice departs from the placing in six rows, which sit 3 lower ((8, 8, 8) in level 0
// shares its point with (7, 8, 9)), and four chords of level 1 have no row.
#include <array>
#include <vector>

namespace museum::voices {

struct DyadRow {
    int i, j;
    int x, y;
};

struct TriadRow {
    int i, j, k;
    float x, y;
    int z;
};

// The 78 dyad rows in their drawing order.
const std::vector<DyadRow>& DyadLattice();
// The 379 triad rows, level by level.
const std::vector<TriadRow>& TriadLattice();
// The rows of one base level (0, 1 or 2), in their drawing order.
std::vector<TriadRow> BaseLevel(int r);

// True when every interval class of the chord is 3, 4 or 5: the 24 major and minor triads and
// the 4 augmented triads.
bool isInCubeDance(int i, int j, int k);

}  // namespace museum::voices
