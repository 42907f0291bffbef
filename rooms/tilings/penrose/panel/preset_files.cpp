/*
 * Turns preset lists into JSON and back, and keeps the visitor's file from being lost on the way.
 * ReadUserFile sorts what it meets into missing, parsed, unparsable or failed, and LoadUser and
 * SaveUser act on that result: an unparsable file is copied aside, a failed read marks the list as
 * unread. SaveUser has to settle that mark by reading again before it writes. Defaults and user
 * file go through the same Parse, so the same entries are dropped from both.
 */
#include "rooms/tilings/penrose/panel/preset_files.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"

namespace museum::RizezOvorido {

namespace {
constexpr const char* kTag = "[RizezOvoridoPresets] ";
// One limit for the size test, the read and the copy, so a file that passes one is not cut by
// another.
constexpr std::size_t kMaxFileBytes = engine::Json::kMaxSettingsBytes;
}  // namespace

ProjectionMode RizezOvoridoPreset::Mode() const {
    for (ProjectionMode m : {ProjectionMode::Plane, ProjectionMode::Cylinder, ProjectionMode::Sphere,
                             ProjectionMode::PlaneVertical})
        if (projectionMode == EnumName(m)) return m;
    // Not a known name, so the text is tried as a number. "2" is taken; "7" is out of range, and
    // "2x" leaves a character unread, so both end as the vertical plane. So does "plane", since
    // names must match in case.
    int n = -1;
    const char* b = projectionMode.data();
    const char* e = b + projectionMode.size();
    auto [end, ec] = std::from_chars(b, e, n);
    if (!projectionMode.empty() && ec == std::errc() && end == e && n >= 0 && n <= 3)
        return static_cast<ProjectionMode>(n);
    return ProjectionMode::PlaneVertical;
}

const RizezOvoridoPreset* RizezOvoridoPresetList::Find(int slot) const {
    for (const RizezOvoridoPreset& p : presets)
        if (p.slot == slot) return &p;
    return nullptr;
}

std::string RizezOvoridoPresetFiles::UserFolder() { return engine::Paths::persistentDataPath() + "/" + FolderName; }
std::string RizezOvoridoPresetFiles::UserFile() { return UserFolder() + "/" + FileName; }

// Null and an empty list differ for the callers: an empty "presets" array parses to an empty list,
// while a missing one gives null.
std::optional<RizezOvoridoPresetList> RizezOvoridoPresetFiles::Parse(std::string_view json, const std::string& source) {
    std::string error;
    std::optional<engine::Json::Value> j = engine::Json::Parse(json, &error);
    if (!j) {
        engine::Debug::LogWarning(std::string(kTag) + "Unreadable " + source + ": " + error);
        return std::nullopt;
    }
    if (!j->is_object()) return std::nullopt;
    auto it = j->find("presets");
    if (it == j->end() || !it->is_array()) {
        if (it != j->end() && !it->is_null()) {
            engine::Debug::LogWarning(std::string(kTag) + "Unreadable " + source + ": presets: expected a list");
        }
        return std::nullopt;
    }
    // A null entry is a missing preset, not a fresh one.
    engine::Json::Value kept = engine::Json::Value::array();
    // For a null followed by a preset of slot 3, the list ends up with slot 3 alone.
    for (const auto& p : *it)
        if (!p.is_null()) kept.push_back(p);
    *it = std::move(kept);
    RizezOvoridoPresetList list;
    if (!engine::Json::Overlay(*j, list, &error)) {
        engine::Debug::LogWarning(std::string(kTag) + "Unreadable " + source + ": " + error);
        return std::nullopt;
    }
    // Slots 0 and 6 go, but two presets of one slot both stay; Find then returns the first.
    std::erase_if(list.presets, [](const RizezOvoridoPreset& p) { return p.slot < 1 || p.slot > SlotCount; });
    return list;
}

std::string RizezOvoridoPresetFiles::ToJson(RizezOvoridoPresetList& list) {
    list.version = Version;
    // The sort is stable, so of two presets with one slot the same one stays first, and Find gives
    // the same answer after a reload.
    std::stable_sort(list.presets.begin(), list.presets.end(),
                     [](const RizezOvoridoPreset& a, const RizezOvoridoPreset& b) { return a.slot < b.slot; });
    return engine::Json::ToJson(list);
}

RizezOvoridoPresetList RizezOvoridoPresetFiles::LoadDefaults() {
    std::optional<std::string> text = engine::Resources::LoadText(DefaultsResource);
    if (!text) {
        engine::Debug::LogWarning(std::string(kTag) + "Resources/" + DefaultsResource +
                                  ".json not found: Reset View state used.");
        return {};
    }
    // Defaults that cannot be parsed count as no defaults, so a caller need not handle failure.
    return Parse(*text, "default presets").value_or(RizezOvoridoPresetList{});
}

RizezOvoridoPresetFiles::Read RizezOvoridoPresetFiles::ReadUserFile(const std::string& path,
                                                                     RizezOvoridoPresetList& out, std::string& error) {
    // Anything at the path counts as the file: what cannot be read there is never replaced unread.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Read::Missing;
    std::optional<std::uintmax_t> size = engine::File::Size(path);
    // Tested before reading, so that a file that is too large counts as unparsable and is copied
    // aside, not as a failed read. When the size is unknown, the read decides.
    if (size && *size > kMaxFileBytes) {
        engine::Debug::LogWarning(std::string(kTag) + "Unreadable " + path + ": too large (" + std::to_string(*size) +
                                  " bytes, at most " + std::to_string(kMaxFileBytes) + ")");
        return Read::Unparsable;
    }
    std::optional<std::string> text = engine::File::ReadAllText(path, &error, kMaxFileBytes);
    if (!text) return Read::Failed;
    std::optional<RizezOvoridoPresetList> list = Parse(*text, path);
    if (!list) return Read::Unparsable;
    // The caller's list is written only here; the other results leave it as it was.
    out = std::move(*list);
    return Read::Parsed;
}

bool RizezOvoridoPresetFiles::CopyAside(const std::string& path, std::string& error) {
    const std::string bad = path + ".bad";
    std::optional<std::string> text = engine::File::ReadPrefix(path, kMaxFileBytes, &error);
    if (!text) return false;
    // The same bad file met again at the next visit is already there.
    if (engine::File::ReadAllText(bad, nullptr, kMaxFileBytes) == text) return true;
    return engine::File::WriteAllText(bad, *text, &error);
}

RizezOvoridoPresetList RizezOvoridoPresetFiles::LoadUser() {
    const std::string path = UserFile();
    RizezOvoridoPresetList list;
    std::string error;
    switch (ReadUserFile(path, list, error)) {
        // A missing file leaves the list untouched, hence empty, so both cases can return it.
        case Read::Missing:
        case Read::Parsed:
            return list;
        case Read::Unparsable:
            if (!CopyAside(path, error))
                engine::Debug::LogWarning(std::string(kTag) + "Cannot read " + path + ": " + error);
            return {};
        case Read::Failed:
            break;
    }
    engine::Debug::LogWarning(std::string(kTag) + "Cannot read " + path + ": " + error);
    RizezOvoridoPresetList unread;
    unread.unreadFile = true;
    return unread;
}

bool RizezOvoridoPresetFiles::SaveUser(RizezOvoridoPresetList& list) {
    const std::string path = UserFile();
    std::string error;
    // The file could not be read at load time, so what it holds now must be known before it is
    // replaced.
    if (list.unreadFile) {
        RizezOvoridoPresetList onDisk;
        switch (ReadUserFile(path, onDisk, error)) {
            case Read::Failed:
                engine::Debug::LogError(std::string(kTag) + "Cannot write " + path + ": " + error);
                return false;
            case Read::Unparsable:
                if (!CopyAside(path, error)) {
                    engine::Debug::LogError(std::string(kTag) + "Cannot write " + path + ": " + error);
                    return false;
                }
                break;
            case Read::Parsed:
                // The list in memory wins. If it holds slot 2 and the file holds 1 and 2, slot 1
                // is taken from the file and its slot 2 is left out.
                for (RizezOvoridoPreset& p : onDisk.presets)
                    if (!list.Find(p.slot)) list.presets.push_back(std::move(p));
                break;
            case Read::Missing:
                break;
        }
        // Cleared even if the write below fails: the file's presets are merged by now, and a
        // second merge is not needed. The early returns above keep the mark, so the next save
        // tries again.
        list.unreadFile = false;
    }
    // The folder comes first, since the file is written into it; if that fails, the write is not
    // tried.
    if (!engine::Directory::CreateDirectory(UserFolder(), &error) ||
        !engine::File::WriteAllText(path, ToJson(list), &error)) {
        engine::Debug::LogError(std::string(kTag) + "Cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace museum::RizezOvorido
