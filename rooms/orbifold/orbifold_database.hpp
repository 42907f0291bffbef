#pragma once
// The Orbifold room's chord states: loaded once from the data set, typed, and looked up
// by id by everything else in the room.
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "rooms/orbifold/orbifold_state.hpp"

namespace museum {

class OrbifoldDatabase : public engine::Component {
public:
    // The scene's database; null when there is none.
    static inline OrbifoldDatabase* Instance = nullptr;

    static constexpr int kNoRank = INT_MAX;

    std::string resourcePath = "brannoth_ordered_states_1365_with_rankings";

    bool IsLoaded() const { return _isLoaded; }
    const std::vector<OrbifoldState>& States() const { return _states; }

    // The state with this id, or null.
    const OrbifoldState* GetState(int id) const;
    // The Manhattan list for `Manhattan`, the optimal-matching list otherwise; empty for no state.
    const std::vector<int>& GetNeighbors(int stateId, DistanceMetric metric) const;
    // Position of stateB in stateA's list, or kNoRank when it is not there.
    int GetDistanceRank(int stateA, int stateB, DistanceMetric metric) const;

    static ChordType ClassifyState(const OrbifoldState& s) { return chords::ClassifyState(s); }
    static ChordType MatchTemplate(std::span<const int> intervals, bool isTriad) {
        return chords::MatchTemplate(intervals, isTriad);
    }
    static bool IsPureNotes(const PitchClassCounts& c) { return chords::IsPureNotes(c); }
    static bool IsPureTritone(const PitchClassCounts& c) { return chords::IsPureTritone(c); }
    static bool IsPureAug(const PitchClassCounts& c) { return chords::IsPureAug(c); }
    static bool IsPureMajor(const PitchClassCounts& c) { return chords::IsPureMajor(c); }
    static bool IsPureMinor(const PitchClassCounts& c) { return chords::IsPureMinor(c); }
    static bool IsAnyMajor(const PitchClassCounts& c) { return chords::IsAnyMajor(c); }
    static bool IsAnyMinor(const PitchClassCounts& c) { return chords::IsAnyMinor(c); }
    static std::string GetChordName(const OrbifoldState* s) { return chords::ChordName(s); }

    // Loads `resourcePath` (what start does); false when it could not.
    bool Load();

    // Loading steps from the resource's text on: read, type, count, mark loaded. The
    // states come from `cache` (the build's binary copy) when it was made from exactly
    // this text, else from the text. Returns whether the states were loaded; a database
    // loads once.
    bool LoadFromText(const std::string& text, std::span<const std::uint8_t> cache = {});

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<OrbifoldState> _states;
    bool _isLoaded = false;
};

}  // namespace museum
