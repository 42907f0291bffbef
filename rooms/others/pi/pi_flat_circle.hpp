#pragma once
// What the pi room asks of the pi edition's flat circle of notes: a point for each recorded
// or replayed note, a reset when a replay or a run starts, and the mode's notes. The circle
// itself belongs to the edition (editions/pi/), which sits above the room; the room reaches
// it only through this.
#include <vector>

#include "engine/base/math.hpp"

namespace museum {

class IPiFlatOstrel {
public:
    virtual ~IPiFlatOstrel() = default;
    virtual void AddPathPoint(int pitchClass, const engine::Color& segColor) = 0;
    virtual void ResetPath() = 0;
    virtual void SetActiveSet(const std::vector<int>& chromaticPCsInOrder) = 0;
};

}  // namespace museum
