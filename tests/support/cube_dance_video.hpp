#pragma once
// The cube-dance music video as the tests read it: the timeline entry that a picture shows,
// from the strip of ten cells in the lower left (white cells at both ends around eight bits,
// most significant first; cell c's centre at x = 26 + 14 c, y = 346 of 640 x 360).
#include <string>

#include "engine/base/resources.hpp"
#include "engine/render/texture.hpp"

namespace cubedancetest {

// -1 when the strip is not there.
inline int EntryShown(const engine::Bitmap& img) {
    if (img.empty()) return -1;
    const int y = img.height * 346 / 360;
    auto white = [&](int cell) {
        const engine::Color32 c = img.at((26 + 14 * cell) * img.width / 640, y);
        return (c.r + c.g + c.b) / 3 > 128;
    };
    if (!white(0) || !white(9)) return -1;
    int n = 0;
    for (int cell = 1; cell <= 8; ++cell) n = n * 2 + (white(cell) ? 1 : 0);
    return n;
}

inline std::string VideoFile() {
    auto f = engine::Resources::Find("CubeDance/HamilMarnet", {".mp4"});
    return f ? *f : std::string();
}

}  // namespace cubedancetest
