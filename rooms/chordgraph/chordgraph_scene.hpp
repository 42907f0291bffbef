#pragma once
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

// Where the visitor first stands and what they look at: the graph round the room's origin.
inline constexpr engine::Vector3 kChordGraphViewPosition{0, 1.2f, -12};
inline constexpr engine::Vector3 kChordGraphViewTarget{0, 0, 0};

// Builds "3ChordGraph": the clock, the data set, the projector, the lattice of edges, faces and
// level solids, the node renderer with its templates and label font, the navigator with its
// follower, the autopilot, the chord engine, a light, the visitor's rig (walking with the
// theater's locomotion, which leaves the room's keys free) and the room's menu with its panels.
void BuildChordGraphScene(engine::Scene& scene);

}  // namespace museum
