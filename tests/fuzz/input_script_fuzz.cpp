// Input scripts replayed by --input-script.
#include "engine/input/input_script.hpp"
#include "fuzz_target.hpp"

namespace {
// Feeds each input to the script parser as text and traps if a script that parses has an entry
// whose frame is lower than the one before it. A refused text passes.
std::vector<fuzz::Seed> InputScriptSeeds() {
    return {
        {"Keys", fuzz::FromText("# a walk\n10 key down W\n40 key up W\n41 type hello\n")},
        {"Mouse", fuzz::FromText("5 mouse move 100 200\n6 mouse down left\n7 mouse up left\n8 scroll -2.5\n")},
        {"Touch", fuzz::FromText("1 touch down 0 10 10\n2 touch move 0 20 20\n3 touch up 0\n4 focus lost\n")},
        {"Bad", fuzz::FromText("-1 key down\n99999999999999999999 key up X\nframe\n")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(input_script, InputScriptSeeds) {
    std::string error;
    auto script = engine::InputScript::Parse(fuzz::AsText(data, size), error);
    // Equal frames pass: 10, 40, 40 is in order, while 40 then 10 traps.
    if (script)
        for (std::size_t i = 1; i < script->entries.size(); ++i)
            if (script->entries[i].frame < script->entries[i - 1].frame) __builtin_trap();
    return 0;
}
