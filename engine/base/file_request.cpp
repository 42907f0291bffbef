/*
 * Runs file requests: a background worker reads the file, and the request is completed on the main
 * thread. start() turns the address into a path, the worker leaves its outcome in a Shared block,
 * and finish() moves that into the request. In a normal run the worker posts finish() when it is
 * done. A refused address or a deterministic run posts it at once, and the posted call then waits
 * for the worker if it must. The worker never writes to the request's own fields, so only Shared
 * needs a lock.
 */
#include "engine/base/file_request.hpp"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "engine/base/background.hpp"
#include "engine/base/files.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"

namespace engine {

namespace {
// How long a deterministic run waits for a read at the frame it is due (a local file takes
// milliseconds; this only bounds a disk that stopped answering).
constexpr auto kDeterministicWait = std::chrono::seconds(30);

// "http" of "http://x"; empty when the text has no scheme. One letter before the colon is
// a drive, not a scheme.
std::string schemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    // "C:\x" has its colon at index 1 and ":x" at index 0; both count as plain paths.
    if (colon == std::string_view::npos || colon < 2) return {};
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return std::string(url.substr(0, colon));
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // The casts matter: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A plain file that can be opened; FIFOs and devices are refused before anything blocks on them.
bool checkRegularFile(const std::string& path, std::string& error, std::uintmax_t* size = nullptr) {
    // stat follows links, so a link to a regular file passes. `size` is written only on success.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::string(std::strerror(errno)) + ": " + path;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "Is a directory: " + path;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "Not a regular file: " + path;
        return false;
    }
    if (size) *size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

std::string megabytes(std::size_t bytes) {
    // Only whole megabytes are shortened, so 64u << 20 reads "64 MB" while a cap of 1500000 is
    // given exactly, not rounded to 1 MB.
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

// What the worker fills and the main thread takes.
struct FileRequest::Shared {
    // Guards every field below. The block is held by shared pointers in the worker's task and in
    // the posted call, so a worker that finishes after the wait has timed out still writes to live
    // memory.
    std::mutex mutex;
    std::condition_variable cv;
    // The condition the waiting frame checks, so a worker that finished before the wait began is
    // not missed.
    bool done = false;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<void> asset;
    std::string error;
    std::uint64_t size = 0;
    bool tooLarge = false;
};

std::optional<std::string> FileRequest::PathOf(std::string_view url, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (url.empty()) return fail("The request names no file");
    // System calls end a path at the first NUL, so the file opened would be a different one from
    // the file named.
    if (url.find('\0') != std::string_view::npos) return fail("The request address holds a NUL character");
    if (startsWithIgnoreCase(url, "file://")) {
        std::string path(url.substr(7));
        if (path.empty()) return fail("The file address names no file: " + std::string(url));
        return path;
    }
    std::string scheme = schemeOf(url);
    if (scheme.empty()) return std::string(url);
    // Catches "file:/x", which has the scheme but not the two slashes, and gives it a message of
    // its own.
    if (startsWithIgnoreCase(scheme, "file"))
        return fail("A file address begins with \"file://\": " + std::string(url));
    return fail("The protocol \"" + scheme + "\" is not supported: requests read local files only (" +
                std::string(url) + ")");
}

std::shared_ptr<FileRequest> FileRequest::Get(std::string url) {
    // make_shared cannot reach the protected constructor, hence the plain new.
    auto req = std::shared_ptr<FileRequest>(new FileRequest(std::move(url)));
    start(req, std::nullopt);
    return req;
}

std::shared_ptr<FileRequest> FileRequest::Get(std::string url, std::size_t capBytes) {
    auto req = std::shared_ptr<FileRequest>(new FileRequest(std::move(url)));
    start(req, std::nullopt, capBytes, false);
    return req;
}

std::shared_ptr<FileRequest> FileRequest::Probe(std::string url, std::size_t capBytes) {
    auto req = std::shared_ptr<FileRequest>(new FileRequest(std::move(url)));
    start(req, std::nullopt, capBytes, true);
    return req;
}

void FileRequest::startAsset(const std::shared_ptr<FileRequest>& req, std::type_index type) { start(req, type); }

void FileRequest::start(const std::shared_ptr<FileRequest>& req, std::optional<std::type_index> assetType,
                        std::size_t capBytes, bool probe) {
    auto shared = std::make_shared<Shared>();
    // Read once and passed to the worker, so that both sides agree on who posts the completion and
    // only one of them does.
    const bool deterministic = Engine::instance().deterministicClock();
    std::string error;
    std::optional<std::string> path = PathOf(req->url(), &error);
    if (!path) {
        shared->error = std::move(error);
        shared->done = true;
    } else {
        // A request can lower the limit but not raise it: with maxBytes at 64 MB, a cap of 1 MB
        // holds, while 100 MB or 0 gives 64 MB.
        const std::size_t cap = capBytes > 0 && capBytes < maxBytes ? capBytes : maxBytes;
        // Holding `req` keeps the request alive until it completes, even when the caller has
        // dropped it.
        Background::Run([shared, req, file = std::move(*path), assetType, deterministic, cap, probe] {
            std::vector<std::uint8_t> bytes;
            std::shared_ptr<void> asset;
            std::string err;
            std::uintmax_t size = 0;
            bool tooLarge = false;
            if (checkRegularFile(file, err, &size)) {
                // Tested before the cap, which therefore does not apply to assets.
                if (assetType) {
                    asset = Resources::LoadFile(*assetType, file, &err);
                } else if (size > cap) {
                    err = "The file is larger than the " + megabytes(cap) + " a request may read: " + file;
                    tooLarge = true;
                } else if (probe) {
                    // Proven there and readable by its size; nothing is read.
                } else if (auto read = File::ReadAllBytes(file, cap, &err)) {
                    bytes = std::move(*read);
                }
            }
            {
                // The slow work is finished by now, so the lock is held only for the moves.
                std::lock_guard lock(shared->mutex);
                shared->bytes = std::move(bytes);
                shared->asset = std::move(asset);
                shared->error = std::move(err);
                shared->size = size;
                shared->tooLarge = tooLarge;
                shared->done = true;
            }
            shared->cv.notify_all();
            if (!deterministic) Engine::instance().postToMainThread([req, shared] { req->finish(*shared); });
        });
        if (!deterministic) return;
    }
    // Refused addresses, and every request of a deterministic run, complete at the next frame.
    Engine::instance().postToMainThread([req, shared] {
        {
            std::unique_lock lock(shared->mutex);
            // Returns at once for a refused address, whose `done` is already set. Otherwise the
            // lock is released while waiting, so the worker can store its outcome.
            if (!shared->cv.wait_for(lock, kDeterministicWait, [&] { return shared->done; })) {
                shared->error = "The file could not be read in time: " + req->url();
                shared->done = true;
            }
        }
        // Called outside the block above because finish() locks the same mutex, which is not
        // recursive.
        req->finish(*shared);
    });
}

void FileRequest::finish(Shared& shared) {
    if (isDone()) return;
    {
        std::lock_guard lock(shared.mutex);
        error_ = std::move(shared.error);
        size_ = shared.size;
        tooLarge_ = shared.tooLarge;
        // A request disposed while the read was running still gets its error and size, but not the
        // content.
        if (!disposed_) {
            bytes_ = std::move(shared.bytes);
            asset_ = std::move(shared.asset);
        }
        // Frees the content of a disposed request now, without waiting for the last holder of
        // `shared` to go.
        shared.bytes = {};
        shared.asset.reset();
    }
    // Comes last and outside the lock, so the result is in place before the request counts as
    // complete.
    complete();
}

// Does not stop a read in progress; the flag makes finish() drop its content.
void FileRequest::Dispose() {
    disposed_ = true;
    bytes_ = {};
    asset_.reset();
}

}  // namespace engine
