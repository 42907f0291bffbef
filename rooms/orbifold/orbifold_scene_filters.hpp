#pragma once
// The filter, scale, piano, rotation and layout controls of the Orbifold room's panel, built
// into the places the panel's tabs leave for them.
#include "frame/panels/room_menu.hpp"
#include "frame/widgets/mini_ostrel.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"

namespace museum {

// Under "FilterTab": the nine scale-type buttons, the scale ring "MiniOstrel" with the button
// that leaves custom mode, the chord filter list (one item per chord type under its group,
// with select-all, select-none and clear), and the chord/scale switch bound to the panel.
// Under "ChordsTab": the piano's voice buttons, four parents "Voice1" to "Voice4" with a
// down ("-") and an up button each. Under "DisplayTab": the seven rotation buttons and the
// three layout buttons. Returns the scale ring, whose balls the pointer bridge clicks.
Orbifold::MiniOstrel* PlaceOrbifoldFilterControls(OrbifoldGUI& gui, RoomMenu& menu);

// Captions of the chord filter items and of the scale-type buttons, as the panel shows them.
const char* ChordTypeCaption(ChordType t);
const char* ScaleTypeCaption(ScaleType t);

}  // namespace museum
