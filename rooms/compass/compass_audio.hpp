#pragma once
// Plays what the visitor builds on the compass as a timed sequence of harp notes: the
// interval system in the selector's order, or the well-formed scale as a chain in stacking
// order or as a closed scale back to its root. A follower (a treble clef) glides from quark
// to quark with smoothstep easing, and each note sounds at a fixed lead-in after the
// follower sets off. Five tempos, each with its own travel and lead-in; the tempo is read
// anew at every note. It answers the two selectors by itself, and the newest play request
// always wins. Everything runs as routines in game time.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/compass/compass_sequence_player.hpp"

namespace museum {

class GISSelector;
class WellFormedSelector;

class CompassAudio : public engine::Component, public CompassSequencePlayer {
public:
    static constexpr std::array<float, 5> _tempos{0.25f, 0.5f, 1, 2, 4};       // seconds per note
    static constexpr std::array<float, 5> _travels{0.25f, 0.25f, 0.5f, 1.5f, 2.5f};
    static constexpr std::array<float, 5> _leadIns{0, 0.25f, 0.5f, 0.5f, 0.5f};

    engine::Ref<engine::GameObject> followerPrefab;
    float followerSize = 3;
    engine::Ref<GISSelector> gisSelector;
    engine::Ref<WellFormedSelector> wfSelector;
    bool IsScaleMode = false;   // false: the well-formed scale as a chain; true: as a closed scale

    int TempoIndex() const { return _tempoIndex; }
    void SetTempoIndex(int index);
    float FollowerSize() const { return followerSize; }
    void SetFollowerSize(float size);
    void FlashFollower(float duration);
    engine::GameObject* Follower() const { return _followerInstance.get(); }
    bool SequenceRunning() const { return _sequence.running(); }
    bool FlashRunning() const { return _flash.running(); }

    void PlayGISProgression();
    void GISReplay() { PlayGISProgression(); }
    void GISReverse() { PlayGISProgression(); }
    void PlayWFInCurrentMode();
    void PlayWFScale() override;
    void WFReplay() { PlayWFScale(); }
    void PlaySequenceByPitchClasses(const std::vector<int>& pitchClasses) override;
    void PlaySequenceByIndices(const std::vector<int>& indices);
    void PlayWithFollower(const std::vector<int>& basePcs, bool addRootClosure) override;
    void StopSequence();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RunSequence(std::vector<int> path, std::vector<int> audio);
    engine::Routine Flash(float duration);
    void ShowFollower(bool on);
    static engine::Vector3 QuarkPosition(int pc);

    int _tempoIndex = 2;
    engine::Ref<engine::GameObject> _followerInstance;
    engine::RoutineHandle _sequence, _flash;
    engine::Ref<GISSelector> _subscribedGis;
    engine::Ref<WellFormedSelector> _subscribedWf;
    engine::ListenerId _gisState = 0, _gisReset = 0, _wfChanged = 0;
};

}  // namespace museum
