#pragma once
// The cube-dance video's controller in the Voices rooms: starting the video silences the
// background loop and the scene's narration and enlarges the screen once.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/video/video_player.hpp"
#include "services/manual/manual_audio_controller.hpp"

namespace museum {

class HamilMarnetController : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::Transform> screen;            // the video's screen; the own object when unset
    float playingScale = 1.5f;                         // screen growth when the video starts
    engine::Ref<ZelM::Manual::ManualAudioController> narration;   // looked up when unset
    int lastTimelineEntry = -1;                         // the timeline entry last reached; -1: none

    void Play();
    bool ScreenEnlarged() const { return _enlarged; }

private:
    bool _enlarged = false;
};

}  // namespace museum
