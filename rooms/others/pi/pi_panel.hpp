#pragma once
// The pi room's page of the room menu ("Pi"): the five modes, the song lengths, note names,
// restart, the viewing heights, the recap's buttons, and the rain and wind bars with their
// buttons and the status line; and the recap panel beside the menu: the ring of the twelve
// notes with the melody's path, pi written with the caught digits, the last note, the
// counter, the save status and the replay, fast replay, scale, save and close buttons. Their
// controls are handed to the manager, which wires the rain, wind and replay buttons itself;
// the others call the manager's operations.
#include "frame/panels/room_menu.hpp"

namespace museum {

class GameManagerPI;

void BuildPiPanel(RoomMenu& menu, GameManagerPI& manager);
void BuildRecapPanel(RoomMenu& menu, GameManagerPI& manager);
// The same controls on a page of the caller's (980 × 430 canvas units), and the recap panel
// beside a container of the caller's: the pi edition places them on its portrait screen.
void BuildPiControls(engine::Transform* page, GameManagerPI& manager);
void BuildRecapPanel(engine::Transform* container, GameManagerPI& manager);

}  // namespace museum
