// The hat paths resource (shipped, or replaced in the resource folder): whatever the text, it is
// either refused with its reasons or read with at least one row, and never more than two reasons.
#include "fuzz_target.hpp"
#include "rooms/tilings/hat/hat_player.hpp"

namespace {

using museum::RizezOvorido::HatPlayer;

std::vector<fuzz::Seed> HatPathsSeeds() {
    return {
        {"Rows", fuzz::FromText(R"({"noteSecondsByLevel": [{"level": 1, "halfSide": 0.5, "apothem": 0.866, "side": 1}],
  "kiteNoteSeconds": [1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5]})")},
        {"NoRows", fuzz::FromText(R"({"kiteNoteSeconds": [1]})")},
        {"WrongTypes", fuzz::FromText(R"({"noteSecondsByLevel": [{"level": "one", "side": null}], "kiteNoteSeconds": 3})")},
        {"Huge", fuzz::FromText(R"({"noteSecondsByLevel": [{"level": 1, "side": 1e39}], "kiteNoteSeconds": [-1e300]})")},
        {"NotJson", fuzz::FromText("{ \"noteSecondsByLevel\": [")},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(hat_paths, HatPathsSeeds) {
    int reasons = 0;
    const auto file = HatPlayer::ParsePaths(fuzz::AsText(data, size), [&](const std::string&) { ++reasons; });
    if (file && (file->noteSecondsByLevel.empty() || reasons != 0)) __builtin_trap();
    if (!file && (reasons < 1 || reasons > 2)) __builtin_trap();
    return 0;
}
