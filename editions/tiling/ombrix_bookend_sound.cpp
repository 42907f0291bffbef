/*
 * Plays one clip at start and again on request at quit, both through Play, which makes the audio
 * source on first use. Awake decides whether the component works at all: outside the edition's
 * scene it disables itself and never becomes the instance.
 */
#include "editions/tiling/ombrix_bookend_sound.hpp"

#include "editions/tiling/ombrix_bootstrap.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace museum {

void OmbrixBookendSound::Awake() {
    if (!ombrix::OwnSceneIsEdition(*this)) {
        setEnabled(false);
        return;
    }
    instance_ = this;
}

void OmbrixBookendSound::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void OmbrixBookendSound::Start() {
    // A component switched off in Awake stops here, so it gives no warning about a missing clip.
    if (!enabled()) return;
    if (!clip) {
        engine::Debug::LogWarning("[OmbrixBookendSound] No clip assigned: no start / quit sound.", this);
        return;
    }
    if (playAtStart) Play();
}

// Does not look at playAtStart: the quit sound plays even when the start sound is switched off.
float OmbrixBookendSound::PlayForQuit() {
    if (!enabled() || !clip) return 0;
    Play();
    return clip->length();
}

void OmbrixBookendSound::Play() {
    if (!_src) {
        auto* src = gameObject()->AddComponent<engine::AudioSource>();
        src->playOnAwake = false;
        src->spatialBlend = 0;
        src->loop = false;
        _src = src;
    }
    _src->PlayOneShot(clip, volume);
}

}  // namespace museum
