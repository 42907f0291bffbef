/*
 * Checks reading and writing of records as JSON: Overlay changes an existing record, FromJson
 * builds a new one, and ToJson writes it out. The records declare their fields through
 * ZELM_FIELDS, which both directions use. Failures come back as a false or empty result plus a
 * message naming the place, and the record given to Overlay must then be unchanged. Later tests
 * write, read back and compare, so the two directions check each other.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "temp_dir.hpp"

using namespace engine;

namespace {
enum class Rate { Slow, Fast };
struct Inner {
    int count = 1;
    std::string label = "in";
    // The order given here is the order of the keys in the output.
    ZELM_FIELDS(count, label)
};
// The starting values are mostly not zero or empty, so a field wrongly reset by a read stands out
// from one that was left alone.
struct Data {
    float playerHeight = 1.7f;
    bool seated = false;
    int level = 3;
    std::string name = "default";
    Rate rate = Rate::Slow;
    std::vector<float> weights{0.5f};
    Vector3 spawn{0, 1, 0};
    Color tint = Color::white();
    Inner inner;
    double ratio = 0.1;
    ZELM_FIELDS(playerHeight, seated, level, name, rate, weights, spawn, tint, inner, ratio)
};
}  // namespace

TEST(Json, OverlayReplacesPresentKeysAndKeepsTheRest) {
    Data d;
    d.level = 9;
    std::string err;
    // One text mixes the cases: an unknown key is skipped, null empties the string, a partial
    // object changes only the members it names, so spawn goes from (0, 1, 0) to (4, 1, 0), an enum
    // is read from its number, and 2.0 is accepted for an int because it is whole.
    ASSERT_TRUE(Json::Overlay(R"({"seated": true, "unknown": [1, 2], "name": null,
                                  "spawn": {"x": 4}, "inner": {"count": 5}, "rate": 1, "level": 2.0})",
                              d, &err))
        << err;
    EXPECT_TRUE(d.seated);
    EXPECT_EQ(d.level, 2);
    EXPECT_FLOAT_EQ(d.playerHeight, 1.7f);
    EXPECT_EQ(d.name, "");
    EXPECT_EQ(d.rate, Rate::Fast);
    EXPECT_EQ(d.spawn, Vector3(4, 1, 0));
    EXPECT_EQ(d.inner.count, 5);
    EXPECT_EQ(d.inner.label, "in");
    EXPECT_EQ(d.weights, std::vector<float>{0.5f});
}

TEST(Json, InvalidTextAndWrongTypesAreReportedNotThrown) {
    struct Case {
        const char* text;
        // Only a part of the message, searched for anywhere in it, so more text may surround it.
        const char* mentions;
    };
    // Messages give the path to the bad value, down to an index such as weights[1] or a nested key
    // such as inner.label. In the weights case the first element is valid, so the error arises
    // after reading has begun. 99999999999 is a whole number but exceeds a 32-bit int.
    const Case cases[] = {
        {"{\"seated\": ", "parse error"},
        {"not json", "parse error"},
        {R"({"playerHeight": "tall"})", "playerHeight: expected a number, found string"},
        {R"({"level": 1.5})", "level: expected a whole number"},
        {R"({"level": 99999999999})", "level: expected a number in range"},
        {R"({"seated": 1})", "seated: expected true or false"},
        {R"({"weights": [1, "x"]})", "weights[1]: expected a number"},
        {R"({"inner": {"label": 4}})", "inner.label: expected a string"},
        {R"({"spawn": [1, 2, 3]})", "spawn: expected an object"},
        {"[1, 2]", "expected an object, found array"},
    };
    for (const auto& c : cases) {
        Data d;
        // Differs from the default, so a failed read that reset the record would be noticed too.
        d.name = "kept";
        std::string err;
        EXPECT_FALSE(Json::Overlay(c.text, d, &err)) << c.text;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.text << " -> " << err;
        EXPECT_EQ(d.name, "kept");  // a failed read leaves the record as it was
        EXPECT_FLOAT_EQ(d.playerHeight, 1.7f);
    }
}

TEST(Json, WritesOneKeyPerLineInOrderWithShortestFloats) {
    Data d;
    // A third as a float needs eight digits, 0.33333334, to read back as the same value, and the
    // comparison below is exact.
    d.weights = {0.1f, 1.0f / 3};
    std::string text = Json::ToJson(d);
    // rfind with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("{\n    \"playerHeight\": 1.7,\n    \"seated\": false,\n    \"level\": 3,\n", 0), 0u) << text;
    EXPECT_NE(text.find("0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("0.33333334"), std::string::npos) << text;
    EXPECT_LT(text.find("\"tint\""), text.find("\"inner\""));
    // Passing false gives the compact form without spaces or line breaks.
    EXPECT_EQ(Json::ToJson(Inner{}, false), R"({"count":1,"label":"in"})");

    auto back = Json::FromJson<Data>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weights, d.weights);
    EXPECT_EQ(back->playerHeight, 1.7f);
    EXPECT_EQ(back->tint, Color::white());
    Data again;
    // Set away from the 3 in the text, so the final check proves that the value was read.
    again.level = 0;
    ASSERT_TRUE(Json::Overlay(text, again));  // std::string text is read as JSON text
    EXPECT_EQ(again.level, 3);
}

TEST(Json, BareArraysAndFiles) {
    auto list = Json::FromJson<std::vector<Inner>>(R"([{"count": 2}, {"label": "b"}])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].count, 2);
    EXPECT_EQ((*list)[1].label, "b");

    TempDir dir;
    Data d;
    d.level = 7;
    ASSERT_TRUE(Json::WriteFile(dir / "user.json", d));
    Data e;
    ASSERT_TRUE(Json::OverlayFile(dir / "user.json", e));
    EXPECT_EQ(e.level, 7);
    std::string err;
    // A missing file is an ordinary failure with a message, not an exception.
    EXPECT_FALSE(Json::OverlayFile(dir / "none.json", e, &err));
    EXPECT_FALSE(err.empty());
    // The first three bytes are a UTF-8 byte order mark, which must be skipped before parsing.
    dir.put("bom.json", "\xEF\xBB\xBF{\"level\": 4}");
    ASSERT_TRUE(Json::OverlayFile(dir / "bom.json", e, &err)) << err;
    EXPECT_EQ(e.level, 4);
}

namespace {
struct LaunchEvent {
    std::string name;
    std::vector<int> counts;
    ZELM_FIELDS(name, counts)
};
struct Record {
    std::string client_id;
    std::int64_t session_id = 0;
    float rain_min = 0;
    std::vector<LaunchEvent> events;
    std::array<std::int32_t, 3> tabs{};
    std::optional<Inner> extra;
    bool seen = false;
    ZELM_FIELDS(client_id, session_id, rain_min, events, tabs, extra, seen)
};
}  // namespace

TEST(Json, ARecordWithInt64FloatAndNestedListIsOneLineInOrderAndReadsBackEqual) {
    Record r;
    // The accented letter is two UTF-8 bytes and is expected unescaped in the output.
    r.client_id = "c\xC3\xA9";
    // This is 2^53 + 1. A detour through double would give 9007199254740992, so the value must
    // stay an integer both ways.
    r.session_id = 9007199254740993;  // not exact as a double
    r.rain_min = 0.1f;
    r.events = {{"apk_launch", {1, 2}}, {"b", {}}};
    r.tabs = {1, 0, 7};
    std::string text = Json::ToJson(r, false);
    EXPECT_EQ(text, "{\"client_id\":\"c\xC3\xA9\",\"session_id\":9007199254740993,\"rain_min\":0.1,"
                    "\"events\":[{\"name\":\"apk_launch\",\"counts\":[1,2]},{\"name\":\"b\",\"counts\":[]}],"
                    "\"tabs\":[1,0,7],\"extra\":null,\"seen\":false}");

    auto back = Json::FromJson<Record>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->session_id, r.session_id);
    EXPECT_EQ(back->rain_min, 0.1f);
    ASSERT_EQ(back->events.size(), 2u);
    EXPECT_EQ(back->events[0].counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(back->tabs, r.tabs);
    EXPECT_FALSE(back->extra);
    // Writing the copy again must give identical text, which covers every field, including those
    // not compared one by one.
    EXPECT_EQ(Json::ToJson(*back, false), text);

    // An absent nested record reads as none; a present one as itself; the text "null" is no record.
    EXPECT_FALSE(Json::FromJson<Record>(R"({"client_id":"x"})")->extra);
    EXPECT_EQ(Json::FromJson<Record>(R"({"extra":{"count":4}})")->extra->count, 4);
    // There are two levels here: the outer result says that the text was read, the inner one that
    // it held no record.
    auto none = Json::FromJson<std::optional<Record>>("null");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // The lowest 64-bit value is accepted, while 9223372036854775808 in the list below is one past
    // the highest and is refused.
    EXPECT_EQ(Json::FromJson<Record>(R"({"session_id":-9223372036854775808})")->session_id, INT64_MIN);

    const char* wrong[] = {R"({"session_id":"12"})", R"({"session_id":9223372036854775808})",
                           R"({"events":{"name":"x"}})", R"({"tabs":[1,"2"]})", R"({"rain_min":1e39})",
                           R"({"extra":[1]})", "{\"client_id\":"};
    for (const char* w : wrong) {
        std::string err;
        EXPECT_FALSE(Json::FromJson<Record>(w, &err)) << w;
        EXPECT_FALSE(err.empty()) << w;
    }
}
