// The chord graph's data set: the build's file as the room reads it, and small files that show
// the reading rules and what bad input does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "graph_fixture.hpp"
#include "rooms/chordgraph/tetraquark_chords.hpp"
#include "rooms/chordgraph/tristan_tables.hpp"

using namespace graphtest;
using museum::TetraquarkDatabase;
using museum::TetraquarkMembership;
using museum::TetraquarkNode;

// Checks that each neighbour link of the build's file leads to a chord of the same tesseract and
// leads back. Inside the loops ASSERT guards what later lines dereference or index, while EXPECT
// lets the walk go on and report more than one bad chord.
TEST(TetraquarkDataSet, GeneratedFileLoadsWithItsCountLineAndEveryNeighbourResolvesInItsTesseract) {
    // The capture has to stand before the room, because the database loads and logs while Room's
    // constructor steps its first frames.
    engine::LogCapture log;
    Room room({.renderer = false});
    ASSERT_TRUE(room.db->IsLoaded());
    EXPECT_TRUE(log.contains("[TetraquarkDatabase] Loaded 45 nodes."));
    const auto& nodes = room.db->Nodes();
    ASSERT_EQ(nodes.size(), 45u);

    int memberships = 0;
    std::set<std::string> ids;
    for (const TetraquarkNode& n : nodes) {
        ids.insert(n.id);
        ASSERT_EQ(n.pitchClasses.size(), 4u) << n.id;
        EXPECT_FALSE(n.simple.empty());
        for (const TetraquarkMembership& m : n.memberships) {
            ++memberships;
            ASSERT_EQ(m.coord4D.size(), 4u);
            // Four neighbours a corner: one per axis, flipping that axis's bit.
            EXPECT_EQ(TetraquarkDatabase::GetValidMoveDirections(&m).size(), 4u) << n.id;
            // Eight slots hold two senses for each of four axes, and d ^ 1 swaps the two senses of
            // one axis: slot 4 pairs with 5, and 5 with 4. Empty slots are passed over.
            for (int d = 0; d < 8; ++d) {
                if (!m.neighbors[d]) continue;
                const TetraquarkNode* other = room.db->GetNode(*m.neighbors[d]);
                ASSERT_NE(other, nullptr) << n.id << " " << *m.neighbors[d];
                const TetraquarkMembership* back = other->GetMembership(m.tesseract);
                ASSERT_NE(back, nullptr) << other->id << " not in " << m.tesseract;
                // The way back is the opposite sense of the same axis.
                EXPECT_EQ(back->neighbors[d ^ 1], n.id) << n.id << " " << museum::tetraquark::kDirections[d];
                // A step moves along one axis, so from (-1, -1, -1, -1) to (1, -1, -1, -1) just
                // one of the four comparisons adds 1.
                int differing = 0;
                for (int k = 0; k < 4; ++k) differing += (m.coord4D[k] != back->coord4D[k]);
                EXPECT_EQ(differing, 1);
            }
        }
        // Only the diminished sevenths are hubs, each in two tesseracts.
        EXPECT_EQ(n.shared, n.type == "dim7") << n.id;
        EXPECT_EQ(n.shared ? 2u : 1u, n.memberships.size()) << n.id;
        if (n.shared) {
            ASSERT_EQ(n.switchTargets.size(), 2u);
            EXPECT_EQ(n.switchTargets[0], n.memberships[0].tesseract);
            EXPECT_EQ(n.switchTargets[1], n.memberships[1].tesseract);
        }
    }
    // 42 chords in one tesseract and 3 hubs in two make 42 + 6 = 48, which is 16 corners in each
    // of three tesseracts.
    EXPECT_EQ(memberships, 48);
    EXPECT_EQ(ids.size(), 45u);
    // The signs of the file read as b, # and dim.
    for (const char* id : {"Cdim7", "C#dim7", "Ddim7", "Fm7b5", "D6#11", "Eb7", "G#m7", "Bbm7"})
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(room.Node("Fm7b5")->full, "Fm7b5 (F Ab Cb Eb | 5 8 11 3)");
    EXPECT_EQ(room.Node("G#m7")->chordName, "G# minor seventh");
    for (const auto& s : museum::tristan::kWave) {
        const TetraquarkNode* n = room.db->GetNode(s.node);
        ASSERT_NE(n, nullptr) << s.node;
        EXPECT_NE(n->GetMembership(s.tess), nullptr) << s.node;
    }
}

