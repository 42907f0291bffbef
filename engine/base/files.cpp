/*
 * File and folder operations over POSIX calls and std::filesystem, with failures given as a return
 * value and an optional error text. Reading goes through OpenRegular and readBytes, which refuse
 * pipes and devices. Whole-file writing goes through writeAtomic, which fills a temporary file
 * beside the target and renames it into place, and appending through Appender. A writer keeps its
 * temporary file locked, and RemoveIfAbandoned takes a free lock as the sign that no write is
 * running. Several helpers keep errno intact on failure, because Appender and others read it after
 * the call.
 */
#include "engine/base/files.hpp"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace engine {

namespace {
// Returns false in every case, so a caller can report and leave in one statement. A null `error`
// means that no text is wanted.
bool fail(std::string* error, const std::string& what, const std::string& path) {
    if (error) *error = what + ": " + path;
    return false;
}
// Must come before any other call that could change errno.
bool failErrno(std::string* error, const std::string& path) { return fail(error, std::strerror(errno), path); }
bool failEc(std::string* error, const std::error_code& ec, const std::string& path) {
    return fail(error, ec.message(), path);
}
bool matches(std::string_view pattern, const std::string& name) {
    // "*.*" counts as everything; fnmatch itself would demand a dot and miss "README". These three
    // patterns also match hidden names, since they never reach the FNM_PERIOD rule below.
    if (pattern.empty() || pattern == "*" || pattern == "*.*") return true;
    // With FNM_PERIOD a leading dot must be written out in the pattern: "*.txt" does not match
    // ".a.txt".
    return fnmatch(std::string(pattern).c_str(), name.c_str(), FNM_PERIOD) == 0;
}

std::function<void(const std::string&)>& beforeRename() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
// A result other than 0 is taken as the errno of a failed write; 0 lets the real write go ahead.
std::function<int(const std::string&)>& appendFailure() {
    static std::function<int(const std::string&)> hook;
    return hook;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    // write may take only part of the data. If 4 of 10 bytes go out, the next round offers the
    // remaining 6. A signal that interrupts the call is no failure, and an empty text writes
    // nothing and succeeds.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent part, and the empty text could not be opened as a folder.
    return folder.empty() ? std::string(".") : folder;
}

// The refusal of what is there but is no regular file; errno says why for the callers that
// keep errno.
bool failNotRegular(std::string* error, const struct stat& st, const std::string& path) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : File::kNotRegularFile;
    return fail(error, S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file", path);
}

// False, with the reason, when something other than a regular file is at `path`.
bool regularOrMissing(const std::string& path, std::string* error) {
    struct stat st{};
    // Any stat failure passes here, not only a missing file; the open or create that follows then
    // reports its own reason.
    return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || failNotRegular(error, st, path);
}

// Readers see either the old content or the new, never half of it, because rename swaps the name
// in one step. On failure the temporary file is removed and the target is left as it was.
bool writeAtomic(const std::string& path, const char* data, std::size_t size, std::string* error) {
    // A pipe or a device in the file's place is left as it is.
    if (!regularOrMissing(path, error)) return false;
    const std::string folder = folderOf(path);
    std::string tmpl;
    // The temporary file lies in the target's own folder, because rename does not work across file
    // systems.
    int fd = File::CreateTemporary(path, &tmpl, error);
    if (fd < 0) return false;
    // An existing file passes its permission bits on to its replacement; a new one gets 0644,
    // which fchmod sets regardless of the process umask.
    struct stat st{};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    // Flushed before the rename. Otherwise a power cut could leave the new name pointing to
    // content that never reached the disk.
    if (!writeAll(fd, data, size) || ::fsync(fd) != 0) {
        // unlink and close may change errno, which the error text and the callers still need.
        int savedErrno = errno;
        ::unlink(tmpl.c_str());
        ::close(fd);
        errno = savedErrno;
        return failErrno(error, path);
    }
    if (beforeRename()) beforeRename()(tmpl);
    // The descriptor stays open, and with it the lock, until the rename is done, so a cleanup
    // running at the same time cannot take the file for abandoned.
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int savedErrno = errno;
        ::unlink(tmpl.c_str());
        ::close(fd);
        errno = savedErrno;
        return failErrno(error, path);
    }
    ::close(fd);
    // Make the rename itself durable.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // By now the new content is in place, so a folder that cannot be opened or flushed does not
    // make the write fail.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool tooLarge(std::string* error, std::uintmax_t size, std::size_t limit, const std::string& path) {
    return fail(error, "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")", path);
}

