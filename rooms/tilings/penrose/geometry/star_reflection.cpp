/*
 * Finds the vertices where five thick tiles meet, picks one from the ring nearest the origin, and
 * matches a tile with its image under a half-turn that swaps the origin with that star. Corners
 * are grouped through rounded integer keys; the reflection search uses such keys as a first filter
 * and then compares positions with a tolerance. It relies on a corner lookup built beforehand from
 * the same crop. Two further functions collect the tiles round a point and order them clockwise
 * from the top.
 */
#include "rooms/tilings/penrose/geometry/star_reflection.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"

namespace museum::RizezOvorido {

namespace {

constexpr float kRad2Deg = 57.29578f;

// Callers must have checked v with Keyable, as a product outside the 32-bit range makes the cast
// undefined. At scale 1e6 that range ends near 2147.
std::int32_t KeyOf(float v, float scale) {
    const float product = v * scale;   // taken in 32-bit floats, as the keys are defined
    return static_cast<std::int32_t>(engine::RoundHalfEven(static_cast<double>(product)));
}

bool Keyable(float v) { return std::isfinite(v) && std::fabs(v) < RizezOvoridoStarReflection::KeyLimit; }

// Steps of 0.00001, so x = 1.5 becomes 150000. Storing and looking up both come through here,
// since keys made with different scales would not meet.
CornerKey LookupKey(float x, float y, int index) { return {KeyOf(x, 1e5f), KeyOf(y, 1e5f), index}; }

float Bearing(float dy, float dx) {
    float b = std::atan2(dy, dx) * kRad2Deg;
    // atan2 gives -180 to 180 degrees; straight down, -90, becomes 270.
    if (b < 0) b += 360.0f;
    return b;
}

std::string Join(const std::vector<int>& values) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + std::to_string(values[i]);
    return s;
}

}  // namespace

// One corner out of reach drops the whole tile; a tile without corners passes.
bool RizezOvoridoStarReflection::HasKeyableCorners(const Tile& tile) {
    for (const Corner& c : tile.corners) {
        if (Keyable(c.x) && Keyable(c.y)) continue;
        engine::Debug::LogWarning(engine::Format(
            "[RizezOvoridoStarReflection] tile {0} has a corner at ({1}, {2}), beyond the corner keys' reach — tile skipped.",
            tile.tileIndex, c.x, c.y));
        return false;
    }
    return true;
}

std::vector<FullStar> RizezOvoridoStarReflection::FindFullStars(const CropFile& data) {
    struct Entry { int tileIndex; bool thick; int index; };
    struct Group { float x = 0, y = 0; std::vector<Entry> entries; };
    std::vector<Group> groups;   // in the order their keys are first met
    std::unordered_map<std::uint64_t, std::size_t> at;
    for (const Tile& t : data.tiles) {
        if (!HasKeyableCorners(t)) continue;
        for (const Corner& c : t.corners) {
            // x fills the high half and y the low half. Going through the unsigned 32-bit type
            // keeps a negative y from spreading its sign bits over x.
            const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(KeyOf(c.x, 1e6f))) << 32) |
                                      static_cast<std::uint32_t>(KeyOf(c.y, 1e6f));
            // The map holds positions in groups, not pointers, because the vector may move its
            // elements when it grows.
            auto [it, fresh] = at.try_emplace(key, groups.size());
            if (fresh) groups.emplace_back();
            Group& g = groups[it->second];
            g.entries.push_back({t.tileIndex, t.thick, c.index});
            g.x = c.x;
            g.y = c.y;
        }
    }

    std::vector<FullStar> stars;
    for (const Group& g : groups) {
        std::vector<int> tiles, indices;
        bool allThick = true;
        for (const Entry& e : g.entries) {
            allThick = allThick && e.thick;
            if (std::find(tiles.begin(), tiles.end(), e.tileIndex) == tiles.end()) tiles.push_back(e.tileIndex);
            if (std::find(indices.begin(), indices.end(), e.index) == indices.end()) indices.push_back(e.index);
        }
        // A tile counts once however often it touches the point, and one thin tile rules the
        // vertex out. Angles are not tested.
        if (tiles.size() != 5 || !allThick) continue;
        if (indices.size() > 1)
            engine::Debug::LogError(engine::Format(
                "[RizezOvoridoStarReflection] Full-star vertex at ({0},{1}) has inconsistent index values {2} across its 5 tiles — using the first.",
                g.x, g.y, Join(indices)));
        FullStar s;
        s.x = g.x;
        s.y = g.y;
        s.index = indices.front();
        s.distance = std::sqrt(g.x * g.x + g.y * g.y);
        s.bearingDeg = Bearing(g.y, g.x);
        stars.push_back(s);
    }
    return stars;
}

