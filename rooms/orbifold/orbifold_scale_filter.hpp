#pragma once
// Scales of the Orbifold room: their pitch-class sets on a root, how many distinct roots
// each has, and whether a chord state lies inside one.
#include <array>
#include <span>
#include <vector>

#include "rooms/orbifold/orbifold_state.hpp"

namespace museum {

enum class ScaleType {
    Chromatic = 0,
    Diatonic = 1,
    WholeTone = 2,
    Hexatonic = 3,
    Pentatonic = 4,
    PentaMin = 5,
    Octatonic = 6,
    HarmonicMinor = 7,
    HalfWhole = 8,
};

using ScaleSet = std::array<bool, 12>;

struct OrbifoldScaleFilter {
    // Pitch classes above the root.
    static constexpr std::array<int, 12> Chromatic{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    static constexpr std::array<int, 7> Diatonic{0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 6> WholeTone{0, 2, 4, 6, 8, 10};
    static constexpr std::array<int, 6> Hexatonic{0, 3, 4, 7, 8, 11};
    static constexpr std::array<int, 5> Pentatonic{0, 2, 4, 7, 9};
    static constexpr std::array<int, 5> PentaMin{0, 2, 3, 7, 8};
    static constexpr std::array<int, 8> OctatonicWH{0, 2, 3, 5, 6, 8, 9, 11};
    static constexpr std::array<int, 7> HarmonicMinor{0, 2, 3, 5, 7, 8, 11};
    static constexpr std::array<int, 8> HalfWhole{0, 1, 3, 4, 6, 7, 9, 10};

    // The type's intervals; the chromatic ones for a value outside the enumeration.
    static std::span<const int> Intervals(ScaleType t);

    // Entry (root mod 12 + interval) mod 12 is set for each interval of the type.
    static ScaleSet BuildScaleSet(ScaleType scaleType, int root);

    // Largest root-slider value: the number of distinct transpositions minus 1.
    static int SliderMax(ScaleType t);

    // Whether every one of the state's first (at most four) notes lies in the set. False
    // without a state or with a set of fewer than 12 entries; true for a state without notes.
    static bool StateMatchesScale(const OrbifoldState* s, std::span<const bool> scaleSet);
};

}  // namespace museum
