/*
 * Turns a rhombus family into its name, or into its number when no name fits.
 */
#include "rooms/tilings/penrose/geometry/tile_corner.hpp"

namespace museum::RizezOvorido {

std::string EnumName(TileType type) {
    switch (type) {
        case TileType::Thick: return "Thick";
        case TileType::Thin: return "Thin";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace museum::RizezOvorido
