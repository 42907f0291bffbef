#pragma once
// The decoder behind the video player and the thumbnail grab: one container, its best
// video and audio streams, pictures out as RGBA and sound as interleaved stereo floats.
// Not thread-safe: one thread drives a reader.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/video/media.hpp"

namespace engine::video_detail {

// A decoded picture: media time (seconds from the first frame) and frame number.
struct Picture {
    double pts = 0;
    std::int64_t index = 0;
    Bitmap image;
};

// Decoded sound: media time of its first frame, interleaved stereo at the output rate.
struct Sound {
    double start = 0;
    std::vector<float> samples;
    int frames() const { return static_cast<int>(samples.size() / 2); }
};

class MediaReader {
public:
    MediaReader();
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // Opens the location; `abort`, when given, cuts blocking reads short once set.
    bool open(const VideoLocation& location, const std::atomic<bool>* abort, std::string& error);
    const VideoInfo& info() const;

    // Pictures come out at this size (0: the video's own, at most 4096 a side); sound
    // at this rate (0: none).
    void setOutput(int width, int height, int audioRate);
    int outputWidth() const;
    int outputHeight() const;

    // The next things out start at `seconds`: the picture on screen at that time and the
    // sound from it on.
    bool seek(double seconds, std::string& error);

    enum class Step { Picture, Sound, End, Error };
    // Decodes until a picture or some sound is ready (or the end, or an error).
    Step step(Picture& picture, Sound& sound, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// FFmpeg's description of an error code, with the last error line FFmpeg logged on
// this thread when there was one.
std::string DescribeError(int code);
// Forgets the error lines logged on this thread so far.
void ClearLoggedError();

}  // namespace engine::video_detail
