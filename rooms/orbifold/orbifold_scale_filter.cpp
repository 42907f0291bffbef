/*
 * Turns a scale type and a root into a table of twelve flags, and tests a chord's notes against
 * such a table.
 */
#include "rooms/orbifold/orbifold_scale_filter.hpp"

#include <algorithm>

namespace museum {

std::span<const int> OrbifoldScaleFilter::Intervals(ScaleType t) {
    switch (t) {
        case ScaleType::Chromatic: return Chromatic;
        case ScaleType::Diatonic: return Diatonic;
        case ScaleType::WholeTone: return WholeTone;
        case ScaleType::Hexatonic: return Hexatonic;
        case ScaleType::Pentatonic: return Pentatonic;
        case ScaleType::PentaMin: return PentaMin;
        case ScaleType::Octatonic: return OctatonicWH;
        case ScaleType::HarmonicMinor: return HarmonicMinor;
        case ScaleType::HalfWhole: return HalfWhole;
    }
    return Chromatic;
}

ScaleSet OrbifoldScaleFilter::BuildScaleSet(ScaleType scaleType, int root) {
    ScaleSet set{};
    // A negative root wraps upwards: -1 becomes 11.
    int r = ((root % 12) + 12) % 12;
    for (int iv : Intervals(scaleType)) set[(r + iv) % 12] = true;
    return set;
}

int OrbifoldScaleFilter::SliderMax(ScaleType t) {
    switch (t) {
        case ScaleType::Chromatic: return 0;
        case ScaleType::WholeTone: return 1;
        // The interval pattern repeats every 4 semitones, so roots 0 to 3 give all its sets.
        case ScaleType::Hexatonic: return 3;
        case ScaleType::Octatonic:
        case ScaleType::HalfWhole: return 2;
        default: return 11;
    }
}

bool OrbifoldScaleFilter::StateMatchesScale(const OrbifoldState* s, std::span<const bool> scaleSet) {
    // The notes are reduced to 0 to 11 and index the span unchecked, so a shorter one has to be
    // refused first.
    if (!s || scaleSet.size() < 12) return false;
    std::size_t n = std::min<std::size_t>(s->notes.size(), 4);
    for (std::size_t i = 0; i < n; ++i) {
        int pc = ((s->notes[i] % 12) + 12) % 12;
        if (!scaleSet[pc]) return false;
    }
    return true;
}

}  // namespace museum
