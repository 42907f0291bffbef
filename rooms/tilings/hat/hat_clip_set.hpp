#pragma once
// One instrument of the hat player: its name and its twelve samples, C to B, which the scene
// fills. A set plays only when all twelve are there.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace museum::RizezOvorido {

struct HatClipSet {
    static constexpr int PitchClasses = 12;

    std::string name;
    std::vector<std::shared_ptr<engine::AudioClip>> clips = std::vector<std::shared_ptr<engine::AudioClip>>(PitchClasses);

    // At least twelve entries, and entries 0 to 11 all present.
    bool Complete() const {
        if (clips.size() < PitchClasses) return false;
        for (int i = 0; i < PitchClasses; ++i)
            if (!clips[static_cast<std::size_t>(i)]) return false;
        return true;
    }
};

}  // namespace museum::RizezOvorido
