/*
 * Finds shipped files under a list of root folders and turns them into typed objects through
 * registered loaders. One state behind a mutex holds the roots, the loaders and a cache of weak
 * pointers. LoadAny copies what it needs under the lock, searches the disk and runs the loader
 * without it, then locks again to remember the result. LoadFile takes a real file path and uses
 * neither roots nor cache.
 */
#include "engine/base/resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"

namespace fs = std::filesystem;

namespace engine::Resources {

namespace {
// Copied out of the map before use, so a loader runs without the lock and a registration made
// meanwhile cannot pull it away.
struct Loader {
    std::vector<std::string> extensions;
    AnyLoader load;
};
struct State {
    std::mutex mutex;
    // No value means not worked out yet, which differs from a list set to empty: that one finds
    // nothing.
    std::optional<std::vector<std::string>> roots;
    std::map<std::type_index, Loader> loaders;
    // The type is part of the key, so one path can be loaded as two types. Weak pointers leave the
    // lifetime to the callers; an expired entry stays until it is replaced or cleared.
    std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> cache;
};
State& state() {
    static State s;
    return s;
}

std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The start may equal the size after a trailing colon; that last part is empty and dropped.
    // "a::b:" gives "a" and "b".
    while (start <= list.size()) {
        std::size_t c = list.find(':', start);
        std::string_view part = list.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start);
        if (!part.empty()) out.emplace_back(part);
        if (c == std::string_view::npos) break;
        start = c + 1;
    }
    return out;
}

std::vector<std::string> defaultRoots() {
    // An empty variable counts as unset and leaves the build's list in force.
    if (const char* e = std::getenv("ZELM_RESOURCES"); e && *e) return split(e);
#ifdef ZELM_DEFAULT_RESOURCES
    return split(ZELM_DEFAULT_RESOURCES);
#else
    return {"resources"};
#endif
}

// A resource path names something under a root: relative, without "." or ".." elements.
bool safeRelative(std::string_view p) {
    if (p.empty() || p.front() == '/') return false;
    // Whole elements are compared, so "a..b" passes and "a/../b" does not.
    for (const auto& part : fs::path(p))
        if (part == ".." || part == ".") return false;
    return true;
}

bool ciEqual(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal reads as many characters of b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> findIn(const std::vector<std::string>& rootList, std::string_view path,
                                  const std::vector<std::string>& extensions) {
    if (!safeRelative(path)) return std::nullopt;
    std::string folder = Paths::DirectoryName(path);
    // The requested name keeps its dots, while a file loses only its last extension: "Level4.1_En"
    // matches "Level4.1_En.ogg", but "x.md" does not match the file "x.md".
    std::string base = Paths::FileName(path);
    for (const auto& root : rootList) {
        std::string dir = folder.empty() ? root : root + "/" + folder;
        if (!Directory::Exists(dir)) continue;
        std::vector<std::string> files = Directory::GetFiles(dir);
        if (extensions.empty()) {
            for (const auto& f : files)
                if (Paths::FileNameWithoutExtension(f) == base) return f;
        } else {
            // Extensions form the outer loop, so their order decides and not that of the folder
            // listing.
            for (const auto& ext : extensions)
                for (const auto& f : files)
                    if (Paths::FileNameWithoutExtension(f) == base && ciEqual(Paths::Extension(f), ext)) return f;
        }
    }
    return std::nullopt;
}
}  // namespace

std::vector<std::string> roots() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.roots) s.roots = defaultRoots();
    // Returned as a copy, so callers can walk the list without holding the lock.
    return *s.roots;
}

void setRoots(std::vector<std::string> folders) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.roots = std::move(folders);
    // Cached objects may come from the old folders, and LoadAny would go on returning them.
    // Objects that callers hold stay valid.
    s.cache.clear();
}

void resetRoots() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The next use works the list out again, reading the environment variable anew.
    s.roots.reset();
    s.cache.clear();
}

const std::vector<std::string>& textExtensions() {
    static const std::vector<std::string> e{".md", ".txt", ".json", ".csv", ".xml", ".yaml", ".yml", ".html", ".bytes"};
    return e;
}

std::optional<std::string> Find(std::string_view path, const std::vector<std::string>& extensions) {
    // roots() locks and unlocks by itself, so this must not be called with the mutex held.
    return findIn(roots(), path, extensions);
}

std::optional<std::string> LoadText(std::string_view path) {
    auto file = Find(path, textExtensions());
    if (!file) return std::nullopt;
    return File::ReadAllText(*file);
}

