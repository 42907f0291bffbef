/*
 * Turns timing text into lists of events, cuts such a list to one movement, and writes random test
 * text in the same format. `Parse` checks each line against the elements of `HatGeometry` and
 * drops a bad line without giving up the rest. `GenerateTest` draws its names and side numbers
 * from those same elements, so its text can be read back by `Parse`. `SelectMovement` works on
 * events already parsed and moves their times to the movement's start. `Parse` and
 * `SelectMovement` both return their events in time order, and nothing is carried from one call to
 * the next.
 */
#include "rooms/tilings/hat/hat_timing.hpp"

#include <algorithm>
#include <optional>

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/base/strings.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"

namespace museum::RizezOvorido {

namespace {

// Events at the same time keep the order they came in, so for `Parse` the file's order settles
// ties.
void StableSortByTime(std::vector<HatEvent>& events) {
    std::stable_sort(events.begin(), events.end(), [](const HatEvent& a, const HatEvent& b) { return a.time < b.time; });
}

// A semicolon anywhere in the line makes it the separator, and commas then count as decimal marks:
// "0,5;3;KITE;1,2" gives "0.5", "3", "KITE" and "1.2". Without one, commas separate and decimals
// need a point. The choice is made anew for each line.
std::vector<std::string> FieldsOf(std::string_view line) {
    const bool semicolons = line.find(';') != std::string_view::npos;
    std::vector<std::string> fields = engine::Str::Split(line, semicolons ? ';' : ',');
    for (std::string& f : fields) {
        f = std::string(engine::Str::Trim(f));
        if (semicolons) std::replace(f.begin(), f.end(), ',', '.');
    }
    return fields;
}

// The result points into the given list, so it is good only while that list lives unchanged.
const ElementDef* FindElement(const std::vector<ElementDef>& elements, std::string_view id) {
    for (const ElementDef& e : elements)
        if (engine::Str::EqualsIgnoreCase(e.id, id)) return &e;
    return nullptr;
}

std::string ValidIds(const std::vector<ElementDef>& elements) {
    std::string ids;
    for (const ElementDef& e : elements) ids += (ids.empty() ? "" : " ") + e.id;
    return ids;
}

}  // namespace

std::string HatEvent::ToString() const {
    return engine::Format("t={0:0.###} L{1} {2}{3} d={4:0.###} v={5} (line {6})", time, level, element,
                          side > 0 ? "." + std::to_string(side) : std::string(), duration, voice, line);
}

std::vector<HatEvent> HatTiming::Parse(std::string_view text, std::string_view fileName, int movementLevel,
                                       const Warn& warn, int& skipped) {
    skipped = 0;
    std::vector<HatEvent> events;
    if (text.empty()) return events;
    // Entry 0 stays empty so that a level from 1 to 5 can be used as the index directly.
    std::array<std::vector<ElementDef>, 6> elements;
    for (int level = 1; level <= HatGeometry::LevelCount; ++level)
        elements[static_cast<std::size_t>(level)] = HatGeometry::LevelElements(level);

    int lineNumber = 0;
    std::size_t from = 0;
    // The last line needs no line break: the search then finds none, the end is the text's length,
    // and `from` moves past it to stop the loop. A text ending in a break gives one more, empty
    // line, which is passed over.
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = engine::Str::Trim(text.substr(from, end - from));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        from = end + 1;
        // Counted before blank and comment lines are passed over, so the number in reports and
        // events is the line's place in the text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        const std::vector<std::string> fields = FieldsOf(line);
        // A column the line lacks reads as empty, so the optional voice needs no length check. The
        // empty string is static because a reference to it is returned.
        auto field = [&](std::size_t i) -> const std::string& {
            static const std::string none;
            return i < fields.size() ? fields[i] : none;
        };
        const std::string loc = engine::Format("{0}:{1}", fileName, lineNumber);
        // Counts the line even when there is no `warn` to tell. Blank lines, comments and the
        // column header do not come through here and so are not counted.
        auto skip = [&](const std::string& report) {
            ++skipped;
            if (warn) warn(report);
        };

        // Time is read before the columns are counted, so a header starting with "time" is passed
        // over silently however many columns it has.
        const std::optional<double> time = engine::ParseDouble(field(0));
        if (!time) {
            if (engine::Str::EqualsIgnoreCase(field(0), "time")) continue;
            skip(loc + ": time '" + field(0) + "' is not a number — line skipped.");
            continue;
        }
        if (fields.size() < 4) {
            skip(loc + ": needs time,level,element,duration — line skipped.");
            continue;
        }
        const std::optional<int> level = engine::ParseInt(field(1));
        if (!level || *level < 1 || *level > HatGeometry::LevelCount) {
            skip(loc + ": level '" + field(1) + "' must be 1..5 — line skipped.");
            continue;
        }
        // A movement level of 0 or less accepts every level, as a text covering several movements
        // needs.
        if (movementLevel > 0 && *level != movementLevel) {
            skip(engine::Format("{0}: level {1} does not belong to this movement (level {2}) — line skipped.", loc, *level,
                                movementLevel));
            continue;
        }
        const std::string& column = field(2);
        std::string name = column;
        int side = 0;
        // "H1.3" gives the name "H1" and side 3; without a dot the side stays 0, meaning the whole
        // element. A written ".0" is refused, so 0 cannot be asked for by number.
        if (const std::size_t dot = column.find('.'); dot != std::string::npos) {
            const std::string after = column.substr(dot + 1);
            const std::optional<int> n = engine::ParseInt(after);
            if (!n || *n <= 0) {
                skip(loc + ": side '" + after + "' of '" + column + "' is not a positive number — line skipped.");
                continue;
            }
            side = *n;
            name = column.substr(0, dot);
        }
        const std::vector<ElementDef>& ofLevel = elements[static_cast<std::size_t>(*level)];
        const ElementDef* element = FindElement(ofLevel, name);
        if (!element) {
            skip(engine::Format("{0}: element '{1}' does not exist at level {2} (valid: {3}) — line skipped.", loc, name,
                                *level, ValidIds(ofLevel)));
            continue;
        }
        // The upper bound of a side can be checked only now, as it is the step count of the
        // element just found.
        const int sides = static_cast<int>(element->steps.size());
        if (side > sides) {
            skip(engine::Format("{0}: {1} has {2} sides, there is no side {3} — line skipped.", loc, element->id, sides,
                                side));
            continue;
        }
        const std::optional<double> duration = engine::ParseDouble(field(3));
        // Written as a negated test so that a value that is not a number is refused too, along
        // with zero and negatives.
        if (!duration || !(*duration > 0)) {
            skip(loc + ": duration '" + field(3) + "' must be a number above 0 — line skipped.");
            continue;
        }
        // A bad voice costs only a warning: the event is kept on voice 1 and not counted as
        // skipped. An empty or absent column gives voice 1 without a warning.
        int voice = 1;
        if (const std::string& v = field(4); !v.empty()) {
            const std::optional<int> n = engine::ParseInt(v);
            if (n && *n >= 1 && *n <= 4) {
                voice = *n;
            } else if (warn) {
                warn(loc + ": voice '" + v + "' must be 1..4 — voice 1 used.");
            }
        }
        // A negative time is pulled up to 0. The id is the element's own spelling, so "kite" in
        // the text is stored as the geometry writes it.
        events.push_back({std::max(0.0, *time), *level, element->id, side, *duration, voice, lineNumber});
    }
    StableSortByTime(events);
    return events;
}

