// The Voices room's record: the click and drag names, the scale steps and the keyboard poll.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"

using V = VodaviVoices;

namespace {

// Checks the rules of the record V: what a click or drag name does to its fields, how a pitch
// class steps within a scale, and when the keyboard poll overwrites a flag set by a click. The
// fields are static, so all tests but the last call the functions directly, with no scene; the
// last needs a loop and V as a component, because the poll runs at the end of a frame. Static
// state also carries over from test to test, so SetUp resets V first.
class VoicesRecord : public ::testing::Test {
protected:
    void SetUp() override {
        V::ResetForTests();
        // These debug lines belong to Vodavi and are blanked separately, so a text found in one
        // was written by the running test.
        Vodavi::debAddTxt.fill(" ");
    }
};

// One row of the name table: before prepares the state, names are sent in order, all as drags or
// all as clicks, and expect judges the result. A row with nothing to prepare still needs an empty
// lambda, since calling an empty std::function throws.
struct NameCase {
    const char* what;
    std::function<void()> before;
    std::vector<std::string> names;
    bool drag;
    std::function<bool()> expect;
};

}  // namespace

TEST_F(VoicesRecord, ClickAndDragNamesActAsTheirRulesSay) {
    // In a SetGeoMode name the first character after the prefix chooses the family and the second
    // the mode: 73 is the tipis in mode 3. An accented letter counts as one character although
    // UTF-8 stores it in two bytes, so the 2 behind it is still the mode. The TRot step depends on
    // the value it starts from: 1.95 rises by 0.1 to 2.05, but 2.05 rises by 1 to 3.05. At the
    // ends a step is cut short, so 499.5 gives 500.
    const std::vector<NameCase> cases{
        {"E sets keyE", [] {}, {"E"}, false, [] { return V::keyE; }},
        {"ScP sets keyE", [] {}, {"ScP"}, false, [] { return V::keyE; }},
        {"ModRStop sets keySpace", [] {}, {"ModRStop"}, false, [] { return V::keySpace; }},
        {"V2On outside the free voices does nothing", [] { V::nDim = 1; V::nVoices = 1; }, {"V2On"}, false,
         [] { return V::nVoices == 1 && V::nDim == 1; }},
        {"V2On among the free voices", [] { V::nDim = 0; V::nVoices = 3; }, {"V2On"}, false,
         [] { return V::nVoices == 2 && V::nDim == 0; }},
        {"CanvasPiano at 6 wraps to 2", [] { V::showPiano = 6; }, {"CanvasPiano"}, false, [] { return V::showPiano == 2; }},
        {"ButtonShowPiano at 0 shows 3", [] { V::showPiano = 0; }, {"ButtonShowPiano"}, false,
         [] { return V::showPiano == 3; }},
        {"ButtonShowPiano at 5 hides", [] { V::showPiano = 5; }, {"ButtonShowPiano"}, false,
         [] { return V::showPiano == 0; }},
        {"SetGeoMode73 is the tipis", [] { V::nDim = 1; }, {"SetGeoMode73"}, false,
         [] { return V::ostrelTipi && V::nDim == 0 && V::nVoices == 3 && V::showMode == 3 && V::resetWanted; }},
        {"SetGeoMode21 is the pairs, no reset request", [] { V::nDim = 1; }, {"SetGeoMode21"}, false,
         [] { return V::nDim == 2 && V::nVoices == 2 && V::showMode == 1 && !V::resetWanted && !V::ostrelTipi; }},
        {"a short SetGeoMode name reads its missing digit as 0", [] { V::showMode = 3; }, {"SetGeoMode2"}, false,
         [] { return V::nDim == 2 && V::showMode == 0; }},
        {"SetGeoMode digits count by code points", [] {}, {"SetGeoModeé2"}, false,
         [] { return V::nDim == 0 && V::showMode == 2; }},
        {"cfl00 turns level 0 off and asks for the filter", [] {}, {"cfl00"}, false,
         [] { return !V::cLevelVisible[0] && V::applyFilters; }},
        {"Snd2 and Blm4 set the frame's numbers", [] {}, {"Snd2", "Blm4"}, false,
         [] { return Vodavi::soundNr == 2 && Vodavi::backLoopNr == 4; }},
        {"ItemX becomes the tab name", [] {}, {"ItemVoices"}, false, [] { return V::onGuiTabName == "ItemVoices"; }},
        {"VolT- at 0.005 stops at 0", [] { V::tracksVolume = 0.005f; }, {"VolT-"}, true,
         [] { return V::tracksVolume == 0.0f; }},
        {"TRot+ at 499.5 stops at 500", [] { V::tipiRotSpeed = 499.5f; }, {"TRot+"}, true,
         [] { return V::tipiRotSpeed == 500.0f; }},
        {"TRot+ from 1.95 takes a small step", [] { V::tipiRotSpeed = 1.95f; }, {"TRot+"}, true,
         [] { return std::abs(V::tipiRotSpeed - 2.05f) < 1e-4f; }},
        {"TRot+ from 2.05 takes a whole step", [] { V::tipiRotSpeed = 2.05f; }, {"TRot+"}, true,
         [] { return std::abs(V::tipiRotSpeed - 3.05f) < 1e-4f; }},
        {"TRot- from 2.05 takes a whole step", [] { V::tipiRotSpeed = 2.05f; }, {"TRot-"}, true,
         [] { return std::abs(V::tipiRotSpeed - 1.05f) < 1e-4f; }},
        {"a drag clears the other size flags", [] {}, {"ModS+", "PlaS+"}, true,
         [] { return V::keyPlaSP && !V::keyModSP && !V::keyPlaSM && !V::keyProbSP; }},
    };
    for (const NameCase& c : cases) {
        // Each row starts from a fresh record; otherwise a flag such as keyE from the first row
        // would let the second pass without doing anything.
        V::ResetForTests();
        // The two numbers are fields of Vodavi, so they are cleared here, apart from the record's
        // own reset.
        Vodavi::soundNr = Vodavi::backLoopNr = 0;
        c.before();
        // No frame runs between the names, so when ModS+ is followed by PlaS+ it is the second
        // drag, not the poll, that clears the first flag.
        for (const std::string& n : c.names) c.drag ? V::KeyDrag(n) : V::KeyClicked(n);
        EXPECT_TRUE(c.expect()) << c.what;
    }
}

