/*
 * Finds the settings files, reads one recorder class's object from them and words failures without
 * quoting values. FillEmptyFields calls ReadSection per file, passes field errors through
 * WithoutValue and hands the reason to WarnOnce.
 */
#include "editions/analytics/analytics_settings.hpp"

#include <set>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/log.hpp"

namespace museum::AnalyticsSettings {

using namespace engine;

std::string DefaultFilePath() { return Paths::Combine(Paths::streamingAssetsPath(), DefaultFileName); }
std::string UserFilePath() { return Paths::Combine(Paths::persistentDataPath(), UserFileName); }

namespace detail {

bool ReadSection(const std::string& path, std::string_view className, Json::Value& out, std::string& why) {
    out = Json::Value::object();
    if (!File::Exists(path)) return true;
    std::string error;
    auto text = File::ReadAllText(path, &error, Json::kMaxSettingsBytes);
    if (!text) {
        // The file system's reason names the path and the size at most.
        why = error;
        return false;
    }
    std::string_view body = *text;
    // Some editors begin UTF-8 files with this three-byte mark, which is not part of the JSON. A
    // shorter body simply compares unequal.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    auto parsed = Json::Parse(body);
    if (!parsed) {
        // The parser's own message quotes the text it stopped at, which may be a secret.
        why = "not valid JSON";
        return false;
    }
    if (!parsed->is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto it = parsed->find(std::string(className));
    // A null entry counts as a missing one: success, with the empty object set at the top.
    if (it == parsed->end() || it->is_null()) return true;
    if (!it->is_object()) {
        why = std::string(className) + " is not an object";
        return false;
    }
    out = *it;
    return true;
}

std::string WithoutValue(const std::string& jsonError) {
    // A message such as "expected number, found abc" becomes "expected number"; one without the
    // marker passes unchanged.
    auto found = jsonError.find(", found ");
    return found == std::string::npos ? jsonError : jsonError.substr(0, found);
}

void WarnOnce(std::string_view logTag, const std::string& path, std::string_view className, const std::string& why) {
    static std::set<std::string> warned;
    // insert reports false for a pair already seen. The line break keeps path and class apart in
    // the joined key.
    if (!warned.insert(path + "\n" + std::string(className)).second) return;
    Debug::LogWarning(std::string(logTag) + " settings file not used (" + why + "): " + path + ".");
}

}  // namespace detail

}  // namespace museum::AnalyticsSettings
