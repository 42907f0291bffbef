#pragma once
// The Voices room's sound sets: four sets of twelve note clips in pitch-class order (piano,
// organ, pluck, harp). The set chosen by the frame's sound number is copied into nowSound,
// and soundChanged tells the renderer to take it into its note tracks.
#include <array>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace museum {

class VodaviSheppard : public engine::Component {
public:
    using ClipSet = std::array<std::shared_ptr<engine::AudioClip>, 12>;

    int onSound = 0;
    ClipSet pianoSound{}, organSound{}, plutoSound{}, harpSound{};

    static inline ClipSet nowSound{};
    static inline bool soundChanged = false;

    // Takes set n (0 piano, 1 organ, 2 pluck, 3 harp); another n keeps the current clips.
    void updateSounds(int n);

    void Awake() override;
    void Update() override;
};

// The four sets from the generated clips "Audio/Piano", "Audio/Organ", "Audio/Pluck" and
// "Audio/Harp"; a missing clip is a warning and stays empty.
void LoadVoiceClipSets(VodaviSheppard& sets);

}  // namespace museum