TEST(TetraquarkDataSet, EmptyAndNullNeighboursAreAbsentAndDirectionsKeepTheirOrderWhateverTheKeyOrder) {
    const std::string set = DataSet({
        NodeJson("A°", {0, 3, 6, 9}, {{"T1", {-1, -1, -1, -1}, R"({"W+":"B♭","X+":"","Y+":null,"X-":"B♭"})"},
                                      {"T2", {1, 1, 1, 1}, R"({"Z-":"B♭"})"}}),
        NodeJson("B♭", {1, 3, 6, 9}, {{"T1", {1, -1, -1, -1}}}),
    });
    Room room({.dataSet = set, .renderer = false});
    ASSERT_TRUE(room.db->IsLoaded());
    // Ids are rewritten on loading, so A° is found as Adim, and the neighbour B♭ comes back as Bb.
    const TetraquarkNode* a = room.Node("Adim");
    ASSERT_NE(a, nullptr);
    const TetraquarkMembership* t1 = a->GetMembership("T1");
    ASSERT_NE(t1, nullptr);
    // The file gives W+ before X-, yet X- comes first: the order is that of the direction slots.
    // The empty X+ and the null Y+ are left out.
    EXPECT_EQ(TetraquarkDatabase::GetValidMoveDirections(t1), (std::vector<std::string>{"X-", "W+"}));
    EXPECT_EQ(TetraquarkDatabase::GetNeighborsForMembership(t1), (std::vector<std::string>{"Bb", "Bb"}));
    EXPECT_FALSE(TetraquarkDatabase::GetNeighborId(t1, "X+"));
    EXPECT_FALSE(TetraquarkDatabase::GetNeighborId(t1, "Y+"));
    // An unknown direction or a null membership gives no value, the same answer as an absent
    // neighbour.
    EXPECT_FALSE(TetraquarkDatabase::GetNeighborId(t1, "Q+"));
    EXPECT_FALSE(TetraquarkDatabase::GetNeighborId(nullptr, "X-"));
    EXPECT_EQ(TetraquarkDatabase::GetNeighborId(t1, "W+"), "Bb");
    // Tesseract ids are case-sensitive; a chord in two tesseracts is listed in each.
    EXPECT_EQ(a->GetMembership("t1"), nullptr);
    EXPECT_EQ(a->GetMembership("T2")->tesseract, "T2");
    EXPECT_EQ(room.db->GetNodesForTesseract("T1").size(), 2u);
    EXPECT_EQ(room.db->GetNodesForTesseract("T2").size(), 1u);
    EXPECT_EQ(room.db->GetNode(""), nullptr);
    EXPECT_EQ(room.db->GetNode("Zz"), nullptr);
}

namespace {

// One bad text, a label for failure messages, and the start of the log line the text must cause;
// any detail after that start is left open.
struct BadCase {
    const char* name;
    std::string text;
    const char* line;
};

// Two groups of failure: broken JSON and values of the wrong type end as a parse error, while
// sound JSON without a usable nodes array, be it absent, null, a number or a top-level list, gets
// the other line.
std::vector<BadCase> BadCases() {
    return {
        {"not JSON", "{\"nodes\": [", "[TetraquarkDatabase] JSON parse error: "},
        {"no nodes", "{}", "[TetraquarkDatabase] JSON parse failed or nodes array is null"},
        {"null nodes", R"({"nodes": null})", "[TetraquarkDatabase] JSON parse failed or nodes array is null"},
        {"nodes a number", R"({"nodes": 5})", "[TetraquarkDatabase] JSON parse failed or nodes array is null"},
        {"a list", "[1, 2]", "[TetraquarkDatabase] JSON parse failed or nodes array is null"},
        {"text for numbers", R"({"nodes": [{"id": "a", "pitchClasses": ["C"]}]})", "[TetraquarkDatabase] JSON parse error: "},
        {"number for text", R"({"nodes": [{"id": 5}]})", "[TetraquarkDatabase] JSON parse error: "},
        {"coordinates as text", R"({"nodes": [{"id": "a", "memberships": [{"coord4D": "1,1"}]}]})",
         "[TetraquarkDatabase] JSON parse error: "},
    };
}

}  // namespace

