#pragma once
// Requests for files by address: how shipped data (the streaming folder) and the visitor's
// files are read without holding up the frame. An address is a plain path or "file://" +
// path; the path is taken literally, so blanks, "#" and "?" belong to the file name. Other
// schemes ("jar:", "content:", "http:" ...) are refused with an error text: this build reads
// local files only.
//
// The read runs on a worker. The request completes on the main thread at the start of a
// later frame (in a deterministic run always the next one, so seeded runs repeat), with the
// bytes or an error text; nothing throws. A routine waits with `co_await request;`.
//
//   auto req = FileRequest::Get("file://" + path);
//   co_await req;
//   if (req->succeeded()) Parse(req->text()); else Debug::LogWarning(req->error());
//
// A loader that reads its files whole passes its own cap (Get(url, cap)); a larger file fails
// unread, with tooLarge() set. Probe(url, cap) only proves that a readable file is there (and
// within the cap): it reads no bytes and gives the file's size.
//
// GetAsset<T> makes the file into an object with T's loader (Resources::RegisterLoader),
// chosen by the file's extension, also on the worker: GetAsset<AudioClip> takes .wav, .ogg
// and .flac files through AudioClip::LoadFromFile. Asset requests have no size cap (long
// sounds stream from disk).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

template <class T>
class AssetRequest;

class FileRequest : public AsyncOperation {
public:
    // Byte requests of larger files fail: a request holds the whole file in memory.
    static inline std::size_t maxBytes = 64u << 20;

    static std::shared_ptr<FileRequest> Get(std::string url);
    // As Get, refusing files larger than `capBytes` (and than maxBytes).
    static std::shared_ptr<FileRequest> Get(std::string url, std::size_t capBytes);
    // Succeeds for a regular file within the cap (0: maxBytes) without reading it.
    static std::shared_ptr<FileRequest> Probe(std::string url, std::size_t capBytes = 0);
    template <class T>
    static std::shared_ptr<AssetRequest<T>> GetAsset(std::string url) {
        auto req = std::shared_ptr<AssetRequest<T>>(new AssetRequest<T>(std::move(url)));
        startAsset(req, std::type_index(typeid(T)));
        return req;
    }

    // The file an address names, or none with the reason.
    static std::optional<std::string> PathOf(std::string_view url, std::string* error = nullptr);

    const std::string& url() const { return url_; }
    // Done without an error.
    bool succeeded() const { return isDone() && error_.empty(); }
    // Why it failed; empty while running and on success.
    const std::string& error() const { return error_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    // The file's size in bytes, once done (also for a probe and for a file too large).
    std::uint64_t size() const { return size_; }
    // It failed because the file is larger than the request's cap.
    bool tooLarge() const { return tooLarge_; }
    // Hands the bytes over, leaving the request empty.
    std::vector<std::uint8_t> takeBytes() { return std::move(bytes_); }
    // Lets go of what the request holds; a request disposed before it completes completes empty.
    void Dispose();
    bool disposed() const { return disposed_; }

protected:
    explicit FileRequest(std::string url) : url_(std::move(url)) {}
    std::shared_ptr<void> asset_;

private:
    struct Shared;
    static void startAsset(const std::shared_ptr<FileRequest>& req, std::type_index type);
    // capBytes 0: maxBytes; probe: stat the file, read nothing.
    static void start(const std::shared_ptr<FileRequest>& req, std::optional<std::type_index> assetType,
                      std::size_t capBytes = 0, bool probe = false);
    void finish(Shared& shared);

    std::string url_;
    std::string error_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t size_ = 0;
    bool tooLarge_ = false;
    bool disposed_ = false;
};

// A request whose file is made into an object of type T.
template <class T>
class AssetRequest : public FileRequest {
public:
    std::shared_ptr<T> asset() const { return std::static_pointer_cast<T>(asset_); }

private:
    friend class FileRequest;
    explicit AssetRequest(std::string url) : FileRequest(std::move(url)) {}
};

}  // namespace engine