// The first side of the first tile stands for the whole crop, which holds while the tiles share
// one edge length; 0 means there is no such side.
float RizezOvoridoStarReflection::EdgeLength(const CropFile& data) {
    if (data.tiles.empty() || data.tiles.front().corners.size() < 2) return 0;
    const Corner& a = data.tiles.front().corners[0];
    const Corner& b = data.tiles.front().corners[1];
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

bool RizezOvoridoStarReflection::TryFindStarVertex(const CropFile& data, int starIndex, FullStar& star,
                                                   std::string& error) {
    star = FullStar{};
    error.clear();
    if (starIndex < 1 || starIndex > 5) {
        error = engine::Format("starIndex {0} out of range 1..5.", starIndex);
        return false;
    }
    const float edge = EdgeLength(data);
    // Half an edge from the origin is the limit that keeps a star at the centre out of the
    // candidates.
    std::vector<FullStar> candidates;
    for (const FullStar& s : FindFullStars(data))
        if (s.distance > edge * 0.5f) candidates.push_back(s);
    if (candidates.empty()) {
        error = "No non-origin full stars found at all.";
        return false;
    }
    float minDist = candidates.front().distance;
    for (const FullStar& s : candidates) minDist = std::min(minDist, s.distance);
    // Keeps stars less than a tenth of an edge beyond the nearest. With edge 1 and candidates at
    // 2.62, 2.65 and 4.2, the first two stay and 4.2 goes.
    std::vector<FullStar> ring;
    for (const FullStar& s : candidates)
        if (std::fabs(s.distance - minDist) < edge * 0.1f) ring.push_back(s);
    if (ring.size() != 5) {
        error = engine::Format("Expected exactly 5 full stars in the nearest ring (distance {0:G4} edge lengths), found {1}.",
                               minDist / edge, static_cast<int>(ring.size()));
        return false;
    }
    // Makes starIndex 1 the first star met going clockwise from straight up, whatever the order of
    // tiles in the file.
    std::stable_sort(ring.begin(), ring.end(), [](const FullStar& a, const FullStar& b) {
        return ClockwiseAngleFrom90(a.bearingDeg) < ClockwiseAngleFrom90(b.bearingDeg);
    });
    star = ring[static_cast<std::size_t>(starIndex - 1)];
    return true;
}

float RizezOvoridoStarReflection::ClockwiseAngleFrom90(float bearingDeg) {
    // A bearing of 90 gives 0, 0 gives 90, and 180 gives -90, which is raised to 270.
    float a = std::fmod(90.0f - bearingDeg, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which has to count as 0 or it would
    // sort last.
    return a >= 360.0f ? 0.0f : a + 0.0f;   // + 0 turns -0 into 0
}

CornerLookup RizezOvoridoStarReflection::BuildCornerLookup(const CropFile& data) {
    CornerLookup lookup;
    for (const Tile& t : data.tiles) {
        if (!HasKeyableCorners(t)) continue;
        for (const Corner& c : t.corners) {
            // The lift index is part of the key, so corners at one point with different indices
            // get separate lists.
            std::vector<int>& list = lookup[LookupKey(c.x, c.y, c.index)];
            if (std::find(list.begin(), list.end(), t.tileIndex) == list.end()) list.push_back(t.tileIndex);
        }
    }
    return lookup;
}

std::optional<int> RizezOvoridoStarReflection::FindReflectedTileIndex(const CropFile& data,
                                                                      const CornerLookup& cornerLookup,
                                                                      const Tile& sourceTile, const FullStar& v,
                                                                      bool& ambiguous) {
    ambiguous = false;
    std::vector<Corner> reflected;
    // A corner c goes to v - c, a half-turn about the midpoint between the origin and v, and the
    // lift index follows the same rule: v = (4, 2) with index 3 and c = (1, 0.5) with index 1 give
    // (3, 1.5) with index 2.
    for (const Corner& c : sourceTile.corners) reflected.push_back({v.x - c.x, v.y - c.y, v.index - c.index});

    std::vector<int> candidates;
    // One shared corner is enough to become a candidate, so a corner that rounds to a neighbouring
    // key does no harm while another one still meets.
    for (const Corner& r : reflected) {
        if (!Keyable(r.x) || !Keyable(r.y)) continue;
        auto it = cornerLookup.find(LookupKey(r.x, r.y, r.index));
        if (it == cornerLookup.end()) continue;
        for (int t : it->second)
            if (std::find(candidates.begin(), candidates.end(), t) == candidates.end()) candidates.push_back(t);
    }

    std::unordered_map<int, const Tile*> byIndex;
    // The first tile wins when an index occurs twice. The pointers refer into data and are used
    // within this call.
    for (const Tile& t : data.tiles) byIndex.try_emplace(t.tileIndex, &t);
    auto matches = [&](const Tile& candidate) {
        if (candidate.corners.size() != 4) return false;
        // Pairs the corners one to one, in whatever order the candidate lists them, so two
        // reflected corners cannot claim the same one.
        bool taken[4] = {false, false, false, false};
        for (const Corner& r : reflected) {
            bool found = false;
            for (std::size_t i = 0; i < 4 && !found; ++i) {
                const Corner& c = candidate.corners[i];
                if (taken[i] || c.index != r.index || std::fabs(c.x - r.x) >= PosTol || std::fabs(c.y - r.y) >= PosTol)
                    continue;
                taken[i] = found = true;
            }
            if (!found) return false;
        }
        return true;
    };

    std::optional<int> result;
    for (int index : candidates) {
        auto it = byIndex.find(index);
        if (it == byIndex.end() || !matches(*it->second)) continue;
        // A second full match ends the search; the first is still returned, with ambiguous set.
        if (result) {
            ambiguous = true;
            return result;
        }
        result = index;
    }
    return result;
}

std::vector<int> RizezOvoridoSunPaths::FindSunTileIndices(const CropFile& data, float vx, float vy) {
    std::vector<int> found;
    for (const Tile& t : data.tiles) {
        for (const Corner& c : t.corners) {
            // Positions are compared directly, without keys, and the lift index plays no part.
            if (std::fabs(c.x - vx) >= PosTol || std::fabs(c.y - vy) >= PosTol) continue;
            if (std::find(found.begin(), found.end(), t.tileIndex) == found.end()) found.push_back(t.tileIndex);
            break;
        }
    }
    return found;
}

std::vector<int> RizezOvoridoSunPaths::OrderClockwiseFromTop(const CropFile& data, const std::vector<int>& tileIndices,
                                                             float vx, float vy) {
    std::unordered_map<int, const Tile*> byIndex;
    for (const Tile& t : data.tiles) byIndex.try_emplace(t.tileIndex, &t);
    struct Keyed { int tileIndex; float key; };
    std::vector<Keyed> keyed;
    for (int index : tileIndices) {
        auto it = byIndex.find(index);
        float key = 720.0f;   // no tile, or no corners: after every real angle
        if (it != byIndex.end() && !it->second->corners.empty()) {
            float cx = 0, cy = 0;
            for (const Corner& c : it->second->corners) cx += c.x, cy += c.y;
            const float n = static_cast<float>(it->second->corners.size());
            // The mean of the tile's corners as seen from the point: straight above gives 0,
            // straight to the right 90.
            key = RizezOvoridoStarReflection::ClockwiseAngleFrom90(Bearing(cy / n - vy, cx / n - vx));
        }
        keyed.push_back({index, key});
    }
    // Stable, so tiles with equal keys, such as those left at 720, keep their order from
    // tileIndices.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<int> ordered;
    for (const Keyed& k : keyed) ordered.push_back(k.tileIndex);
    return ordered;
}

}  // namespace museum::RizezOvorido
