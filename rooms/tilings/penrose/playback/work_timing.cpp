/*
 * Turns the timing text into a sorted list of events. `Read` walks the text line by line, has
 * `Fields` cut each one, then checks time, star and path in that order; the first of these that
 * fails drops the row. A faulty duration or voice only falls back to a default, so the row stays.
 * The checks share no state between rows except the line number and the counts in the result, and
 * sorting waits until the whole text is read.
 */
#include "rooms/tilings/penrose/playback/work_timing.hpp"

#include <algorithm>
#include <cctype>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/log.hpp"

namespace museum::RizezOvorido {

std::string RizezOvoridoWorkEvent::ToString() const {
    return engine::Format("t={0:G6} star={1} {2} dur={3:G6} voice={4} (line {5})", time, star, EnumName(ring), duration,
                          voice == 0 ? std::string("-") : std::to_string(voice), sourceLine);
}

namespace RizezOvoridoWorkTiming {

// Knows capitals only, so 'a' would get `FallbackB`; `Read` raises the letter to upper case before
// it asks.
double FallbackFor(char letter) {
    switch (letter) {
        case 'A': return FallbackA;
        case 'C': return FallbackC;
        case 'D': return FallbackD;
        default: return FallbackB;
    }
}

namespace {

void Warn(const std::string& message) { engine::Debug::LogWarning("[RizezOvoridoWorkPlayer] " + message); }

// The fields of one trimmed line: split at semicolons (its commas made decimal points) when
// it has one, else at commas; each field trimmed.
std::vector<std::string> Fields(std::string_view line) {
    // One semicolon anywhere decides for the whole line: "12,5;3;A;4,087" gives 12.5, 3, A and
    // 4.087. Without it each comma separates, so decimals then need points.
    const bool semicolons = line.find(';') != std::string_view::npos;
    std::string text(line);
    if (semicolons) std::replace(text.begin(), text.end(), ',', '.');
    std::vector<std::string> fields;
    const char separator = semicolons ? ';' : ',';
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        const std::string_view field = std::string_view(text).substr(from, at == std::string::npos ? std::string::npos : at - from);
        fields.emplace_back(engine::Str::Trim(field));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return fields;
}

}  // namespace

Result Read(std::string_view text) {
    Result result;
    int lineNumber = 0;
    std::size_t from = 0;
    // After a final newline `from` equals the size and one more empty line is read and passed
    // over. A last line without a newline sets `from` past the size, which ends the loop.
    while (from <= text.size()) {
        const std::size_t end = text.find('\n', from);
        std::string_view line = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        from = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank and '#' lines are passed over, so the number in a warning is the
        // line's place in the file.
        ++lineNumber;
        line = engine::Str::Trim(line);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::vector<std::string> f = Fields(line);
        if (f.size() < 3) {
            Warn(engine::Format("Timing line {0}: needs at least time,star,path — skipped: '{1}'", lineNumber, line));
            ++result.malformed;
            continue;
        }
        const std::optional<double> time = engine::ParseDouble(f[0]);
        if (!time) {
            // A header is dropped without a warning or a count. It gets here only with three
            // fields or more, since the field count is checked first.
            if (lineNumber != 1 && !engine::Str::EqualsIgnoreCase(f[0], "time")) {
                Warn(engine::Format("Timing line {0}: time '{1}' is not a number — skipped.", lineNumber, f[0]));
                ++result.malformed;
            }
            continue;
        }
        const std::optional<int> star = engine::ParseInt(f[1]);
        if (!star || *star < 0 || *star > 5) {
            Warn(engine::Format("Timing line {0}: star '{1}' must be 0..5 — skipped.", lineNumber, f[1]));
            ++result.malformed;
            continue;
        }
        // Only the first character counts, so "cube" reads as C. The cast to unsigned char is
        // needed because `toupper` is undefined for negative values.
        const char letter = f[2].empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[2][0])));
        RizezOvoridoInstrument::Ring ring = RizezOvoridoInstrument::Ring::B;
        if (!RizezOvoridoInstrument::RingOf(letter, ring)) {
            Warn(engine::Format("Timing line {0}: path '{1}' must be A, B, C or D — skipped.", lineNumber, f[2]));
            ++result.malformed;
            continue;
        }
        RizezOvoridoWorkEvent e;
        // A negative start is moved to the beginning of the piece, not rejected: -0.5 becomes 0.
        e.time = std::max(0.0, *time);
        e.star = *star;
        e.ring = ring;
        e.sourceLine = lineNumber;
        const std::optional<double> duration = f.size() > 3 ? engine::ParseDouble(f[3]) : std::nullopt;
        // Zero and negative durations are treated like a missing one: "1,2,C,0" walks for 4.082
        // seconds. This adds to `fallbacks`, not to `malformed`.
        if (duration && *duration > 0) {
            e.duration = *duration;
        } else {
            e.duration = FallbackFor(letter);
            ++result.fallbacks;
        }
        if (f.size() > 4 && !f[4].empty()) {
            const std::optional<int> voice = engine::ParseInt(f[4]);
            if (voice && *voice >= 1 && *voice <= VoiceCount) {
                e.voice = *voice;
            } else {
                Warn(engine::Format(
                    "Timing line {0}: voice '{1}' must be 1..{2} — ignored, the first free voice is used.", lineNumber,
                    f[4], VoiceCount));
                // The event keeps voice 0, as if none were asked for, and the rejected text stays
                // with it.
                e.invalidVoice = f[4];
            }
        }
        result.events.push_back(std::move(e));
    }
    std::sort(result.events.begin(), result.events.end(), [](const RizezOvoridoWorkEvent& a, const RizezOvoridoWorkEvent& b) {
        if (a.time != b.time) return a.time < b.time;
        if ((a.voice != 0) != (b.voice != 0)) return a.voice != 0;
        return a.sourceLine < b.sourceLine;
    });
    return result;
}

}  // namespace RizezOvoridoWorkTiming
}  // namespace museum::RizezOvorido