// Up to `limit` bytes; with `refuse`, a file larger than `limit` is a failure instead.
template <class Out = std::string>
std::optional<Out> readBytes(const std::string& path, std::size_t limit, bool refuse, std::string* error) {
    int fd = File::OpenRegular(path, O_RDONLY, error);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    ::fstat(fd, &st);
    // A file already known to be too large is refused before any memory is set aside for it.
    if (refuse && st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        tooLarge(error, static_cast<std::uintmax_t>(st.st_size), limit, path);
        return std::nullopt;
    }
    Out out;
    // The size is only a hint: files such as those in /proc report 0 and still have content, so
    // the loop below reads until the end. Capping it by `limit` keeps a short prefix of a huge
    // file cheap.
    if (st.st_size > 0) out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
    char buf[65536];
    // One byte past the limit tells a file that grew from one that fits.
    const std::size_t want = refuse && limit != File::kNoLimit ? limit + 1 : limit;
    while (out.size() < want) {
        // Into the room the file's size reserved, straight; past it (a file that grew, or the
        // read that finds the end) through the buffer.
        const std::size_t at = out.size(), room = std::min(out.capacity() - at, want - at);
        ssize_t n;
        if (room > 0) {
            out.resize(at + room);
            n = ::read(fd, out.data() + at, room);
            // Cuts the text back to what was really read; a failed read returns -1 and adds
            // nothing.
            out.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        } else {
            n = ::read(fd, buf, std::min(sizeof buf, want - at));
            if (n > 0) out.insert(out.end(), buf, buf + n);
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            errno = e;
            failErrno(error, path);
            return std::nullopt;
        }
        if (n == 0) break;
    }
    ::close(fd);
    // Catches what the size check could not: a file that grew, or one whose reported size was too
    // small.
    if (refuse && out.size() > limit) {
        tooLarge(error, out.size(), limit, path);
        return std::nullopt;
    }
    return out;
}
}  // namespace

namespace Directory {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool CreateDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    if (path.empty()) return fail(error, "Empty path", path);
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec) return failEc(error, ec, path);
    // Looks once more, so that success always means a folder is there.
    return fs::is_directory(path, ec) || fail(error, "Not a directory", path);
}

namespace {
std::vector<std::string> list(const std::string& path, std::string_view pattern, bool recursive, int maxDepth,
                              bool wantDirs) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return out;
    auto take = [&](const fs::directory_entry& e) {
        std::error_code ec2;
        // A link to a folder does not count as a folder, while a link to a regular file does count
        // as a file.
        bool isDir = e.is_directory(ec2) && !e.is_symlink(ec2);
        bool isFile = e.is_regular_file(ec2);
        if ((wantDirs ? isDir : isFile) && matches(pattern, e.path().filename().string()))
            out.push_back(e.path().string());
    };
    if (!recursive) {
        // An error in the middle ends the walk, and what was found so far is returned without a
        // sign of it.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    } else {
        fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            take(*it);
            std::error_code ec2;
            // Depth starts at 0, so maxDepth 1 lists only `path` itself and 2 adds the folders
            // directly in it. Links are not entered, which also rules out endless loops.
            if (it->is_symlink(ec2) || it.depth() + 1 >= maxDepth) it.disable_recursion_pending();
        }
    }
    // The system gives entries in no fixed order; sorting makes the results repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> GetFiles(const std::string& path, std::string_view pattern, bool recursive, int maxDepth) {
    // A maxDepth of 0 or less is treated as 1.
    return list(path, pattern, recursive, std::max(1, maxDepth), false);
}

std::vector<std::string> GetDirectories(const std::string& path, std::string_view pattern) {
    return list(path, pattern, false, 1, true);
}

