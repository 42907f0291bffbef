#pragma once
// The Moebius room's page of the room menu ("Strip"): the button that rides the strip or
// walks again, and the switch that lets the menu follow the visitor (riding switches it on).
#include "frame/panels/room_menu.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/others/moebius/gamme_manager_moebius.hpp"

namespace museum {

// Adds the page and binds its button to the manager; returns the follow switch.
MyToggle* BuildMoebiusPanel(RoomMenu& menu, GammeManagerMoebius* manager);

}  // namespace museum
