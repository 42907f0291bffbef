/*
 * Makes clips out of video files. A static initialiser registers one loader for the listed
 * extensions, so a load by resource path goes through the same LoadFromFile that callers can use
 * directly. The loader logs the reason for a failure as a warning, while a direct caller gets it
 * through the error pointer.
 */
#include "engine/video/video_clip.hpp"

#include "engine/base/paths.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
const bool g_registered = [] {
    Resources::RegisterLoader<VideoClip>({".mp4", ".m4v", ".mov", ".webm", ".mkv", ".avi", ".ogv"},
                                         [](const std::string& file) -> std::shared_ptr<VideoClip> {
                                             std::string error;
                                             auto clip = VideoClip::LoadFromFile(file, &error);
                                             if (!clip) Debug::LogWarning("[VideoClip] " + file + ": " + error);
                                             return clip;
                                         });
    return true;
}();
}  // namespace

VideoClip::VideoClip(std::string name, std::string path, VideoInfo info)
    : Object(std::move(name)), path_(std::move(path)), info_(std::move(info)) {}

VideoClip::~VideoClip() = default;

std::shared_ptr<VideoClip> VideoClip::LoadFromFile(const std::string& path, std::string* error) {
    VideoInfo info;
    // Reading the container doubles as the check on the file, so a clip that exists has its info
    // filled in.
    if (!ReadVideoInfo(path, info, error)) return nullptr;
    return std::make_shared<VideoClip>(Paths::FileNameWithoutExtension(path), path, std::move(info));
}

std::shared_ptr<VideoClip> VideoClip::LoadResource(const std::string& resourcePath) {
    (void)g_registered;
    return Resources::Load<VideoClip>(resourcePath);
}

}  // namespace engine
