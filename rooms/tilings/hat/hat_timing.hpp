#pragma once
// The timing files of the hat work: when each element of a level, or one side of it, is
// played, for how long and by which of four voices. A file is text, one event a line:
//
//   time,level,element[.side],duration[,voice]      (a line with a semicolon: ';' and decimal commas)
//
// Reading never fails as a whole: every bad line is reported through the caller's `warn` and
// skipped (a bad voice is reported and read as voice 1), the good ones are kept, sorted by
// time with equal times in file order. Times and durations must be finite numbers, so no
// "nan" or "inf" ever reaches the sort. A per-movement file counts from its movement's start
// and holds its level; the one file of the whole recording counts from the recording's start
// and its level column is the movement. Stateless; it knows the hat only through the
// geometry's elements.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace museum::RizezOvorido {

struct HatEvent {
    double time = 0;         // seconds, never negative
    int level = 1;           // 1..5
    std::string element;     // as the geometry writes it: "H1", "KITE", "k3", "HAT"
    int side = 0;            // 0 = the whole element; n >= 1 = its side n (contour order, 1-based)
    double duration = 0;     // seconds, above 0
    int voice = 1;           // 1..4
    int line = 0;            // 1-based line of the file
    // "t={0:0.###} L{1} {2}{3} d={4:0.###} v={5} (line {6})"
    std::string ToString() const;
};

class HatTiming {
public:
    static constexpr std::array<const char*, 4> VoiceNames{"Flute", "Violin", "Viola", "Cello"};
    static constexpr std::string_view AllFileName = "Chapeau_timing.csv";
    // The five movements' windows in the one recording of the whole work, in seconds.
    static constexpr std::array<float, 5> DefaultMovementStart{0, 137, 253, 399, 518};
    static constexpr std::array<float, 5> DefaultMovementEnd{134, 250, 396, 514, 638};
    // Every generated test line lies within this many seconds of its movement's start.
    static constexpr double TestSpanSeconds = 15;

    using Warn = std::function<void(const std::string&)>;

    // movementLevel 0 takes every level, 1..5 only that one; `skipped` counts the lines left out.
    static std::vector<HatEvent> Parse(std::string_view text, std::string_view fileName, int movementLevel,
                                       const Warn& warn, int& skipped);
    // The events of [start, end), moved to count from start; every event whose level and
    // window disagree (another level inside, this level outside) is counted.
    static std::vector<HatEvent> SelectMovement(const std::vector<HatEvent>& all, int movement, double start, double end,
                                                int& levelDisagreements);
    // "HatMvt{movement}_timing.csv"
    static std::string FileNameOf(int movement);
    // A random but valid per-movement file for movement 1..5 (its own level's elements),
    // every line within the first 15 s.
    static std::string GenerateTest(int movement, int seed);
};

}  // namespace museum::RizezOvorido
