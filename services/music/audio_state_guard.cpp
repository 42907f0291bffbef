/*
 * Overwrites the listener's static pause flag and volume, so a later call would discard settings
 * made since.
 */
#include "services/music/audio_state_guard.hpp"

#include "engine/audio/audio_source.hpp"

namespace museum {

void AudioStateGuard::ClearGlobalAudioState() {
    engine::AudioListener::pause = false;
    engine::AudioListener::volume = 1.0f;
}

}  // namespace museum
