#pragma once
// Video files and streams on FFmpeg's libraries: where an entry may be opened from,
// what a container holds, and single pictures grabbed from it. No FFmpeg type shows
// here; media_reader.hpp holds the decoder that the player's worker thread runs.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/texture.hpp"

namespace engine {

// How a video entry is opened. Local entries ("file://" + path, or a plain path) open
// as files with FFmpeg limited to its "file" protocol; remote ones only over "https"
// (protocols "https,tls,tcp"). Anything else ("concat:", "subfile:", "http:", ...) is
// refused before FFmpeg sees it.
struct VideoLocation {
    enum class Kind { File, Remote, Refused };
    Kind kind = Kind::Refused;
    std::string path;        // the file's path, or the https address
    std::string openUrl;     // what FFmpeg opens: "file:" + path, or the address
    std::string whitelist;   // FFmpeg's protocol whitelist for it
    std::string error;       // why it was refused
    bool ok() const { return kind != Kind::Refused; }
};
VideoLocation ResolveVideoLocation(std::string_view entry);

// What a container holds, as read from its header and first packets.
struct VideoInfo {
    std::string container;     // FFmpeg's demuxer name ("mov,mp4,m4a,3gp,3g2,mj2")
    std::string codec;         // of the video stream ("h264"); empty without one
    std::string codecTag;      // its sample-entry code ("avc1", "hvc1"); empty when the container has none
    int width = 0, height = 0;
    double frameRate = 0;      // frames per second
    std::int64_t frameCount = 0;
    double duration = 0;       // seconds
    bool hasVideo = false;
    bool hasAudio = false;
    std::string audioCodec;
    int audioChannels = 0, audioRate = 0;
    bool seekable = false;
    // "1920x1080"
    std::string resolutionText() const;
    // Whole seconds as "m:ss" ("h:mm:ss" from an hour on)
    std::string durationText() const;
};
// Reads a container; false with FFmpeg's message when it cannot be opened.
bool ReadVideoInfo(std::string_view entry, VideoInfo& out, std::string* error = nullptr);

// A picture of the video at `seconds` (the last one when past the end), scaled to fit
// within maxWidth × maxHeight with its shape kept (0: no bound on that side).
bool GrabVideoFrame(std::string_view entry, double seconds, int maxWidth, int maxHeight, Bitmap& out,
                    std::string* error = nullptr);

// Writes the two side files the theater reads beside a video `<name>`:
// "<name>.thumbnail.jpg" (a frame from a tenth of the way in, at most 480×270) and
// "<name>.info" with the lines "Type", "Resolution", "Duration" and "Codec".
bool WriteVideoSideFiles(const std::string& videoPath, bool is360, std::string* error = nullptr);

}  // namespace engine
