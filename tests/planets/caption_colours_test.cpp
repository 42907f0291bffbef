// The Zazuze-4Z room's mode caption line and the cycle colours of a planet scene's notes and
// triads.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderers.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/mode_info_line.hpp"
#include "rooms/planets/set_txt_and_mat.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

// A fatal failure inside Open ends SetUp at once, and GoogleTest then skips the test body, so no
// test reads a room that is only half built.
class CaptionAndColours : public p4dtest::Room {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }
};

}  // namespace

TEST_F(CaptionAndColours, TheLineIsWrittenOnlyOnAChangeOfModeAndAModeOutsideTheSevenIsEmpty) {
    GameObject* go = GameObject::FindIncludingInactive("ModeInfoLine");
    ASSERT_TRUE(go);
    auto* line = go->GetComponent<ModeInfoLine>();
    ASSERT_TRUE(line);
    // The later counts are relative to this one, so they measure only the writes caused by the
    // mode changes below.
    const int first = line->writes();
    EXPECT_EQ(first, 1) << "the first frame writes the line";
    EXPECT_EQ(line->infoText->text, ModeInfoLine::LineFor(Pilot::currentMode, false));

    Pilot::currentMode = 2;   // Chicken
    loop.step(3);
    EXPECT_EQ(line->writes(), first + 1) << "staying in a mode writes once";
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with these words.
    EXPECT_EQ(line->infoText->text.rfind("Chicken Wire", 0), 0u);
    Pilot::currentMode = 6;   // JQZ
    loop.step(2);
    Pilot::currentMode = 2;
    loop.step(2);
    EXPECT_EQ(line->writes(), first + 3) << "to JQZ and back rewrites twice";
    EXPECT_EQ(line->infoText->text.rfind("Chicken Wire", 0), 0u);

    // The modes run from 0 to 6, so 7 is the first number past them. Emptying the label counts as
    // a write too, the fourth since the first frame.
    Pilot::currentMode = 7;
    loop.step(1);
    EXPECT_EQ(line->infoText->text, "");
    line->infoText = nullptr;   // without a label it does nothing
    Pilot::currentMode = 1;
    loop.step(1);
    // Still four: the change to mode 1 found no label, so nothing was added to the count.
    EXPECT_EQ(line->writes(), first + 4);
}

TEST_F(CaptionAndColours, EachModeBeginsWithItsConstructionAndTheJqzFlagWins) {
    // Entry 5 is empty and matches the start of any text, so mode 5 gets its own check below, by a
    // phrase from inside its line.
    const char* const begins[7] = {"Zazuze-4Z ideographic system", "Zazuze-4Z Chords", "Chicken Wire", "Cube Dance",
                                   "Varnow hexatonic system",      "",                 "JQZ involutions"};
    for (int m = 0; m < 7; ++m) EXPECT_EQ(ModeInfoLine::LineFor(m, false).rfind(begins[m], 0), 0u) << m;
    EXPECT_NE(ModeInfoLine::LineFor(5, false).find(" · Hypersphere of Tonnetze ("), std::string::npos);
    EXPECT_EQ(ModeInfoLine::LineFor(2, true), ModeInfoLine::LineFor(6, false));
    EXPECT_EQ(ModeInfoLine::LineFor(-1, false), "");
}

TEST_F(CaptionAndColours, NotesAndTriadsTakeTheMaterialOfTheirRootsMinorThirdCycle) {
    auto* colours = FindObjectOfType<SetTxtandMat>();
    ASSERT_TRUE(colours);
    const std::shared_ptr<Material>* planet[3] = {&colours->redPlanet, &colours->greenPlanet, &colours->bluePlanet};
    const std::shared_ptr<Material>* minor[3] = {&colours->redMinor, &colours->greenMinor, &colours->blueMinor};
    const std::shared_ptr<Material>* major[3] = {&colours->redMajor, &colours->greenMajor, &colours->blueMajor};
    // Numbers three semitones apart share a remainder: 0, 3, 6 and 9 take red, while 7 gives 7 % 3
    // = 1 and takes green.
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        struct Row {
            GameObject* go;
            const std::shared_ptr<Material>& want;
        };
        const Row rows[3] = {{colours->planetNotes[k], *planet[i % 3]},
                             {colours->minorChords[k], *minor[i % 3]},
                             {colours->majorChords[k], *major[i % 3]}};
        for (const Row& r : rows) {
            ASSERT_TRUE(r.go) << i;
            ASSERT_TRUE(r.want) << i;
            auto* mr = r.go->GetComponentInChildren<MeshRenderer>(true);
            ASSERT_TRUE(mr) << i;
            // This compares pointers, so the renderer must hold the very same material object, not
            // one that merely looks equal.
            EXPECT_EQ(mr->sharedMaterial(), r.want) << r.go->name();
        }
    }
}
