#pragma once
// The cube dance: the twelve major, twelve minor and four augmented triads, two of them
// joined when one voice moving a semitone turns one into the other. Everything here is
// computed from that rule and has no engine dependency, so that the build's generators of
// the room's timeline and music video walk the same graph that the room draws.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace museum::cubedance {

enum class TriadType { Major, Minor, Augmented };

// A node: root 0 to 11 for a major or minor triad (C = 0), 0 to 3 for the augmented triad
// on the pitch classes root, root + 4, root + 8.
struct Triad {
    TriadType type = TriadType::Major;
    int root = 0;
    bool operator==(const Triad&) const = default;
};

inline constexpr int kNodeCount = 28;
inline constexpr int kFramesPerSecond = 25;   // the timeline's frame clock
inline constexpr int kFramesPerChord = 50;    // two seconds a chord
inline constexpr int kLastChordFrames = 75;   // the walk's last chord rings a little longer

// Node index: majors 0 to 11, minors 12 to 23, augmented 24 to 27.
Triad NodeAt(int index);
int IndexOf(const Triad& t);

// The pitch classes from the root up: major r, r+4, r+7; minor r, r+3, r+7; augmented r, r+4, r+8.
std::array<int, 3> PitchClasses(const Triad& t);
// "C", "C#m", "Eb+": the root's name, "m" for minor, "+" for augmented.
std::string Name(const Triad& t);
// The names of the three notes from the root up, "Ab C Eb".
std::string NoteNames(const Triad& t);
// "Maj", "Min" or "Aug".
const char* TypeTag(TriadType type);
// The kinds' colours in the room and on its video, red, green and blue 0 to 1: majors warm,
// minors cool, augmented triads pale violet.
std::array<float, 3> KindColour(TriadType type);
// The pitch class's name, flats for the black keys but C#/F# ("C", "C#", "D", "Eb", ...).
const char* PitchName(int pitchClass);

// Two triads share two notes and the third moves by one semitone; `departing` and
// `arriving` receive the moving voice's pitch classes when they do.
bool OneSemitoneApart(const Triad& a, const Triad& b, int* departing = nullptr, int* arriving = nullptr);
// Every pair of node indices one semitone apart, the lower index first, in index order.
std::vector<std::pair<int, int>> Edges();
// The augmented triad (0 to 3) that a node stands beside: itself for an augmented triad,
// its one augmented neighbour otherwise.
int ClusterOf(const Triad& t);

// The walk through all 28 nodes, one semitone a step, from C major back to C major (29
// nodes): the first cycle that a depth-first search finds, taking neighbours in index order.
std::vector<int> Walk();

// The room's layout seen from above, in metres from the centre (x east, y north): the four
// augmented triads 90 degrees apart on a circle (augmented triad 0 in the north, the others
// anticlockwise), each ringed by its six triads, the majors on the side towards the previous
// augmented triad and the minors towards the next, so that each cube of the dance (an
// augmented triad's majors with the previous one's minors) spans the gap between two rings.
inline constexpr float kRingRadius = 7.0f;
inline constexpr float kClusterRadius = 2.2f;
std::array<float, 2> LayoutPoint(int index);

// One entry of the timeline of the walk's music video.
struct TimedChord {
    int startFrame = 0;
    int durationFrames = 0;
    std::string chord;   // Name()
    std::string type;    // TypeTag()
    int root = 0;
    std::string smpte;   // "HH:MM:SS:FF" of startFrame
};
// The walk as timed chords at kFramesPerChord each (the last kLastChordFrames), from frame 0.
std::vector<TimedChord> Timeline();
// The frame count of the whole walk.
int TimelineFrames();
// "HH:MM:SS:FF" at kFramesPerSecond.
std::string Smpte(int frame);
// The timeline as the JSON array that the room reads.
std::string TimelineJson(const std::vector<TimedChord>& entries);

}  // namespace museum::cubedance
