#pragma once
// What the two recorded-work players of the room (the Penrose work and the hat work demo) make
// around their recordings: the copies of a recording that all start on one DSP frame, each on
// an object of its own, and the silent waker that keeps the audio output running from the press
// until the scheduled start, so that a suspended output wakes in time.
#include <memory>
#include <string>

#include "engine/core/object.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace museum::RizezOvorido {

// A copy on a new object under `parent`: not playing on start, not looping, volume 0, no
// Doppler, linear roll-off from 1 to 60 m; a positioned copy fully 3-D and placed by the room's
// spatial mode where its object stands, another fully 2-D; every copy in the works' mixer group.
engine::AudioSource* MakeRecordingCopy(engine::Transform* parent, const std::string& name,
                                       const std::shared_ptr<engine::AudioClip>& clip, bool positioned);

// 0.1 s of generated silence (4,410 samples, one channel, 44,100 Hz) looping at volume 1, 2-D.
class SilentWaker {
public:
    static constexpr int Samples = 4410;
    static constexpr int Rate = 44100;

    // Starts a new one (removing the one before) on an object `name` under `parent`, its clip `clipName`.
    void Start(engine::Transform* parent, const std::string& name, const std::string& clipName);
    // Stops it and removes its object and clip; nothing when there is none.
    void Remove();
    engine::GameObject* Holder() const { return holder_.get(); }

private:
    engine::Ref<engine::GameObject> holder_;
    std::shared_ptr<engine::AudioClip> clip_;
};

}  // namespace museum::RizezOvorido
