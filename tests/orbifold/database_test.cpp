// Typing and naming of chord states, look-ups, and data sets the database refuses.
#include <gtest/gtest.h>

#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "orbifold_fixture.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/orbifold_states_cache.hpp"

using namespace museum;
using orbifold_test::DatabaseScene;
using orbifold_test::MakeState;

// Covers how OrbifoldDatabase types and names a chord, answers look-ups, and takes in or refuses
// chord data given as JSON or as a binary copy. Typing and template matching are called statically
// on hand-made states, while the loading tests create the component on a game object and feed it
// text directly. The loading tests read the captured log as well as the result, because the
// message is what tells one refusal from another. A failed load has to leave the state list empty,
// whereas a refused binary copy only makes the loader turn to the JSON.
TEST(OrbifoldChords, TypesAndNames) {
    struct Case {
        std::vector<int> notes;
        ChordType type;
        const char* name;
    };
    // The doubled note matters: {0,0,4,7} doubles the root and is PureMajor, while {0,4,4,7} and
    // {2,6,9,9} double another note and are Major. In an augmented triad, where any note could be
    // the root, the doubled one gives the name, so {0,4,4,8} is E+. {0,3,4,7} holds both a major
    // and a minor triad on C and counts as major. Unsorted notes such as {2,5,8,0} are typed as
    // well.
    const Case cases[] = {
        {{0, 4, 7, 11}, ChordType::Maj7, "CΔ"},
        {{0, 4, 7, 9}, ChordType::Min7, "A-7"},
        {{0, 0, 4, 7}, ChordType::PureMajor, "C"},
        {{2, 6, 9, 9}, ChordType::Major, "D"},
        {{0, 4, 4, 7}, ChordType::Major, "C"},
        {{0, 3, 7, 7}, ChordType::Minor, "C-"},
        {{1, 4, 7, 10}, ChordType::Dim7, "C#°"},
        {{0, 0, 4, 8}, ChordType::PureAug, "C+"},
        {{0, 4, 4, 8}, ChordType::PureAug, "E+"},
        {{0, 0, 6, 6}, ChordType::PureTritone, "C tritone"},
        {{5, 5, 5, 5}, ChordType::PureNotes, "F unison"},
        {{0, 2, 4, 7}, ChordType::AnyMajor, "C(+D)"},
        {{0, 3, 4, 7}, ChordType::AnyMajor, "C(+Eb)"},
        {{0, 2, 3, 7}, ChordType::AnyMinor, "C-(+D)"},
        {{0, 4, 9, 9}, ChordType::PureMinor, "A-"},
        {{2, 5, 9, 9}, ChordType::Minor, "D-"},
        {{0, 0, 2, 2}, ChordType::Other, "label"},
        {{0, 1, 2, 3}, ChordType::Other, "label"},
        {{0, 4, 7}, ChordType::Other, "label"},
        {{2, 5, 8, 0}, ChordType::HalfDim, "Dø"},
        {{7, 11, 2, 5}, ChordType::Dom7, "G7"},
        {{0, 3, 7, 11}, ChordType::MinMaj7, "C-Δ"},
        {{0, 4, 8, 11}, ChordType::AugMaj7, "C+Δ"},
        {{0, 4, 8, 10}, ChordType::Aug7, "C+7"},
    };
    for (const Case& c : cases) {
        OrbifoldState s = MakeState(c.notes);
        // Chords of type Other have no name of their own and fall back to this label, so the
        // marker shows which path GetChordName took.
        s.simple = "label";
        // Comparing the names rather than the enum values makes a failure readable.
        EXPECT_STREQ(ChordTypeName(OrbifoldDatabase::ClassifyState(s)), ChordTypeName(c.type)) << c.name;
        EXPECT_EQ(OrbifoldDatabase::GetChordName(&s), c.name) << ChordTypeName(c.type);
    }
    EXPECT_EQ(OrbifoldDatabase::GetChordName(nullptr), "");

    // Templates need their length and a leading 0; three-note lists are triads only.
    const int augTriad[] = {0, 4, 8}, shifted[] = {1, 4, 7}, dom7[] = {0, 4, 7, 10};
    EXPECT_EQ(OrbifoldDatabase::MatchTemplate(augTriad, true), ChordType::Augmented);
    EXPECT_EQ(OrbifoldDatabase::MatchTemplate(augTriad, false), ChordType::Other);
    EXPECT_EQ(OrbifoldDatabase::MatchTemplate(shifted, true), ChordType::Other);
    EXPECT_EQ(OrbifoldDatabase::MatchTemplate(dom7, false), ChordType::Dom7);
    EXPECT_EQ(OrbifoldDatabase::MatchTemplate(dom7, true), ChordType::Other);
}

