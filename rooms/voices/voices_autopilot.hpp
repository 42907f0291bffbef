#pragma once
// The Voices room's autopilot: on every tick of the shared autopilot base it walks from the
// navigator's chord to one that shares enough tones with it (two by default: one voice moves),
// passes the panel's redundancy limit and is chosen at random or as the nearest by moved
// voices, as the shared settings say; it hands the navigator the voice slots of the move and
// writes them to the progression log.
#include <limits>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "services/autopilot/autopilot_base.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/music_clock.hpp"
#include "services/autopilot/journey_announcer.hpp"
#include "services/autopilot/redundancy_target.hpp"

namespace museum {

class VoicesAutopilot : public AutopilotBase, public IJourneyAnnouncer {
public:
    int sharedVoiceParam = 2;
    engine::Ref<engine::Component> redundancyTarget;

    engine::Event<int, float>& JourneyAnnouncement() override { return OnJourneyStart; }

    void SetActive(bool on) override;
    int PickNextAutopilotState() override;
    int GetCurrentSceneIndex() override;
    void ExecuteMove(int chordIndex) override;

    std::string BuildHeaderLine() const;
    std::vector<int> BuildCandidates(int current) const;
    int FindAnyFilteredChord(int current) const;
    int Pick(int current, const std::vector<int>& candidates) const;
    bool PassesRedundancyFilter(int chordIndex) const;
    static float HammingDistance(int from, int to);

    int LastMovedSlotIndex() const { return _lastMovedSlotIndex; }
    int PreviousIndex() const { return _previousIndex; }
    std::span<const int> SlotPitches() const { return std::span<const int>(_slotPitches, 4); }

    void Awake() override;
    void Start() override;

private:
    void Resolve();
    engine::Ref<IRedundancyTarget> _redundancyTarget;
    engine::Component* _resolvedFrom = nullptr;
    int _lastMovedSlotIndex = -1;
};

}  // namespace museum
