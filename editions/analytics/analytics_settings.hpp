#pragma once
// Where the session recorders of the phone editions find their endpoints, identifiers and
// secrets: never in a scene or in code, but in one settings file shipped in the streaming
// folder, "AnalyticsSettings_default.json" (every endpoint and secret empty, so the editions
// ship sending nothing), overlaid by "AnalyticsSettings_user.json" in the persistent folder,
// which the user writes to turn sending on. The app never writes either file.
//
// Each file holds one object per recorder class, keyed by the class name, with the
// recorder's own field names:
//
//   { "Ombrix_SessionAnalytics": { "sheetEndpointUrl": "https://...", "sheetSecret": "..." } }
//
// The files fill only the fields that the scene (or a test) left empty; a value that is set
// is never overridden. A file that cannot be read, is not a JSON object, or holds a value of
// the wrong type for the recorder is named in one warning per run and the files fill nothing,
// so the recorder keeps what it had: nothing is sent on a damaged file. Warnings name the
// file and the key, never a value read from it.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/json.hpp"

namespace museum::AnalyticsSettings {

inline constexpr const char* DefaultFileName = "AnalyticsSettings_default.json";
inline constexpr const char* UserFileName = "AnalyticsSettings_user.json";

std::string DefaultFilePath();  // in the streaming folder
std::string UserFilePath();     // in the persistent data folder

namespace detail {
// The object of `className` in the file at `path`: an empty object when the file or the
// class's entry is missing; false with the reason (no value of the file in it) when the
// file is unreadable, too large, not JSON or not an object, or the entry is not an object.
bool ReadSection(const std::string& path, std::string_view className, engine::Json::Value& out, std::string& why);
// The reason of a failed read, without the value found (it could be a secret).
std::string WithoutValue(const std::string& jsonError);
// One warning per file, class and run.
void WarnOnce(std::string_view logTag, const std::string& path, std::string_view className, const std::string& why);

template <class F>
bool IsEmptyValue(const F& field) {
    if constexpr (std::is_same_v<F, bool>) return !field;
    else if constexpr (requires { field.empty(); }) return field.empty();
    else return false;
}
}  // namespace detail

// Fills the empty fields of `record` (a record with ZELM_FIELDS) from the files' object of
// `className`; `logTag` begins the warning ("[Ombrix_SessionAnalytics]").
template <class T>
void FillEmptyFields(T& record, std::string_view className, std::string_view logTag) {
    engine::Json::Value merged = engine::Json::Value::object();
    for (const std::string& path : {DefaultFilePath(), UserFilePath()}) {
        engine::Json::Value section;
        std::string why;
        if (!detail::ReadSection(path, className, section, why)) {
            detail::WarnOnce(logTag, path, className, why);
            return;
        }
        std::as_const(record).Fields([&](const char* key, const auto& field) {
            if (!why.empty()) return;
            auto it = section.find(key);
            if (it == section.end()) return;
            std::decay_t<decltype(field)> probe{};
            std::string error;
            if (!engine::Json::Overlay(*it, probe, &error))
                why = std::string(key) + ": " + detail::WithoutValue(error);
        });
        if (!why.empty()) {
            detail::WarnOnce(logTag, path, className, why);
            return;
        }
        for (auto it = section.begin(); it != section.end(); ++it) merged[it.key()] = it.value();
    }
    record.Fields([&](const char* key, auto& field) {
        auto it = merged.find(key);
        if (it != merged.end() && detail::IsEmptyValue(field)) engine::Json::Overlay(*it, field);
    });
}

}  // namespace museum::AnalyticsSettings