std::vector<HatEvent> HatTiming::SelectMovement(const std::vector<HatEvent>& all, int movement, double start,
                                                double end, int& levelDisagreements) {
    levelDisagreements = 0;
    std::vector<HatEvent> out;
    for (const HatEvent& e : all) {
        // The start belongs to the window and the end does not, so an event on the border of two
        // adjoining movements falls in the later one only.
        const bool inWindow = start <= e.time && e.time < end;
        // Counts disagreement both ways. For movement 2 with window 10 to 20, a level 3 event at
        // 12 counts and is still kept, and a level 2 event at 25 counts and is left out: time
        // alone selects. The event at 12 comes out at time 2.
        if (inWindow != (e.level == movement)) ++levelDisagreements;
        if (!inWindow) continue;
        HatEvent moved = e;
        moved.time = e.time - start;
        out.push_back(std::move(moved));
    }
    StableSortByTime(out);
    return out;
}

std::string HatTiming::FileNameOf(int movement) { return engine::Format("HatMvt{0}_timing.csv", movement); }

std::string HatTiming::GenerateTest(int movement, int seed) {
    std::string text = "# TEST TIMING — Hat movement " + std::to_string(movement) + " (level " + std::to_string(movement) +
                       ") — seed " + std::to_string(seed) + " — random but valid; replace with the real timing.\n";
    text += "# Voice = instrument: 1 = Flute, 2 = Violin, 3 = Viola, 4 = Cello.\n";
    text += "# Columns: time (s, from the start of this movement), level (1-5), element, duration (s), voice (1-4, optional).\n";
    text += "# element: H1 H2 H3 (levels I-II) | KITE (III) | k1..k8 (IV) | HAT (V); '.n' after it = only side n (1-based, contour order).\n";
    text += "time,level,element,duration,voice\n";
    const std::vector<ElementDef> elements = HatGeometry::LevelElements(movement);
    if (elements.empty()) return text;

    // Movement 3 with seed 2 starts from 2003. Seed steps of 1000 keep the five movements of
    // neighbouring seeds apart. The order of the draws below is part of the result: moving one
    // changes the text that a seed gives.
    engine::Random rng(static_cast<std::uint64_t>(static_cast<std::int64_t>(movement) + 1000LL * seed));
    struct Line {
        double time;
        std::string text;
    };
    std::vector<Line> lines;
    const int candidates = 14 + rng.Range(0, 5);
    for (int c = 0; c < candidates; ++c) {
        const ElementDef& element = rng.Pick(elements);
        const int sides = static_cast<int>(element.steps.size());
        const double u = rng.valueDouble();
        const double v = rng.valueDouble();
        const bool oneSide = u >= 0.4;
        // One side lasts from 0.4 to 1.5 s; a whole element takes 0.25 to 0.6 s a side. With v =
        // 0.5 and six sides that is 0.425 * 6 = 2.55 s.
        double duration = oneSide ? v * 1.1 + 0.4 : (v * 0.35 + 0.25) * sides;
        duration = engine::RoundHalfEven(duration, 2);
        const double w = rng.valueDouble();
        // The start is drawn from the room left after the duration, so the event ends within the
        // span. When little or no room is left the range is still 0.1 s, and the next line cuts
        // the duration to fit.
        const double time = engine::RoundHalfEven(w * std::max(0.1, TestSpanSeconds - duration), 2);
        if (time + duration > TestSpanSeconds) duration = engine::RoundHalfEven(TestSpanSeconds - time, 2);
        // Events cut too short are dropped, so the text may hold fewer lines than there were
        // candidates.
        if (duration < 0.2) continue;
        std::string id = element.id;
        // `Range` is used with an upper bound that is left out: sides + 1 here allows the last
        // side, and 5 below allows voice 4.
        if (oneSide) id += "." + std::to_string(rng.Range(1, sides + 1));
        const int voice = rng.Range(1, 5);
        lines.push_back({time, engine::Format("{0:0.00},{1},{2},{3:0.00},{4}", time, movement, id, duration, voice)});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.time < b.time; });
    for (const Line& l : lines) text += l.text + "\n";
    return text;
}

}  // namespace museum::RizezOvorido
