/*
 * Runs a MediaReader on a worker thread and hands its output to the player through two queues
 * under one mutex. The worker opens the container, then loops: it waits for room or a seek,
 * decodes one step without the lock, and queues the result. Taking output or seeking wakes it
 * through one condition variable; it reports progress through another, along with a count. A
 * serial number raised by each seek lets it discard a step that was decoding meanwhile. A failure
 * is final, because the worker returns after recording it.
 */
#include "engine/video/session.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::video_detail {

namespace {

// Decodes ahead on its own thread: a few pictures (fewer when they are large) and up to
// half a second of sound, so that the main thread only takes what is due.
class DecodeSession final : public Session {
public:
    explicit DecodeSession(SessionOptions o) : opts_(std::move(o)) {
        // Started in the body, when all members are constructed, because run() uses them at once.
        thread_ = std::thread([this] { run(); });
    }
    ~DecodeSession() override {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that the worker cannot miss it between testing its wait
            // condition and going to sleep.
            abort_ = true;
        }
        abortFlag_.store(true);
        cv_.notify_all();
        // Joined with the mutex released, since the worker needs it to see the abort and leave.
        thread_.join();
    }

    bool opened() override { return opened_.load(std::memory_order_acquire); }
    // Read without the lock: the worker fills it before the release store to opened_, so call this
    // only after opened() has returned true.
    const VideoInfo& info() override { return info_; }

    bool failed(std::string& message, double& at) override {
        std::lock_guard lock(mutex_);
        if (!failed_) return false;
        message = error_;
        at = errorAt_;
        return true;
    }

    void seek(double seconds) override {
        {
            std::lock_guard lock(mutex_);
            ++serial_;
            // Only the latest target is kept; several seeks made before the worker wakes become
            // one.
            seekTo_ = seconds;
            seekPending_ = true;
            pictures_.clear();
            sounds_.clear();
            soundFrames_ = 0;
            // Lets a worker that had reached the end decode again after the seek.
            ended_ = false;
            idle_ = false;
        }
        cv_.notify_all();
    }

    bool frontPicture(double& pts) override {
        std::lock_guard lock(mutex_);
        if (pictures_.empty()) return false;
        pts = pictures_.front().pts;
        return true;
    }

    bool takePicture(Picture& out) override {
        {
            std::lock_guard lock(mutex_);
            if (pictures_.empty()) return false;
            out = std::move(pictures_.front());
            pictures_.pop_front();
            idle_ = false;  // there is room again
        }
        cv_.notify_all();
        return true;
    }

    void recyclePicture(Bitmap image) override {
        if (image.rgba.empty()) return;
        std::lock_guard lock(mutex_);
        // As many spare rooms as pictures may wait: when a run of late pictures is dropped at
        // once, their rooms are kept for the decoder instead of freed and allocated again.
        if (free_.size() < pictureCap_) free_.push_back(std::move(image));
    }

    bool takeSound(Sound& out) override {
        {
            std::lock_guard lock(mutex_);
            if (sounds_.empty()) return false;
            out = std::move(sounds_.front());
            sounds_.pop_front();
            soundFrames_ -= out.frames();
            // Cleared under the same lock as the removal, so idle() cannot report a standstill
            // before the worker has looked at the new room.
            idle_ = false;
        }
        cv_.notify_all();
        return true;
    }

    bool drained() override {
        std::lock_guard lock(mutex_);
        // A pending seek counts as output still to come.
        return ended_ && !seekPending_ && pictures_.empty() && sounds_.empty();
    }

    std::uint64_t outputCount() override {
        std::lock_guard lock(mutex_);
        return outputs_;
    }
    void waitForOutput(std::uint64_t seen, double seconds) override {
        std::unique_lock lock(mutex_);
        // The count is compared under the lock, so output that arrived after the caller read
        // `seen` ends the wait immediately.
        outCv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return outputs_ != seen; });
    }
    bool idle() override {
        std::lock_guard lock(mutex_);
        // After a failure the worker is gone, so nothing more will come.
        return idle_ || failed_;
    }

