// The cube dance as the room, its timeline and its music video compute it: the graph from the
// one-semitone rule, the walk through all 28 triads, and the generated timeline and video.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/json.hpp"
#include "engine/base/resources.hpp"
#include "engine/video/media.hpp"
#include "rooms/voices/cube_dance.hpp"
#include "support/cube_dance_video.hpp"

using namespace museum::cubedance;

namespace {

// An edge is stored once, as a pair in either order, so both ends are compared with the node.
// Returning names in a set makes the comparison independent of edge order and keeps failure
// messages readable.
std::set<std::string> NeighbourNames(int node) {
    std::set<std::string> out;
    for (const auto& [a, b] : Edges()) {
        if (a == node) out.insert(Name(NodeAt(b)));
        if (b == node) out.insert(Name(NodeAt(a)));
    }
    return out;
}

}  // namespace

TEST(CubeDance, EachAugmentedTriadJoinsThreeMajorsAndThreeMinorsAndEveryOtherTriadItsTwoNeighboursAndOneAugmented) {
    // The total follows from the degrees: 4 augmented triads with 6 edges each give 24, and 12
    // majors with 2 minor neighbours each give another 24.
    EXPECT_EQ(Edges().size(), 48u);
    for (int k = 0; k < 4; ++k) {
        std::set<std::string> expected;
        // Augmented triad 0 expects the majors on 0, 4 and 8 and the minors on 1, 5 and 9. Only
        // the minors need the modulo: k = 3 with d = 8 gives 12, which wraps to 0, while the
        // majors reach 11 at most.
        for (int d : {0, 4, 8}) {
            expected.insert(Name({TriadType::Major, k + d}));
            expected.insert(Name({TriadType::Minor, (k + 1 + d) % 12}));
        }
        EXPECT_EQ(NeighbourNames(IndexOf({TriadType::Augmented, k})), expected) << "augmented triad " << k;
    }
    // Moving one note of C E G by a semitone gives C+ (G up), Cm (E down) and Em (C down to B).
    EXPECT_EQ(NeighbourNames(IndexOf({TriadType::Major, 0})), (std::set<std::string>{"C+", "Cm", "Em"}));
    EXPECT_EQ(NeighbourNames(IndexOf({TriadType::Minor, 0})), (std::set<std::string>{"Ab", "C", "Eb+"}));
    EXPECT_EQ(NoteNames({TriadType::Augmented, 3}), "Eb G B");
    EXPECT_EQ(Name({TriadType::Minor, 1}), "C#m");
}

TEST(CubeDance, TheWalkVisitsEveryTriadOnceOneSemitoneAStepAndComesHome) {
    const std::vector<int> walk = Walk();
    // The 28 triads and the return to the start make 29 entries. Together with equal ends and 28
    // distinct values, this leaves no room for a second visit to any triad.
    ASSERT_EQ(walk.size(), 29u);
    EXPECT_EQ(walk.front(), walk.back());
    EXPECT_EQ(std::set<int>(walk.begin(), walk.end()).size(), 28u);
    for (std::size_t i = 1; i < walk.size(); ++i)
        EXPECT_TRUE(OneSemitoneApart(NodeAt(walk[i - 1]), NodeAt(walk[i]))) << "step " << i;
}

