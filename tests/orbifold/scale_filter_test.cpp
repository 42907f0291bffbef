/*
 * Checks how a scale type and a root become a set of twelve flags, and how a chord state is tested
 * against that set. The sets are compared as plain pitch-class numbers. The number of distinct
 * sets is counted afresh from all twelve roots and held against the slider's range.
 */
#include <gtest/gtest.h>

#include <set>

#include "orbifold_fixture.hpp"
#include "rooms/orbifold/orbifold_scale_filter.hpp"

using namespace museum;
using orbifold_test::MakeState;

namespace {
std::set<int> Members(const ScaleSet& s) {
    std::set<int> out;
    for (int i = 0; i < 12; ++i)
        if (s[i]) out.insert(i);
    return out;
}
}  // namespace

TEST(OrbifoldScaleFilter, SetsOnARootAndTheirDistinctTranspositions) {
    // The major scale {0, 2, 4, 5, 7, 9, 11} moved up by 2; its 11 becomes 13 and wraps to 1.
    EXPECT_EQ(Members(OrbifoldScaleFilter::BuildScaleSet(ScaleType::Diatonic, 2)), (std::set<int>{1, 2, 4, 6, 7, 9, 11}));
    // Roots wrap by twelve in both directions: 15 is 3, and -1 below is 11.
    EXPECT_EQ(OrbifoldScaleFilter::BuildScaleSet(ScaleType::Hexatonic, 15), OrbifoldScaleFilter::BuildScaleSet(ScaleType::Hexatonic, 3));
    EXPECT_EQ(OrbifoldScaleFilter::BuildScaleSet(ScaleType::Pentatonic, -1), OrbifoldScaleFilter::BuildScaleSet(ScaleType::Pentatonic, 11));
    EXPECT_EQ(Members(OrbifoldScaleFilter::BuildScaleSet(ScaleType::Octatonic, 0)), (std::set<int>{0, 2, 3, 5, 6, 8, 9, 11}));
    EXPECT_EQ(Members(OrbifoldScaleFilter::BuildScaleSet(static_cast<ScaleType>(42), 5)).size(), 12u);
    EXPECT_EQ(OrbifoldScaleFilter::SliderMax(static_cast<ScaleType>(42)), 11);

    // The slider reaches every distinct set of a type, and roots 0..max are all distinct.
    for (int t = 0; t <= 8; ++t) {
        auto type = static_cast<ScaleType>(t);
        std::set<std::set<int>> distinct;
        for (int r = 0; r < 12; ++r) distinct.insert(Members(OrbifoldScaleFilter::BuildScaleSet(type, r)));
        int max = OrbifoldScaleFilter::SliderMax(type);
        // Symmetric sets repeat early. The octatonic set moved up by 3 is itself again, so it has
        // three distinct sets and its slider ends at 2.
        EXPECT_EQ(max, static_cast<int>(distinct.size()) - 1) << t;
        std::set<std::set<int>> reached;
        for (int r = 0; r <= max; ++r) reached.insert(Members(OrbifoldScaleFilter::BuildScaleSet(type, r)));
        EXPECT_EQ(reached, distinct) << t;
    }
}

TEST(OrbifoldScaleFilter, AStateMatchesWhenEveryNoteIsInTheSet) {
    ScaleSet cMajor = OrbifoldScaleFilter::BuildScaleSet(ScaleType::Diatonic, 0);
    OrbifoldState maj7 = MakeState({0, 4, 7, 11}), minMaj7 = MakeState({0, 3, 7, 11}), none = MakeState({});
    EXPECT_TRUE(OrbifoldScaleFilter::StateMatchesScale(&maj7, cMajor));
    EXPECT_FALSE(OrbifoldScaleFilter::StateMatchesScale(&minMaj7, cMajor));
    // A state without notes has none outside the set, so it matches; a null state does not, nor
    // does any set shorter than twelve flags.
    EXPECT_TRUE(OrbifoldScaleFilter::StateMatchesScale(&none, cMajor));
    EXPECT_FALSE(OrbifoldScaleFilter::StateMatchesScale(nullptr, cMajor));
    EXPECT_FALSE(OrbifoldScaleFilter::StateMatchesScale(&maj7, std::span<const bool>(cMajor.data(), 11)));
    EXPECT_FALSE(OrbifoldScaleFilter::StateMatchesScale(&maj7, {}));
    // Only the first four notes count.
    OrbifoldState five = MakeState({0, 4, 7, 11, 1});
    EXPECT_TRUE(OrbifoldScaleFilter::StateMatchesScale(&five, cMajor));
}
