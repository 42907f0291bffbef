/*
 * Plays videos that exist only as numbers: a table guarded by one mutex holds a spec per entry,
 * and a session steps a frame number through its own copy of one. Picture times are computed from
 * that number, so nothing is decoded and neither image data nor sound comes out. A spec has to be
 * registered before the session that should use it starts. The installed flag is merely stored and
 * reported here; starting a session does not consult it.
 */
#include "engine/video/scripted_video.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/video/session.hpp"

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    bool installed = false;
    std::map<std::string, ScriptedVideoSpec> specs;
    std::map<std::string, int> opens;
};
Registry& registry() {
    static Registry r;
    return r;
}

class ScriptedSession final : public video_detail::Session {
public:
    ScriptedSession(bool found, ScriptedVideoSpec spec) : found_(found), spec_(std::move(spec)) {
        info_.container = "scripted";
        info_.codec = spec_.codec;
        info_.width = spec_.width;
        info_.height = spec_.height;
        info_.frameRate = spec_.frameRate;
        info_.duration = spec_.length;
        // Rounded, so 2.0 s at 25 frames per second gives 50 pictures, numbered 0 to 49. A rate of
        // zero gives none, and the session is drained from the start.
        info_.frameCount = spec_.frameRate > 0 ? std::llround(spec_.length * spec_.frameRate) : 0;
        info_.hasVideo = true;
        info_.seekable = true;
    }
    bool opened() override { return found_ && spec_.openError.empty(); }
    const VideoInfo& info() override { return info_; }
    bool failed(std::string& message, double& at) override {
        if (!found_) {
            message = "No such file or directory";
            at = -1;
            return true;
        }
        if (!spec_.openError.empty()) {
            message = spec_.openError;
            at = -1;
            return true;
        }
        // Returned from the outset, even while `at` still lies ahead; the caller has to hold the
        // message back until playback gets there.
        if (spec_.errorAt >= 0) {
            message = spec_.errorMessage;
            at = spec_.errorAt;
            return true;
        }
        return false;
    }
    void seek(double seconds) override {
        // The small tolerance keeps a time that falls on a frame from rounding up to the next one.
        // At 25 frames per second, 0.05 s gives 2, which begins at 0.08 s and so steps back to 1;
        // 0.08 s stays at 2.
        next_ = info_.frameRate > 0 ? static_cast<std::int64_t>(std::ceil(seconds * info_.frameRate - 1e-6)) : 0;
        // The picture on show at that time is the one that began at or before it.
        if (info_.frameRate > 0 && next_ * (1.0 / info_.frameRate) > seconds + 1e-6) --next_;
        // Past the end this lands on the last picture, 49 of 50, not on the drained state.
        next_ = std::clamp<std::int64_t>(next_, 0, std::max<std::int64_t>(0, info_.frameCount - 1));
    }
    bool frontPicture(double& pts) override {
        if (next_ >= info_.frameCount || info_.frameRate <= 0) return false;
        pts = static_cast<double>(next_) / info_.frameRate;
        // Pictures from the failure time on are withheld. The frame number then stops short of the
        // count, so drained() stays false and the failure is not taken for a normal end.
        if (spec_.errorAt >= 0 && pts >= spec_.errorAt) return false;
        return true;
    }
    bool takePicture(video_detail::Picture& out) override {
        double pts;
        if (!frontPicture(pts)) return false;
        out = video_detail::Picture{};
        out.pts = pts;
        out.index = next_++;
        return true;
    }
    bool takeSound(video_detail::Sound&) override { return false; }
    bool drained() override { return next_ >= info_.frameCount; }
    std::uint64_t outputCount() override { return 0; }
    void waitForOutput(std::uint64_t, double) override {}
    bool idle() override { return true; }

private:
    bool found_;
    ScriptedVideoSpec spec_;
    VideoInfo info_;
    std::int64_t next_ = 0;
};
}  // namespace

namespace ScriptedVideo {
void Install() {
    std::lock_guard lock(registry().mutex);
    registry().installed = true;
}
void Uninstall() {
    std::lock_guard lock(registry().mutex);
    registry().installed = false;
}
bool Installed() {
    std::lock_guard lock(registry().mutex);
    return registry().installed;
}
void Add(const std::string& entry, ScriptedVideoSpec spec) {
    std::lock_guard lock(registry().mutex);
    registry().specs[entry] = std::move(spec);
}
void Clear() {
    std::lock_guard lock(registry().mutex);
    registry().specs.clear();
    registry().opens.clear();
}
int OpenCount(const std::string& entry) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().opens.find(entry);
    return it == registry().opens.end() ? 0 : it->second;
}
}  // namespace ScriptedVideo

std::unique_ptr<video_detail::Session> video_detail::StartScriptedSession(const std::string& entry) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Counted before the lookup, so unknown entries and ones that fail to open count as well.
    r.opens[entry]++;
    auto it = r.specs.find(entry);
    if (it == r.specs.end()) return std::make_unique<ScriptedSession>(false, ScriptedVideoSpec{});
    return std::make_unique<ScriptedSession>(true, it->second);
}

}  // namespace engine
