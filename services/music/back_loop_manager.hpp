#pragma once
// The background loop player: one looping clip, chosen from the scene's list by the
// global loop number and played at the global loop volume (record `Vodavi`). Sits on
// the hub's persistent object, so the loop plays on from room to room.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum {

class BackLoopManager : public engine::Component {
public:
    static BackLoopManager* Instance() { return _instance.get(); }

    // List of available clips; entry 0 is never played (loop number 0 is silence).
    std::vector<std::shared_ptr<engine::AudioClip>> backLoops;
    int onloopNr = 0;
    float loopVolume = 0.5f;
    engine::Ref<engine::AudioSource> audioSourceLoops;
    int nLoops = 1;

    void PlayLoop();
    void StopLoop();
    bool IsPlaying() const;
    // Playback position within the current clip in seconds; 0 without a source.
    float LoopTime() const;
    void OptionBackLoopChanged(int il);
    void ChangeLoop();
    // The settings' loop switch: plays or stops the loop.
    void OnBackLoopSwitched(bool on);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // After every other late step, and after the music director.
    int executionOrder() const override { return 1001; }

private:
    // The source, or none (then warned about once).
    engine::AudioSource* Source();
    static inline engine::Ref<BackLoopManager> _instance;
    bool _warnedNoSource = false;
};

}  // namespace museum
