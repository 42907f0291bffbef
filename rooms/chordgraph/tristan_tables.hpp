#pragma once
// The Tristan-chord demonstration's walks through the chord graph: the wave that follows the
// recording, the six pillar chords, the three chords the parsimony walk finds by their
// pitch classes, the strip's columns and its label rows. Free of the engine: the build's
// data set generator checks that every chord named here stands in its tesseract.
#include <array>
#include <string_view>

namespace museum::tristan {

struct Step {
    std::string_view node;
    std::string_view tess;
    float dep;  // departure, seconds into the recording
    float arr;  // arrival
};

inline constexpr std::array<Step, 11> kWave{{
    {"Fm7b5", "T3", 0.0f, 0.6f},
    {"F7b5", "T3", 5.2f, 6.2f},
    {"E7b5", "T2", 6.6f, 7.6f},
    {"E7", "T2", 8.1f, 8.9f},
    {"D6#11", "T3", 14.6f, 15.4f},
    {"D7b5", "T3", 19.6f, 20.5f},
    {"C#7b5", "T2", 21.0f, 22.0f},
    {"G7", "T2", 22.5f, 23.4f},
    {"Dm7b5", "T3", 29.8f, 30.6f},
    {"Fm7", "T3", 34.0f, 34.9f},
    {"B7", "T3", 36.3f, 37.5f},
}};
// The wave skips column 10.
inline constexpr std::array<int, 11> kWaveColIdx{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};

inline constexpr std::array<std::string_view, 6> kPillarNodes{"Fm7b5", "E7", "D6#11", "G7", "Dm7b5", "B7"};
inline constexpr std::array<std::string_view, 6> kPillarTess{"T3", "T2", "T3", "T2", "T3", "T3"};

inline constexpr std::array<float, 12> kColumnX{-235, -193.2f, -151.4f, -109.5f, -67.7f, -25.9f,
                                                15.9f, 57.7f, 99.5f, 141.4f, 183.2f, 225};

inline constexpr std::array<int, 4> kDimSevenPcSet{2, 5, 8, 11};
inline constexpr std::array<int, 4> kAbSevenPcSet{0, 3, 6, 8};
inline constexpr std::array<int, 4> kGsMinorPcSet{3, 6, 8, 11};

using Row = std::array<std::string_view, 12>;
inline constexpr Row kVarnowWave{"fø7", "BFr", "B♭Fr", "E7", "g♯ø7", "DFr", "D♭Fr", "G7", "dø7", "Fm7", "A♭7", "B7"};
inline constexpr Row kJazzWave{"Fm7♭5", "F7♭5", "E7♭5", "E7", "G♯m7♭5", "D7♭5",
                               "C♯7♭5", "G7", "Dm7♭5", "Fm7", "A♭7", "B7"};
inline constexpr Row kVarnowProg{"fø7", "E7", "g♯ø7", "G7", "dø7", "B7", "--", "--", "--", "--", "--", "--"};
inline constexpr Row kJazzProg{"Fm7♭5", "E7", "G♯m7♭5", "G7", "Dm7♭5", "B7", "--", "--", "--", "--", "--", "--"};

// The parsimony walk: which pillar or found chord each step visits, and where.
enum class WalkChord { Pillar, DimSeven, Fm7, AbSeven, GsMinor };
struct WalkStep {
    WalkChord chord;
    std::string_view node;  // the pillar's or Fm7's id; empty for the found chords
    std::string_view tess;
    bool pillar;
};
inline constexpr std::array<WalkStep, 13> kParsimony{{
    {WalkChord::Pillar, "Fm7b5", "T3", true},
    {WalkChord::DimSeven, "", "T3", false},
    {WalkChord::Pillar, "E7", "T2", true},
    {WalkChord::DimSeven, "", "T2", false},
    {WalkChord::Pillar, "D6#11", "T3", true},
    {WalkChord::DimSeven, "", "T3", false},
    {WalkChord::Pillar, "G7", "T2", true},
    {WalkChord::DimSeven, "", "T2", false},
    {WalkChord::Pillar, "Dm7b5", "T3", true},
    {WalkChord::Fm7, "Fm7", "T3", false},
    {WalkChord::AbSeven, "", "T3", false},
    {WalkChord::GsMinor, "", "T3", false},
    {WalkChord::Pillar, "B7", "T3", true},
}};

}  // namespace museum::tristan
