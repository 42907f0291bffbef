// The Penrose recorded work's timing files (shipped with the room, or dropped into a demo
// slot): whatever the text, every event read is valid (a finite time of at least 0, star 0
// to 5, a ring, a finite duration above 0, a voice 0 to 6, a line of the text), the events
// are sorted, and every row left out was counted.
#include <algorithm>
#include <cmath>

#include "fuzz_target.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

namespace {

namespace Timing = museum::RizezOvorido::RizezOvoridoWorkTiming;
using museum::RizezOvorido::RizezOvoridoInstrument;
using museum::RizezOvorido::RizezOvoridoWorkEvent;

std::vector<fuzz::Seed> WorkTimingSeeds() {
    return {
        {"HeaderAndRows", fuzz::FromText("time,star,path,duration,voice\n0,0,A,4.087,1\n4.337,0,B,2.694,1\n")},
        {"SemicolonsAndDecimalCommas", fuzz::FromText("TIME;STAR;PATH\r\n0,5;3;b;2,5;4\r\n14,533;1;A;4,087;1\r\n")},
        {"BadRows", fuzz::FromText("x\nsoon,1,A\nnan,1,A\n1e999,1,A\n1,6,A\n1,2,E\n1,2,\n1,2,A,inf,7\n1,2,A,-1,x\n")},
        {"EqualTimes", fuzz::FromText("2,1,B\n2,2,C,,3\n-0,3,D,1e-300\n#c\n\n2,4,Dzz,1e308,6\n")},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(work_timing, WorkTimingSeeds) {
    const std::string_view text = fuzz::AsText(data, size);
    const Timing::Result r = Timing::Read(text);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (static_cast<long>(r.events.size()) + r.malformed > lines || r.fallbacks > static_cast<int>(r.events.size()))
        __builtin_trap();
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const RizezOvoridoWorkEvent& e = r.events[i];
        if (!std::isfinite(e.time) || e.time < 0 || e.star < 0 || e.star > 5) __builtin_trap();
        if (RizezOvoridoInstrument::LetterOf(e.ring) == '?') __builtin_trap();
        if (!std::isfinite(e.duration) || !(e.duration > 0)) __builtin_trap();
        if (e.voice < 0 || e.voice > Timing::VoiceCount || (e.voice != 0 && !e.invalidVoice.empty())) __builtin_trap();
        if (e.sourceLine < 1 || e.sourceLine > lines) __builtin_trap();
        if (i > 0 && r.events[i - 1].time > e.time) __builtin_trap();
        (void)e.ToString();
    }
    return 0;
}
