#pragma once
// The tiling edition's bookend: a short star sound of the tiling room played when the
// application starts and again when it quits from the help tab (whose quit routine waits out
// the rest of the length PlayForQuit gives). It works only in the edition's scene, where it is
// placed by hand; each play is a one-shot on its own 2-D source, so a sound still ringing is
// not cut.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"

namespace museum {

class OmbrixBookendSound : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;

    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1;
    bool playAtStart = true;

    // The component of the edition's scene, or none.
    static OmbrixBookendSound* Instance() { return instance_.get(); }
    // Plays the clip and gives its length in seconds; 0, without sound, when the component is
    // disabled or has no clip.
    float PlayForQuit();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play();

    static inline engine::Ref<OmbrixBookendSound> instance_;
    engine::Ref<engine::AudioSource> _src;
};

}  // namespace museum
