#pragma once
// Clips streamed from disk: a worker thread decodes ahead into a ring per playing
// voice, so that starting a long recording neither blocks the frame nor holds the
// file in memory.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_decode.hpp"
#include "engine/audio/mix_engine.hpp"

namespace engine::audio_detail {

// What a streamed clip keeps: its file, its length at the output rate and the opening
// second, decoded, so that a start from the top has its first frames at once.
class StreamSource {
public:
    StreamSource(std::string path, int outRate) : path_(std::move(path)), outRate_(outRate) {}
    bool prepare(std::string* error);
    const std::string& path() const { return path_; }
    int outRate() const { return outRate_; }
    int channels() const { return channels_; }
    std::int64_t lengthFrames() const { return length_; }
    const std::vector<float>& head() const { return head_; }
    std::int64_t headFrames() const { return channels_ ? static_cast<std::int64_t>(head_.size()) / channels_ : 0; }

private:
    std::string path_;
    int outRate_;
    int channels_ = 0;
    std::int64_t length_ = 0;
    std::vector<float> head_;
};

class StreamFeedImpl final : public StreamFeed {
public:
    StreamFeedImpl(std::shared_ptr<StreamSource> src, std::int64_t startFrame, bool loop);
    ~StreamFeedImpl() override;

    // audio thread
    int channels() const override { return src_->channels(); }
    std::int64_t lengthFrames() const override { return src_->lengthFrames(); }
    int read(float* dst, int frames) override;
    bool finished() const override;

    // main thread
    void setLoop(bool on) { loop_.store(on, std::memory_order_release); }
    void cancel() { cancelled_.store(true, std::memory_order_release); }
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Waits (bounded) until `frames` frames are decoded ahead or the stream is over.
    bool waitAvailable(int frames, double timeoutSeconds);

    // worker thread: decodes while there is room; true when it did something.
    bool service();

private:
    std::shared_ptr<StreamSource> src_;
    SampleRing ring_;
    std::unique_ptr<Decoder> dec_;
    std::int64_t next_ = 0;   // output frame of the next decoded frame
    bool decoderBroken_ = false;
    std::vector<float> chunk_;
    std::atomic<bool> loop_{false}, cancelled_{false}, done_{false};
    std::mutex waitMutex_;
    std::condition_variable waitCv_;
};

// The one decoding thread of all streams.
class StreamWorker {
public:
    static StreamWorker& instance();
    void add(std::shared_ptr<StreamFeedImpl> feed);
    void wake();
    void stop();
    ~StreamWorker();

private:
    StreamWorker() = default;
    void run();
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<StreamFeedImpl>> feeds_;
    std::thread thread_;
    bool stop_ = false, woken_ = false;
};

}  // namespace engine::audio_detail
