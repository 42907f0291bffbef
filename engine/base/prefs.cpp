/*
 * Holds the preferences in a map behind one mutex and mirrors them to a JSON file. Getters,
 * setters and Save() take the lock and then call load(), which reads the file on first use and
 * again when the persistent folder has changed. Changes only mark the store dirty; writing happens
 * in Save(), in the quit handler, or in load() before it leaves a folder with unsaved values.
 */
#include "engine/base/prefs.hpp"

#include <map>
#include <mutex>
#include <variant>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::Prefs {

namespace {
using Entry = std::variant<int, float, std::string>;
struct Store {
    std::recursive_mutex mutex;
    std::string loadedFrom;  // file the values came from; reloaded when the folder changes
    bool loaded = false;
    bool dirty = false;
    bool quitHooked = false;
    std::map<std::string, Entry> values;
};
Store& store() {
    static Store s;
    return s;
}

// The caller holds the lock. On failure the dirty flag stays set, so a later save or the quit
// handler tries again.
bool saveTo(Store& s, const std::string& path, std::string* error) {
    Json::Value j = Json::Value::object();
    for (const auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = *i;
        else if (auto* f = std::get_if<float>(&v)) j[k] = Json::FloatAsDouble(*f);
        else j[k] = std::get<std::string>(v);
    }
    std::string folder = Paths::DirectoryName(path);
    if (!folder.empty()) Directory::CreateDirectory(folder);
    std::string err;
    if (!Json::WriteFile(path, j, &err)) {
        if (error) *error = err;
        else if (DataFolder::FirstFailure(path)) Debug::LogWarning("[Prefs] Save failed: " + err);
        return false;
    }
    // Ends the run of failures for this file, so that the next one is logged again.
    DataFolder::Succeeded(path);
    s.dirty = false;
    return true;
}

// The caller holds the lock. While the path stays the same this costs only a comparison, so each
// access can afford it.
void load(Store& s) {
    std::string path = filePath();
    if (s.loaded && s.loadedFrom == path) return;
    // Has to come before the clear: a value set while the folder was /a is written to
    // /a/preferences.json before the file in /b is read.
    if (s.loaded && s.dirty) saveTo(s, s.loadedFrom, nullptr);
    s.values.clear();
    // Set before reading, so a missing or broken file leaves an empty store and is not tried again
    // on each access.
    s.loaded = true;
    s.dirty = false;
    s.loadedFrom = path;
    if (!File::Exists(path)) return;
    std::string err;
    auto j = Json::ReadFile(path, &err, Json::kMaxSettingsBytes);
    if (!j || !j->is_object()) {
        Debug::LogWarning("[Prefs] Could not read " + path + ": " + (j ? "not an object" : err));
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        const auto& v = it.value();
        // Whole numbers that fit an int stay ints; 3000000000 does not fit and becomes a float in
        // the next branch. Booleans, nulls, arrays and objects are passed over.
        if (v.is_number_integer() && std::in_range<int>(v.get<long long>())) s.values[it.key()] = v.get<int>();
        else if (v.is_number()) s.values[it.key()] = static_cast<float>(v.get<double>());
        else if (v.is_string()) s.values[it.key()] = v.get<std::string>();
    }
}

template <class T>
T get(const std::string& key, const T& def) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    // No conversion between types: a key stored as int 3 and asked for as a float gives the
    // default, not 3.0.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

void set(const std::string& key, Entry value) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // Load first, or the first load afterwards would clear the new value.
    load(s);
    s.values[key] = std::move(value);
    s.dirty = true;
    // The flag keeps the handler from being added again with each set.
    if (!s.quitHooked) {
        s.quitHooked = true;
        Application::quitting().add([] {
            if (store().dirty) Save();
        });
    }
}
}  // namespace

std::string filePath() { return Application::persistentDataPath() + "/preferences.json"; }

float GetFloat(const std::string& key, float def) { return get<float>(key, def); }
int GetInt(const std::string& key, int def) { return get<int>(key, def); }
std::string GetString(const std::string& key, const std::string& def) { return get<std::string>(key, def); }
void SetFloat(const std::string& key, float v) { set(key, v); }
void SetInt(const std::string& key, int v) { set(key, v); }
void SetString(const std::string& key, const std::string& v) { set(key, v); }

bool HasKey(const std::string& key) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    return s.values.count(key) > 0;
}

void DeleteKey(const std::string& key) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    // Removing an absent key changes nothing, so it causes no write.
    if (s.values.erase(key)) s.dirty = true;
}

void DeleteAll() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // Without this, deleting before the first access would have no effect: the next access would
    // read the old values back from the file.
    load(s);
    s.values.clear();
    s.dirty = true;
}

bool Save(std::string* error) {
    // Without `error` a failure is logged.
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // After this loadedFrom is the current path, so the save goes to the present folder even if it
    // changed since the last access.
    load(s);
    return saveTo(s, s.loadedFrom, error);
}

}  // namespace engine::Prefs
