#pragma once
// The compass panel in the room's menu: the "View" and "Pilot" tabs after the menu's Intro
// and Help, built from the panel kit, with the panel itself on an object of its own so that
// it works whether the menu is open or not.
#include "frame/panels/room_menu.hpp"

namespace museum {

class CompassAudio;
class CompassGUI;
struct CompassRoom;

CompassGUI* BuildCompassPanel(RoomMenu& menu, const CompassRoom& room, CompassAudio* audio);

}  // namespace museum
