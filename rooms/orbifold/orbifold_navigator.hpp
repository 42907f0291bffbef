#pragma once
// The visitor's current chord in the Orbifold room, and its moves: one voice by a
// semitone, or straight to any state. Each move glides the follower from the old state's
// layout position to the new one; on arrival the chord sound engine plays the new chord
// in voice order (only a voice that moved restarts) and the listeners hear of it.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "frame/widgets/mini_ostrel.hpp"
#include "rooms/orbifold/orbifold_state.hpp"
#include "services/autopilot/journey_announcer.hpp"

namespace museum {

class LayoutManager;

struct OrbifoldMoveResult {
    bool valid = false;
    int targetStateId = 0;
    int axisIndex = 0;
    int delta = 0;
};

class OrbifoldNavigator : public engine::Component, public Orbifold::IChordStateSource {
public:
    static inline OrbifoldNavigator* Instance = nullptr;

    // Scene References
    engine::Ref<engine::GameObject> followerPrefab;
    float followerSize = 1;  // 0.1..5
    // Movement
    float moveDuration = 1;  // seconds

    int CurrentStateId = 0;
    bool IsMoving = false;
    // After each arrival, and once after start-up.
    engine::Event<> OnStateChanged;
    // The pitch-class rings follow the current chord through these.
    engine::Event<>& ChordStateChanged() override { return OnStateChanged; }
    std::optional<std::vector<int>> CurrentChordNotes() const override;

    static constexpr std::array<int, 4> k_StartNotes{0, 4, 7, 11};
    static constexpr int k_MaxMoves = 8;

    // "{0},{1},{2},{3}": the notes in decimal joined by commas.
    static std::string NoteKey(std::span<const int> n);

    // `axisIndex` is a position in the current state's sorted notes, `delta` semitones.
    OrbifoldMoveResult EvaluateMove(int axisIndex, int delta) const;
    // The valid moves of voices 0 to 3, up before down for each (at most eight).
    std::vector<OrbifoldMoveResult> GetValidMoves() const;
    // The same into a fixed array; returns how many.
    int GetValidMoves(std::array<OrbifoldMoveResult, k_MaxMoves>& out) const;

    void TryMove(int axisIndex, int delta);
    void GoToState(int targetId);
    // The autopilot's announcement: interrupts a running journey.
    void BeginJourneyTo(int stateId, float durationSecs);
    void SetNextSlotPitches(std::span<const int> slots, bool isReset);
    void SetFollowerSize(float size);

    // Voice order of the chord now sounding, and the one kept for the next arrival.
    const std::array<int, 4>& CurrentSlotPitches() const { return _currentSlotPitches; }
    bool HasPendingSlotPitches() const { return _hasPendingSlotPitches; }
    engine::GameObject* Follower() const { return _followerInstance.get(); }
    bool Initialised() const { return _initialised; }

    OrbifoldNavigator() = default;
    OrbifoldNavigator(const OrbifoldNavigator&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Initialise();
    engine::Routine Journey(int targetId, float durationSecs);
    void StartJourney(int targetId, float durationSecs);
    void Arrive(const OrbifoldState* arrived);
    void PlaceFollower();
    bool InLayoutTransition() const;

    std::unordered_map<std::string, int> _noteKeyToId;
    engine::Ref<engine::GameObject> _followerInstance;
    engine::Ref<IJourneyAnnouncer> _cachedAutopilot;
    std::array<int, 4> _currentSlotPitches{};
    std::array<int, 4> _pendingSlotPitches{};
    bool _hasPendingSlotPitches = false;
    bool _pendingIsReset = false;

    engine::RoutineHandle _journey;
    engine::Ref<LayoutManager> _layoutSubscribed;
    bool _initialised = false;
};

}  // namespace museum