bool Delete(const std::string& path, bool recursive, std::string* error) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a link to a folder is refused and the
    // folder behind it stays untouched. Without `recursive`, a folder that still has entries fails
    // in the remove below.
    if (!fs::is_directory(fs::symlink_status(path, ec))) return fail(error, "No such directory", path);
    if (recursive) fs::remove_all(path, ec);
    else fs::remove(path, ec);
    if (ec) return failEc(error, ec, path);
    return true;
}

}  // namespace Directory

namespace File {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Move(const std::string& from, const std::string& to, std::string* error) {
    if (!Exists(from)) return fail(error, "No such file", from);
    // link + unlink refuses an existing target without a window in which it could be replaced.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    // An existing target is an error, not something to replace. Only the codes that say hard links
    // cannot be used here lead on to the copy; any other is final.
    if (errno == EEXIST) return fail(error, "The target exists", to);
    if (errno != EXDEV && errno != EPERM && errno != ENOTSUP) return failErrno(error, to);
    // Across file systems (or where hard links are not allowed): copy, then remove.
    std::error_code ec;
    // Looks at the link itself, so even a link that points nowhere counts as an existing target.
    if (fs::exists(fs::symlink_status(to, ec))) return fail(error, "The target exists", to);
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec) return failEc(error, ec, to);
    fs::remove(from, ec);
    return true;
}

bool Copy(const std::string& from, const std::string& to, bool overwrite, std::string* error) {
    std::error_code ec;
    // Without `overwrite`, an existing target makes copy_file fail, and that comes back as an
    // error.
    fs::copy_file(from, to, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) return failEc(error, ec, from + " -> " + to);
    return true;
}

bool Delete(const std::string& path, std::string* error) {
    std::error_code ec;
    // A link is removed itself and its target kept. A path where nothing exists counts as deleted.
    auto st = fs::symlink_status(path, ec);
    if (fs::is_directory(st)) return fail(error, "Is a directory", path);
    if (!fs::exists(st)) return true;
    fs::remove(path, ec);
    if (ec) return failEc(error, ec, path);
    return true;
}

std::optional<std::uintmax_t> Size(const std::string& path) {
    std::error_code ec;
    auto s = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return s;
}

std::optional<std::string> ReadAllText(const std::string& path, std::string* error, std::size_t maxBytes) {
    return readBytes(path, maxBytes, true, error);
}

std::optional<std::vector<std::string>> ReadAllLines(const std::string& path, std::string* error) {
    auto text = ReadAllText(path, error);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\n\nb\n" gives "a", "" and "b": empty lines are kept, but the break at the very end
    // starts no further line.
    while (start < text->size()) {
        std::size_t nl = text->find('\n', start);
        std::size_t end = nl == std::string::npos ? text->size() : nl;
        // The test against `start` keeps an empty line from looking at a character before its own
        // beginning.
        std::size_t cut = end > start && (*text)[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(*text, start, cut - start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::string* error) {
    return readBytes<std::vector<std::uint8_t>>(path, kNoLimit, true, error);
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::size_t maxBytes, std::string* error) {
    return readBytes<std::vector<std::uint8_t>>(path, maxBytes, true, error);
}

std::optional<std::string> ReadPrefix(const std::string& path, std::size_t maxBytes, std::string* error) {
    // Does not refuse larger files: it returns the first `maxBytes` bytes, or fewer when the file
    // is shorter.
    return readBytes(path, maxBytes, false, error);
}

bool WriteAllText(const std::string& path, std::string_view text, std::string* error) {
    return writeAtomic(path, text.data(), text.size(), error);
}

bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return writeAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
}

bool AppendAllText(const std::string& path, std::string_view text, std::string* error) {
    // Opens the file for this one write; the destructor closes it on every way out.
    Appender a(path, error);
    return a.isOpen() && (a.write(text) || failErrno(error, path));
}

Appender::Appender(const std::string& path, std::string* error) {
    // A missing file is created, but its folder is not.
    fd_ = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, error);
    if (fd_ < 0) error_ = errno;
    else path_ = path;
}
// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
Appender::Appender(Appender&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), error_(o.error_), path_(std::move(o.path_)) {}
Appender& Appender::operator=(Appender&& o) noexcept {
    if (this != &o) {
        // Closes its own file first, since the descriptor would be lost once it is overwritten.
        close();
        fd_ = std::exchange(o.fd_, -1);
        error_ = o.error_;
        path_ = std::move(o.path_);
    }
    return *this;
}
Appender::~Appender() { close(); }
bool Appender::write(std::string_view text) {
    if (fd_ < 0) return false;
    if (appendFailure())
        if (const int e = appendFailure()(path_)) {
            // Sets both places a real failure would set, so callers cannot tell the two apart.
            errno = error_ = e;
            return false;
        }
    // O_APPEND with unbuffered writes: every write reaches the file at once.
    if (writeAll(fd_, text.data(), text.size())) {
        // A failure does not close the file: a later write may succeed, and it clears the stored
        // error.
        error_ = 0;
        return true;
    }
    error_ = errno;
    return false;
}
void Appender::close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close harmless, which is needed because the destructor calls this again after
    // an explicit one.
    fd_ = -1;
}

