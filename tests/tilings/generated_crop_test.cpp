// The crop and tours the build generates, read as the room reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/base/resources.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/geometry/star_reflection.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"

using namespace museum::RizezOvorido;

namespace {

// The text is parsed on the first call and kept for the whole run, so the tests share one crop and
// the tile pointers handed out by ByElement stay valid. A missing resource is recorded as a
// failure and then parsed as empty text: the lambda returns a value, so the ASSERT macros, which
// return nothing, cannot be used here.
const CropFile& Crop() {
    static const CropFile crop = [] {
        std::optional<std::string> text = engine::Resources::LoadText(kPenroseCropResource);
        EXPECT_TRUE(text.has_value());
        return PenroseMeshBuilder::Parse(text.value_or(""));
    }();
    return crop;
}

// Tiles by element identifier.
std::map<std::string, std::vector<const Tile*>> ByElement() {
    // The pointers are borrowed from Crop(). A tile whose names give several identifiers is listed
    // under each of them, and a list keeps the order of the tiles in the crop.
    std::map<std::string, std::vector<const Tile*>> by;
    for (const Tile& t : Crop().tiles)
        for (const std::string& id : RizezOvoridoElementId::ComputeElementIds(t.names)) by[id].push_back(&t);
    return by;
}

// Exact float comparison holds because both corners come from the same parsed crop. The lift index
// must agree too, so two corners drawn at one spot with different lifts do not count as shared.
bool SamePlace(const Corner& a, const Corner& b) { return a.x == b.x && a.y == b.y && a.index == b.index; }

}  // namespace

TEST(GeneratedCrop, IsMadeByTheBuildOutsideTheSourceTree) {
    for (const char* name : {kPenroseCropResource, kPenroseToursResource}) {
        const std::optional<std::string> file = engine::Resources::Find(name);
        ASSERT_TRUE(file.has_value()) << name;
        const std::string path = std::filesystem::weakly_canonical(*file).string();
        // rfind with start 0 can only match at the very beginning, so a result of 0 means the path
        // starts with the build folder. Both paths are made canonical first, or a link or ".." in
        // either would spoil the prefix.
        EXPECT_EQ(path.rfind(std::filesystem::weakly_canonical(ZELM_BUILD_DIR).string(), 0), 0u) << path;
    }
}

TEST(GeneratedCrop, HoldsTheRhombiOfThePentagridInsideRadiusOne) {
    const CropFile& c = Crop();
    EXPECT_EQ(c.generation, 7);
    ASSERT_EQ(c.tiles.size(), 3005u);
    EXPECT_EQ(c.tileCount, 3005);
    int thick = 0;
    std::set<int> indices;
    for (const Tile& t : c.tiles) {
        thick += t.thick;
        indices.insert(t.tileIndex);
        ASSERT_EQ(t.corners.size(), 4u);
        for (const Corner& k : t.corners) EXPECT_LE(std::hypot(k.x, k.y), 1.0f + 1e-6f);
        // Rhombi: four equal edges, and the lift index moves by one along each.
        for (int i = 0; i < 4; ++i) {
            // The corners are stored in order around the tile; the modulo closes the outline with
            // the edge from corner 3 back to corner 0.
            const Corner &a = t.corners[static_cast<std::size_t>(i)], &b = t.corners[static_cast<std::size_t>((i + 1) % 4)];
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 0.035f, 1e-6f);
            EXPECT_EQ(std::abs(b.index - a.index), 1);
        }
    }
    // This leaves 1145 thin tiles, a ratio of about 1.624, close to the golden ratio expected of a
    // Penrose tiling.
    EXPECT_EQ(thick, 1860);
    // As many distinct indices as tiles means no duplicates; with 3004 as the largest, they run
    // from 0 without a gap as long as none is negative.
    EXPECT_EQ(indices.size(), 3005u);
    EXPECT_EQ(*indices.rbegin(), 3004);
}

