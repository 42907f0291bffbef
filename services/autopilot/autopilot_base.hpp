#pragma once
// The base of every room autopilot. It follows the music clock's subdivisions, unwraps
// their counts into one continuous count, announces each coming move one beat before
// its tick (so a follower can travel there) and asks the room to pick and then execute
// the move at the tick. Ticks fall on the grid of the shared autopilot rate.
#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace museum {

class MusicClock;
class AutopilotManager;

class AutopilotBase : public engine::Component {
public:
    static constexpr int SubsPerBeat = 24;
    static constexpr int BeatsPerBar = 4;
    static constexpr int BarsPerLoop = 2;
    static constexpr int SubsPerLoop = 192;
    static constexpr int JourneyDurationSubs = 24;
    // Seconds a follower has for the journey to an announced state.
    static constexpr float k_JourneyDurationSecs = 0.5f;

    // Autopilot Base
    bool startActive = false;

    // Raised when a move is announced: the state and the journey's length in seconds.
    engine::Event<int, float> OnJourneyStart;

    bool IsActive() const { return _active; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void SetActive(bool on);
    // The state to move to next, or a negative value for none.
    virtual int PickNextAutopilotState() = 0;
    // The room's current state; -1 when the room has none to give.
    virtual int GetCurrentSceneIndex() { return -1; }
    virtual void ExecuteMove(int index) = 0;

    // The scheduler, run on every subdivision event of the clock.
    void OnSubdivisionHandler(int rawSub);

    // The voices that must change between two chords, as pitch-class multisets: the
    // result is the larger of the departing and arriving counts; the outputs are the
    // first departing and first arriving pitch class, -1 when there is none.
    static int FindChangedPitchClasses(std::span<const int> fromPCs, std::span<const int> toPCs, int& departingPC,
                                       int& arrivingPC);
    // A uniformly random candidate; -1 for none.
    static int PickRandom(std::span<const int> candidates);
    // A uniformly random one of the candidates nearest by `distanceFn` (ties within
    // 0.001); -1 when no candidate has a usable (finite) distance.
    static int PickNearest(std::span<const int> candidates, const std::function<float(int)>& distanceFn);

    // Read-only views of the schedule, for panels and tests.
    int NextTickSub() const { return _nextTickSub; }
    int AbsoluteSub() const { return _absoluteSub; }
    int ScheduledJourneyState() const { return _scheduledJourneyState; }
    bool IsSubscribed() const { return _subscribed; }

protected:
    void Subscribe();
    void Unsubscribe();

    int _previousIndex = -1;
    bool _active = false;
    int _slotPitches[4] = {0, 0, 0, 0};
    int _nextTickSub = -1;
    int _scheduledJourneyState = -1;
    bool _subscribed = false;
    int _prevRawSub = -1;
    int _absoluteSub = 0;

private:
    void OnSettingsChanged() {}
    engine::Ref<MusicClock> _clock;
    engine::Ref<AutopilotManager> _manager;
};

}  // namespace museum
