#pragma once
// The Zazuze-4Z room's control panel in its menu, as far as the moves go: the tab "Moves"
// with a button for each note, each major and minor triad, P, L and R, the random walk and the
// two demos, each calling the manager's handler of its name (kept on the button's click as a
// persistent listener). The menu's own tabs are named "ItemInfo" and "ItemHelp" and the new
// one "ItemMoves", the names the manager follows.
#include "frame/panels/room_menu.hpp"
#include "rooms/planets/game_manager_p4d.hpp"

namespace museum {

engine::GameObject* BuildPlanet4DMovesTab(RoomMenu& menu, GameManagerP4D& manager);

}  // namespace museum
