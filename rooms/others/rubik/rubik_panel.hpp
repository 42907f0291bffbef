#pragma once
// The Rubik room's pages of the room menu. "Cube": the flat map of the cube as the unfolded
// net (the top above the front; left, front, right and back in a row; the bottom below), six
// panels of nine images coloured by `CubeMap` after every reading, and the turning controls
// (the whole cube about each axis, shuffle, solve, random-then-back, reset, cube size).
// "Notes": the text shown on the facelets, the listening mode, the twelve-key readout of the
// notes on top and the twelve tone flags.
#include "engine/core/game_object.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/others/rubik/automate.hpp"
#include "rooms/others/rubik/cube_map.hpp"
#include "rooms/others/rubik/game_manager_rubik.hpp"
#include "rooms/others/rubik/solve_two_phase.hpp"

namespace museum {

inline constexpr const char* kRubikTabLabel = "Cube";
inline constexpr const char* kRubikTabName = "RubikCubeTab";
inline constexpr const char* kRubikNotesTabLabel = "Notes";
inline constexpr const char* kRubikNotesTabName = "RubikNotesTab";

struct RubikPanelParts {
    CubeMap* map = nullptr;
    GameManagerRubik* manager = nullptr;
    Automate* automate = nullptr;
    SolveTwoPhase* solver = nullptr;
};

// Adds both pages, hands the map its panels and the manager its readouts and buttons, and
// binds the controls.
void BuildRubikPanel(RoomMenu& menu, const RubikPanelParts& parts);

}  // namespace museum
