#pragma once
// Video clips shipped with the application: a video file on the resource path, found
// by its resource path without extension ("flat/NumberedFrames"), with what its
// container says about it. The player opens the file itself when it plays the clip.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/video/media.hpp"

namespace engine {

class VideoClip final : public Object {
public:
    // The clip of a video file; none (with the reason) when it cannot be read.
    static std::shared_ptr<VideoClip> LoadFromFile(const std::string& path, std::string* error = nullptr);
    // A clip by resource path (.mp4, .m4v, .mov, .webm, .mkv, .avi, .ogv on the resource
    // path); the same as Resources::Load<VideoClip>.
    static std::shared_ptr<VideoClip> LoadResource(const std::string& resourcePath);

    VideoClip(std::string name, std::string path, VideoInfo info);
    ~VideoClip() override;

    const std::string& originalPath() const { return path_; }
    const VideoInfo& info() const { return info_; }
    double length() const { return info_.duration; }
    std::uint64_t frameCount() const { return static_cast<std::uint64_t>(info_.frameCount); }
    double frameRate() const { return info_.frameRate; }
    int width() const { return info_.width; }
    int height() const { return info_.height; }
    int audioTrackCount() const { return info_.hasAudio ? 1 : 0; }

private:
    std::string path_;
    VideoInfo info_;
};

}  // namespace engine
