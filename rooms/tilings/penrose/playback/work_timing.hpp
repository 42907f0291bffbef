#pragma once
// The timing file of the recorded work: one row per path the recording plays, "time, star,
// path, duration, voice" (seconds from the start of the recording, star 0 to 5, the ring's
// letter, the seconds the path walks, the voice 1 to 6). A row is comma-separated, or
// semicolon-separated with decimal commas; the first line, or any line whose time reads
// "time", is a header. Every bad row is named in the log and skipped (or, for a bad voice or
// a missing duration, corrected) and the rest of the file is read; nothing throws. A time,
// star or duration that is not a finite number never gets through: NaN would break the sort
// and an infinite path would never end.
#include <string>
#include <string_view>
#include <vector>

#include "rooms/tilings/penrose/playback/instruments.hpp"

namespace museum::RizezOvorido {

// One row of the timing file.
struct RizezOvoridoWorkEvent {
    int voice = 0;              // requested voice 1 to 6, 0 for none
    std::string invalidVoice;   // the text of a rejected voice entry
    double time = 0;            // start in the piece, seconds, at least 0
    int star = 0;               // 0 to 5
    RizezOvoridoInstrument::Ring ring = RizezOvoridoInstrument::Ring::B;
    double duration = 0;        // seconds the path walks, above 0
    int sourceLine = 0;         // 1-based line of the file

    // "t=12.5 star=3 A dur=4.087 voice=2 (line 7)", "-" for no voice.
    std::string ToString() const;
};

namespace RizezOvoridoWorkTiming {

inline constexpr int VoiceCount = 6;
// The lengths of the clips of the Ilvane set's mandolin (the instrument of star 0), rings A
// to D: the duration of a row that has none.
inline constexpr double FallbackA = 4.087;
inline constexpr double FallbackB = 2.694;
inline constexpr double FallbackC = 4.082;
inline constexpr double FallbackD = 2.67;
// A voice is free for an event when its path ends no later than this after the event.
inline constexpr double VoiceOverlapTolerance = 0.02;

// The fallback duration of a path letter A to D; FallbackB for any other.
double FallbackFor(char letter);

struct Result {
    std::vector<RizezOvoridoWorkEvent> events;   // by time, voiced rows first at equal times, then by line
    int malformed = 0;                           // rows skipped with a warning
    int fallbacks = 0;                           // durations taken from the fallback
};

// Reads a timing text, every bad row warned in the log.
Result Read(std::string_view text);

}  // namespace RizezOvoridoWorkTiming
}  // namespace museum::RizezOvorido