TEST(OrbifoldDatabaseLookups, OutOfRangeIdsGiveNothingAndAbsentStatesRankLast) {
    DatabaseScene scene;
    ASSERT_TRUE(scene.db->IsLoaded());
    OrbifoldDatabase& db = *scene.db;
    EXPECT_EQ(db.GetState(-1), nullptr);
    // Ids are zero-based, so 1365 is the first one past the end and 1364 the last valid one.
    EXPECT_EQ(db.GetState(1365), nullptr);
    ASSERT_NE(db.GetState(1364), nullptr);
    EXPECT_TRUE(db.GetNeighbors(-1, DistanceMetric::Manhattan).empty());
    // 2147483647 is the largest 32-bit int, so an absent state sorts behind every real rank.
    EXPECT_EQ(db.GetDistanceRank(0, 0, DistanceMetric::Manhattan), 2147483647);  // not in its own list
    EXPECT_EQ(db.GetDistanceRank(0, 5000, DistanceMetric::OptimalMatching), 2147483647);
    EXPECT_EQ(db.GetDistanceRank(-1, 1, DistanceMetric::Manhattan), 2147483647);
    const auto& list = db.GetNeighbors(10, static_cast<DistanceMetric>(7));  // any other value: optimal matching
    // The same address shows that GetNeighbors hands out the state's own list rather than a copy.
    EXPECT_EQ(&list, &db.GetState(10)->neighborsOptimal);
    // A rank is the zero-based position in the list, so the entry at index 3 has rank 3.
    EXPECT_EQ(db.GetDistanceRank(10, list[3], static_cast<DistanceMetric>(7)), 3);
}

