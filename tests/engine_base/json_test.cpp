#include <gtest/gtest.h>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "temp_dir.hpp"

using namespace engine;

namespace {
enum class Rate { Slow, Fast };
struct Inner {
    int count = 1;
    std::string label = "in";
    ZELM_FIELDS(count, label)
};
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
        const char* mentions;
    };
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
    d.weights = {0.1f, 1.0f / 3};
    std::string text = Json::ToJson(d);
    EXPECT_EQ(text.rfind("{\n    \"playerHeight\": 1.7,\n    \"seated\": false,\n    \"level\": 3,\n", 0), 0u) << text;
    EXPECT_NE(text.find("0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("0.33333334"), std::string::npos) << text;
    EXPECT_LT(text.find("\"tint\""), text.find("\"inner\""));
    EXPECT_EQ(Json::ToJson(Inner{}, false), R"({"count":1,"label":"in"})");

    auto back = Json::FromJson<Data>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weights, d.weights);
    EXPECT_EQ(back->playerHeight, 1.7f);
    EXPECT_EQ(back->tint, Color::white());
    Data again;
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
    EXPECT_FALSE(Json::OverlayFile(dir / "none.json", e, &err));
    EXPECT_FALSE(err.empty());
    dir.put("bom.json", "\xEF\xBB\xBF{\"level\": 4}");
    ASSERT_TRUE(Json::OverlayFile(dir / "bom.json", e, &err)) << err;
    EXPECT_EQ(e.level, 4);
}
