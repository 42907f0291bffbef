#pragma once
// The stars of the Penrose crop, read from the crop file itself. A full star is a corner
// where exactly five thick rhombi meet: the centre of the crop and the ring of five around
// it (stars 1 to 5, clockwise from the top, +y). The point reflection through the midpoint
// of the origin and a ring star carries the centre's tiles onto that star's, which is how
// tiles of one star are matched with another's. Corners are grouped by integer keys of their
// coordinates (× 10⁶ for the stars, × 10⁵ with the lift index for the corner look-up); a
// corner that is not finite or lies at 2,147 crop units or beyond has no such key, and its
// tile is left out with a warning.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"

namespace museum::RizezOvorido {

struct FullStar {
    float x = 0, y = 0;
    int index = 0;
    float distance = 0;     // from the crop's origin
    float bearingDeg = 0;   // counter-clockwise from +x, in [0, 360)
};

// (x × 10⁵, y × 10⁵, lift index), each product rounded half to even.
using CornerKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
using CornerLookup = std::map<CornerKey, std::vector<int>>;

class RizezOvoridoStarReflection {
public:
    static constexpr float PosTol = 1e-4f;
    // Coordinates from here on overflow the 32-bit keys.
    static constexpr float KeyLimit = 2147.0f;

    static std::vector<FullStar> FindFullStars(const CropFile& data);
    // Distance between corners 0 and 1 of the first tile (0 without one).
    static float EdgeLength(const CropFile& data);
    static bool TryFindStarVertex(const CropFile& data, int starIndex, FullStar& star, std::string& error);
    // (90 - bearing) mod 360: 0 at the top, growing clockwise.
    static float ClockwiseAngleFrom90(float bearingDeg);
    static CornerLookup BuildCornerLookup(const CropFile& data);
    // The tile that the point reflection carrying the centre onto `v` makes of `sourceTile`.
    static std::optional<int> FindReflectedTileIndex(const CropFile& data, const CornerLookup& cornerLookup,
                                                     const Tile& sourceTile, const FullStar& v, bool& ambiguous);

    // False, with a warning naming the tile, when one of its corners has no key.
    static bool HasKeyableCorners(const Tile& tile);
};

class RizezOvoridoSunPaths {
public:
    static constexpr float PosTol = 1e-4f;

    static std::vector<int> FindSunTileIndices(const CropFile& data, float vx, float vy);
    // Indices whose tile is not in the crop go last, in their order.
    static std::vector<int> OrderClockwiseFromTop(const CropFile& data, const std::vector<int>& tileIndices, float vx,
                                                  float vy);
};

}  // namespace museum::RizezOvorido
