#pragma once
// Clips made in code for the music tests: each one a constant level, so that the mixed
// output tells which clip sounded and from which sample on.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

inline constexpr int k_Rate = 48000;

inline std::shared_ptr<engine::AudioClip> LevelClip(const std::string& name, float level, float seconds) {
    int frames = static_cast<int>(seconds * k_Rate);
    auto clip = engine::AudioClip::Create(name, frames, 1, k_Rate);
    std::vector<float> data(static_cast<std::size_t>(frames), level);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}
