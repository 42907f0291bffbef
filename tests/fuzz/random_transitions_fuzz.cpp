// The tiling room's random transition table: any text either gives no table or a table whose
// every entry can be looked up and picked from.
#include "fuzz_target.hpp"
#include "rooms/tilings/penrose/playback/random_transitions.hpp"

namespace {

using T = museum::RizezOvorido::RizezOvoridoRandomTransitions;

// Reads each input as a transition table and, when one comes back, runs the lookup, the pick and
// the key helpers on its entries. It traps on an empty table, a table returned with a failure
// reason, an entry that cannot be found by its own keys, or a pick from outside the entry.
std::vector<fuzz::Seed> TableSeeds() {
    return {
        {"OneEntry", fuzz::FromText(R"({"version": 1, "entries": [{"tour": "3B", "lastElement": "3B7", "lastTile": 4,)"
                                    R"( "candidates": [{"tile": 1, "tour": "4A", "element": "4A1", "dist": 0.5},)"
                                    R"( {"tile": 2, "tour": "2C", "element": "2C1", "dist": 0.5}]}]})")},
        {"NoEntries", fuzz::FromText(R"({"version": 1, "entries": []})")},
        {"OtherVersion", fuzz::FromText(R"({"version": 9, "entries": [{}]})")},
        {"WrongTypes", fuzz::FromText(R"({"version": "1", "entries": {"tour": 3}})")},
        {"HugeDistances", fuzz::FromText(R"({"entries": [{"candidates": [{"dist": 1e308}, {"dist": -1e308}]}]})")},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(random_transitions, TableSeeds) {
    T::ReadFailure why = T::ReadFailure::None;
    const std::optional<T::Table> table = T::Read(fuzz::AsText(data, size), why);
    if (!table) return 0;
    if (table->entries.empty() || why != T::ReadFailure::None) __builtin_trap();
    for (const T::Entry& e : table->entries) {
        // Any non-null result passes, so two entries may share the same tour and last element.
        if (T::Find(&*table, e.tour, e.lastElement) == nullptr) __builtin_trap();
        int ties = 0;
        // 1.0 and -1.0 lie outside the usual range of 0 up to but not including 1, so the pick
        // must stay within the candidates even then.
        for (double r : {0.0, 0.999999, 1.0, -1.0}) {
            const T::Candidate* c = T::Pick(&e, {}, 0.05, [r] { return r; }, ties);
            if (c && (c < e.candidates.data() || c >= e.candidates.data() + e.candidates.size())) __builtin_trap();
        }
        int star = 0;
        char letter = '?';
        T::TryParseTourKey(e.tour, star, letter);
        T::SortKey(e.tour);
    }
    return 0;
}
