/*
 * Turns elapsed time into counts of subdivisions, beats and bars, and raises an event when one
 * changes. While the background loop plays, its playback position is the time, so the counts
 * follow what is heard; otherwise frame times are summed. A frame that passes several counts
 * announces only the newest. One live clock is shared, and Instance makes it on demand.
 */
#include "services/music/music_clock.hpp"

#include <cmath>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "services/music/back_loop_manager.hpp"

namespace museum {

MusicClock* MusicClock::Instance() {
    if (auto* live = _instance.get(); live && !live->isDestroying()) return live;
    // Outside play no object is created, so callers must be ready for null.
    if (!engine::Application::isPlaying()) return nullptr;
    auto* go = engine::GameObject::Create("MusicClock (auto)");
    auto* clock = go->AddComponent<MusicClock>();
    _instance = clock;  // also when the object is made while a scene is being built
    return clock;
}

float MusicClock::EffectiveBpm() const {
    // Tested first because NaN compares false with everything and would slip past the minimum
    // check.
    if (!std::isfinite(bpm)) return k_DefaultBpm;
    if (bpm < k_MinBpm) return k_MinBpm;
    return bpm;
}

void MusicClock::Awake() {
    if (auto* live = _instance.get(); live && live != this && !live->isDestroying()) {
        // Removes only this component, not its object, unlike the duplicate handling in
        // BackLoopManager.
        engine::Destroy(this);
        return;
    }
    _instance = this;
}

void MusicClock::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void MusicClock::Update() {
    BackLoopManager* loop = backLoopManager ? backLoopManager.get() : BackLoopManager::Instance();

    double t;
    if (loop && loop->IsPlaying()) {
        isLoopPlaying = true;
        float pos = loop->LoopTime();
        // The position falls back when the loop wraps or restarts; drops no larger than
        // k_RestartDrop are ignored.
        if (pos < _lastLoopTime - k_RestartDrop) {
            _wallClockAccumulator = 0;
            // Resetting to -1 makes count 0 new again. Otherwise a loop shorter than one bar would
            // announce bar 0 the first time only.
            _lastSub = _lastBeat = _lastBar = -1;
        }
        _lastLoopTime = pos;
        t = pos;
    } else {
        isLoopPlaying = false;
        _wallClockAccumulator += engine::Time::deltaTime();
        t = _wallClockAccumulator;
    }

    float tempo = EffectiveBpm();
    // True for a tempo that was replaced, NaN included, since NaN differs from everything. The
    // flag allows one warning until a usable tempo comes back.
    if (tempo != bpm) {
        if (!_bpmWarned)
            engine::Debug::LogWarning("[MusicClock] Tempo " + std::to_string(bpm) +
                                      " bpm is not a positive finite value; counting at " +
                                      std::to_string(tempo) + " bpm.", this);
        _bpmWarned = true;
    } else {
        _bpmWarned = false;
    }

    // Beats elapsed, computed so that whole counts come out exact (1.0 s at 120 bpm is 2 beats).
    double beats = t * tempo / 60.0;
    int sub = static_cast<int>(std::floor(beats * k_SubsPerBeat));
    // Counts start at 0 and round down: 1.3 s at 120 bpm is 2.6 beats, which is beat 2.
    int beat = static_cast<int>(std::floor(beats));
    int bar = static_cast<int>(std::floor(beats / k_BeatsPerBar));

    if (sub != _lastSub) {
        // The field is set before the event, so a listener reads the new value. Beat and bar
        // follow in that order, so during OnSubdivision currentBeat and currentBar still hold
        // their former values.
        _lastSub = currentSubdivision = sub;
        OnSubdivision.invoke(sub);
    }
    if (beat != _lastBeat) {
        _lastBeat = currentBeat = beat;
        OnBeat.invoke(beat);
    }
    if (bar != _lastBar) {
        _lastBar = currentBar = bar;
        OnBar.invoke(bar);
    }
}

}  // namespace museum
