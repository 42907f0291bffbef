// The hat work's timing files (shipped, or replaced by a user): whatever the text, every event
// read is valid (finite, sorted, of an element of its level), every skipped line was reported,
// and a movement's window holds only events inside it.
#include <cmath>

#include "fuzz_target.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"

namespace {

using museum::RizezOvorido::HatEvent;
using museum::RizezOvorido::HatTiming;

std::vector<fuzz::Seed> HatTimingSeeds() {
    return {
        {"Generated", fuzz::FromText(HatTiming::GenerateTest(4, 1))},
        {"SemicolonsAndDecimalCommas", fuzz::FromText("time;level;element;duration;voice\r\n1,5;2;H2;3,5;2\r\n")},
        {"BadLines", fuzz::FromText("start,1,H1,1\nnan,1,H1,1\n1,1,H1,inf\n2,3,KITE.0,1\n2,1,H1.7,1\n1,1,H1,1,7\n")},
        {"Sides", fuzz::FromText("0.5,4,K3.2,1.2\n1,5,HAT.13,0.25\n1,5,hat.2147483648,1\n-3,1,H1,2\n")},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(hat_timing, HatTimingSeeds) {
    const std::string_view text = fuzz::AsText(data, size);
    for (int movement : {0, 3}) {
        int reports = 0, skipped = 0;
        const std::vector<HatEvent> events =
            HatTiming::Parse(text, "fuzz.csv", movement, [&](const std::string&) { ++reports; }, skipped);
        if (skipped > reports) __builtin_trap();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const HatEvent& e = events[i];
            if (!std::isfinite(e.time) || e.time < 0 || !std::isfinite(e.duration) || !(e.duration > 0)) __builtin_trap();
            if (e.level < 1 || e.level > 5 || (movement > 0 && e.level != movement)) __builtin_trap();
            if (e.voice < 1 || e.voice > 4 || e.side < 0 || e.element.empty()) __builtin_trap();
            if (i > 0 && events[i - 1].time > e.time) __builtin_trap();
        }
        int disagreements = 0;
        for (const HatEvent& e : HatTiming::SelectMovement(events, 3, 10, 20, disagreements))
            if (e.time < 0 || e.time >= 10) __builtin_trap();
    }
    return 0;
}