std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path) {
    // No extensions are given, so the first file with a matching name is taken, whatever its type.
    auto file = Find(path);
    if (!file) return std::nullopt;
    return File::ReadAllBytes(*file);
}

std::vector<std::string> List(std::string_view folder) {
    // The set sorts and merges: "a.md" and "a.txt", or the same file under two roots, give one
    // entry "a".
    std::set<std::string> names;
    // An empty folder means the roots themselves; safeRelative refuses empty paths, hence the
    // separate test.
    if (!folder.empty() && !safeRelative(folder)) return {};
    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (const auto& root : roots())
        for (const auto& f : Directory::GetFiles(folder.empty() ? root : root + "/" + std::string(folder)))
            names.insert(prefix + Paths::FileNameWithoutExtension(f));
    return {names.begin(), names.end()};
}

void RegisterLoader(std::type_index type, std::vector<std::string> extensions, AnyLoader loader) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.loaders[type] = Loader{std::move(extensions), std::move(loader)};
    // Objects made by a former loader are forgotten, so the next load uses the new one. The erase
    // returns the following entry, which keeps the iterator valid.
    for (auto it = s.cache.begin(); it != s.cache.end();)
        it = it->first.first == type ? s.cache.erase(it) : std::next(it);
}

bool HasLoader(std::type_index type) {
    // Text has a built-in loader and needs no registration.
    if (type == std::type_index(typeid(TextAsset))) return true;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.loaders.count(type) > 0;
}

namespace {
// The loader of a type (text has its own); false when the type has none. Takes the lock.
bool loaderFor(State& s, std::type_index type, Loader& loader) {
    // Reads the map with the mutex already held by the caller. Registered loaders come first, so
    // one registered for TextAsset replaces the built-in one.
    if (auto it = s.loaders.find(type); it != s.loaders.end()) {
        loader = it->second;
        return true;
    }
    if (type != std::type_index(typeid(TextAsset))) return false;
    loader.extensions = textExtensions();
    loader.load = [](const std::string& file) -> std::shared_ptr<void> {
        auto text = File::ReadAllText(file);
        if (!text) return nullptr;
        return std::make_shared<TextAsset>(TextAsset{Paths::FileNameWithoutExtension(file), std::move(*text)});
    };
    return true;
}
}  // namespace

std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path) {
    auto& s = state();
    Loader loader;
    std::vector<std::string> rootList;
    {
        std::lock_guard lock(s.mutex);
        // An entry whose object has been released fails to lock, and the resource is loaded
        // afresh.
        if (auto it = s.cache.find({type, std::string(path)}); it != s.cache.end())
            if (auto live = it->second.lock()) return live;
        if (!loaderFor(s, type, loader)) return nullptr;
        // Repeats what roots() does, because calling it here would lock the same non-recursive
        // mutex twice.
        if (!s.roots) s.roots = defaultRoots();
        rootList = *s.roots;
    }
    auto file = findIn(rootList, path, loader.extensions);
    if (!file) return nullptr;
    // Runs without the lock, so a loader may itself load other resources.
    std::shared_ptr<void> made = loader.load(*file);
    // Failures are not remembered, so a file added later is found by the next call.
    if (made) {
        std::lock_guard lock(s.mutex);
        s.cache[{type, std::string(path)}] = made;
    }
    return made;
}

std::shared_ptr<void> LoadFile(std::type_index type, const std::string& file, std::string* error) {
    auto& s = state();
    Loader loader;
    {
        std::lock_guard lock(s.mutex);
        if (!loaderFor(s, type, loader)) {
            if (error) *error = "No loader for this kind of file: " + file;
            return nullptr;
        }
    }
    // Includes the dot, and is empty for a file without an extension.
    std::string ext = Paths::Extension(file);
    bool known = std::any_of(loader.extensions.begin(), loader.extensions.end(),
                             [&](const std::string& e) { return ciEqual(e, ext); });
    if (!known) {
        if (error) *error = "Unsupported file type \"" + ext + "\": " + file;
        return nullptr;
    }
    // The cache is not consulted, so each call that gets here runs the loader again.
    std::shared_ptr<void> made = loader.load(file);
    // Drops the dot for the message, ".ogg" becoming "ogg". The empty case is handled apart
    // because substr(1) throws on an empty string.
    if (!made && error) *error = "The file could not be read as a " + (ext.empty() ? std::string("file") : ext.substr(1)) + " file: " + file;
    return made;
}

}  // namespace engine::Resources
