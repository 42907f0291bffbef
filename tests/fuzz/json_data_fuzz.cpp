// The chord data set: its JSON text, its binary copy beside it, and the check of what was read.
#include "fuzz_target.hpp"
#include "rooms/orbifold/orbifold_states_cache.hpp"
#include "rooms/orbifold/orbifold_states_json.hpp"

namespace {

const char* kSmall =
    R"({"states":[{"id":0,"notes":[0,4,7,11],"full":"Cmaj7","simple":"s0","coord4D_centered":[-5,-1,2,6],)"
    R"("neighbors":[1]},{"id":1,"notes":[0,4,7,10],"full":"C7","simple":"s1","coord4D_centered":[-5,-1,2,5]}]})";

std::vector<fuzz::Seed> DataSetSeeds() {
    std::vector<museum::OrbifoldState> states;
    museum::ReadOrbifoldStates(kSmall, states);
    fuzz::Bytes withCache = fuzz::FromText(kSmall);
    // The binary copy follows the text after a zero byte, as the harness splits them.
    withCache.push_back(0);
    auto cache = museum::states_cache::Write(states, kSmall);
    withCache.insert(withCache.end(), cache.begin(), cache.end());
    return {
        {"TwoStates", fuzz::FromText(kSmall)},
        {"TwoStatesWithTheirBinaryCopy", withCache},
        {"NoStates", fuzz::FromText(R"({"states":[]})")},
        {"WrongTypes", fuzz::FromText(R"({"states":[{"id":"0","notes":{"a":1}}]})")},
        {"DeepNesting", fuzz::FromText(std::string(5000, '[') + std::string(5000, ']'))},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(json_data, DataSetSeeds) {
    // Text, then (after the first zero byte, if any) the bytes of a binary copy.
    std::string_view all = fuzz::AsText(data, size);
    const std::size_t zero = all.find('\0');
    const std::string text(all.substr(0, zero));
    std::vector<museum::OrbifoldState> states;
    if (zero != std::string_view::npos) {
        std::span<const std::uint8_t> cache(data + zero + 1, size - zero - 1);
        if (museum::states_cache::Read(cache, text, states) == museum::states_cache::ReadResult::Ok)
            museum::CheckOrbifoldStates(states);
        states.clear();
    }
    if (museum::ReadOrbifoldStates(text, states).kind == museum::StatesReadResult::Kind::Ok) {
        museum::CheckOrbifoldStates(states);
        // What was read writes a copy that reads back the same.
        auto copy = museum::states_cache::Write(states, text);
        std::vector<museum::OrbifoldState> again;
        if (museum::states_cache::Read(copy, text, again) != museum::states_cache::ReadResult::Ok ||
            again.size() != states.size())
            __builtin_trap();
    }
    return 0;
}
