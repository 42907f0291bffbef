#pragma once
// What the compass selectors ask of the room's sequence player: each hands its notes to the
// first player found in the scene, and a room without one stays silent.
#include <vector>

#include "engine/core/engine.hpp"

namespace museum {

class CompassSequencePlayer {
public:
    virtual ~CompassSequencePlayer() = default;
    // Plays a list of pitch classes in order (nothing for an empty list).
    virtual void PlaySequenceByPitchClasses(const std::vector<int>& pitchClasses) = 0;
    // Plays the well-formed scale in stacking order.
    virtual void PlayWFScale() = 0;
    // Plays a list, closed on its first note when asked.
    virtual void PlayWithFollower(const std::vector<int>& pitchClasses, bool addRootClosure) = 0;

    // The first player in the scene, or none.
    static CompassSequencePlayer* Find() { return engine::FindObjectOfType<CompassSequencePlayer>(); }
};

}  // namespace museum
