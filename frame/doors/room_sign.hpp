#pragma once
#include <string>

namespace museum {

// The name a room's sign shows for its scene (the hub's doors, the board of a room not built
// yet): "1Orbifold" -> "Orbifold", "3ChordGraph" -> "Chord Graph", "6.Theater" -> "Theater",
// "PELVOPi" -> "PELVO Pi".
std::string RoomSignName(const std::string& sceneName);

}  // namespace museum
