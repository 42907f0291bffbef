#pragma once
// The pi room, "13Pi": the tower of falling digits with its catching sphere, its galleries,
// the manager of the rain with the piano of the caught notes, and the room's menu with the
// rain, wind, mode and song controls and the recap panel.
#include "engine/core/scene.hpp"
#include "rooms/others/pi/pi_structure.hpp"

namespace museum {

class GameManagerPI;

// What the room and the pi edition share: the music clock, the light, the tower with its
// sphere, the manager with its note objects, templates and boards, and the piano. Each scene
// adds its own camera and controls.
struct PiRoom {
    piroom::Tower tower;
    GameManagerPI* manager = nullptr;
};
PiRoom BuildPiRoomContent();

void BuildPiScene(engine::Scene& scene);

}  // namespace museum