TEST(GeneratedCrop, TheCentreIsAFullStarWithFiveMoreAtPhiCubedEdgesStarOneAtTheTop) {
    const CropFile& c = Crop();
    const std::vector<FullStar> stars = RizezOvoridoStarReflection::FindFullStars(c);
    const float edge = RizezOvoridoStarReflection::EdgeLength(c);
    EXPECT_NEAR(edge, 0.035f, 1e-6f);
    int centre = 0;
    // The comparison adds 0 or 1. Half an edge is a tight enough radius for one vertex only, since
    // even the short diagonal of a thin rhombus is about 0.618 of an edge.
    for (const FullStar& s : stars) centre += s.distance <= edge * 0.5f && s.index == 0;
    EXPECT_EQ(centre, 1);
    // About 4.236, which puts the five stars some 0.148 from the centre at an edge of 0.035.
    const float phi3 = std::pow((1 + std::sqrt(5.0f)) / 2, 3.0f);
    for (int s = 1; s <= 5; ++s) {
        FullStar star;
        std::string error;
        ASSERT_TRUE(RizezOvoridoStarReflection::TryFindStarVertex(c, s, star, error)) << error;
        EXPECT_NEAR(star.distance / edge, phi3, 1e-4f);
        // Stars 1 to 5 stand at 90, 18, 306, 234 and 162 degrees. Adding 360 before fmod keeps its
        // argument positive, as star 3 would otherwise give -54.
        EXPECT_NEAR(star.bearingDeg, std::fmod(90.0f - 72.0f * static_cast<float>(s - 1) + 360.0f, 360.0f), 1e-3f);
        EXPECT_EQ(star.index, 3);
    }
}

TEST(GeneratedCrop, EveryClickableElementHasOneThinClickTileOfItsRingsMaskAndCubesShareACorner) {
    const auto byElement = ByElement();
    std::map<std::string, int> clicks;
    for (const Tile& t : Crop().tiles)
        if (auto id = RizezOvoridoElementId::ComputeClickableElementId(t.thick, t.groupMask, t.names)) {
            ++clicks[*id];
            const char ring = RizezOvoridoElementId::RingLetterOf(*id);
            // The last branch also catches ring A, but the loop below requires that no ring A
            // element has a click tile at all.
            EXPECT_EQ(t.groupMask, ring == 'B' ? 10 : ring == 'C' ? 4 : 2) << *id;
        }
    int perRing[4] = {0, 0, 0, 0};
    for (const auto& [id, tiles] : byElement) {
        const char ring = RizezOvoridoElementId::RingLetterOf(id);
        // This must stop the test on failure, because the letter becomes an index into the four
        // counters.
        ASSERT_TRUE(ring >= 'A' && ring <= 'D') << id;
        ++perRing[ring - 'A'];
        // Round trip: the star, the letter and the number after the letter, put together again,
        // must give the same identifier.
        EXPECT_EQ(id, RizezOvoridoElementId::MakeElementId(RizezOvoridoElementId::StarOf(id), ring, std::stoi(id.substr(id.find(ring) + 1))));
        if (ring == 'A') {
            EXPECT_EQ(tiles.size(), 1u) << id;
            EXPECT_TRUE(tiles[0]->thick) << id;
            // Looked up with count, not with [], which would insert an empty entry and upset the
            // total at the end.
            EXPECT_EQ(clicks.count(id), 0u) << id;
            continue;
        }
        EXPECT_EQ(clicks[id], 1) << id;
        if (ring == 'C') continue;
        // The corner search below reads tiles 1 and 2, so a wrong size has to end the test here.
        ASSERT_EQ(tiles.size(), 3u) << id;
        int thick = 0, shared = 0;
        for (const Tile* t : tiles) thick += t->thick;
        EXPECT_EQ(thick, ring == 'B' ? 1 : 2) << id;
        // A corner common to all three tiles must be one of the first tile's, so searching from
        // that tile alone is enough. Exactly one such corner makes the three rhombi the faces of a
        // cube.
        for (const Corner& k : tiles[0]->corners) {
            bool inAll = true;
            for (int other : {1, 2}) {
                bool here = false;
                for (const Corner& o : tiles[static_cast<std::size_t>(other)]->corners) here = here || SamePlace(k, o);
                inAll = inAll && here;
            }
            shared += inAll;
        }
        EXPECT_EQ(shared, 1) << id;
    }
    // Six stars: five sun faces and five flowers each, ten green and ten blue cubes.
    EXPECT_EQ(perRing[0], 30);
    EXPECT_EQ(perRing[1], 60);
    EXPECT_EQ(perRing[2], 30);
    EXPECT_EQ(perRing[3], 60);
    // The 60 + 30 + 60 elements of rings B, C and D; ring A adds none.
    EXPECT_EQ(clicks.size(), 150u);
}

