#pragma once
// The Orbifold room's autopilot. On each announcement it picks the next chord among the
// chords the renderer shows under the room's filters: one-voice moves first, never back to
// the chord it came from, within the redundancy limit, optionally never moving the same
// voice twice in a row, and weighted towards pitch classes not heard lately. At each tick
// it hands the navigator the new chord's voice order and sends it there, and writes the
// chord to the log and the progression file.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_state.hpp"
#include "services/autopilot/autopilot_base.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/music_clock.hpp"
#include "services/autopilot/journey_announcer.hpp"
#include "services/autopilot/redundancy_target.hpp"

namespace museum {

// What the autopilot reads of the room's control panel.
class IOrbifoldFilterPanel {
public:
    virtual ~IOrbifoldFilterPanel() = default;
    // Raised after any filter of the panel changed.
    virtual engine::Event<>& FilterChanged() = 0;
    // The chord-type filter is in force.
    virtual bool FilterActive() const = 0;
    virtual std::string CurrentScaleName() const = 0;
    virtual DistanceMetric CurrentMetric() const = 0;
};

class OrbifoldAutopilot : public AutopilotBase, public IJourneyAnnouncer {
public:
    enum class AutopilotMode { RandomNeighbor = 0, OneVoiceRandom = 1, OneVoiceAlternate = 2, CycleVisibleStates = 3 };

    // Chords logged by Orbifold autopilots since the application started.
    static inline int AutopilotLogSeq = 0;

    // Scene References
    engine::Ref<OrbifoldRenderer> orbifoldRenderer;  // when unset, the scene's renderer
    engine::Ref<engine::Component> redundancyTarget;  // expected to be an IRedundancyTarget
    AutopilotMode mode = AutopilotMode::RandomNeighbor;

    engine::Event<int, float>& JourneyAnnouncement() override { return OnJourneyStart; }

    void SetMode(AutopilotMode m) { mode = m; }
    void SetActive(bool on) override;
    int PickNextAutopilotState() override;
    int GetCurrentSceneIndex() override;
    void ExecuteMove(int stateId) override;

    // The panel's filter-changed handler.
    void OnFilterChanged();
    // The progression file's header line for the current settings.
    std::string BuildHeaderLine() const;
    bool PassesRedundancyFilter(int stateId) const;
    // Notes of a matched to notes of b by pitch class, each used once; the number matched.
    static int CommonPitchClasses(std::span<const int> a, std::span<const int> b);

    // Read-only views for panels and tests.
    const std::array<float, 12>& Heat() const { return _pcArrivalHeat; }
    int LastMovedSlotIndex() const { return _lastMovedSlotIndex; }
    std::span<const int> SlotPitches() const { return std::span<const int>(_slotPitches, 4); }
    int PreviousIndex() const { return _previousIndex; }
    // A candidate's weight in the draw under the current heat.
    float HeatWeight(int stateId) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ResolveTargets();
    OrbifoldRenderer* Renderer() const;

    engine::Ref<IRedundancyTarget> _redundancyTarget;
    engine::Ref<IOrbifoldFilterPanel> _orbifoldGUI;
    int _lastMovedSlotIndex = -1;
    std::array<float, 12> _pcArrivalHeat{};
    engine::Component* _resolvedFrom = nullptr;
    bool _resolved = false;
    // Working lists of a pick, kept to reuse their storage.
    std::vector<int> _visible, _candidates, _reduced;
};

}  // namespace museum