TEST_F(VoicesRecord, ANameOfNoRuleWritesOnlyItsLogAndDebugLines) {
    engine::LogCapture log;
    V::KeyClicked("Nothing at all");
    EXPECT_EQ(log.count("FVoices Clicked Nothing at all"), 1);
    EXPECT_EQ(log.entries().size(), 1u);
    // Slot 5 holds the click text; a scale step writes to slot 4.
    EXPECT_EQ(Vodavi::debAddTxt[5], "FV Click Nothing at all");
    EXPECT_FALSE(V::keyE || V::keySpace || V::resetWanted || V::showScales || V::autoPilot);
    // The piano setting and the tab name below are still as the reset left them.
    EXPECT_EQ(V::showPiano, 3);
    EXPECT_EQ(V::onGuiTabName, "ItemInfo");
}

// A start value may lie in the scale or outside it: whole tones down from 1 give 0, and pentatonic
// up from 4 passes 5 and 6 to reach 7. Steps wrap at the octave, so diatonic up from 11 gives 0.
struct ScaleCase {
    const char* what;
    int scale;
    int from;
    bool up;
    int to;
};

TEST_F(VoicesRecord, AScaleStepLeavesThePitchClassForTheNextOneInTheScale) {
    const ScaleCase cases[] = {
        {"diatonic up from 4", 1, 4, true, 5},    {"diatonic down from 5", 1, 5, false, 4},
        {"diatonic up from 11", 1, 11, true, 0},  {"diatonic down from 0", 1, 0, false, 11},
        {"whole tone up from 10", 4, 10, true, 0}, {"whole tone down from 1", 4, 1, false, 0},
        {"pentatonic up from 4", 2, 4, true, 7},  {"chromatic up from 3", 0, 3, true, 4},
    };
    for (const ScaleCase& c : cases) {
        V::scaleMode = c.scale;
        int v = c.from;
        // The step is written back into its argument, so it works on a copy of the row's start
        // value.
        V::keepInScale(v, c.up);
        EXPECT_EQ(v, c.to) << c.what;
    }
}

