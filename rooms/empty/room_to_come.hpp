#pragma once
#include <string>

namespace museum {

// What a room not built yet shows: a floor to stand on, a light, and a board with the
// room's name that tells the visitor how to go back to the hub.
void PlaceRoomToCome(const std::string& sceneName);

}  // namespace museum
