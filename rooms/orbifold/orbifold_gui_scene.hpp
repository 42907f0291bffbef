#pragma once
// The Orbifold room's control panel in the room's menu: four tabs ("Chords", "Display",
// "Filter", "Autopilot") with the panel's controls, the rate and redundancy buttons, and the
// panel itself on the menu (it stays awake while a tab is shown).
#include "frame/panels/room_menu.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"

namespace museum {

struct OrbifoldPanelParts {
    OrbifoldRenderer* renderer = nullptr;
    OrbifoldProjector* projector = nullptr;
    OrbifoldAutopilot* autopilot = nullptr;
};

// Pages and the places left in them for more controls, by name:
//   "ChordsTab":    "PianoVoiceButtons" (under "Piano")
//   "DisplayTab":   "RotationButtons", "LayoutButtons"
//   "FilterTab":    "ScaleFilter" (canvas group) > "ScaleTypeButtons", "ScaleRing";
//                   "ChordFilter" (canvas group) > "ChordFilterList"
//   "AutopilotTab": nothing left
OrbifoldGUI* BuildOrbifoldPanel(RoomMenu& menu, const OrbifoldPanelParts& parts);

}  // namespace museum
