// Writes the hat work's timing files into a folder (the resources' "RizezOvorido/Hat"):
//   generate_hat_timing <folder>
// the five per-movement test files "HatMvt{m}_timing.csv", random but valid, made by the
// room's own generator with a fixed seed, and the single file of the whole recording
// "Chapeau_timing.csv": each movement's lines moved into its window of the recording and
// repeated every 15 s until the window is full (an event that would run past the window's end
// is left out), the level column holding the movement. Every file is read back with the
// room's reader; a report, or an event outside its movement's window, fails the build.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"

namespace {

using museum::RizezOvorido::HatEvent;
using museum::RizezOvorido::HatTiming;

constexpr int kSeed = 1;

bool Fail(const std::string& message) {
    std::fprintf(stderr, "generate_hat_timing: %s\n", message.c_str());
    return false;
}

// Reads a file back; false (with the first report) when anything is reported or skipped.
bool ReadsClean(const std::string& text, const std::string& name, int movementLevel, std::vector<HatEvent>& events) {
    std::string first;
    int skipped = 0;
    events = HatTiming::Parse(text, name, movementLevel, [&](const std::string& r) { if (first.empty()) first = r; },
                              skipped);
    if (!first.empty()) return Fail(name + " does not read back clean: " + first);
    return true;
}

bool Write(const std::string& folder, const std::string& name, const std::string& text) {
    if (!engine::File::WriteAllText(folder + "/" + name, text)) return Fail("cannot write " + folder + "/" + name);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_hat_timing <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::string all = engine::Format(
        "# TEST TIMING — the whole Hat work, movements I to V in their windows of the one recording — seed {0} — random but valid; replace with the real timing.\n",
        kSeed);
    all += "# Voice = instrument: 1 = Flute, 2 = Violin, 3 = Viola, 4 = Cello.\n";
    all += "# Columns: time (s, from the start of the recording), level = movement (1-5), element, duration (s), voice (1-4, optional).\n";
    all += "time,level,element,duration,voice\n";
    int perMovement[5] = {};
    for (int m = 1; m <= 5; ++m) {
        const std::string name = HatTiming::FileNameOf(m);
        const std::string text = HatTiming::GenerateTest(m, kSeed);
        std::vector<HatEvent> events;
        if (!ReadsClean(text, name, m, events) || !Write(folder, name, text)) return 1;
        const double start = HatTiming::DefaultMovementStart[static_cast<std::size_t>(m - 1)];
        const double end = HatTiming::DefaultMovementEnd[static_cast<std::size_t>(m - 1)];
        for (double offset = start; offset < end; offset += HatTiming::TestSpanSeconds)
            for (const HatEvent& e : events) {
                const double time = engine::RoundHalfEven(offset + e.time, 2);
                if (time + e.duration > end) continue;
                const std::string id = e.side > 0 ? engine::Format("{0}.{1}", e.element, e.side) : e.element;
                all += engine::Format("{0:0.00},{1},{2},{3:0.00},{4}\n", time, m, id, e.duration, e.voice);
                ++perMovement[m - 1];
            }
    }
    const std::string allName(HatTiming::AllFileName);
    std::vector<HatEvent> events;
    if (!ReadsClean(all, allName, 0, events)) return 1;
    for (int m = 1; m <= 5; ++m) {
        int disagreements = 0;
        HatTiming::SelectMovement(events, m, HatTiming::DefaultMovementStart[static_cast<std::size_t>(m - 1)],
                                  HatTiming::DefaultMovementEnd[static_cast<std::size_t>(m - 1)], disagreements);
        if (disagreements != 0) {
            Fail(engine::Format("{0}: {1} events disagree with the window of movement {2}", allName, disagreements, m));
            return 1;
        }
    }
    if (!Write(folder, allName, all)) return 1;
    std::printf("Hat timing: five movement files and %s with %d, %d, %d, %d and %d events\n", allName.c_str(),
                perMovement[0], perMovement[1], perMovement[2], perMovement[3], perMovement[4]);
    return 0;
}
