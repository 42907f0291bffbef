// The compass circle: labels in their three tables, the role line, size and label settings,
// the content mode that stays on pitch classes, and the quarks' hover and selection sizes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "compass_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"

using namespace museum;
using namespace compass_test;
using LabelMode = CompassController::LabelMode;

namespace {

// One row of the label table. The name serves both as the printed value and as the test's suffix,
// so it has to be unique and made of letters, digits or underscores. That is why minus one is
// spelled "Minus1".
struct LabelCase {
    const char* name;
    LabelMode mode;
    int pc;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LabelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LabelTables : public ::testing::TestWithParam<LabelCase> {};

// A quark with no label yields a marker text, so a comparison fails readably instead of
// dereferencing null.
std::string LabelOf(CompassQuark* q) { return q->noteLabel ? q->noteLabel->text : "<no label>"; }

}  // namespace

TEST_P(LabelTables, EachModeNamesThePitchClassAndOutOfRangeNumbersStayDecimal) {
    const LabelCase& c = GetParam();
    // LabelFor is called without building a circle. Numbers outside 0 to 11 do not wrap round: 12
    // gives "12" rather than "C", and -1 gives "-1" rather than "B".
    EXPECT_EQ(CompassController::LabelFor(c.mode, c.pc), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Compass, LabelTables,
    ::testing::Values(LabelCase{"Numeric0", LabelMode::Numeric, 0, "0"}, LabelCase{"Numeric11", LabelMode::Numeric, 11, "11"},
                      LabelCase{"English0", LabelMode::English, 0, "C"}, LabelCase{"English6", LabelMode::English, 6, "F#"},
                      LabelCase{"English11", LabelMode::English, 11, "B"}, LabelCase{"Latin0", LabelMode::Latin, 0, "Do"},
                      LabelCase{"Latin7", LabelMode::Latin, 7, "Sol"}, LabelCase{"Latin11", LabelMode::Latin, 11, "Si"},
                      LabelCase{"Numeric12", LabelMode::Numeric, 12, "12"},
                      LabelCase{"EnglishMinus1", LabelMode::English, -1, "-1"},
                      LabelCase{"LatinMinus1", LabelMode::Latin, -1, "-1"}, LabelCase{"Latin13", LabelMode::Latin, 13, "13"},
                      // A mode outside the three reads as English.
                      LabelCase{"UnknownMode", static_cast<LabelMode>(7), 4, "E"},
                      LabelCase{"UnknownMode12", static_cast<LabelMode>(-3), 12, "12"}),
    [](const ::testing::TestParamInfo<LabelCase>& i) { return std::string(i.param.name); });

TEST(CompassCircle, RoleLineSitsAboveTheNameInEveryLabelModeAndGoesWithTheRole) {
    Circle c;
    CompassQuark* q = c.quark(7);
    EXPECT_EQ(LabelOf(q), "G");
    const std::vector<std::tuple<LabelMode, const char*, const char*>> cases{
        {LabelMode::Numeric, "A", "<color=#FF9900>(a)</color>\n7"},
        {LabelMode::English, "B", "<color=#FF9900>(b)</color>\nG"},
        {LabelMode::Latin, "Root", "<color=#FF9900>(root)</color>\nSol"},
    };
    // The three cases run on the same quark without clearing it between them, so the second and
    // third also show a new role replacing the old one. The loop leaves the controller in Latin
    // mode, which is why the later expectations read "Sol".
    for (const auto& [mode, role, text] : cases) {
        SCOPED_TRACE(role);
        c.controller()->SetLabelMode(mode);
        q->SetRole(role);
        EXPECT_TRUE(q->IsSelected());
        EXPECT_EQ(LabelOf(q), text);
    }
    // An empty role and ClearRole have to end in the same state: not selected, and the name alone
    // with no leading line break.
    q->SetRole("");
    EXPECT_FALSE(q->IsSelected());
    EXPECT_EQ(LabelOf(q), "Sol");
    q->SetRole("C");
    q->ClearRole();
    EXPECT_FALSE(q->IsSelected());
    EXPECT_EQ(LabelOf(q), "Sol");
    // Another prefix colour is written as six upper-case digits.
    q->rolePrefixColor = {0.2f, 0.4f, 1, 0.5f};
    // The role is set after the colour so that the text is built with it. 0.2 * 255 = 51 is 33 in
    // hex, 0.4 * 255 = 102 is 66 and 1 is FF; the alpha of 0.5 does not appear.
    q->SetRole("A");
    EXPECT_EQ(LabelOf(q), "<color=#3366FF>(a)</color>\nSol");
    // Without a controller the scene's name serves.
    engine::Destroy(c.controller()->gameObject());
    c.loop.step();
    ASSERT_EQ(CompassController::Instance(), nullptr);
    q->noteName = "Gee";
    // Role "A" and the blue prefix are still in place from above, so only the second line changes,
    // from "Sol" to the quark's own noteName.
    q->RefreshLabel();
    EXPECT_EQ(LabelOf(q), "<color=#3366FF>(a)</color>\nGee");
}

TEST(CompassCircle, SizeAndLabelSettingsClampWhereTheyShould) {
    Circle c;
    CompassController* ctl = c.controller();
    EXPECT_FLOAT_EQ(ctl->GetCircleSize(), 1);
    // Pairs of requested and resulting size. The results stay within 0.5 to 2, so 5 becomes 2, -3
    // becomes 0.5, and 1.25 passes unchanged.
    const std::vector<std::pair<float, float>> sizes{{5, 2}, {0.1f, 0.5f}, {1.25f, 1.25f}, {-3, 0.5f}};
    for (auto [asked, got] : sizes) {
        ctl->SetCircleSize(asked);
        EXPECT_FLOAT_EQ(ctl->GetCircleSize(), got);
        EXPECT_FLOAT_EQ(c.room.ring->localScale().x, got);
    }
    // The last pair left the size at 0.5, so a reset that did nothing would show here.
    ctl->ResetCircleSize();
    EXPECT_FLOAT_EQ(ctl->GetCircleSize(), 1);

    // A size of 0 hides every label, a later positive one shows them at that scale.
    ctl->SetLabelTextSize(0);
    for (int pc = 0; pc < 12; ++pc) EXPECT_FALSE(c.quark(pc)->labelRoot->activeSelf());
    ctl->SetLabelTextSize(1.5f);
    for (int pc = 0; pc < 12; ++pc) {
        EXPECT_TRUE(c.quark(pc)->labelRoot->activeSelf());
        EXPECT_FLOAT_EQ(c.quark(pc)->labelRoot->transform()->localScale().y, 1.5f);
    }

    // The label distance has no clamp: labels go radially out from the centre, or all up when flat.
    ctl->SetLabelDistance(12);
    // Quark 3 is a quarter of the way round the twelve, so its radial offset lies wholly along x:
    // a distance of 12 gives (12, 0).
    const engine::Vector3 three = c.quark(3)->labelRoot->transform()->localPosition();
    EXPECT_NEAR(three.x, 12, 1e-4f);
    EXPECT_NEAR(three.y, 0, 1e-4f);
    ctl->ResetLabelDistance();
    EXPECT_NEAR(c.quark(0)->labelRoot->transform()->localPosition().y, 4, 1e-4f);
}

TEST(CompassCircle, TheRhythmContentModeIsRefusedAndPitchRebuildsAndResets) {
    Circle c;
    c.click(0);
    c.click(4);
    ASSERT_EQ(c.gis()->State(), 2);
    int resets = 0;
    // Added after the two clicks, so the count covers only what the content mode calls cause.
    c.gis()->OnReset.add([&] { ++resets; });
    c.controller()->SetContentMode(CompassController::ContentMode::Rhythm);
    EXPECT_EQ(c.controller()->contentMode(), CompassController::ContentMode::Pitch);
    EXPECT_EQ(c.controller()->Modulus(), 12);
    EXPECT_EQ(c.gis()->State(), 2);
    EXPECT_EQ(resets, 0);
    for (int pc = 0; pc < 12; ++pc) EXPECT_TRUE(c.quark(pc)->gameObject()->activeSelf());

    // Pitch is already the current mode, yet setting it again still takes the interval system from
    // state 2 to 0, with exactly one reset.
    c.controller()->SetContentMode(CompassController::ContentMode::Pitch);
    EXPECT_EQ(c.gis()->State(), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(LabelOf(c.quark(4)), "E");
}

TEST(CompassCircle, HoverWinsOverSelectionAndLeavingResetsTheHoverCooldown) {
    Circle c;
    CompassQuark* q = c.quark(2);
    const float base = q->StartScale().x;
    q->SetRole("A");
    q->OnRaycastEnter();
    // The size is read only after 120 frames, nearly two seconds at 1/64 s each, so that it has
    // settled to within the tolerance.
    c.loop.step(120);
    EXPECT_NEAR(q->transform()->localScale().x, base * 1.8f, 1e-3f);
    q->OnRaycastExit();
    c.loop.step(120);
    // The role was kept during the hover, so the quark returns to the selected 1.5 times its start
    // size, not to the start size itself.
    EXPECT_NEAR(q->transform()->localScale().x, base * 1.5f, 1e-3f);
    q->ClearRole();
    c.loop.step(120);
    EXPECT_NEAR(q->transform()->localScale().x, base, 1e-3f);
}

TEST(CompassCircle, APilotChangeIsAnnouncedEvenWhenUnchangedAndResetsNothing) {
    Circle c;
    std::vector<CompassController::PilotMode> heard;
    c.controller()->OnPilotModeChanged.add([&](CompassController::PilotMode m) { heard.push_back(m); });
    c.click(0);
    c.controller()->SetActivePilot(CompassController::PilotMode::GIS);
    c.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    // The click before the first call had already gone to the interval system, so the GIS entry is
    // the repeated setting being announced.
    EXPECT_EQ(heard, (std::vector{CompassController::PilotMode::GIS, CompassController::PilotMode::WellFormed}));
    EXPECT_EQ(c.gis()->State(), 1);
    // Clicks now go to the well-formed pilot, not to the interval system.
    c.click(5);
    // Had this click reached the interval system as well, its state would now be 2.
    EXPECT_EQ(c.gis()->State(), 1);
}

TEST(CompassCircle, ASecondControllerRemovesItsOwnObject) {
    // The second controller comes from the callback given to the circle's constructor. The frame
    // stepped afterwards precedes the check that its whole object is gone, not just the component.
    Circle c([](Circle&) { engine::GameObject::Create("Second")->AddComponent<CompassController>(); });
    c.loop.step();
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(CompassController::Instance(), c.controller());
}
