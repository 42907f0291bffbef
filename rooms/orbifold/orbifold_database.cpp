#include "rooms/orbifold/orbifold_database.hpp"

#include <algorithm>
#include <array>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/orbifold/orbifold_states_json.hpp"

namespace museum {

using engine::Debug::Log;
using engine::Debug::LogError;

void OrbifoldDatabase::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void OrbifoldDatabase::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void OrbifoldDatabase::Start() {
    if (Instance != this || _isLoaded) return;
    auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        LogError("[OrbifoldDatabase] Resource not found: " + resourcePath);
        return;
    }
    LoadFromText(*text);
}

bool OrbifoldDatabase::LoadFromText(const std::string& text) {
    if (_isLoaded) return true;
    std::vector<OrbifoldState> states;
    StatesReadResult r = ReadOrbifoldStates(text, states);
    if (r.kind == StatesReadResult::Kind::Empty) {
        LogError("[OrbifoldDatabase] JSON parse failed or states array is empty.");
        return false;
    }
    if (r.kind == StatesReadResult::Kind::Invalid) {
        LogError("[OrbifoldDatabase] Could not read the chord data set: " + r.error);
        return false;
    }

    // Type every state; count the types in the order they first occur.
    std::array<int, kChordTypeCount> counts{};
    std::vector<ChordType> order;
    for (OrbifoldState& s : states) {
        s.chordType = ClassifyState(s);
        int& n = counts[static_cast<int>(s.chordType)];
        if (n++ == 0) order.push_back(s.chordType);
    }
    std::string line = "[OrbifoldDatabase] Chord type counts: ";
    for (ChordType t : order) line += engine::Format("{0}={1} ", ChordTypeName(t), counts[static_cast<int>(t)]);
    Log(line);

    _states = std::move(states);
    _isLoaded = true;
    Log(engine::Format("[OrbifoldDatabase] Loaded {0} states.", _states.size()));
    return true;
}

const OrbifoldState* OrbifoldDatabase::GetState(int id) const {
    if (id < 0 || id >= static_cast<int>(_states.size())) return nullptr;
    return &_states[id];
}

const std::vector<int>& OrbifoldDatabase::GetNeighbors(int stateId, DistanceMetric metric) const {
    static const std::vector<int> kNone;
    const OrbifoldState* s = GetState(stateId);
    if (!s) return kNone;
    return metric == DistanceMetric::Manhattan ? s->neighborsManhattan : s->neighborsOptimal;
}

int OrbifoldDatabase::GetDistanceRank(int stateA, int stateB, DistanceMetric metric) const {
    const std::vector<int>& list = GetNeighbors(stateA, metric);
    auto it = std::find(list.begin(), list.end(), stateB);
    return it == list.end() ? kNoRank : static_cast<int>(it - list.begin());
}

}  // namespace museum
