#pragma once
// A corner of a tile or back face as the scene holds it (the crop's x and y, and its lift
// index), and the two families of rhombi.
#include <cstdint>
#include <string>

namespace museum::RizezOvorido {

struct CornerData {
    float x = 0;      // crop x
    float z = 0;      // crop y
    int zIndex = 0;   // lift index
};

enum class TileType : std::int32_t { Thick = 0, Thin = 1 };
std::string EnumName(TileType type);

}  // namespace museum::RizezOvorido