TEST(GeneratedCrop, TheToursWalkElementsOnTilesInGroupOrder) {
    const std::vector<RizezOvoridoTour> tours = LoadTours();
    // One tour for star 0 and four rings for five stars: 1 + 5 × 4. As the checks at the end ask
    // for 21 different keys, no tour can be doubled or left over.
    ASSERT_EQ(tours.size(), 21u);
    const auto byElement = ByElement();
    std::set<std::string> keys;
    for (const RizezOvoridoTour& tour : tours) {
        keys.insert(tour.ToString());
        ASSERT_EQ(static_cast<int>(tour.elementIds.size()), RizezOvoridoInstrument::RingSize(tour.ring)) << tour.ToString();
        for (std::size_t i = 0; i < tour.elementIds.size(); ++i) {
            const std::string& id = tour.elementIds[i];
            EXPECT_TRUE(byElement.count(id)) << id;
            // Entry i must carry number i + 1, which checks the order of the walk as well as its
            // members.
            EXPECT_EQ(id, RizezOvoridoElementId::MakeElementId(tour.starIndex, RizezOvoridoInstrument::LetterOf(tour.ring),
                                                               static_cast<int>(i) + 1));
        }
    }
    EXPECT_TRUE(keys.count("star0/A"));
    for (int s = 1; s <= 5; ++s)
        for (const char* ring : {"A", "B", "C", "D"}) EXPECT_TRUE(keys.count("star" + std::to_string(s) + "/" + ring));
}

TEST(GeneratedCrop, TheCentresTourTilesReflectThroughEveryRingStarWithMatchingLifts) {
    const CropFile& c = Crop();
    const CornerLookup lookup = RizezOvoridoStarReflection::BuildCornerLookup(c);
    const auto byElement = ByElement();
    for (int s = 1; s <= 5; ++s) {
        FullStar star;
        std::string error;
        ASSERT_TRUE(RizezOvoridoStarReflection::TryFindStarVertex(c, s, star, error)) << error;
        for (int g = 1; g <= 5; ++g) {
            // A ring A element has a single tile, so the front one is the whole element.
            const Tile* source = byElement.at(RizezOvoridoElementId::MakeElementId(0, 'A', g)).front();
            // Starts as true so that the call itself has to clear it.
            bool ambiguous = true;
            const std::optional<int> image = RizezOvoridoStarReflection::FindReflectedTileIndex(c, lookup, *source, star, ambiguous);
            ASSERT_TRUE(image.has_value()) << s << "/" << g;
            EXPECT_FALSE(ambiguous);
            // The image is a sun face of that star.
            const Tile& t = c.tiles[static_cast<std::size_t>(*image)];
            // The image is used as a position in the list; this shows that position and tile index
            // are the same number.
            ASSERT_EQ(t.tileIndex, *image);
            // A tile can carry several identifiers, so one that names this star's ring A is
            // enough.
            bool ofStar = false;
            for (const std::string& id : RizezOvoridoElementId::ComputeElementIds(t.names))
                ofStar = ofStar || (RizezOvoridoElementId::StarOf(id) == s && RizezOvoridoElementId::RingLetterOf(id) == 'A');
            EXPECT_TRUE(ofStar) << s << "/" << g;
        }
    }
}
