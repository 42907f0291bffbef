#pragma once
// The redundancy limit of a room's autopilot: how many voices of a chord may share one
// pitch class. A chord passes when RedundancyMax() >= (largest number of its voices on
// one pitch class) - 1, so 0 admits only chords of distinct pitch classes. A room's panel
// or manager holds the limit; the redundancy buttons and the autopilot reach it here.
#include "engine/core/event.hpp"

namespace museum {

class IRedundancyTarget {
public:
    virtual ~IRedundancyTarget() = default;

    virtual int RedundancyMax() const = 0;
    // Stores the value and then raises OnRedundancyChanged, also when it did not change.
    virtual void SetRedundancyMax(int value) = 0;
    virtual engine::Event<>& OnRedundancyChanged() = 0;
};

// The largest number of voices that share one pitch class (counted mod 12).
inline int LargestPitchClassShare(const int* pitches, int count) {
    int counts[12] = {};
    int most = 0;
    for (int i = 0; i < count; ++i) {
        int pc = ((pitches[i] % 12) + 12) % 12;
        if (++counts[pc] > most) most = counts[pc];
    }
    return most;
}

// Whether a chord passes the redundancy limit.
inline bool PassesRedundancy(int redundancyMax, const int* pitches, int count) {
    return redundancyMax >= LargestPitchClassShare(pitches, count) - 1;
}

}  // namespace museum
