/*
 * Works out the folders the application reads and writes, and splits or joins path strings. A
 * folder getter returns its override when one is set, and otherwise derives a default from the
 * environment, the build or the persistent folder. The overrides share one static struct, but the
 * persistent folder is held by Application, so moving it also moves the defaults built on it.
 */
#include "engine/base/paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/application.hpp"

namespace fs = std::filesystem;

namespace engine::Paths {

namespace {
struct Folders {
    std::string data, streaming, cache, documents;
};
Folders& folders() {
    static Folders f;
    return f;
}
// An unset variable and one set to nothing both come back empty, so callers need a single test.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}
// Without HOME the temporary folder stands in; an empty string would turn "/.cache/zelm" into a
// path at the file system root.
std::string home() {
    std::string h = env("HOME");
    return h.empty() ? fs::temp_directory_path().string() : h;
}
// Whether the persistent folder is the default one, or was set by an option or a test.
bool persistentIsDefault() {
    std::string def = env("XDG_DATA_HOME");
    def = def.empty() ? home() + "/.local/share/zelm" : def + "/zelm";
    // This is a plain text comparison: with XDG_DATA_HOME=/d only "/d/zelm" counts as the default.
    return Application::persistentDataPath() == def;
}
}  // namespace

std::string persistentDataPath() {
    std::string p = Application::persistentDataPath();
    // The error code keeps a failed check or creation from throwing. The path is returned either
    // way, so a failure shows up when the folder is used.
    std::error_code ec;
    if (!fs::is_directory(p, ec)) fs::create_directories(p, ec);
    return p;
}

std::string dataPath() {
    if (!folders().data.empty()) return folders().data;
    return Application::persistentDataPath() + "/Data";
}

std::string streamingAssetsPath() {
    if (!folders().streaming.empty()) return folders().streaming;
    std::string e = env("ZELM_STREAMING");
    if (!e.empty()) return e;
#ifdef ZELM_DEFAULT_STREAMING
    return ZELM_DEFAULT_STREAMING;
#else
    return "streaming";
#endif
}

std::string temporaryCachePath() {
    if (!folders().cache.empty()) return folders().cache;
    // A persistent folder that was set takes the cache with it, so such a run leaves the user's
    // usual cache alone.
    if (!persistentIsDefault()) return Application::persistentDataPath() + "/Cache";
    std::string x = env("XDG_CACHE_HOME");
    return x.empty() ? home() + "/.cache/zelm" : x + "/zelm";
}

std::string documentsPath() {
    if (!folders().documents.empty()) return folders().documents;
    if (!persistentIsDefault()) return Application::persistentDataPath() + "/Documents";
    return home() + "/Documents";
}

void setPersistentDataPath(std::string p) { Application::setPersistentDataPath(std::move(p)); }
void setDataPath(std::string p) { folders().data = std::move(p); }
void setStreamingAssetsPath(std::string p) { folders().streaming = std::move(p); }
void setTemporaryCachePath(std::string p) { folders().cache = std::move(p); }
void setDocumentsPath(std::string p) { folders().documents = std::move(p); }

std::string Combine(std::string_view a, std::string_view b) {
    // An empty first part adds no slash, which would make the result absolute: "" and "x" give
    // "x".
    if (a.empty() || (!b.empty() && b.front() == '/')) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string FileName(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Extension(std::string_view path) {
    std::string name = FileName(path);
    std::size_t dot = name.find_last_of('.');
    // A dot in front marks a hidden file, not an extension: ".profile" has none, while "a.tar.gz"
    // has ".gz".
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot);
}

std::string FileNameWithoutExtension(std::string_view path) {
    std::string name = FileName(path);
    std::size_t dot = name.find_last_of('.');
    // Same test as in Extension, so this name plus the extension gives the whole file name again.
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string DirectoryName(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    // For "/b.txt" the slash is itself the folder; cutting before it would give "", which means no
    // folder.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FullPath(std::string_view path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    // Works on the text alone: "/a/x/../b" becomes "/a/b" without following links or needing the
    // file to exist.
    return p.lexically_normal().string();
}

}  // namespace engine::Paths
