/*
 * Clears and tests the folders that are written to, and decides which failed writes are worth
 * reporting. Two sets behind one mutex hold what was already said: Probe records folders it could
 * not write, FirstFailure consults them and records single files, and Succeeded takes entries out
 * of both. Paths are compared as normalised text and not looked up on disk, so a folder and its
 * files must be given in the same form, both absolute or both relative.
 */
#include "engine/base/data_folder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/base/files.hpp"

namespace fs = std::filesystem;

namespace engine::DataFolder {

namespace {
struct State {
    std::mutex mutex;
    std::set<std::string> unwritable;  // folders said to be unwritable
    std::set<std::string> failing;     // files whose failure was said
};
// Built on first use, which C++ makes thread-safe, so it does not depend on the order in which
// static objects are set up.
State& state() {
    static State s;
    return s;
}

std::string folderOf(const std::string& path) {
    std::string f = fs::path(path).parent_path().lexically_normal().string();
    return f.empty() ? std::string(".") : f;
}
// "/data/" becomes "/data", while "/" alone is kept. The set of unwritable folders needs this
// form, because inside() expects the slash to come right after the folder's text.
std::string normal(const std::string& folder) {
    std::string f = fs::path(folder).lexically_normal().string();
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}
// The slash test keeps neighbours apart: "/data/a/b.txt" is inside "/data", but "/database/b.txt"
// is not, although it begins with the same text.
bool inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}
}  // namespace

int RemoveLeftovers(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_symlink(ec2)) {
            // Links are neither entered nor removed, so the sweep stays within the folder's own
            // tree.
            it.disable_recursion_pending();
            continue;
        }
        // Entries directly in `folder` have depth 0, so files are reached down to a/b/c/file and
        // no deeper.
        if (it.depth() >= 3) it.disable_recursion_pending();
        // The name alone does not condemn a file: RemoveIfAbandoned also has to get its lock,
        // which a running write holds.
        if (it->is_regular_file(ec2) && File::IsTemporaryName(it->path().filename().string()) &&
            File::RemoveIfAbandoned(it->path().string()))
            ++removed;
    }
    return removed;
}

std::optional<std::string> Probe(const std::string& folder) {
    const std::string f = normal(folder);
    std::error_code ec;
    fs::create_directories(f, ec);
    int err = 0;
    if (!fs::is_directory(f, ec)) {
        err = ec ? ec.value() : ENOTDIR;
    } else {
        // A byte written and flushed, in a file named like a temporary one so that a kill
        // here leaves nothing the next start would keep.
        std::string probe = f + "/.write-check.tmp-XXXXXX";
        // mkstemp writes the chosen name into `probe` itself, which the unlink below relies on.
        int fd = ::mkstemp(probe.data());
        if (fd < 0) {
            err = errno;
        } else {
            ::flock(fd, LOCK_EX);
            // The flush brings out errors that a file system reports only when data reaches the
            // disk. A short write may leave errno at 0, hence EIO.
            if (::write(fd, "z", 1) != 1 || ::fsync(fd) != 0) err = errno ? errno : EIO;
            ::unlink(probe.c_str());
            ::close(fd);
        }
    }
    auto& s = state();
    // Locked only after the disk work, so a slow disk does not hold up threads that call
    // FirstFailure or Succeeded.
    std::lock_guard lock(s.mutex);
    if (err == 0) {
        s.unwritable.erase(f);
        return std::nullopt;
    }
    s.unwritable.insert(f);
    return PlainReason(err);
}

// Clearing comes first, so the probe can use space that leftovers were taking up.
std::optional<std::string> Prepare(const std::string& folder) {
    RemoveLeftovers(folder);
    return Probe(folder);
}

bool FirstFailure(const std::string& path) {
    const std::string p = fs::path(path).lexically_normal().string();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A file in a folder known to be unwritable is not added to `failing`, so its first failure
    // after the folder recovers is still reported.
    for (const std::string& f : s.unwritable)
        if (inside(p, f)) return false;
    return s.failing.insert(p).second;
}

void Succeeded(const std::string& path) {
    const std::string p = fs::path(path).lexically_normal().string();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.failing.erase(p);
    // Only the folder directly above the file is cleared: a success in "/data/logs" leaves an
    // entry for "/data" in place.
    s.unwritable.erase(folderOf(p));
}

std::string PlainReason(int e) {
    switch (e) {
        // This value travels in errno beside the system's own, and must differ from the other
        // cases here for the switch to compile.
        case File::kNotRegularFile: return "not a regular file";
        case EROFS: return "read-only";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EACCES:
        case EPERM: return "no permission";
        default: return std::strerror(e);
    }
}

// Works backwards from the text: "No space left on device: /x/y" begins with the system's text for
// ENOSPC and so becomes "the disk is full". Any other text is cut before its first ": ", which
// drops the path; without a ": " it is returned whole.
std::string PlainReason(const std::string& errorText) {
    for (int e : {EROFS, ENOSPC, EDQUOT, EACCES, EPERM}) {
        const std::string sys = std::strerror(e);
        if (errorText.compare(0, sys.size(), sys) == 0) return PlainReason(e);
    }
    return errorText.substr(0, errorText.find(": "));
}

void ResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.unwritable.clear();
    s.failing.clear();
}

}  // namespace engine::DataFolder
