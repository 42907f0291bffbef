/*
 * Builds small crops of rhombi by hand and checks how full stars are found, numbered and matched
 * tile by tile with the star at the centre. Crops supplies the input: one rhombus, a sun around a
 * point, or a central sun with others around it. The tests follow the data from FindFullStars
 * through TryFindStarVertex to the corner lookup and FindReflectedTileIndex. A lookup describes
 * the crop it was built from, so a test that adds a tile builds a new one. The last test covers
 * finding and ordering the tiles at a corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/geometry/star_reflection.hpp"

using namespace museum::RizezOvorido;

namespace {

constexpr float kEdge = 0.035f;
constexpr float kDeg = 3.14159265f / 180;

struct Crops {
    CropFile crop;
    // Tile indices count up from 0 in the order of the calls, so tests can name a tile by when it
    // was added.
    int next = 0;

    // A thick rhombus with its 72° corner at (vx, vy), its axis along `axisDeg`.
    Tile& Rhombus(float vx, float vy, float axisDeg, int index, bool thick = true) {
        // The sides leave the vertex 36° either side of the axis, which makes the 72° corner.
        // `thick` sets only the flag; the outline is the same either way.
        const float l = (axisDeg - 36) * kDeg, r = (axisDeg + 36) * kDeg;
        Tile t;
        t.tileIndex = next++;
        t.thick = thick;
        // Corner 0 is the vertex, and the lift index rises by one per edge away from it. Tests
        // rely on this order when they alter corners[0] or corners[2].
        t.corners = {{vx, vy, index},
                     {vx + kEdge * std::cos(l), vy + kEdge * std::sin(l), index + 1},
                     {vx + kEdge * (std::cos(l) + std::cos(r)), vy + kEdge * (std::sin(l) + std::sin(r)), index + 2},
                     {vx + kEdge * std::cos(r), vy + kEdge * std::sin(r), index + 1}};
        crop.tiles.push_back(t);
        // The reference points into crop.tiles, so finish with it before adding another tile,
        // which may move the elements.
        return crop.tiles.back();
    }
    // Five thick rhombi around (vx, vy): a full star.
    void Sun(float vx, float vy, int index = 0, int tiles = 5) {
        // The axes are 90, 162, 234, 306 and 378 (that is, 18) degrees. Five corners of 72° close
        // the circle; four leave a gap.
        for (int k = 0; k < tiles; ++k) Rhombus(vx, vy, 90.0f + 72.0f * static_cast<float>(k), index);
    }
    // The centre's sun and one more at each bearing, `edges` edge lengths out.
    void Ring(float edges, std::initializer_list<float> bearings) {
        Sun(0, 0);
        // The outer suns carry lift index 3 and the centre 0, so a result's index tells them
        // apart.
        for (float b : bearings) Sun(edges * kEdge * std::cos(b * kDeg), edges * kEdge * std::sin(b * kDeg), 3);
    }
};

}  // namespace

TEST(StarReflection, ClockwiseAnglesStartAtTheTop) {
    struct Case { float bearing, expected; };
    // The result is 90 minus the bearing, brought into the range from 0 up to 360: 306 gives -216,
    // then 144.
    for (Case c : {Case{90, 0}, Case{0, 90}, Case{180, 270}, Case{450, 0}, Case{-90, 180}, Case{18, 72}, Case{306, 144}})
        EXPECT_FLOAT_EQ(RizezOvoridoStarReflection::ClockwiseAngleFrom90(c.bearing), c.expected) << c.bearing;
    // EXPECT_FLOAT_EQ takes -0 and 0 as equal, so the sign needs its own check. Here 90 - 450 is
    // -360, whose remainder could come out as -0.
    EXPECT_FALSE(std::signbit(RizezOvoridoStarReflection::ClockwiseAngleFrom90(450)));
}

TEST(StarReflection, AFullStarIsFiveThickRhombiAndNothingElse) {
    Crops five;
    five.Sun(0.2f, 0.1f, 2);
    std::vector<FullStar> stars = RizezOvoridoStarReflection::FindFullStars(five.crop);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NEAR(stars[0].x, 0.2f, 1e-6f);
    EXPECT_EQ(stars[0].index, 2);
    // The distance is in the crop's units, not in edge lengths: sqrt(0.04 + 0.01) is about 0.2236.
    EXPECT_NEAR(stars[0].distance, std::sqrt(0.05f), 1e-6f);
    EXPECT_NEAR(stars[0].bearingDeg, std::atan2(0.1f, 0.2f) / kDeg, 1e-3f);

    Crops oneThin;
    oneThin.Sun(0, 0);
    oneThin.crop.tiles[3].thick = false;
    EXPECT_TRUE(RizezOvoridoStarReflection::FindFullStars(oneThin.crop).empty());
    Crops four;
    four.Sun(0, 0, 0, 4);
    EXPECT_TRUE(RizezOvoridoStarReflection::FindFullStars(four.crop).empty());

    // Float noise keeps one key; two micro-units do not.
    Crops noisy;
    noisy.Sun(0.5f, 0);
    // The next float above 0.5 is only about 6e-8 away.
    noisy.crop.tiles[1].corners[0].x = std::nextafter(0.5f, 1.0f);
    EXPECT_EQ(RizezOvoridoStarReflection::FindFullStars(noisy.crop).size(), 1u);
    // This corner now has a different key, which leaves four tiles at the star's own.
    noisy.crop.tiles[1].corners[0].x = 0.5f + 2e-6f;
    EXPECT_TRUE(RizezOvoridoStarReflection::FindFullStars(noisy.crop).empty());
}

TEST(StarReflection, AStarWithMixedLiftIndicesUsesTheFirstAndSaysSo) {
    Crops c;
    c.Sun(0, 0, 1);
    // The position is unchanged, so the five tiles still form one star; only their lift indices
    // disagree.
    c.crop.tiles[2].corners[0].index = 4;
    engine::LogCapture log;
    const std::vector<FullStar> stars = RizezOvoridoStarReflection::FindFullStars(c.crop);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].index, 1);
    EXPECT_TRUE(log.contains("has inconsistent index values 1,4 across its 5 tiles — using the first."));
}

TEST(StarReflection, RingStarsAreNumberedClockwiseFromTheTop) {
    Crops c;
    // The bearings are shuffled so that the numbering cannot come from the order of the tiles.
    c.Ring(4.236f, {162, 18, 234, 306, 90});
    EXPECT_NEAR(RizezOvoridoStarReflection::EdgeLength(c.crop), kEdge, 1e-6f);
    const float expected[5] = {90, 18, 306, 234, 162};
    for (int s = 1; s <= 5; ++s) {
        FullStar star;
        // The old text must be gone after a success, not just after a new failure.
        std::string error = "old";
        ASSERT_TRUE(RizezOvoridoStarReflection::TryFindStarVertex(c.crop, s, star, error)) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_NEAR(star.bearingDeg, expected[s - 1], 1e-3f) << s;
        EXPECT_EQ(star.index, 3);
    }
}

TEST(StarReflection, TheNearestRingMustHoldExactlyFiveStars) {
    struct Case {
        const char* what;
        std::vector<float> near, far;
        int starIndex;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"centre only", {}, {}, 1, "No non-origin full stars found at all."},
        {"six", {90, 18, 306, 234, 162, 126}, {}, 1,
         "Expected exactly 5 full stars in the nearest ring (distance 4.236 edge lengths), found 6."},
        {"four", {90, 18, 306, 234}, {}, 2,
         "Expected exactly 5 full stars in the nearest ring (distance 4.236 edge lengths), found 4."},
        {"index low", {90, 18, 306, 234, 162}, {}, 0, "starIndex 0 out of range 1..5."},
        {"index high", {90, 18, 306, 234, 162}, {}, 6, "starIndex 6 out of range 1..5."},
    };
    for (const Case& k : cases) {
        Crops c;
        c.Sun(0, 0);
        for (float b : k.near) c.Sun(4.236f * kEdge * std::cos(b * kDeg), 4.236f * kEdge * std::sin(b * kDeg), 3);
        FullStar star;
        // A failed search must reset the star, so it starts with a value that would show if it
        // were left.
        star.x = 9;
        std::string error;
        EXPECT_FALSE(RizezOvoridoStarReflection::TryFindStarVertex(c.crop, k.starIndex, star, error)) << k.what;
        EXPECT_EQ(error, k.error) << k.what;
        EXPECT_EQ(star.x, 0) << k.what;
    }
    // A sixth star more than a tenth of an edge farther out is not part of the ring.
    Crops c;
    c.Ring(4.236f, {90, 18, 306, 234, 162});
    // This star lies 4.4 - 4.236 = 0.164 edges beyond the ring. Were it counted, there would be
    // six and the search would fail.
    c.Sun(4.4f * kEdge * std::cos(126 * kDeg), 4.4f * kEdge * std::sin(126 * kDeg), 3);
    FullStar star;
    std::string error;
    EXPECT_TRUE(RizezOvoridoStarReflection::TryFindStarVertex(c.crop, 5, star, error)) << error;
    EXPECT_NEAR(star.bearingDeg, 162, 1e-3f);
}

TEST(StarReflection, ACornerBeyondTheKeysOrNotFiniteLeavesItsTileOutWithAWarning) {
    // In millionths, -2147 is -2147000000, close to the lower end of a 32-bit int, and it must be
    // refused too.
    for (float bad : {1e9f, -2147.0f, std::nanf(""), INFINITY}) {
        Crops c;
        c.Sun(0, 0);
        Tile& far = c.Rhombus(0, 0, 10, 0);   // a sixth tile at the star, with one wild corner
        far.tileIndex = 77;
        far.corners[2].x = bad;
        engine::LogCapture log;
        EXPECT_EQ(RizezOvoridoStarReflection::FindFullStars(c.crop).size(), 1u) << bad;
        EXPECT_EQ(log.count("tile 77 has a corner at"), 1) << bad;
        // Building the lookup scans the tiles again and warns again, hence the count of 2.
        const CornerLookup lookup = RizezOvoridoStarReflection::BuildCornerLookup(c.crop);
        EXPECT_EQ(log.count("tile 77 has a corner at"), 2) << bad;
        for (const auto& [key, tiles] : lookup)
            EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 77), 0) << bad;
        // The key holds x, y and lift index, and the five good tiles remain under it.
        EXPECT_EQ(lookup.at({0, 0, 0}).size(), 5u) << bad;
    }
}

TEST(StarReflection, TheCentresTilesReflectOntoTheStarsWithTheirLiftIndices) {
    Crops c;
    c.Sun(0, 0);
    FullStar v;
    v.x = 0;
    v.y = 4.236f * kEdge;
    v.index = 3;
    // The star's sun, each tile the point reflection of a centre tile, in another order.
    for (int k : {3, 0, 4, 1, 2}) {
        Tile t = c.crop.tiles[static_cast<std::size_t>(k)];
        t.tileIndex = 100 + k;
        // The map takes the origin to v and v to the origin, and lift indices 0, 1, 2 to 3, 2, 1.
        // The right side is complete before the assignment, so it reads the old corner throughout.
        for (Corner& corner : t.corners) corner = {v.x - corner.x, v.y - corner.y, v.index - corner.index};
        // Starting at another corner shows that the match does not depend on corner order.
        std::rotate(t.corners.begin(), t.corners.begin() + 1, t.corners.end());
        c.crop.tiles.push_back(t);
    }
    const CornerLookup lookup = RizezOvoridoStarReflection::BuildCornerLookup(c.crop);
    for (int k = 0; k < 5; ++k) {
        bool ambiguous = true;
        EXPECT_EQ(RizezOvoridoStarReflection::FindReflectedTileIndex(c.crop, lookup, c.crop.tiles[static_cast<std::size_t>(k)],
                                                                      v, ambiguous),
                  100 + k);
        EXPECT_FALSE(ambiguous);
    }
    // A lift index that does not match finds nothing.
    FullStar low = v;
    // With 2 the expected indices are 2, 1, 0, 1, but the tiles there have 3, 2, 1, 2.
    low.index = 2;
    bool ambiguous = true;
    EXPECT_EQ(RizezOvoridoStarReflection::FindReflectedTileIndex(c.crop, lookup, c.crop.tiles[0], low, ambiguous),
              std::nullopt);
    EXPECT_FALSE(ambiguous);

    // Two identical tiles: the first, reported as ambiguous.
    Tile twin = c.crop.tiles[5];
    twin.tileIndex = 200;
    c.crop.tiles.push_back(twin);
    const CornerLookup twins = RizezOvoridoStarReflection::BuildCornerLookup(c.crop);
    EXPECT_EQ(RizezOvoridoStarReflection::FindReflectedTileIndex(c.crop, twins, c.crop.tiles[3], v, ambiguous), 103);
    EXPECT_TRUE(ambiguous);
}

TEST(SunPaths, TheTilesAtACornerInCropOrderAndClockwiseFromTheTop) {
    Crops c;
    // This takes tile index 0, so the sun's tiles are 1 to 5.
    c.Rhombus(0.5f, 0.5f, 200, 0);   // not at the corner
    c.Sun(0, 0);
    const std::vector<int> found = RizezOvoridoSunPaths::FindSunTileIndices(c.crop, 0, 0);
    EXPECT_EQ(found, (std::vector<int>{1, 2, 3, 4, 5}));
    // Axes at 90, 162, 234, 306 and 18 degrees: clockwise from the top is 1, 5, 4, 3, 2.
    EXPECT_EQ(RizezOvoridoSunPaths::OrderClockwiseFromTop(c.crop, {2, 3, 4, 5, 1}, 0, 0),
              (std::vector<int>{1, 5, 4, 3, 2}));
    // The crop has no tile 9; it is kept and placed last.
    EXPECT_EQ(RizezOvoridoSunPaths::OrderClockwiseFromTop(c.crop, {9, 2, 1}, 0, 0), (std::vector<int>{1, 2, 9}));
}
