#pragma once
// The Zazuze-4Z room's control panel in its menu. The tab "Moves": a button for each note,
// each major and minor triad, P, L and R, the random walk, the two demos and the display
// modes, with the mode's caption and the hover labels; the JQZ-only panel holds the partner
// buttons. The tab "View": the generalised-Tonnetze switches, the indicator switches, what is
// shown, the angle buttons and the travel-time bar. The tab "ItemMidiSongs": the song panel
// (on `songs`, beside the planet visualiser) with its cards, transport, sliders and save, and
// the travel-time bar again, in step with the View tab's. Each button calls the manager's handler of
// its name, kept on the button's click as a persistent listener. The menu's own tabs are named
// "ItemInfo" and "ItemHelp" and the new ones "ItemMoves", "ItemView" and "ItemMidiSongs", the
// names the manager follows.
#include "frame/panels/room_menu.hpp"
#include "rooms/planets/game_manager_p4d.hpp"

namespace museum {

engine::GameObject* BuildPlanet4DPanel(RoomMenu& menu, GameManagerP4D& manager, engine::GameObject* songs,
                                       LmdPathPlayer* pathPlayer);
// The planet drawing's panel: the same "Moves" tab with the random walk alone and the first
// four modes, and a "View" tab of the angle buttons and the travel-time bar.
engine::GameObject* BuildPlanetDrawPanel(RoomMenu& menu, GameManagerP4D& manager);

}  // namespace museum
