#pragma once
// The crop file of the Penrose tiling and its one flat mesh. The crop is a JSON record of
// tiles (thick or thin rhombi) with their four corners in crop units, an integer lift index
// per corner, the element names a tile carries and its group mask; the room ships
// "RizezOvorido/PenroseCropN7", made by tools/penrose_crop at build time. Reading follows
// the plain-record rules of engine/base/json.hpp: absent keys keep their defaults, unknown
// keys are ignored; text that is not a crop gives an empty crop and one error line.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/base/math.hpp"

namespace engine {
class Mesh;
}

namespace museum::RizezOvorido {

// The room's crop, a text resource.
inline constexpr const char* kPenroseCropResource = "RizezOvorido/PenroseCropN7";

struct Corner {
    float x = 0;     // crop units
    float y = 0;
    int index = 0;   // lift index: the relief raises the corner by factor × index
    ZELM_FIELDS(x, y, index)
};

struct Tile {
    int tileIndex = 0;
    bool thick = false;
    int groupMask = 0;                 // on thin tiles 2, 4 and 10 name the clickable ring
    std::vector<std::string> names;    // element names, "3C7b"
    std::vector<Corner> corners;       // in order around the rhombus; four expected
    ZELM_FIELDS(tileIndex, thick, groupMask, names, corners)
};

struct CropFile {
    int generation = 0;
    int tileCount = 0;                 // for the file's reader only
    std::string groupMaskLegend;       // for the file's reader only
    std::vector<Tile> tiles;
    ZELM_FIELDS(generation, tileCount, groupMaskLegend, tiles)
};

class PenroseMeshBuilder {
public:
    static constexpr std::array<engine::Vector2, 4> QuadUV{
        engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(1, 1), engine::Vector2(0, 1)};
    static constexpr float MaxReliefPForBounds = 2.0f;
    static constexpr float MaxHighlightRaiseForBounds = 1.0f;
    static constexpr float ReliefIndexRangeBudget = 4.0f;
    // The vertical widening of the flat mesh's bounds that covers the three above.
    static constexpr float ReliefBoundsMargin = 16.5f;

    // The crop in the text; an empty crop with one error line when it is not one.
    static CropFile Parse(std::string_view json);
    // One quad per tile with four corners, crop units times `scale`, lying at y = 0.
    static std::shared_ptr<engine::Mesh> Build(const CropFile& data, float scale);
};

}  // namespace museum::RizezOvorido
