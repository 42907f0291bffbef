#pragma once
// The Rubik room's page of the room menu ("Cube"): the flat map of the cube as the unfolded
// net (the top above the front, left, front, right and back in a row, the bottom below),
// six panels of nine images each, coloured by `CubeMap` after every reading.
#include "engine/core/game_object.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/others/rubik/cube_map.hpp"

namespace museum {

inline constexpr const char* kRubikTabLabel = "Cube";
inline constexpr const char* kRubikTabName = "RubikCubeTab";

// Adds the page with its map and hands the six panels to `map`. Returns the page.
engine::GameObject* BuildRubikPanel(RoomMenu& menu, CubeMap& map);

}  // namespace museum
