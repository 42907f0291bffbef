#pragma once
// The room's metronome: musical counts (24 subdivisions a beat, 4 beats a bar) taken
// from the background loop while it plays and from frame time otherwise, each change
// announced as an event.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "services/music/back_loop_manager.hpp"

namespace museum {

class MusicClock : public engine::Component {
public:
    static constexpr int k_SubsPerBeat = 24;
    static constexpr int k_BeatsPerBar = 4;
    static constexpr float k_DefaultBpm = 120.0f;
    // The slowest tempo the clock keeps to; lower or broken tempi are raised to it.
    static constexpr float k_MinBpm = 1.0f;
    // A fall of the loop position by more than this is a restart of the loop.
    static constexpr float k_RestartDrop = 0.5f;

    // The live clock; while the application plays, a scene without one gets
    // "MusicClock (auto)" on first access.
    static MusicClock* Instance();

    // Settings
    float bpm = k_DefaultBpm;
    engine::Ref<BackLoopManager> backLoopManager;  // unset: the live loop player

    // Debug — read only
    int currentBeat = 0;
    int currentSubdivision = 0;
    int currentBar = 0;
    bool isLoopPlaying = false;

    engine::Event<int> OnBeat;
    engine::Event<int> OnSubdivision;
    engine::Event<int> OnBar;

    // The tempo the counts are computed with: `bpm`, or its replacement when unusable.
    float EffectiveBpm() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<MusicClock> _instance;
    double _wallClockAccumulator = 0;
    float _lastLoopTime = 0;
    int _lastBeat = -1, _lastSub = -1, _lastBar = -1;
    bool _bpmWarned = false;
};

}  // namespace museum
