/*
 * Feeds long clips to the mixer from disk. A source decodes the clip's first second once; a feed
 * copies what it can of that into its ring, then the worker thread calls service() to decode the
 * rest from where the copy ended. The audio side takes samples out with read(), while
 * waitAvailable() lets a caller that is not bound to real time block until enough is ready. The
 * worker stops decoding a feed once done_ or cancelled_ is set.
 */
#include "engine/audio/audio_stream.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine::audio_detail {

namespace {
constexpr int kChunkFrames = 4096;
}

bool StreamSource::prepare(std::string* error) {
    Decoder dec(path_, outRate_);
    if (!dec.open(error)) return false;
    channels_ = dec.channels();
    length_ = dec.lengthFrames();
    // At most one second is kept: at 48000 Hz a clip of 200000 frames gives a head of 48000, one
    // of 30000 gives 30000.
    std::int64_t want = std::min<std::int64_t>(length_, outRate_);
    head_.assign(static_cast<std::size_t>(want) * channels_, 0.0f);
    std::int64_t got = 0;
    while (got < want) {
        int n = dec.read(head_.data() + got * channels_, static_cast<int>(std::min<std::int64_t>(kChunkFrames, want - got)));
        if (n <= 0) break;
        got += n;
    }
    // If the decoder stops early, the head shrinks to the frames that arrived, since headFrames()
    // is worked out from this size.
    head_.resize(static_cast<std::size_t>(got) * channels_);
    return true;
}

StreamFeedImpl::StreamFeedImpl(std::shared_ptr<StreamSource> src, std::int64_t startFrame, bool loop)
    : src_(std::move(src)),
      ring_(static_cast<std::size_t>(std::max(src_->outRate() * 2, kChunkFrames * 4)) * std::max(1, src_->channels())) {
    loop_.store(loop);
    const int ch = src_->channels();
    std::int64_t len = src_->lengthFrames();
    startFrame = std::clamp<std::int64_t>(startFrame, 0, len);
    next_ = startFrame;
    if (startFrame < src_->headFrames()) {
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(src_->headFrames() - startFrame) * ch,
                                              ring_.capacity() - static_cast<std::size_t>(kChunkFrames) * ch);
        // Whole frames only: a split frame would shift the channels of everything after it.
        n -= n % static_cast<std::size_t>(ch);
        ring_.write(src_->head().data() + startFrame * ch, n);
        next_ = startFrame + static_cast<std::int64_t>(n) / ch;
    }
    // A looping clip stays open even when the head held all of it: service() then decodes again
    // from frame 0.
    if (next_ >= len && !loop) done_.store(true);
    chunk_.resize(static_cast<std::size_t>(kChunkFrames) * std::max(1, ch));
}

StreamFeedImpl::~StreamFeedImpl() = default;

int StreamFeedImpl::read(float* dst, int frames) {
    const int ch = src_->channels();
    std::size_t got = ring_.read(dst, static_cast<std::size_t>(frames) * ch);
    return static_cast<int>(got) / ch;
}

bool StreamFeedImpl::finished() const { return done_.load(std::memory_order_acquire) && ring_.available() == 0; }

bool StreamFeedImpl::waitAvailable(int frames, double timeoutSeconds) {
    // service() refills only while a whole chunk fits, so a demand near the full ring might never
    // be met; half of it can.
    const std::size_t want = std::min(static_cast<std::size_t>(frames) * src_->channels(), ring_.capacity() / 2);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::unique_lock lock(waitMutex_);
    while (ring_.available() < want && !done_.load() && !cancelled_.load()) {
        StreamWorker::instance().wake();
        waitCv_.wait_for(lock, std::chrono::milliseconds(2));
        if (std::chrono::steady_clock::now() >= until) return ring_.available() >= want;
    }
    return true;
}

bool StreamFeedImpl::service() {
    if (cancelled() || done_.load() || decoderBroken_) return false;
    const int ch = src_->channels();
    const std::int64_t len = src_->lengthFrames();
    if (!dec_) {
        dec_ = std::make_unique<Decoder>(src_->path(), src_->outRate());
        if (!dec_->open(nullptr) || !dec_->seek(next_ >= len ? 0 : next_)) {
            decoderBroken_ = true;
            done_.store(true);
            return false;
        }
        if (next_ >= len) next_ = 0;
    }
    bool did = false;
    while (!cancelled() && ring_.space() >= chunk_.size()) {
        int n = dec_->read(chunk_.data(), kChunkFrames);
        if (n <= 0) {
            if (loop_.load(std::memory_order_acquire) && len > 0) {
                dec_->seek(0);
                next_ = 0;
                continue;
            }
            done_.store(true, std::memory_order_release);
            break;
        }
        ring_.write(chunk_.data(), static_cast<std::size_t>(n) * ch);
        next_ += n;
        did = true;
    }
    {
        // Taking the mutex once, empty, means a waiter is either before its check or already
        // asleep, so the notify below cannot fall between the two.
        std::lock_guard lock(waitMutex_);
    }
    waitCv_.notify_all();
    return did;
}

// ---------------------------------------------------------------- worker

StreamWorker& StreamWorker::instance() {
    static StreamWorker w;
    return w;
}

StreamWorker::~StreamWorker() { stop(); }

void StreamWorker::add(std::shared_ptr<StreamFeedImpl> feed) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        feeds_.push_back(std::move(feed));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        woken_ = true;
    }
    cv_.notify_one();
}

void StreamWorker::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_one();
}

void StreamWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        // stop_ is not reset, so add() ignores feeds from here on.
        stop_ = true;
    }
    cv_.notify_one();
    // Joined without the mutex, since run() needs it to see stop_.
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    feeds_.clear();
}

void StreamWorker::run() {
    std::vector<std::shared_ptr<StreamFeedImpl>> work;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (stop_) return;
            std::erase_if(feeds_, [](const auto& f) { return f->cancelled(); });
            // Decoding works on a copy, so add() and wake() need not wait for a decode; the shared
            // pointers keep the feeds alive meanwhile.
            work = feeds_;
        }
        bool did = false;
        for (auto& f : work) did |= f->service();
        work.clear();
        if (!did) {
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_ || woken_; });
            woken_ = false;
        }
    }
}

}  // namespace engine::audio_detail
