#pragma once
// The pi room's page of the room menu ("Pi"): the five modes, the song lengths, note names,
// restart, the viewing heights, and the rain and wind bars with their buttons and the
// status line. Its controls are handed to the manager, which wires the rain and wind
// buttons itself; the others call the manager's operations.
#include "frame/panels/room_menu.hpp"

namespace museum {

class GameManagerPI;

void BuildPiPanel(RoomMenu& menu, GameManagerPI& manager);

}  // namespace museum
