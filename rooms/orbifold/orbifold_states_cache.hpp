#pragma once
// A binary copy of the chord data set, written by the build beside the JSON so that the
// room loads in a few milliseconds. It records the size and a hash of the JSON text it
// was made from, and counts only while that text is unchanged. Free of the engine: the
// generator writes it with the same code that reads it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/orbifold/orbifold_state.hpp"

namespace museum::states_cache {

// 64-bit FNV-1a over the text, eight bytes at a time.
std::uint64_t HashText(std::string_view text);

// The cache of `states` (chord types are not stored), made from `jsonText`.
std::vector<std::uint8_t> Write(const std::vector<OrbifoldState>& states, std::string_view jsonText);

enum class ReadResult { Ok, Stale, Corrupt };

// Fills `out` when the cache was made from exactly `jsonText` and reads back whole;
// `out` is left empty otherwise.
ReadResult Read(std::span<const std::uint8_t> cache, std::string_view jsonText, std::vector<OrbifoldState>& out);

}  // namespace museum::states_cache
