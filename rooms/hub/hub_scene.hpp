#pragma once
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

// Builds the hub, scene "0Main": the room every visit starts in, with a door to each room.
void BuildHubScene(engine::Scene& scene);

// Whether the hub's XR start-up forces VR (zelm --vr): the runtime is then tried for 15 s
// before flat mode, and the rig carries no mode detector. Off by default: a desktop without
// a headset settles on flat mode at once.
void SetHubForcesVR(bool on);
bool HubForcesVR();

// The hub is a round hall. Its floor lies 1 m under the safe spawn point (10, 5, -7), so a
// visitor sent home lands on it; the spawn point sits near the south wall, looking north
// over the hall, and the doors stand around the wall, the first room west of the entrance.
inline constexpr float kHubFloorY = 4.0f;
inline const engine::Vector3 kHubCentre{10.0f, kHubFloorY, 2.5f};
inline constexpr float kHubRadius = 13.0f;   // from the centre to the inner face of the wall
inline constexpr float kHubWallHeight = 6.5f;
inline constexpr float kHubDoorWidth = 2.2f;
inline constexpr float kHubDoorHeight = 3.0f;

// Name of the door object of a build index: "Door 1 (1Orbifold)".
std::string HubDoorName(int buildIndex);

}  // namespace museum
