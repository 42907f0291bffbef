#pragma once
// The shared music state: whether some other music currently drives a room, so that
// the background loop can be silenced while it does. One data asset per application.
#include <string>

#include "engine/core/assets.hpp"

namespace museum {

class MusicState : public engine::ScriptableObject {
public:
    // The name under which scenes look the shared asset up.
    static constexpr const char* k_AssetName = "MusicState";
    // The application's one music state.
    static MusicState* Shared() { return engine::Assets::Get<MusicState>(k_AssetName); }

    bool isMidiDrivingAnimation = false;
    bool isVideoDrivingAnimation = false;
    bool isWavSongPlaying = false;

    bool backLoopSuppressed() const { return isMidiDrivingAnimation || isVideoDrivingAnimation || isWavSongPlaying; }
};

}  // namespace museum
