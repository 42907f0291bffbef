// Settings-like JSON files (the comfort settings, the autopilot's settings): read over the
// defaults; whatever is read writes back a file that reads back the same.
#include "engine/base/json.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "fuzz_target.hpp"
#include "services/autopilot/autopilot_manager.hpp"

namespace {

// Overlays each input on two default-constructed records, the comfort settings and the autopilot
// data, and traps if a record that was read does not survive being written and read again.
std::vector<fuzz::Seed> SettingsSeeds() {
    return {
        {"AllKeys", fuzz::FromText(engine::Json::ToJson(museum::SettingsData{}))},
        {"OneKey", fuzz::FromText(R"({"masterVolume": 0.3})")},
        {"WrongType", fuzz::FromText(R"({"masterVolume": "loud", "seatedMode": 1})")},
        {"HugeNumbers", fuzz::FromText(R"({"standingHeight": 1e400, "snapTurnAngle": -1e39})")},
        {"ByteOrderMarkAndNull", fuzz::FromText("\xEF\xBB\xBF{\"app_version\": null}")},
        {"Autopilot", fuzz::FromText(R"({"selectionMode": 1, "interval": 2.5, "rate": 9223372036854775807})")},
        {"Truncated", fuzz::FromText(R"({"masterVolume": 0.)")},
    };
}

// A refused text ends the check. Otherwise the record is written, read over fresh defaults and
// written again, and the two texts must match exactly, so a value that changes on its way through
// the file traps.
template <class T>
void roundTrip(std::string_view text) {
    T record;
    if (!engine::Json::Overlay(text, record)) return;
    const std::string written = engine::Json::ToJson(record);
    T again;
    if (!engine::Json::Overlay(written, again) || engine::Json::ToJson(again) != written) __builtin_trap();
}

}  // namespace

ZELM_FUZZ_TARGET(settings, SettingsSeeds) {
    std::string_view text = fuzz::AsText(data, size);
    // Drops a leading UTF-8 byte order mark before parsing. On shorter input substr returns what
    // there is, so no length check is needed.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    roundTrip<museum::SettingsData>(text);
    roundTrip<museum::AutopilotManager::Data>(text);
    return 0;
}
