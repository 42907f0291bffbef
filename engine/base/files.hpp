#pragma once
// Files and folders. Nothing here throws: a failure returns false or none and, when the
// caller passes `error`, the reason ("No such file or directory: /x/y").
//
// Every user file is written with File::WriteAllText / WriteAllBytes, which are atomic: the
// text goes to a temporary file in the same folder, is flushed to the disk and then
// renamed over the target, so an interrupted write leaves the old file as it was. The
// temporary file (".<name>.tmp-XXXXXX") is locked while it is written, so that a later
// start can tell the leftover of an interrupted write from a write in progress.
//
// Readers of user files give a size cap: a larger file is refused as "too large" before a
// byte of it is read.
//
// Only regular files are read or written: a named pipe, a device or a socket where a file is
// expected is refused ("Not a regular file: /x/y") without waiting for a peer, since every
// open is non-blocking and the type is checked before a byte moves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace Directory {
bool Exists(const std::string& path);
// Makes the folder and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path, std::string* error = nullptr);
// Files (or folders) whose names match a pattern ("*", "*.log.txt", "Scene?.md"), sorted
// by path. Recursion goes at most `maxDepth` levels down and never through symbolic links.
std::vector<std::string> GetFiles(const std::string& path, std::string_view pattern = "*", bool recursive = false,
                                  int maxDepth = 16);
std::vector<std::string> GetDirectories(const std::string& path, std::string_view pattern = "*");
// Removes the folder (with what is inside when `recursive`).
bool Delete(const std::string& path, bool recursive = false, std::string* error = nullptr);
}  // namespace Directory

namespace File {
// A regular file (or a link to one).
bool Exists(const std::string& path);
// Fails when the target exists.
bool Move(const std::string& from, const std::string& to, std::string* error = nullptr);
bool Copy(const std::string& from, const std::string& to, bool overwrite = false, std::string* error = nullptr);
bool Delete(const std::string& path, std::string* error = nullptr);
std::optional<std::uintmax_t> Size(const std::string& path);

inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
// None, with "too large (N bytes, at most M): path", when the file holds more than `maxBytes`.
std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr,
                                       std::size_t maxBytes = kNoLimit);
// Lines without their "\n" or "\r\n"; no empty last line for a final line break.
std::optional<std::vector<std::string>> ReadAllLines(const std::string& path, std::string* error = nullptr);
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::string* error = nullptr);
// None, with "too large (N bytes, at most M): path", reading no further, when the file holds
// more than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::size_t maxBytes, std::string* error);
// At most `maxBytes` from the start of the file.
std::optional<std::string> ReadPrefix(const std::string& path, std::size_t maxBytes, std::string* error = nullptr);

// Atomic replacement of the whole file (its folder must exist).
bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr);
bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
// Appends and flushes; makes the file when missing.
bool AppendAllText(const std::string& path, std::string_view text, std::string* error = nullptr);

// An open file that is appended to and flushed after every write (logs).
class Appender {
public:
    Appender() = default;
    explicit Appender(const std::string& path, std::string* error = nullptr);
    Appender(Appender&& o) noexcept;
    Appender& operator=(Appender&& o) noexcept;
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;
    ~Appender();
    bool isOpen() const { return fd_ >= 0; }
    bool write(std::string_view text);
    void close();
    // The errno of the failed open or of the last failed write, 0 when none failed.
    int lastError() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};

// Opens a regular file with open(2)'s `flags` (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, ...)
// without waiting on a pipe or a device: -1, with the reason, for anything else. The caller
// closes the descriptor.
int OpenRegular(const std::string& path, int flags, std::string* error = nullptr);

// The error (in place of an errno) of a file refused for not being a regular file.
inline constexpr int kNotRegularFile = 0x4E52;

// Whether `name` is the name of an atomic write's temporary file.
bool IsTemporaryName(std::string_view name);

// A temporary file beside `path` (".<name>.tmp-XXXXXX"), locked until it is closed, for a
// file written over a long time and then moved into place; its descriptor, or -1 with the
// reason. A kill leaves it unlocked, so a later start removes it (DataFolder::RemoveLeftovers,
// RemoveAbandonedTemporaries).
int CreateTemporary(const std::string& path, std::string* tempPath, std::string* error = nullptr);
// Removes the temporary file at `path` when no running write holds it; true when removed.
bool RemoveIfAbandoned(const std::string& path);
// Removes the temporary files beside `path` that no running write holds; how many.
int RemoveAbandonedTemporaries(const std::string& path);

namespace detail {
// Called between the flush of the temporary file and the rename (tests interrupt there).
void setBeforeRenameHook(std::function<void(const std::string& tempPath)> hook);
// Called before every write of an Appender: an errno fails that write with it, 0 lets it
// through (tests fill the disk there).
void setAppendFailureHook(std::function<int(const std::string& path)> hook);
}
}  // namespace File

}  // namespace engine
