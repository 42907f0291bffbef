#pragma once
// Chord states of the Orbifold room and their classification. Plain data and pure
// functions with no engine dependency, so that the build's data-set generator can
// type the states exactly as the room does.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace museum {

enum class ChordType {
    Other = 0,
    Major = 1,
    Minor = 2,
    Augmented = 3,
    Dom7 = 4,
    Maj7 = 5,
    MinMaj7 = 6,
    Min7 = 7,
    Dim7 = 8,
    HalfDim = 9,
    AugMaj7 = 10,
    Aug7 = 11,
    PureTritone = 12,
    PureNotes = 13,
    AnyMajor = 14,
    AnyMinor = 15,
    PureMajor = 16,
    PureMinor = 17,
    PureAug = 18,
};
inline constexpr int kChordTypeCount = 19;

// Which neighbour list a look-up uses.
enum class DistanceMetric { Manhattan = 0, OptimalMatching = 1 };

// Figure drawn for the chords other than the current one.
enum class VisualType { OnlyTetraquarks = 0, OnlyPyramids = 1 };

// The enumerator's own name ("Maj7", "PureAug"); "Other" for values outside the enumeration.
const char* ChordTypeName(ChordType t);
const char* DistanceMetricName(DistanceMetric m);

// One chord state as kept in memory. Never changed after loading.
struct OrbifoldState {
    int id = 0;
    std::vector<int> notes;               // pitch classes 0..11, ascending, repeats allowed
    std::string full;
    std::string simple;
    std::vector<float> coord4D;           // centred point in chord space (four entries when valid)
    std::vector<int> neighborsManhattan;  // nearest first
    std::vector<int> neighborsOptimal;    // nearest first
    ChordType chordType = ChordType::Other;
};

using PitchClassCounts = std::array<int, 12>;

namespace chords {

// "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"; the value is taken mod 12.
const char* PitchClassName(int pc);

// Voices per pitch class of a list of notes (each reduced mod 12).
PitchClassCounts CountPitchClasses(std::span<const int> notes);

bool IsPureNotes(const PitchClassCounts& c);
bool IsPureTritone(const PitchClassCounts& c);
bool IsPureAug(const PitchClassCounts& c);
bool IsPureMajor(const PitchClassCounts& c);
bool IsPureMinor(const PitchClassCounts& c);
bool IsAnyMajor(const PitchClassCounts& c);
bool IsAnyMinor(const PitchClassCounts& c);

// Type of a sorted list of intervals above 0 (three entries for a triad, four for a tetrad).
ChordType MatchTemplate(std::span<const int> intervals, bool isTriad);

ChordType ClassifyNotes(std::span<const int> notes);
inline ChordType ClassifyState(const OrbifoldState& s) { return ClassifyNotes(s.notes); }

// Template type of the distinct pitch classes heard from root r ("Other" when none fits).
ChordType TemplateFromRoot(const PitchClassCounts& c, int r);

// Display name of a typed state (root name and suffix); "" for no state.
std::string ChordName(const OrbifoldState* s);

}  // namespace chords
}  // namespace museum
