#pragma once
// Builds the chord graph room's control panel and the Tristan-chord demonstration into tabs of
// the room's menu, from the menus' panel kit.
#include "frame/panels/room_menu.hpp"

namespace museum {

class HyperVoskGUI;
class TristanDemo;
class TetraquarkRenderer;
class EdgeFaceRenderer;
class TetraquarkProjector;
class HyperVoskAutopilot;

struct ChordGraphPanelParts {
    TetraquarkRenderer* renderer = nullptr;
    EdgeFaceRenderer* lattice = nullptr;
    TetraquarkProjector* projector = nullptr;
    HyperVoskAutopilot* autopilot = nullptr;
};

HyperVoskGUI* BuildChordGraphPanel(RoomMenu& menu, const ChordGraphPanelParts& parts);
TristanDemo* BuildTristanDemo(RoomMenu& menu);

}  // namespace museum
