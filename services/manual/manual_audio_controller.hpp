#pragma once
// The narration of a scene's manual: the clip "Audio/Help/Level<n>.1_En" behind a
// play/pause button with its icon and a progress bar. The narration source sits at the
// scene root, so it plays on while the panel that holds the controller is hidden.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

namespace ZelM::Manual {

class ManualAudioController : public engine::Component {
public:
    static constexpr float k_EndTolerance = 0.05f;

    engine::Ref<engine::AudioSource> audioSource;                  // optional
    std::shared_ptr<engine::AudioMixerGroup> narrationGroup;       // optional: the narration's volume
    int sceneNumberOverride = -1;
    std::string audioPathFormat = "Audio/Help/Level{0}.1_En";
    engine::Ref<engine::ui::Button> playPauseButton;
    engine::Ref<engine::ui::Image> playPauseIcon;                  // optional
    std::shared_ptr<engine::Sprite> playSprite;                    // stopped or paused
    std::shared_ptr<engine::Sprite> pauseSprite;                   // playing
    engine::Ref<engine::ui::Slider> progressBar;                   // optional, 0..1, read only

    // The button's click: pause, resume, or start again after the end.
    void TogglePlayPause();
    // For room players that start their own music: stops a playing narration (a paused
    // one stays paused).
    void StopNarration();
    void SetIcon(const std::shared_ptr<engine::Sprite>& sprite);
    static bool TryParseLeadingSceneNumber(const std::string& sceneName, int& number);

    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    engine::AudioSource* Source() const { return audioSource.get(); }
    bool EndedNaturally() const { return _endedNaturally; }
    bool IsPaused() const { return _paused; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void MarkEnded();
    std::shared_ptr<engine::AudioClip> _clip;
    bool _endedNaturally = false;
    bool _playing = false;  // started by us and neither paused nor stopped since
    bool _paused = false;
};

}  // namespace ZelM::Manual