TEST_F(VoicesRecord, AllInScaleMovesEveryVoiceIntoTheScaleAndKeepsThoseInIt) {
    V::scaleMode = 3;   // "Penta min": 0 2 3 7 8
    V::onSingle = 5;
    V::onDoublei = 7;
    V::quadChordi = {5, 7, 1, 11};
    // A voice outside the scale moves down to the nearest note in it: 5 goes to 3, 1 to 0 and 11
    // to 8. The 7 is in the scale and stays, whereas a keepInScale step would have moved it.
    V::setAllInScale();
    EXPECT_EQ(V::onSingle, 3);
    EXPECT_EQ(V::onDoublei, 7);
    EXPECT_EQ(V::quadChordi, (std::array<int, 4>{3, 7, 0, 8}));

    V::scaleMode = 1;
    int six = 6, seven = 7;
    // Up and then down takes 6, which is outside the scale, to 7 and on to 5, while 7 comes back
    // to itself. The order matters: only this round trip leaves notes of the scale in place.
    V::keepInScale(six, true);
    V::keepInScale(six, false);
    V::keepInScale(seven, true);
    V::keepInScale(seven, false);
    EXPECT_EQ(six, 5);
    EXPECT_EQ(seven, 7);
}

TEST_F(VoicesRecord, OverlapAvoidanceSkipsTheOtherFreeVoicesAndLeavesOtherFamiliesStill) {
    V::ostrelOverlap = true;
    V::scaleMode = 0;
    V::nDim = 0;
    V::nVoices = 3;
    V::quadChordi = {0, 4, 7, 8};
    V::keepInScale(V::quadChordi[0], true);
    EXPECT_EQ(V::quadChordi[0], 1);
    // The step from 4 first meets 5, held by another sounding voice, and goes on to 6. The last
    // entry is beyond nVoices, so it is no voice here.
    V::quadChordi = {0, 4, 5, 8};
    V::keepInScale(V::quadChordi[1], true);
    EXPECT_EQ(V::quadChordi[1], 6) << "5 is held by voice 3";

    // With pairs nothing is accepted: the value stays, and the step is still shown.
    V::nDim = 2;
    // The chromatic scale would allow 5; the 4 stays because overlap avoidance is on while the
    // family is not the free voices.
    V::onDoublei = 4;
    V::keepInScale(V::onDoublei, true);
    EXPECT_EQ(V::onDoublei, 4);
    // The text gives the value before the step after the colon and the value after it behind the
    // last equals sign; here both are 4.
    EXPECT_EQ(Vodavi::debAddTxt[4], "nDim 2 Sc 0 :4 Up : True=4");
}

TEST_F(VoicesRecord, AClickAndTheSameKeyInOneFrameLeaveTheFlagSetUntilTheNextPoll) {
    engine::TestLoop loop(1.0f / 60);
    // Installed before the loop starts, so the poll reads the scripted keys from its first frame
    // on.
    engine::InputDevices::Install();
    loop.start({{"Voices", [](engine::Scene&) { engine::GameObject::Create("Record")->AddComponent<V>(); }}});
    loop.step(2);
    EXPECT_EQ(V::nDim, 0) << "the room starts among the free voices";
    EXPECT_EQ(V::nVoices, 3);
    EXPECT_EQ(V::quadChordPos.size(), 4u);

    V::KeyClicked("ScP");
    // Holding the key makes the poll write true over the click's flag. Without it the flag would
    // fall at the end of the frame, as keyT does below.
    engine::ScriptedInput::KeyDown(engine::Key::E);
    loop.step();
    EXPECT_TRUE(V::keyE) << "set by the poll from the key, after the click";
    engine::ScriptedInput::KeyUp(engine::Key::E);
    loop.step();
    EXPECT_FALSE(V::keyE);

    V::KeyClicked("T");
    EXPECT_TRUE(V::keyT) << "a click is seen at once";
    loop.step();
    EXPECT_FALSE(V::keyT) << "and overwritten by the poll at the end of the frame";
}