TEST(CubeDance, TheLayoutRingsEachAugmentedTriadWithItsSixAndEachCubeSpansTheGapBetweenTwoRings) {
    auto at = [](const Triad& t) { return LayoutPoint(IndexOf(t)); };
    auto distance = [](std::array<float, 2> a, std::array<float, 2> b) { return std::hypot(a[0] - b[0], a[1] - b[1]); };
    for (int n = 0; n < kNodeCount; ++n) {
        const Triad t = NodeAt(n);
        // Augmented triads lie on a circle around the origin. The others lie on a smaller scale
        // around the augmented triad whose index ClusterOf gives.
        if (t.type == TriadType::Augmented) EXPECT_NEAR(distance(at(t), {0, 0}), kRingRadius, 1e-4) << n;
        else EXPECT_NEAR(distance(at(t), at({TriadType::Augmented, ClusterOf(t)})), kClusterRadius, 1e-4) << Name(t);
    }
    EXPECT_NEAR(at({TriadType::Augmented, 0})[1], kRingRadius, 1e-4) << "the first augmented triad in the north";
    EXPECT_NEAR(at({TriadType::Augmented, 1})[0], -kRingRadius, 1e-4) << "the next one in the west";
    // A major stands on the side of its ring towards the previous one, where its two minor
    // neighbours stand on the side of theirs towards it.
    for (int r = 0; r < 12; ++r) {
        const Triad major{TriadType::Major, r};
        // For C major k is 0, so prev is 3, next is 1 and beyond is 2. Its neighbours Cm and Em
        // belong to ring 3, whose own two adjacent rings are 0 and 2. That is why the minors are
        // compared against own and beyond, not against prev and next.
        const int k = ClusterOf(major);
        const Triad own{TriadType::Augmented, k}, prev{TriadType::Augmented, (k + 3) % 4},
            next{TriadType::Augmented, (k + 1) % 4}, beyond{TriadType::Augmented, (k + 2) % 4};
        EXPECT_LT(distance(at(major), at(prev)), distance(at(major), at(next))) << Name(major);
        for (const Triad minor : {Triad{TriadType::Minor, r}, Triad{TriadType::Minor, (r + 4) % 12}}) {
            EXPECT_EQ(ClusterOf(minor), prev.root) << Name(minor);
            EXPECT_LT(distance(at(minor), at(own)), distance(at(minor), at(beyond))) << Name(minor);
        }
    }
}

TEST(CubeDanceTimeline, TheGeneratedResourceIsTheWalkInAscendingFramesWithItsTimeCodes) {
    auto text = engine::Resources::LoadText("Timelines/HamilMarnet");
    ASSERT_TRUE(text) << "the build generates Timelines/HamilMarnet.json";
    auto json = engine::Json::Parse(*text);
    ASSERT_TRUE(json && json->is_array());
    const std::vector<int> walk = Walk();
    ASSERT_EQ(json->size(), walk.size());
    // Starting below zero lets the first entry, at frame 0, pass the strictly ascending check.
    int last = -1;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const auto& e = (*json)[i];
        const Triad t = NodeAt(walk[i]);
        const int start = e["startFrame"].get<int>();
        EXPECT_GT(start, last);
        EXPECT_EQ(start, static_cast<int>(i) * 50) << "two seconds a chord at 25 frames a second";
        EXPECT_EQ(e["chord"], Name(t));
        EXPECT_EQ(e["type"], TypeTag(t.type));
        EXPECT_EQ(e["root"].get<int>(), t.root);
        EXPECT_EQ(e["smpte"], Smpte(start));
        last = start;
    }
    // Entry 3 starts at frame 150, which is 6 seconds at 25 frames a second.
    EXPECT_EQ((*json)[3]["smpte"], "00:00:06:00");
    // 3661 seconds are one hour, one minute and one second, and the 7 frames left over fill the
    // last field.
    EXPECT_EQ(Smpte(25 * 3661 + 7), "01:01:01:07");
}

TEST(CubeDanceVideo, ItLastsTheTimelineWithSoundAndEachPictureShowsTheEntryOfItsTime) {
    const std::string file = cubedancetest::VideoFile();
    ASSERT_FALSE(file.empty()) << "the build generates CubeDance/HamilMarnet.mp4";
    engine::VideoInfo info;
    ASSERT_TRUE(engine::ReadVideoInfo(file, info));
    EXPECT_NEAR(info.duration, TimelineFrames() / 25.0, 0.1);
    EXPECT_NEAR(info.frameRate, 25.0, 0.01);
    EXPECT_TRUE(info.hasAudio);
    const auto entries = Timeline();
    // The first two entries, one from the middle and the last are enough to reveal an offset or a
    // drift without decoding the whole video.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{13}, entries.size() - 1}) {
        engine::Bitmap img;
        // Sampling 25 frames into a 50-frame chord keeps clear of the cuts, where a rounding error
        // could show the neighbouring entry. A start at frame 650 gives 675 / 25 = 27 seconds.
        const double mid = (entries[i].startFrame + 25) / 25.0;
        ASSERT_TRUE(engine::GrabVideoFrame(file, mid, 0, 0, img));
        EXPECT_EQ(cubedancetest::EntryShown(img), static_cast<int>(i)) << "at " << mid << " s";
    }
}
