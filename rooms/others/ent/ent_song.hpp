#pragma once
// The Ent room's built-in song: the rows written by hand, against which the recorded track and
// the score are timed. The other rows are computed from these by tools/ent_song at build time
// (ent_song_rows.inc); the room's loader merges both into the song of 69 rows.
//
// A row: its time in seconds from the song's start, the lattice pose in degrees (stored with
// the opposite sign of the offset the room applies, not reduced modulo 360), and its lit
// planets as ",a,b,c,d,e,f,g,h,i,j,": five fields for sphere A (planets 0 to 11, or empty),
// five for sphere B (12 to 23), a number may repeat.
#include <array>
#include <vector>

namespace museum::entsong {

struct Row {
    int index;
    double time;
    int alpha, theta;
    const char* lit;
};

inline constexpr int kRows = 69;

inline constexpr std::array<Row, 8> kGivenRows{{
    {0, 0, 376, -283, ",,,,,,,,"},
    {1, 0, 376, -283, ",11,3,6,4,,17,13,22,,,"},
    {2, 4.16, 60, -142, ",1,,6,,,21,15,,,,"},
    {3, 10.08, 60, -142, ",,,,,,,,"},
    {4, 17.84, -377, 565, ",11,11,,,,18,16,,,,"},
    {9, 98.96, -317, -425, ",11,7,2,3,9,22,17,15,23,14,"},
    {67, 5687.52, 471, 282, ",4,4,,,,14,,,,,"},
    {68, 5849.88, 471, 282, ",4,4,,,,14,,,,,"},
}};

// All 69 rows in order, the written ones and the computed ones.
const std::vector<Row>& SongRows();

}  // namespace museum::entsong
