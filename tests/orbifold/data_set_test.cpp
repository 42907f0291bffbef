// The chord data set the build generates, as the room loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "engine/core/log.hpp"
#include "orbifold_fixture.hpp"
#include "rooms/orbifold/orbifold_scale_filter.hpp"

using namespace museum;
using orbifold_test::DatabaseScene;

// Checks the generated chord data against values worked out again from the notes alone, so a wrong
// build shows up without a second copy to compare with. The first test settles the numbering,
// coordinates and chord types; the other two treat an id as a position in States() and follow the
// neighbour lists, which hold such ids. Each test builds its own DatabaseScene and stops at once
// if nothing was loaded, since the checks after that index straight into the states.
TEST(OrbifoldDataSet, LoadsEveryMultisetInOrderAndLogsTheTypeCountsThenTheLoadedLine) {
    engine::LogCapture log;
    DatabaseScene scene;
    ASSERT_TRUE(scene.db->IsLoaded());
    const auto& states = scene.db->States();
    // Four notes drawn from twelve pitch classes with repeats allowed and order ignored give
    // C(15,4) = 1365 states.
    ASSERT_EQ(states.size(), 1365u);
    EXPECT_EQ(OrbifoldDatabase::Instance, scene.db);

    std::vector<int> prev;
    for (int i = 0; i < 1365; ++i) {
        const OrbifoldState& s = states[i];
        ASSERT_EQ(s.id, i);
        ASSERT_EQ(s.notes.size(), 4u);
        ASSERT_TRUE(std::is_sorted(s.notes.begin(), s.notes.end()));
        ASSERT_GE(s.notes.front(), 0);
        ASSERT_LE(s.notes.back(), 11);
        if (i) {
            // Strictly increasing note lists rule out duplicates; with the count, the length and
            // the 0..11 range checked as well, no multiset can be missing.
            ASSERT_TRUE(std::lexicographical_compare(prev.begin(), prev.end(), s.notes.begin(), s.notes.end()));
        }
        prev = s.notes;
        // Centred per voice; the sum direction is as with every note less 5.5.
        ASSERT_EQ(s.coord4D.size(), 4u);
        // The four means add up to 22, which is 4 times 5.5. That is why the sum check below can
        // subtract 22 from the plain note sum.
        const float mean[4] = {2.2f, 4.4f, 6.6f, 8.8f};
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            ASSERT_NEAR(s.coord4D[k], s.notes[k] - mean[k], 1e-5f);
            sum += s.coord4D[k];
        }
        ASSERT_NEAR(0.5f * sum, 0.5f * (std::accumulate(s.notes.begin(), s.notes.end(), 0) - 22.0f), 1e-4f);
        // Every state lies in the chromatic set.
        ASSERT_TRUE(OrbifoldScaleFilter::StateMatchesScale(&s, OrbifoldScaleFilter::BuildScaleSet(ScaleType::Chromatic, 0)));
    }
    // Counting in order: 78 states start with 0,0, then 66 with 0,1 and 55 with 0,2, making 199.
    // From 0,3 come 9 + 8 + 7 states with a third note of 3, 4 or 5, and then 6,6 to 6,8, so
    // {0,3,6,9} has index 226.
    EXPECT_EQ(states[226].notes, (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(states[1364].notes, (std::vector<int>{11, 11, 11, 11}));

    auto it = std::find_if(states.begin(), states.end(), [](auto& s) { return s.notes == std::vector<int>{0, 4, 7, 11}; });
    ASSERT_NE(it, states.end());
    EXPECT_EQ(it->simple, "C E G B");
    EXPECT_EQ(it->full, "C E G B [0,4,7,11] Maj7");
    EXPECT_EQ(it->chordType, ChordType::Maj7);

    // "Name=count " for each type in order of first occurrence, summing to every state.
    int countsAt = log.indexOf("[OrbifoldDatabase] Chord type counts: ");
    int loadedAt = log.indexOf("[OrbifoldDatabase] Loaded 1365 states.");
    ASSERT_GE(countsAt, 0);
    EXPECT_GT(loadedAt, countsAt);
    std::string line = log.entries()[countsAt].message.substr(std::string("[OrbifoldDatabase] Chord type counts: ").size());
    EXPECT_EQ(line.substr(0, 10), "PureNotes=");  // {0, 0, 0, 0} comes first
    EXPECT_EQ(line.back(), ' ');
    std::map<std::string, int> parsed;
    int total = 0;
    // Every entry ends in a space, the last one too, so find(' ') always meets an end and pos
    // finally lands on line.size(). "Dim7=3 " yields the name "Dim7" and the number 3.
    for (std::size_t pos = 0; pos < line.size();) {
        std::size_t eq = line.find('=', pos), sp = line.find(' ', eq);
        int n = std::stoi(line.substr(eq + 1, sp - eq - 1));
        parsed[line.substr(pos, eq - pos)] = n;
        total += n;
        pos = sp + 1;
    }
    EXPECT_EQ(total, 1365);
    // Uses count() because operator[] would insert the name with a zero.
    EXPECT_EQ(parsed.count("Augmented"), 0u);
    // A diminished seventh repeats every three semitones, so only the ones on 0, 1 and 2 differ.
    // Likewise a doubled tritone gives six states, {0,0,6,6} to {5,5,11,11}.
    EXPECT_EQ(parsed["Dim7"], 3);
    EXPECT_EQ(parsed["PureTritone"], 6);
    for (const auto& [name, n] : parsed) {
        // Recounts each printed type from the states. Together with the total of 1365 this also
        // proves that no type is left out of the line.
        int expected = static_cast<int>(std::count_if(states.begin(), states.end(), [&](auto& s) {
            return ChordTypeName(s.chordType) == name;
        }));
        EXPECT_EQ(n, expected) << name;
    }
}

TEST(OrbifoldDataSet, NeighbourListsRankAllOthersByTheirMetricWithTheTieBreaks) {
    DatabaseScene scene;
    ASSERT_TRUE(scene.db->IsLoaded());
    const auto& states = scene.db->States();
    const int n = static_cast<int>(states.size());
    for (int i = 0; i < n; ++i) {
        const auto& a = states[i].notes;
        for (DistanceMetric m : {DistanceMetric::Manhattan, DistanceMetric::OptimalMatching}) {
            const std::vector<int>& list = scene.db->GetNeighbors(i, m);
            ASSERT_EQ(list.size(), 1364u) << i;
            std::vector<char> seen(n, 0);
            // Marking the state itself as seen makes one check catch both repeats and
            // self-references; with 1364 entries, the list must then hold every other state.
            seen[i] = 1;
            std::tuple<int, int, int> prevKey{-1, -1, -1};
            for (int id : list) {
                ASSERT_FALSE(seen[id]) << "state " << i << " lists " << id << " twice or itself";
                seen[id] = 1;
                const auto& b = states[id].notes;
                int man = orbifold_test::Manhattan(a, b);
                // Manhattan ties go to the lower id. Optimal matching ties go first to the smaller
                // Manhattan distance and then to the lower id. As ids are unique, no two keys are
                // equal and the order is fully fixed, hence the strict comparison.
                std::tuple<int, int, int> key = m == DistanceMetric::Manhattan
                                                    ? std::tuple{man, id, 0}
                                                    : std::tuple{orbifold_test::OptimalMatching(a, b), man, id};
                ASSERT_LT(prevKey, key) << "state " << i << " metric " << DistanceMetricName(m);
                prevKey = key;
            }
        }
        // The nearest state is one semitone away under both metrics.
        ASSERT_EQ(orbifold_test::Manhattan(a, states[scene.db->GetNeighbors(i, DistanceMetric::Manhattan)[0]].notes), 1);
        ASSERT_EQ(orbifold_test::OptimalMatching(a, states[scene.db->GetNeighbors(i, DistanceMetric::OptimalMatching)[0]].notes), 1);
    }
}

TEST(OrbifoldDataSet, OneVoiceSemitoneMovesFillTheFirstOptimalMatchingRanks) {
    DatabaseScene scene;
    ASSERT_TRUE(scene.db->IsLoaded());
    const auto& states = scene.db->States();
    std::map<std::vector<int>, int> idOf;
    // Maps sorted notes back to the id, so a lookup must sort its notes first.
    for (const auto& s : states) idOf[s.notes] = s.id;

    for (const auto& s : states) {
        std::set<int> moves;
        for (int v = 0; v < 4; ++v)
            for (int step : {-1, 1}) {
                std::vector<int> m = s.notes;
                // Adding 12 keeps the remainder from going negative: 0 stepped down is 11, and 11
                // stepped up is 0.
                m[v] = (m[v] + step + 12) % 12;
                std::sort(m.begin(), m.end());
                if (m != s.notes) moves.insert(idOf.at(m));
            }
        const auto& list = scene.db->GetNeighbors(s.id, DistanceMetric::OptimalMatching);
        // Compared as sets, because the order inside these ranks is left to the tie-breaks. There
        // are at most eight moves, and fewer when notes repeat: {0,0,0,0} has just {0,0,0,1} and
        // {0,0,0,11}.
        std::set<int> first(list.begin(), list.begin() + moves.size());
        ASSERT_EQ(first, moves) << "state " << s.id;
    }
    // A wrapped move is near by optimal matching but far by Manhattan: B to C in {0, 4, 7, 11}.
    int cmaj7 = idOf.at({0, 4, 7, 11}), wrapped = idOf.at({0, 0, 4, 7});
    EXPECT_LT(scene.db->GetDistanceRank(cmaj7, wrapped, DistanceMetric::OptimalMatching), 8);
    EXPECT_GT(scene.db->GetDistanceRank(cmaj7, wrapped, DistanceMetric::Manhattan), 100);
}
