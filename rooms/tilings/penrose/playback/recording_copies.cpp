/*
 * Builds the audio objects around a recording: copies that start out silent and are routed to one
 * shared mixer group, and a looping clip that is held until it is removed. A copy is handed back
 * unplayed, leaving its start and its volume to the caller. The waker instead plays at once and
 * owns its object and clip, so each Start must be matched by a Remove or by another Start.
 */
#include "rooms/tilings/penrose/playback/recording_copies.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"

namespace museum::RizezOvorido {

namespace {

// The recorded works sound through a group of their own that brings them to the museum's
// loudness; their copies' volumes stay what the voices' paths give them.
constexpr float WorksGroupDb = -2.0f;

// The level is set again on every call, so a volume given to this group elsewhere lasts only until
// the next copy is made. -2 dB is about 0.79 of the amplitude.
std::shared_ptr<engine::AudioMixerGroup> WorksGroup() {
    std::shared_ptr<engine::AudioMixerGroup> g = engine::AudioMixer::Main()->GroupNamed("RecordedWorks");
    g->setVolumeDb(WorksGroupDb);
    return g;
}

}  // namespace

engine::AudioSource* MakeRecordingCopy(engine::Transform* parent, const std::string& name,
                                       const std::shared_ptr<engine::AudioClip>& clip, bool positioned) {
    engine::GameObject* holder = engine::GameObject::Create(name, parent);
    auto* src = holder->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->loop = false;
    src->clip = clip;
    src->volume = 0;
    src->spatialBlend = positioned ? 1.0f : 0.0f;
    src->dopplerLevel = 0;
    src->rolloffMode = engine::AudioRolloffMode::Linear;
    src->minDistance = 1;
    src->maxDistance = 60;
    src->outputAudioMixerGroup = WorksGroup();
    // Comes after spatialBlend is set because it may replace it: the blend of 1 survives only in
    // the full 3-D mode, and the other two modes set it to 0.
    if (positioned) RizezOvoridoSpatial::Apply(src, holder->transform()->position(), 1.0f);
    return src;
}

void SilentWaker::Start(engine::Transform* parent, const std::string& name, const std::string& clipName) {
    // Without this, holder_ would be overwritten and the earlier loop would play on with nothing
    // left here to stop it.
    Remove();
    engine::GameObject* holder = engine::GameObject::Create(name, parent);
    holder_ = holder;
    clip_ = engine::AudioClip::Create(clipName, Samples, 1, Rate);
    auto* src = holder->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->clip = clip_;
    src->loop = true;
    src->spatialBlend = 0;
    src->volume = 1;
    src->Play();
}

void SilentWaker::Remove() {
    if (engine::GameObject* holder = holder_.get()) {
        if (auto* src = holder->GetComponent<engine::AudioSource>()) {
            // The source is stopped and lets go of the clip before its object is destroyed; the
            // waker's own share goes last. With no holder only the two members are cleared, so
            // repeated calls do no harm.
            src->Stop();
            src->clip.reset();
        }
        engine::Destroy(holder);
    }
    holder_ = nullptr;
    clip_.reset();
}

}  // namespace museum::RizezOvorido