private:
    bool hasRoom() const {
        // Half a second of sound: at 48000 Hz it is low below 24000 frames. Call with the mutex
        // held.
        bool soundLow = opts_.audioRate > 0 && soundFrames_ < opts_.audioRate / 2;
        bool picturesLow = pictures_.size() < pictureCap_;
        // Sound that lags behind in the file may push pictures past their bound, within reason.
        return picturesLow || (soundLow && pictures_.size() < pictureCap_ * 3);
    }

    void fail(std::string message, double at) {
        std::lock_guard lock(mutex_);
        failed_ = true;
        error_ = std::move(message);
        errorAt_ = at;
        changed();
    }
    // Under the lock.
    void changed() {
        ++outputs_;
        outCv_.notify_all();
    }

    void run() {
        MediaReader reader;
        std::string error;
        if (!reader.open(opts_.location, &abortFlag_, error)) {
            fail(abortFlag_ ? "Interrupted" : error, -1);
            return;
        }
        reader.setOutput(opts_.width, opts_.height, opts_.audioRate);
        info_ = reader.info();
        std::size_t frameBytes = static_cast<std::size_t>(reader.outputWidth()) * reader.outputHeight() * 4;
        // About 24 MiB of pictures, but at least 2 and at most 8: 1920x1080 takes 8294400 bytes a
        // picture and gives 3, 3840x2160 gives 2, 480x270 gives 8.
        pictureCap_ = std::clamp<std::size_t>((24u << 20) / std::max<std::size_t>(frameBytes, 1), 2, 8);
        opened_.store(true, std::memory_order_release);
        {
            std::lock_guard lock(mutex_);
            changed();
        }

        double lastTime = -1;   // media time of the last thing handed out
        Picture picture;
        Sound sound;
        for (;;) {
            std::uint64_t serial;
            {
                std::unique_lock lock(mutex_);
                while (!(abort_ || seekPending_ || (!ended_ && hasRoom()))) {
                    // Announced once per standstill; a wake-up that finds nothing to do does not
                    // move the count again.
                    if (!idle_) {
                        idle_ = true;
                        changed();
                    }
                    cv_.wait(lock);
                }
                idle_ = false;
                if (abort_) return;
                if (seekPending_) {
                    // Cleared before unlocking, so a seek that arrives while the reader is seeking
                    // sets it again and is served on the next round.
                    seekPending_ = false;
                    double to = seekTo_;
                    lock.unlock();
                    if (!reader.seek(to, error)) {
                        fail(error, to);
                        return;
                    }
                    // An error before any new output is then reported at the seek target, not at a
                    // time from the old position.
                    lastTime = to;
                    continue;
                }
                // Taken under the same lock that found no seek pending, so it names the position
                // this step decodes for.
                serial = serial_;
            }
            if (picture.image.rgba.empty()) {
                // A shown picture's room, so that a frame costs no fresh buffer.
                std::lock_guard lock(mutex_);
                if (!free_.empty()) {
                    picture.image = std::move(free_.back());
                    free_.pop_back();
                }
            }
            MediaReader::Step step = reader.step(picture, sound, error);
            std::lock_guard lock(mutex_);
            if (abort_) return;
            // This drops an end or an error from the old position too. The unsent picture keeps
            // its buffer for the next step.
            if (serial != serial_) continue;  // a seek came in meanwhile
            switch (step) {
                case MediaReader::Step::Picture:
                    // The maximum, because sound and pictures need not come in time order: sound
                    // at 4.10 s followed by a picture at 3.96 s leaves 4.10.
                    lastTime = std::max(lastTime, picture.pts);
                    pictures_.push_back(std::move(picture));
                    // Resets the moved-from picture, so that its empty image makes the next round
                    // fetch a spare buffer.
                    picture = Picture{};
                    changed();
                    break;
                case MediaReader::Step::Sound:
                    lastTime = std::max(lastTime, sound.start);
                    soundFrames_ += sound.frames();
                    sounds_.push_back(std::move(sound));
                    sound = Sound{};
                    changed();
                    break;
                case MediaReader::Step::End:
                    // The worker stays alive and waits, since a later seek may ask for more.
                    ended_ = true;
                    changed();
                    break;
                case MediaReader::Step::Error:
                    failed_ = true;
                    error_ = abort_ ? "Interrupted" : error;
                    // What is queued can still be played; the failure is dated by the latest start
                    // time handed out since the last seek.
                    errorAt_ = lastTime;
                    changed();
                    return;
            }
        }
    }

    SessionOptions opts_;
    VideoInfo info_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> abortFlag_{false};  // read by FFmpeg's blocking calls
    std::mutex mutex_;
    std::condition_variable cv_;      // wakes the decoder
    std::condition_variable outCv_;   // wakes a waiting main thread
    std::uint64_t outputs_ = 0;
    bool idle_ = false;
    bool abort_ = false;
    std::uint64_t serial_ = 0;
    bool seekPending_ = false;
    double seekTo_ = 0;
    std::deque<Picture> pictures_;
    std::vector<Bitmap> free_;      // rooms of shown pictures
    std::deque<Sound> sounds_;
    int soundFrames_ = 0;
    std::size_t pictureCap_ = 4;
    bool ended_ = false;
    bool failed_ = false;
    std::string error_;
    double errorAt_ = -1;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<Session> StartDecodeSession(SessionOptions options) {
    // Returns while the container is still being opened on the worker; opened() or failed() tells
    // how that went.
    return std::make_unique<DecodeSession>(std::move(options));
}

}  // namespace engine::video_detail
