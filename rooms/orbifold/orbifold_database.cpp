/*
 * Loads the chord states once, gives each a chord type, and then answers lookups by id, neighbour
 * list and rank. Load finds the text and an optional binary copy, and LoadFromText prefers the
 * copy but falls back to parsing the text. The states are collected in a local list and published
 * together with the loaded flag at the end, so a failed load leaves the database empty and can be
 * tried again.
 */
#include "rooms/orbifold/orbifold_database.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/base/format.hpp"
#include "engine/base/files.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/orbifold/orbifold_states_cache.hpp"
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
    // A duplicate marked for destruction in Awake must not load a second copy of the data.
    if (Instance == this) Load();
}

bool OrbifoldDatabase::Load() {
    if (_isLoaded) return true;
    auto file = engine::Resources::Find(resourcePath, engine::Resources::textExtensions());
    std::optional<std::string> text;
    if (file) text = engine::File::ReadAllText(*file);
    // Covers both a missing file and a failed read. Returning here also guarantees that file holds
    // a value where it is dereferenced below.
    if (!text) {
        LogError("[OrbifoldDatabase] Resource not found: " + resourcePath);
        return false;
    }
    // The build writes a binary copy beside the data set.
    std::optional<std::vector<std::uint8_t>> cache;
    std::string cacheFile = std::filesystem::path(*file).replace_extension(".bin").string();
    if (engine::File::Exists(cacheFile)) cache = engine::File::ReadAllBytes(cacheFile);
    return LoadFromText(*text, cache ? std::span<const std::uint8_t>(*cache) : std::span<const std::uint8_t>());
}

bool OrbifoldDatabase::LoadFromText(const std::string& text, std::span<const std::uint8_t> cache) {
    if (_isLoaded) return true;
    std::vector<OrbifoldState> states;
    if (!cache.empty()) {
        auto read = states_cache::Read(cache, text, states);
        if (read == states_cache::ReadResult::Ok && !states.empty()) {
            // A copy that decodes correctly must still pass the state check; a non-empty result is
            // the reason for refusing it.
            if (std::string bad = CheckOrbifoldStates(states); !bad.empty()) {
                Log("[OrbifoldDatabase] Binary copy refused (" + bad + "); reading the JSON.");
                states.clear();
            }
        } else {
            Log(read == states_cache::ReadResult::Stale
                    ? "[OrbifoldDatabase] Binary copy was made from another text; reading the JSON."
                    : "[OrbifoldDatabase] Binary copy unreadable; reading the JSON.");
            // Anything partly read must go, because an empty list is the signal below to parse the
            // text.
            states.clear();
        }
    }
    // Keeps its default value when the binary copy was used, so the default kind must be neither
    // Empty nor Invalid.
    StatesReadResult r;
    if (states.empty()) r = ReadOrbifoldStates(text, states);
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
        // The old count is tested before the increment, so a type enters the order once. States
        // typed A, B, A are printed as A=2, then B=1.
        if (n++ == 0) order.push_back(s.chordType);
    }
    std::string line = "[OrbifoldDatabase] Chord type counts: ";
    for (ChordType t : order) line += engine::Format("{0}={1} ", ChordTypeName(t), counts[static_cast<int>(t)]);
    Log(line);

    // The list is not replaced after this, since later loads return early; pointers from GetState
    // therefore last as long as the database.
    _states = std::move(states);
    _isLoaded = true;
    Log(engine::Format("[OrbifoldDatabase] Loaded {0} states.", _states.size()));
    return true;
}

const OrbifoldState* OrbifoldDatabase::GetState(int id) const {
    // An id is simply a position in the list, so ids run from 0 to size - 1 and a caller's -1 for
    // "no state" yields null.
    if (id < 0 || id >= static_cast<int>(_states.size())) return nullptr;
    return &_states[id];
}

const std::vector<int>& OrbifoldDatabase::GetNeighbors(int stateId, DistanceMetric metric) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> kNone;
    const OrbifoldState* s = GetState(stateId);
    if (!s) return kNone;
    return metric == DistanceMetric::Manhattan ? s->neighborsManhattan : s->neighborsOptimal;
}

int OrbifoldDatabase::GetDistanceRank(int stateA, int stateB, DistanceMetric metric) const {
    const std::vector<int>& list = GetNeighbors(stateA, metric);
    auto it = std::find(list.begin(), list.end(), stateB);
    // Rank 0 is the first neighbour: in {7, 3, 9}, state 9 has rank 2. An unknown stateA has an
    // empty list and so gives kNoRank, which sorts after every real rank.
    return it == list.end() ? kNoRank : static_cast<int>(it - list.begin());
}

}  // namespace museum
