#pragma once
// The chord graph's names and its mathematics, free of the engine so that the build's data
// set generator shares them: the eight directions and three tesseracts, the sign rewriting
// applied to the data set's text before it is read, and the graph itself.
//
// Tesseract t stands on the diminished seventh with lowest note t (T1 on C, T2 on C#, T3 on
// D). Its corner code c (four bits) is the chord whose voice v (axis X, Y, Z, W) is the base
// note + 3v, raised a semitone when bit v is set; the axis-v neighbour of a corner flips bit
// v. Codes 0 and 15 are diminished sevenths, which each belong to two tesseracts (code 15 of
// one is code 0 of the next): 48 corners make 45 chords.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace museum::tetraquark {

inline constexpr std::array<std::string_view, 8> kDirections{"X+", "X-", "Y+", "Y-", "Z+", "Z-", "W+", "W-"};
inline constexpr std::array<std::string_view, 3> kTesseracts{"T1", "T2", "T3"};

// Position of a direction name in kDirections, or -1.
int DirectionIndex(std::string_view name);

// The data set's text as it is read: the eight quoted direction keys become "XP", "XM" ...
// "WM" (quotes included), then every "♭" becomes "b", "♯" "#" and "°" "dim".
std::string RewriteSigns(std::string text);

// One corner of a tesseract in the data set, as the file writes it.
struct CornerRecord {
    std::string tesseract;                 // "T1", "T2", "T3"
    int code = 0;                          // bit v set: voice v raised
    std::array<int, 4> voices{};           // pitch classes of voices X, Y, Z, W
    std::array<std::optional<std::string>, 8> neighbors;  // ids by direction index
};

// One chord of the data set, with its names written with ♭, ♯ and °.
struct ChordRecord {
    std::string id;          // the name; the key of every reference
    std::string full;        // name, spelled notes and pitch classes
    std::string simple;      // the name
    std::string chordName;   // the kind spelled out ("F half-diminished seventh")
    std::string type;        // "dim7", "m7b5", "m7", "7b5", "7"
    std::vector<int> pitchClasses;   // from the root up
    std::vector<CornerRecord> memberships;
    bool shared = false;
    std::vector<std::string> switchTargets;
};

// The pitch classes of a corner, voices X to W.
std::array<int, 4> CornerVoices(int tesseract, int code);

// The 45 chords, in the order T1's corners 0 to 15, then the new chords of T2, then of T3;
// a chord met again adds a membership.
std::vector<ChordRecord> BuildGraph();

// The data set file's text: {"nodes": [...]}, one chord a line.
std::string DataSetJson(const std::vector<ChordRecord>& chords);

}  // namespace museum::tetraquark
