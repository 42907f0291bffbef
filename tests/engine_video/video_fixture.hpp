#pragma once
// Helpers for the video tests: the generated clips, the frame number that every frame
// of them carries in its lower strip, and the pitch of a stretch of sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/resources.hpp"
#include "engine/render/texture.hpp"

namespace videotest {

using namespace engine;

// The 2-second, 25 fps, 320×240 clip (440 Hz in its first second, 660 Hz in the next).
inline std::string FlatClip() {
    auto f = Resources::Find("flat/NumberedFrames", {".mp4"});
    return f ? *f : std::string();
}
inline std::string Clip360() {
    auto f = Resources::Find("360/NumberedFrames360", {".mp4"});
    return f ? *f : std::string();
}

// The frame number read from the strip of ten cells along the lower edge (white end
// cells around eight bits); -1 when the strip is not there.
inline int FrameNumber(const Bitmap& img) {
    if (img.empty()) return -1;
    int y = img.height * 875 / 1000;
    auto white = [&](int cell) {
        Color32 c = img.at((2 * cell + 1) * img.width / 20, y);
        return (c.r + c.g + c.b) / 3 > 128;
    };
    if (!white(0) || !white(9)) return -1;
    int n = 0;
    for (int cell = 1; cell <= 8; ++cell) n = n * 2 + (white(cell) ? 1 : 0);
    return n;
}

// Pitch of the left channel of interleaved stereo, from its rising zero crossings.
inline double Pitch(const std::vector<float>& stereo, int rate) {
    int crossings = 0, first = -1, last = -1;
    std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 1; i < frames; ++i)
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++crossings;
        }
    if (crossings < 2) return 0;
    return (crossings - 1) * static_cast<double>(rate) / (last - first);
}

inline double Peak(const std::vector<float>& stereo) {
    double p = 0;
    for (float v : stereo) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

// A scratch folder of the test's own.
inline std::string ScratchDir(const std::string& name) {
    std::string dir = Paths::Combine(Paths::temporaryCachePath(), "video_" + name);
    Directory::Delete(dir, true);
    Directory::CreateDirectory(dir);
    return dir;
}

}  // namespace videotest
