#pragma once
// The sonic tilings room's page of the room menu ("Tilings"): the tab bar (Penrose, Hat,
// Reset View) over the main tab's groups (projection with covering and size; the Penrose
// relief and its depth; the hat's depth and hue; the lights; the Penrose tile hues; the
// sound spatialisation) and the five view presets, wired into a `RizezOvoridoMainGUI` on the
// page.
#include "frame/panels/room_menu.hpp"

namespace museum::RizezOvorido {

class RizezOvoridoMainGUI;

inline constexpr const char* kTilingsTabLabel = "Tilings";
inline constexpr const char* kTilingsTabName = "TilingsMainTab";
inline constexpr const char* kTilingsPenroseTabName = "TilingsPenroseTab";
inline constexpr const char* kTilingsHatTabName = "TilingsHatTab";

RizezOvoridoMainGUI* BuildRizezOvoridoPanel(RoomMenu& menu);
// The Penrose and hat pages of the menu, wired into the panel.
void BuildRizezOvoridoPenroseTab(RoomMenu& menu, RizezOvoridoMainGUI& gui);
void BuildRizezOvoridoHatTab(RoomMenu& menu, RizezOvoridoMainGUI& gui);

}  // namespace museum::RizezOvorido
