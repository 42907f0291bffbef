#pragma once
// The Voices room's chord follower: the 24 major and minor triads (root doubled as a fourth
// voice) at their places in the lattice of triples, a marker that glides from chord to chord
// with the chord's name, and the chord sounding as four ordered voice slots through the
// chord sound engine, restruck whole or by moving only the voice that changes. The room's
// autopilot announces each move a beat ahead (the glide starts then) and moves at the beat.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "services/autopilot/journey_announcer.hpp"

namespace museum {

enum class VoicesModel { Tipi = 0, Ostrel = 1, Plan = 2, Cylinder = 3, Cube = 4, Pyramid = 5, Bombyx = 6 };

class VoicesNavigator : public engine::Component {
public:
    static constexpr int k_ChordCount = 24;
    static inline VoicesNavigator* Instance = nullptr;

    engine::Ref<engine::GameObject> voicesFollowerRoot;
    float moveDuration = 0.5f;
    engine::Ref<engine::Transform> varnowRoot;
    VoicesModel model = VoicesModel::Tipi;
    int voiceCount = 4;

    int CurrentChordIndex() const { return _currentChordIndex; }
    // The table row: the triad in root position with the root again as the fourth voice.
    static std::array<int, 4> GetPitchClasses(int index);
    // "C" ... "B" for the majors, "Cm" ... "Bm" for the minors, "" outside 0..23.
    static std::string ChordName(int index);
    // The chord's place in the lattice, carried from the space of varnowRoot into the world.
    engine::Vector3 WorldPosition(int index) const;
    // The pitch classes of the first three voices of a that are among those of b.
    static int CommonTones(int a, int b);
    static engine::Vector3 LocalPosition(int index);

    void GoToChord(int index);
    void BeginJourneyTo(int chordIndex, float durationSecs);
    void SetNextSlotPitches(std::span<const int> slots, bool isReset);
    void ClearNextSlotPitches() { _hasPending = false; }
    // The slot order of a move: one slot changes when exactly one voice moves, otherwise the
    // target sorted (a reset).
    static std::array<int, 4> ComputeSlotUpdate(std::span<const int> currentSlots, std::span<const int> targetPCs,
                                                bool& isReset);
    void SetModel(VoicesModel newModel);

    bool IsMoving() const { return _isMoving; }
    const std::array<int, 4>& CurrentSlotPitches() const { return _currentSlotPitches; }
    engine::ui::TextBase* ChordLabel() const { return _textChordFollower.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartGlide(int index);
    void Sound(bool reset);

    engine::Vector3 _followerStartPos{0, 0, 0}, _followerTargetPos{0, 0, 0};
    float _moveStartTime = 0;
    float _currentMoveDuration = 0.5f;
    bool _isMoving = false;
    int _pendingChordOnArrival = -1;
    engine::Ref<engine::ui::TextBase> _textChordFollower;
    int _currentChordIndex = 0;
    std::array<int, 4> _currentSlotPitches{};
    std::array<int, 4> _pendingSlotPitches{};
    bool _hasPending = false;
    bool _pendingIsReset = false;
    engine::Ref<IJourneyAnnouncer> _autopilot;
};

}  // namespace museum