TEST(TetraquarkDataSet, BadTextIsLoggedAndLeavesTheDatabaseAsItWas) {
    const std::vector<BadCase> cases = BadCases();
    Room room({.dataSet = DataSet({NodeJson("A", {0, 3, 6, 9}, {{"T1", {1, 1, 1, 1}}})}), .renderer = false});
    ASSERT_TRUE(room.db->IsLoaded());
    for (const BadCase& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(room.db->ParseJson(c.text)) << c.name;
        EXPECT_EQ(log.count(c.line), 1) << c.name;
        EXPECT_EQ(log.messages(engine::LogType::Error).size(), 1u) << c.name;
        // The chord loaded at the start must survive each bad text, so ParseJson may replace its
        // nodes only once the new text has been read in full.
        EXPECT_TRUE(room.db->IsLoaded()) << c.name;
        EXPECT_EQ(room.db->Nodes().size(), 1u) << c.name;
        EXPECT_NE(room.Node("A"), nullptr) << c.name;
    }
}

TEST(TetraquarkDataSet, BadTextAsTheFirstFileLoadsNothingAndNothingThrows) {
    Room room({.database = false, .renderer = false});
    for (const BadCase& c : BadCases()) {
        engine::GameObject* go = engine::GameObject::Create("TetraquarkDatabase");
        auto* db = go->AddComponent<TetraquarkDatabase>();
        ASSERT_EQ(TetraquarkDatabase::Instance, db);
        EXPECT_FALSE(db->ParseJson(c.text)) << c.name;
        EXPECT_FALSE(db->IsLoaded()) << c.name;
        EXPECT_TRUE(db->Nodes().empty()) << c.name;
        // Removed at once, since no frame is stepped between rounds and the next round needs its
        // own database as Instance.
        engine::DestroyImmediate(go);
    }
}

TEST(TetraquarkDataSet, MissingFileLogsOneErrorAndLoadsNothing) {
    engine::LogCapture log;
    // extra runs after the database is created but before it loads, so the changed name is the one
    // it looks for.
    Room room({.renderer = false, .extra = [](Room& r) { r.db->datasetFileName = "no_such_dataset.json"; }}, 6);
    EXPECT_FALSE(room.db->IsLoaded());
    EXPECT_EQ(log.count("[TetraquarkDatabase] Failed to load "), 1);
    EXPECT_EQ(log.messages(engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(log.contains("no_such_dataset.json: "));
}

TEST(TetraquarkDataSet, LaterChordWithTheSameIdAnswersTheLookUpAndBothAreListed) {
    Room room({.dataSet = DataSet({NodeJson("A", {0, 3, 6, 9}, {{"T1", {1, 1, 1, 1}}}),
                                   NodeJson("A", {1, 4, 7, 10}, {{"T2", {1, 1, 1, 1}}})}),
               .renderer = false});
    ASSERT_TRUE(room.db->IsLoaded());
    EXPECT_EQ(room.db->Nodes().size(), 2u);
    // The first chord would answer 0 and the later one answers 1: the look-up keeps the last of
    // two equal ids, the list keeps both.
    EXPECT_EQ(room.Node("A")->pitchClasses[0], 1);
}

TEST(TetraquarkChords, RewritingTurnsDirectionKeysAndSignsAndNothingElse) {
    using museum::tetraquark::RewriteSigns;
    // A direction is rewritten only when it fills the whole quoted text: "X+" becomes "XP" as key
    // and as value, while "X+ stays" is left alone. The signs are replaced inside longer texts,
    // E♭° to Ebdim.
    EXPECT_EQ(RewriteSigns(R"({"X+":"E♭°","W-":"F♯","a":"X+ stays","b":"X+"})"),
              R"({"XP":"Ebdim","WM":"F#","a":"X+ stays","b":"XP"})");
}
