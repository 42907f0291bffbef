// The cube-dance room's timeline: a JSON array of chord changes, read sorted by start frame,
// and the lookup of the entry current at a frame, which relies on that order.
#include <limits>

#include "fuzz_target.hpp"
#include "rooms/voices/cube_dance.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"

namespace {

std::vector<fuzz::Seed> TimelineSeeds() {
    return {
        {"TheWalk", fuzz::FromText(museum::cubedance::TimelineJson(museum::cubedance::Timeline()))},
        {"OutOfOrderAndEqual",
         fuzz::FromText(R"([{"startFrame":50,"type":"Min","root":2},{"startFrame":0},{"startFrame":50,"chord":"E"}])")},
        {"Extremes", fuzz::FromText(R"([{"startFrame":2147483647},{"startFrame":-2147483648,"root":-7,"type":"Aug"}])")},
        {"WrongTypes", fuzz::FromText(R"([{"startFrame":"x"},{"root":1.5},{"chord":[]}])")},
        {"NotAnArray", fuzz::FromText(R"({"items":[{"startFrame":0}]})")},
        {"DeepNesting", fuzz::FromText(std::string(5000, '[') + std::string(5000, ']'))},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(timeline, TimelineSeeds) {
    const museum::TimelineRead read = museum::ReadTimeline(fuzz::AsText(data, size));
    const auto& items = read.items;
    if (read.error != museum::TimelineRead::Error::None && !items.empty()) __builtin_trap();
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i - 1].startFrame > items[i].startFrame) __builtin_trap();
    // At every entry's start frame, and just before it, the lookup finds the last entry begun.
    for (const museum::TimelineEntry& e : items)
        for (long long f : {static_cast<long long>(e.startFrame), static_cast<long long>(e.startFrame) - 1}) {
            if (f < std::numeric_limits<int>::min()) continue;
            const int frame = static_cast<int>(f);
            const int at = museum::FindEntryIndex(items, frame);
            if (at >= 0 && items[at].startFrame > frame) __builtin_trap();
            if (at + 1 < static_cast<int>(items.size()) && items[at + 1].startFrame <= frame) __builtin_trap();
            museum::HamilMarnetController::GetNodeKey(e);
        }
    return 0;
}
