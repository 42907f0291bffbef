#pragma once
// What the video player reads from: a decoding session on its own thread (FFmpeg), or
// a scripted one for tests. Output is tagged by seek: after seek() nothing decoded for
// the earlier position comes out any more.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/video/media.hpp"
#include "engine/video/media_reader.hpp"

namespace engine::video_detail {

class Session {
public:
    virtual ~Session() = default;
    // The container is open and info() is valid.
    virtual bool opened() = 0;
    virtual const VideoInfo& info() = 0;
    // A failure, with the media time after which it shows (-1: at once).
    virtual bool failed(std::string& message, double& at) = 0;
    // Output from `seconds` on; what is queued is dropped.
    virtual void seek(double seconds) = 0;
    // The oldest queued picture's time.
    virtual bool frontPicture(double& pts) = 0;
    virtual bool takePicture(Picture& out) = 0;
    // A picture's room given back once shown, for the decoder to fill again.
    virtual void recyclePicture(Bitmap image) { (void)image; }
    virtual bool takeSound(Sound& out) = 0;
    // Decoding reached the end and everything decoded has been taken.
    virtual bool drained() = 0;

    // For frame loops that must repeat exactly (tests, headless runs): a count that moves
    // whenever output comes, decoding ends or fails, or the decoder stops for want of room;
    // a wait for it to move past `seen`; and whether the decoder stands still until
    // something is taken (or for good).
    virtual std::uint64_t outputCount() = 0;
    virtual void waitForOutput(std::uint64_t seen, double seconds) = 0;
    virtual bool idle() = 0;
};

struct SessionOptions {
    VideoLocation location;
    int width = 0, height = 0;   // 0: the video's own size
    int audioRate = 0;           // 0: no sound
};

std::unique_ptr<Session> StartDecodeSession(SessionOptions options);

}  // namespace engine::video_detail

namespace engine::video_detail {
// The scripted video registered under `entry` (an error when there is none).
std::unique_ptr<Session> StartScriptedSession(const std::string& entry);
}  // namespace engine::video_detail
