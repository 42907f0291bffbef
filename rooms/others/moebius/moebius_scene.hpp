#pragma once
// The Moebius room ("8Moebius"): a Moebius strip of balls around a circle of 20 m over a dark
// floor, twelve planets travelling along its edge, one per pitch class in the colours of the
// colour wheel, each sounding its Shepard tone within the visitor's hearing radius, and a
// carrier that travels along the strip and takes the visitor's view along while riding.
//
// The visitor's rig is the museum's: its root walks the floor on the character controller,
// and its "Camera Offset" (the tracking space) sits at eye height over the root. While walking
// the drawing keeps the offset at the home mark "TrackingSpaceHome" (a child of the root at the
// same eye height), so nothing changes; while riding it moves the offset to the carrier, and
// the root stays where the visitor left the floor.
#include <array>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/others/moebius/draw_moebius.hpp"
#include "rooms/others/moebius/gamme_manager_moebius.hpp"

namespace museum {

inline constexpr float kMoebiusFloorY = -7;
// Where the visitor arrives (feet), outside the strip, looking at its centre.
inline constexpr engine::Vector3 kMoebiusStandFeet{0, kMoebiusFloorY, -46};
inline constexpr const char* kMoebiusTrackingHomeName = "TrackingSpaceHome";
inline constexpr const char* kMoebiusTabLabel = "Strip";
inline constexpr const char* kMoebiusTabName = "MoebiusStripTab";
inline constexpr const char* kMoebiusRideButtonName = "RideStrip";
inline constexpr const char* kMoebiusFollowToggleName = "FollowMe";

struct MoebiusRoomParts {
    DrawMoebius* draw = nullptr;
    GammeManagerMoebius* manager = nullptr;
    engine::GameObject* planets = nullptr;    // "allPlanetObjects"
    std::array<engine::GameObject*, 4> templates{};   // edge, middle, centre, rungs
    engine::GameObject* carrier = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* sky = nullptr;        // the controllers' board in the sky
    PlayerRig rig;
    RoomMenu menu;
    MyToggle* followMe = nullptr;
};

// The whole room in the scene being built, its components wired; they start with the scene.
MoebiusRoomParts BuildMoebiusRoom();

void BuildMoebiusScene(engine::Scene& scene);

}  // namespace museum
