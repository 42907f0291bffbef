#pragma once
// The hub menu's "Explore" tab: a card per shipped favourite, and the favourites' manager,
// which lives from the hub on across every scene load.
#include "frame/panels/room_menu.hpp"
#include "services/favorites/favorites.hpp"

namespace museum {

ExploreTabController* PlaceExploreTab(RoomMenu& menu);

}  // namespace museum