TEST(OrbifoldDatabaseLoading, FaultyDataSetsAreLoggedAndLeaveTheDatabaseUnloaded) {
    // The logged text need only occur somewhere in the error, so a case can name just the part
    // that identifies the fault.
    struct Case {
        const char* text;
        const char* logged;
    };
    const std::string good = R"({"id":0,"notes":[0,0,0,0],"full":"f","simple":"s","coord4D_centered":[0,0,0,0]})";
    // The first cases hold no states at all; then come broken syntax, wrong types and values out
    // of range. Type errors must name the field and the state. 4294967296 is 2 to the 32nd, which
    // cut down to 32 bits would turn into 0, so it has to be refused before narrowing. Neighbour
    // ids are limited by the number of states: with two states, 2 is already outside 0..1.
    const Case cases[] = {
        {"", "[OrbifoldDatabase] JSON parse failed or states array is empty."},
        {"null", "[OrbifoldDatabase] JSON parse failed or states array is empty."},
        {"{}", "[OrbifoldDatabase] JSON parse failed or states array is empty."},
        {R"({"states":[]})", "[OrbifoldDatabase] JSON parse failed or states array is empty."},
        {R"({"states":null})", "[OrbifoldDatabase] JSON parse failed or states array is empty."},
        {R"({"states":[{"id":0,"notes":[0,0,)", "[OrbifoldDatabase] Could not read the chord data set: "},
        {"{\"states\":[" "{\"id\":0}" "]} trailing", "[OrbifoldDatabase] Could not read the chord data set: "},
        {R"([1,2])", "[OrbifoldDatabase] Could not read the chord data set: "},
        {R"({"states":{"id":0}})", "(states)"},
        {R"({"states":[{"id":"zero"}]})", "(id of state 0)"},
        {R"({"states":[{"id":0,"notes":[0,0,0,"C"]}]})", "(notes of state 0)"},
        {R"({"states":[{"id":0,"full":7}]})", "(full of state 0)"},
        {R"({"states":[{"id":0,"coord4D_centered":[0,"x"]}]})", "(coord4D_centered of state 0)"},
        {R"({"states":[{"id":0,"neighborsByManhattan":[1.5]}]})", "(neighborsByManhattan of state 0)"},
        {R"({"states":[{"id":0,"neighborsByManhattan":[4294967296]}]})", "(neighborsByManhattan of state 0)"},
        {R"({"states":[{"id":1}]})", "state 0 has id 1; ids must equal their position"},
        {R"({"states":[{"id":0,"notes":[0,0,0,12]}]})", "state 0 has note 12 outside 0..11"},
        {R"({"states":[{"id":0,"notes":[-1,0,0,0]}]})", "state 0 has note -1 outside 0..11"},
        {R"({"states":[{"id":0},{"id":1,"neighborsByOptimalMatching":[0,2]}]})",
         "state 1 has neighbour id 2 outside 0..1"},
        {R"({"states":[{"id":0,"neighborsByManhattan":[-1]}]})", "state 0 has neighbour id -1 outside 0..0"},
    };
    engine::TestLoop loop;
    loop.start({{"S", [](engine::Scene&) {}}});
    for (const Case& c : cases) {
        // A fresh capture for each case, so that the count of exactly one error covers this load
        // alone.
        engine::LogCapture log;
        auto* db = engine::GameObject::Create("db")->AddComponent<OrbifoldDatabase>();
        EXPECT_FALSE(db->LoadFromText(c.text)) << c.text;
        EXPECT_FALSE(db->IsLoaded()) << c.text;
        EXPECT_TRUE(db->States().empty()) << c.text;
        auto errors = log.messages(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << c.text << " logged " << errors[0];
        // The success line must not appear either, or the log would contradict the result.
        EXPECT_FALSE(log.contains("Loaded")) << c.text;
        // Removed at once, so that no database from one case is left beside that of the next.
        engine::DestroyImmediate(db->gameObject());
    }

    // The fallbacks stay: a missing list is empty, a short coordinate array places at the origin.
    engine::LogCapture log;
    auto* db = engine::GameObject::Create("db")->AddComponent<OrbifoldDatabase>();
    // The second state puts its keys in another order and carries an unknown nested object, and
    // the root has an extra key; none of this may stop the load.
    ASSERT_TRUE(db->LoadFromText(R"({"extra":1,"states":[)" + good +
                                 R"(,{"simple":"x","id":1,"notes":[1,1,1,1],"coord4D_centered":[1,2,3],"neighborsByManhattan":[0],"unknown":{"a":[1]}}]})"));
    EXPECT_TRUE(log.contains("[OrbifoldDatabase] Loaded 2 states."));
    EXPECT_TRUE(db->GetNeighbors(0, DistanceMetric::Manhattan).empty());
    EXPECT_EQ(db->GetDistanceRank(0, 1, DistanceMetric::Manhattan), 2147483647);
    // Ranks come from the first state's own list, so they need not be symmetric: state 1 lists 0
    // at position 0, while state 0 lists nothing.
    EXPECT_EQ(db->GetDistanceRank(1, 0, DistanceMetric::Manhattan), 0);
    EXPECT_EQ(db->GetState(1)->simple, "x");
    // The JSON gives no chord type; it is worked out from the notes during loading.
    EXPECT_EQ(db->GetState(1)->chordType, ChordType::PureNotes);
    RingRadialLayout ring;
    EXPECT_EQ(ring.GetPosition(db->GetState(1)), engine::Vector3(0, 0, 0));
}

TEST(OrbifoldDatabaseLoading, AMissingResourceIsReportedByName) {
    engine::LogCapture log;
    DatabaseScene scene("no/such/chords");
    EXPECT_FALSE(scene.db->IsLoaded());
    EXPECT_TRUE(log.contains("[OrbifoldDatabase] Resource not found: no/such/chords"));
}

TEST(OrbifoldDatabaseLoading, ASecondDatabaseRemovesItsOwnObject) {
    engine::TestLoop loop;
    OrbifoldDatabase *first = nullptr, *second = nullptr;
    loop.start({{"S", [&](engine::Scene&) {
                     first = engine::GameObject::Create("a")->AddComponent<OrbifoldDatabase>();
                     second = engine::GameObject::Create("b")->AddComponent<OrbifoldDatabase>();
                 }}});
    // The test never calls Load itself: stepping the loop must be enough to load the first
    // database and to remove the second. After that the second pointer may dangle, so the check
    // goes by object name.
    loop.step(2);
    EXPECT_EQ(OrbifoldDatabase::Instance, first);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_EQ(engine::GameObject::Find("b"), nullptr);
    (void)second;
}

TEST(OrbifoldDatabaseLoading, TheBinaryCopyStandsInOnlyForTheTextItWasMadeFrom) {
    engine::TestLoop loop;
    loop.start({{"S", [](engine::Scene&) {}}});
    // Creates a database that has loaded nothing yet, so each check decides which loading path it
    // takes.
    auto make = [] { return engine::GameObject::Create("db")->AddComponent<OrbifoldDatabase>(); };

    // The build's copy gives the very states the JSON gives.
    OrbifoldDatabase* fromCopy = make();
    {
        engine::LogCapture log;
        ASSERT_TRUE(fromCopy->Load());
        // Every refusal tested below logs a line with these words, so their absence shows that the
        // copy was not turned down.
        EXPECT_FALSE(log.contains("Binary copy"));
    }
    auto text = engine::Resources::LoadText(fromCopy->resourcePath);
    ASSERT_TRUE(text);
    engine::LogCapture quiet;
    OrbifoldDatabase* fromJson = make();
    ASSERT_TRUE(fromJson->LoadFromText(*text));
    ASSERT_EQ(fromCopy->States().size(), fromJson->States().size());
    for (std::size_t i = 0; i < fromJson->States().size(); ++i) {
        const OrbifoldState &a = fromCopy->States()[i], &b = fromJson->States()[i];
        // Coordinates are compared exactly, without a tolerance: the copy must give back the same
        // float values that parsing the text gives.
        ASSERT_TRUE(a.id == b.id && a.notes == b.notes && a.full == b.full && a.simple == b.simple &&
                    a.coord4D == b.coord4D && a.neighborsManhattan == b.neighborsManhattan &&
                    a.neighborsOptimal == b.neighborsOptimal && a.chordType == b.chordType)
            << "state " << i;
    }

    // The text and the copy disagree on purpose, in notes and in label. The label found after
    // loading therefore tells which of the two was used.
    const std::string json = R"({"states":[{"id":0,"notes":[1,1,1,1],"simple":"json"}]})";
    std::vector<OrbifoldState> other(1);
    other[0].notes = {2, 2, 2, 2};
    other[0].simple = "copy";
    struct Case {
        std::vector<std::uint8_t> cache;
        const char* logged;  // empty: the copy is used
    };
    // Cutting off the last three bytes leaves a copy that starts correctly but ends too early.
    std::vector<std::uint8_t> truncated = states_cache::Write(other, json);
    truncated.resize(truncated.size() - 3);
    std::vector<OrbifoldState> badNeighbour = other;
    // With a single state the only id in range is 0. A copy that is readable and matches its text
    // must still pass the check on neighbour ids.
    badNeighbour[0].neighborsOptimal = {7};
    // A copy is tied to the exact text: one made from the same JSON plus a trailing space counts
    // as made from another text.
    const Case cases[] = {
        {states_cache::Write(other, json), ""},
        {states_cache::Write(other, json + " "), "[OrbifoldDatabase] Binary copy was made from another text; reading the JSON."},
        {truncated, "[OrbifoldDatabase] Binary copy unreadable; reading the JSON."},
        {{1, 2, 3}, "[OrbifoldDatabase] Binary copy unreadable; reading the JSON."},
        {states_cache::Write(badNeighbour, json), "[OrbifoldDatabase] Binary copy refused (state 0 has neighbour id 7 outside 0..0)"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        OrbifoldDatabase* db = make();
        // Loading must succeed in every case, since the JSON itself is valid.
        ASSERT_TRUE(db->LoadFromText(json, c.cache));
        EXPECT_EQ(db->GetState(0)->simple, *c.logged ? "json" : "copy") << c.logged;
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
        // Falling back to the JSON is a normal outcome, so it may be logged but not as a warning
        // or an error.
        EXPECT_TRUE(log.messages(engine::LogType::Error).empty());
        EXPECT_TRUE(log.messages(engine::LogType::Warning).empty());
    }
}