int OpenRegular(const std::string& path, int flags, std::string* error) {
    // What is there already is looked at first: opening a pipe for writing without a reader
    // fails with an errno that names no file type.
    if (!regularOrMissing(path, error)) return -1;
    // O_NONBLOCK keeps the open from hanging if a pipe has appeared since the check; it is taken
    // off again once the file is known to be regular. O_CLOEXEC keeps the descriptor out of
    // programs started later.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        failErrno(error, path);
        return -1;
    }
    // Made a pipe between the look and the open: refused all the same.
    struct stat st{};
    // Asks the open descriptor and not the path, so the answer is about the very file that will be
    // used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failNotRegular(error, st, path);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// For "/d/a.json" the file is "/d/.a.json.tmp-" plus six characters chosen by mkostemp. The caller
// owns the descriptor and must rename or unlink the file before closing it, because closing gives
// up the lock. Error texts name the target, not the temporary file.
int CreateTemporary(const std::string& path, std::string* tempPath, std::string* error) {
    std::string tmpl = (fs::path(folderOf(path)) / ("." + fs::path(path).filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        failErrno(error, path);
        return -1;
    }
    ::flock(fd, LOCK_EX);  // held until the file is closed: it is a write in progress
    ::fchmod(fd, 0644);
    if (tempPath) *tempPath = std::move(tmpl);
    return fd;
}

bool RemoveIfAbandoned(const std::string& path) {
    // O_NOFOLLOW refuses a link in the file's place, and O_NONBLOCK avoids waiting on a pipe.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // LOCK_NB gives up at once when a writer holds the lock. The system releases such locks when a
    // process ends, so a file left by a crash can be locked and removed.
    bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

int RemoveAbandonedTemporaries(const std::string& path) {
    const std::string prefix = "." + fs::path(path).filename().string() + ".tmp-";
    int removed = 0;
    // The pattern has to name the dot, since hidden files would not match otherwise.
    for (const std::string& f : Directory::GetFiles(folderOf(path), ".*")) {
        const std::string name = fs::path(f).filename().string();
        // The exact length keeps longer names out: for the target "a" the prefix ".a.tmp-" has 7
        // characters, so only names of 13 qualify.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 && RemoveIfAbandoned(f))
            ++removed;
    }
    return removed;
}

bool IsTemporaryName(std::string_view name) {
    // "." + the target's name + ".tmp-" + six characters from mkstemp.
    constexpr std::string_view tag = ".tmp-";
    // At least 13 characters: the dot, one for the target's name, five for the tag and six at the
    // end. In ".a.tmp-Ab12Cd" the tag is looked for at 13 - 6 - 5 = 2.
    if (name.size() < 1 + 1 + tag.size() + 6 || name[0] != '.') return false;
    return name.substr(name.size() - 6 - tag.size(), tag.size()) == tag;
}

namespace detail {
// An empty function switches the hook off. Neither hook is guarded by a lock, so they must be set
// while no other thread is writing files.
void setBeforeRenameHook(std::function<void(const std::string&)> hook) { beforeRename() = std::move(hook); }
void setAppendFailureHook(std::function<int(const std::string&)> hook) { appendFailure() = std::move(hook); }
}  // namespace detail

}  // namespace File

}  // namespace engine
