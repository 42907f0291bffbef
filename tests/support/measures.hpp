#pragma once
// Measures that tests of sound and pictures share: the loudest sample of a render, and how many
// colours a picture shows beside its dark background.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/texture.hpp"

namespace testsupport {

inline float PeakOf(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// Distinct colours (by 1/8 steps of each channel) among the pixels of every `stride`-th row
// and column brighter than `darkSum` (the sum of their three channels).
inline int DistinctColours(const engine::Bitmap& img, int darkSum = 90, int stride = 2) {
    std::set<int> seen;
    for (int y = 0; y < img.height; y += stride)
        for (int x = 0; x < img.width; x += stride) {
            const engine::Color32 p = img.at(x, y);
            if (p.r + p.g + p.b < darkSum) continue;
            seen.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
        }
    return static_cast<int>(seen.size());
}

}  // namespace testsupport
