#pragma once
// The lighting most rooms use: a three-colour ambient (sky, horizon, ground) and two
// directional lights, a key and a weaker fill from the other side.
#include "engine/base/math.hpp"

namespace museum {

struct RoomLights {
    engine::Color sky, equator, ground;
    engine::Vector3 keyAngles;   // Euler angles of the key light
    float keyIntensity;
    engine::Vector3 fillAngles;
    float fillIntensity;
};

// Sets the ambient and adds "Key Light" and "Fill Light" to the scene being built.
void PlaceRoomLights(const RoomLights& lights);

}  // namespace museum
