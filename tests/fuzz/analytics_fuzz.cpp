// The session recorders' loaders: the analytics settings file (as the user's file) laid over a
// recorder's empty fields, the stored snapshot and queue of the tiling edition and the stored
// session records of the compass and pi editions read back.
// Whatever is read writes back a text that reads back the same; a queue read back holds only
// items with a row and an id.
#include "editions/analytics/analytics_settings.hpp"
#include "editions/analytics/apk_session_analytics.hpp"
#include "editions/analytics/ombrix_session_analytics.hpp"
#include "engine/base/json.hpp"
#include "fuzz_target.hpp"

namespace {

std::vector<fuzz::Seed> AnalyticsSeeds() {
    museum::QueuedSession q;
    q.id = "0123456789abcdef0123456789abcdef";
    q.row = museum::SessionRow{};
    q.row->session_id = q.id;
    museum::SessionQueue queue;
    queue.items = {q, std::nullopt, q};
    return {
        {"Settings", fuzz::FromText(R"({"Ombrix_SessionAnalytics": {"appId": "A", "allowedScenes": ["A", ""],
            "sheetEndpointUrl": "https://example.invalid/exec", "sheetSecret": "s", "sendFromEditor": true},
            "Apk_Analytics": {"sheetSecret": 5}})")},
        {"SettingsWrongType", fuzz::FromText(R"({"Ombrix_SessionAnalytics": {"allowedScenes": [1]}})")},
        {"SettingsNotAnObject", fuzz::FromText(R"({"Ombrix_SessionAnalytics": []})")},
        {"Snapshot", fuzz::FromText(engine::Json::ToJson(q, false))},
        {"Queue", fuzz::FromText(engine::Json::ToJson(queue, false))},
        {"QueueItemsWithoutRow", fuzz::FromText(R"({"items": [{"id": "x"}, {"id": "", "row": {}}, {"row": null}]})")},
        {"CompassRecord", fuzz::FromText(R"({"client_id":"c","duration_seconds":59,"mode_used":"both",
            "gis_chains_completed":2,"wf_scales_completed":1,"orientation_gag":true,"sky_toggled":false})")},
        {"PiRecord", fuzz::FromText(R"({"client_id":"c","duration_seconds":1,"funnel_full":true,"rain_min":10,
            "rain_max":50.5,"wind_min":-1e30,"wind_max":0,"digits_played":4,"launch_count":5})")},
        {"RowWithHugeCounts", fuzz::FromText(R"({"id": "x", "row": {"tab_main": 1e12, "demo_started": -3}})")},
    };
}

template <class T>
std::string Written(const T& record) {
    return engine::Json::ToJson(record, false);
}

// A stored record read back writes a text that reads back the same.
template <class T>
void ReadsBackTheSame(std::string_view text) {
    if (auto record = engine::Json::FromJson<T>(text)) {
        const std::string written = Written(*record);
        auto again = engine::Json::FromJson<T>(written);
        if (!again || Written(*again) != written) __builtin_trap();
    }
}

}  // namespace

ZELM_FUZZ_TARGET(analytics, AnalyticsSeeds) {
    const std::string_view text = fuzz::AsText(data, size);

    fuzz::ScratchFile(museum::AnalyticsSettings::UserFileName, data, size);
    museum::Ombrix_SessionAnalytics recorder;  // never attached: only its settings are used
    museum::AnalyticsSettings::FillEmptyFields(recorder, "Ombrix_SessionAnalytics", "[fuzz]");

    if (auto snapshot = museum::ReadQueuedSession(text)) {
        const std::string written = Written(*snapshot);
        auto again = museum::ReadQueuedSession(written);
        if (!again || Written(*again) != written) __builtin_trap();
    }
    const museum::SessionQueue queue = museum::ReadSessionQueue(text);
    for (const auto& item : queue.items)
        if (!item || !item->row || item->id.empty()) __builtin_trap();
    const std::string written = Written(queue);
    if (Written(museum::ReadSessionQueue(written)) != written) __builtin_trap();
    ReadsBackTheSame<museum::Apk_Analytics::SessionMetrics>(text);
    ReadsBackTheSame<museum::Apk_PiAnalytics::SessionMetrics>(text);
    museum::Apk_PiAnalytics pi;  // never attached: only its settings are used
    museum::AnalyticsSettings::FillEmptyFields(pi, "Apk_PiAnalytics", "[fuzz]");
    return 0;
}
