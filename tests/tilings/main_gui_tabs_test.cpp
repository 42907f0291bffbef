// The Penrose and hat tabs of the room's panel in the room as the museum builds it: the star
// and path labels with the pinned elements, the Random and Demo panels, the loop block, the
// Penrose Stop, the voice rows and their formats, and the hat tab's look-up, status, movement
// highlight, spacing and rows.
#include <gtest/gtest.h>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiles_links.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "tiling_room.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;
using Mode = RizezOvoridoMainGUI::PanelMode;

namespace {

// The base is constructed before the members, so the panel's Instance() is asked for after the
// base has set up its parts. The tests still assert gui before they use it.
struct Room : tilingtest::TilingRoomParts {
    RizezOvoridoMainGUI* gui = RizezOvoridoMainGUI::Instance();
    static std::string Text(const engine::Ref<engine::ui::TextBase>& t) { return t ? t->text : "(none)"; }
    // Lit means that the graphic has exactly the panel's onColor. A missing button or graphic
    // reads as not lit.
    bool On(const engine::Ref<engine::ui::Button>& b) const {
        return b && b->targetGraphic && b->targetGraphic->color == gui->onColor;
    }
    // The names of the labels under the group, in order.
    std::vector<std::string> Labels() const {
        std::vector<std::string> names;
        // With no label group the list is empty, the same result as a group without children.
        if (GameObject* g = gui->HelperLabelsGroup())
            for (engine::Transform* t : g->transform()->children()) names.push_back(t->gameObject()->name());
        return names;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test, and the
        // bool adds 0 or 1. "Path_0B_" therefore counts the path labels of ring B at star 0 and
        // leaves "Path_3B_3B1" out.
        for (const std::string& s : Labels()) n += s.rfind(prefix, 0) == 0;
        return n;
    }
    bool Has(const std::string& name) const {
        for (const std::string& s : Labels())
            if (s == name) return true;
        return false;
    }
};

// Runs the button's listeners directly, without pointer input or a frame. The button must exist,
// as it is dereferenced unchecked.
void Click(engine::ui::Button* b) { b->onClick.Invoke(); }

}  // namespace

TEST(TilingPanelPenroseTab, APathWithNoStarTurnsTheCentreOnAndTheCentresRingsBCDNeedNoTour) {
    Room room;
    ASSERT_TRUE(room.gui);
    ASSERT_NE(room.gui->HelperLabelsGroup(), nullptr);
    EXPECT_EQ(room.gui->HelperLabelsGroup()->name(), "HelperLabels");
    EXPECT_TRUE(room.Labels().empty());
    // With the tours gone, whatever path labels appear for star 0 must come from the panel's own
    // knowledge of the rings: 10 elements on B, 5 on C and 10 on D.
    room.instruments->tours.clear();
    // No star has been turned on before this, so the first path request is what switches star 0
    // on.
    for (char letter : {'A', 'B', 'C', 'D'}) room.gui->SetPathVisible(letter, true);
    EXPECT_TRUE(room.gui->StarVisible(0));
    EXPECT_TRUE(room.On(room.gui->starButton0));
    EXPECT_TRUE(room.Has("Star_0"));
    EXPECT_EQ(room.Count("Path_0B_"), 10);
    EXPECT_EQ(room.Count("Path_0C_"), 5);
    EXPECT_EQ(room.Count("Path_0D_"), 10);
    EXPECT_TRUE(room.Has("Path_0C_C5"));
    EXPECT_EQ(room.Count("Path_0A_"), 0);   // ring A of the centre comes only from a tour
    // Labels never catch a click, and an element with a path label is pinned.
    for (engine::Transform* t : room.gui->HelperLabelsGroup()->transform()->children()) {
        EXPECT_EQ(t->gameObject()->layer(), 2);
        EXPECT_EQ(t->gameObject()->GetComponentInChildren<engine::Collider>(true), nullptr);
    }
    EXPECT_EQ(IElementPinning::Instance(), room.gui);
    EXPECT_TRUE(room.gui->IsElementPinned("B3"));
    EXPECT_FALSE(room.gui->IsElementPinned(""));
    // 3B1 is a well-formed identifier, but star 3 is off and has no tour, so it has no path label
    // and no pin.
    EXPECT_FALSE(room.gui->IsElementPinned("3B1"));
    room.gui->SetAllPaths(false);
    EXPECT_FALSE(room.gui->IsElementPinned("B3"));
    // The pin is checked straight after the paths go off, while the label list is read after a
    // frame. The star flag is separate from the path flags, so Star_0 stays.
    room.loop.step();
    EXPECT_EQ(room.Labels(), std::vector<std::string>{"Star_0"});
}

TEST(TilingPanelPenroseTab, TheOuterStarsRingsComeFromTheToursAndAStarWithNoRingShowsOnlyItsLabel) {
    Room room;
    ASSERT_TRUE(room.gui);
    room.instruments->tours.clear();
    // Two tours: one gives star 0 its ring A, the other gives star 3 three elements on ring B. The
    // remaining outer stars have none.
    RizezOvoridoTour a;
    a.starIndex = 0;
    a.ring = RizezOvoridoInstrument::Ring::A;
    a.elementIds = {"A1", "A2"};
    RizezOvoridoTour outer;
    outer.starIndex = 3;
    outer.ring = RizezOvoridoInstrument::Ring::B;
    outer.elementIds = {"3B1", "3B2", "3B3"};
    room.instruments->tours = {a, outer};
    room.gui->SetAllStars(true);
    EXPECT_EQ(room.Count("Star_"), 6);
    // Tours alone show nothing: a path label needs its star on, its ring letter on and, outside
    // the centre's B, C and D, a tour.
    EXPECT_EQ(room.Count("Path_"), 0);
    room.gui->SetPathVisible('A', true);
    room.gui->SetPathVisible('B', true);
    EXPECT_TRUE(room.Has("Path_0A_A2"));
    EXPECT_EQ(room.Count("Path_3B_"), 3);
    // Star 1 is on and so is ring B, but no tour covers that pair, so the count is zero.
    EXPECT_EQ(room.Count("Path_1B_"), 0);
    EXPECT_TRUE(room.gui->IsElementPinned("3B2"));
    // A ring chosen with its star hidden shows nothing for that star.
    room.gui->SetStarVisible(3, false);
    room.loop.step();
    EXPECT_EQ(room.Count("Path_3B_"), 0);
    EXPECT_FALSE(room.Has("Star_3"));
    // The presets read and write the flags in letter order A, B, C, D.
    bool stars[6], paths[4];
    // The index here follows the letters and not the Ring enum: paths[0] is A, whereas Ring::A is
    // 3 and Ring::B is 0. Using a Ring value as an index would read the wrong flag. Both arrays
    // are filled completely, six stars and four paths.
    room.gui->ReadHelperButtons(stars, paths);
    EXPECT_TRUE(stars[0] && !stars[3] && paths[0] && paths[1] && !paths[2] && !paths[3]);
    // The list is shorter than the six stars: stars 4 and 5 were on and have no entry, and they
    // end up off. The null path list likewise clears the paths A and B that were on.
    const std::vector<bool> only2{false, false, true};
    room.gui->ApplyHelperButtons(&only2, nullptr);
    room.loop.step();
    EXPECT_EQ(room.Labels(), std::vector<std::string>{"Star_2"});
    EXPECT_TRUE(room.On(room.gui->starButton2));
    EXPECT_FALSE(room.On(room.gui->pathButtonA));
    // Each frame the star labels stand at their stars, apart from one another.
    room.gui->SetAllStars(true);
    room.loop.step(2);
    const auto p0 = room.gui->StarWorldPosition(0), p1 = room.gui->StarWorldPosition(1);
    ASSERT_TRUE(p0 && p1);
    EXPECT_GT(glm::length(*p0 - *p1), 1.0f);
    // Stars run from 0 to 5, so 6 yields no position instead of a made-up one.
    EXPECT_FALSE(room.gui->StarWorldPosition(6));
}

TEST(TilingPanelPenroseTab, PlusAndMinusFollowTheChainCountAndTheSyncButtonAlwaysShowsOn) {
    // The capture is made before the room and so outlives it, since locals are destroyed in
    // reverse order. Messages from building the room are caught too.
    engine::LogCapture log;
    Room room;
    ASSERT_TRUE(room.gui);
    EXPECT_EQ(Room::Text(room.gui->randomCurrentMaxText), "0");
    EXPECT_FALSE(room.gui->randomMaxMinusButton->interactable());
    // Calls the handler directly, past the greyed button, so the handler itself must hold the
    // count at zero.
    room.gui->OnRandomMinus();   // nothing to remove
    EXPECT_EQ(room.instruments->RandomChainCount(), 0);
    Click(room.gui->randomMaxPlusButton.get());
    Click(room.gui->randomMaxPlusButton.get());
    // The chain count is waited for and not read straight after the clicks. The extra step then
    // lets the panel copy the new count into its text and buttons.
    ASSERT_TRUE(room.loop.runUntil([&] { return room.instruments->RandomChainCount() == 2; }, 240));
    room.loop.step();
    EXPECT_EQ(Room::Text(room.gui->randomCurrentMaxText), "2");
    EXPECT_TRUE(room.gui->randomMaxMinusButton->interactable());
    // No mode was chosen explicitly: pressing plus is enough to put the panel into Random.
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Random);
    Click(room.gui->randomMaxPlusButton.get());
    Click(room.gui->randomMaxPlusButton.get());
    ASSERT_TRUE(room.loop.runUntil([&] { return room.instruments->RandomChainCount() == 4; }, 240));
    room.loop.step();
    // Four chains are the upper limit. As with minus at zero, the button is greyed and the handler
    // called directly changes nothing either.
    EXPECT_FALSE(room.gui->randomMaxPlusButton->interactable());
    room.gui->OnRandomPlus();
    room.loop.step();
    EXPECT_EQ(room.instruments->RandomChainCount(), 4);
    // The sync mode: its label and log line, the button painted on in both modes.
    Click(room.gui->randomSyncButton.get());
    // The sync button toggles, Step to Loop here and back to Step on the second click. Only the
    // text tells the two apart, because the button is painted on in both.
    room.loop.step();
    EXPECT_TRUE(log.contains("[Random] Sync -> Loop"));
    EXPECT_EQ(Room::Text(room.gui->randomSyncText), "Loop");
    EXPECT_TRUE(room.On(room.gui->randomSyncButton));
    Click(room.gui->randomSyncButton.get());
    room.loop.step();
    EXPECT_EQ(Room::Text(room.gui->randomSyncText), "Step");
    EXPECT_TRUE(room.On(room.gui->randomSyncButton));
    // The Penrose Stop leaves Random on with no chain.
    Click(room.gui->penroseStopButton.get());
    room.loop.step();
    EXPECT_EQ(room.instruments->RandomChainCount(), 0);
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Random);
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Penrose Stop — everything stopped, mode kept: Random."));
}

TEST(TilingPanelPenroseTab, TheWorkStatusLoopBlockAndStopInDemoKeepTheirStates) {
    engine::LogCapture log;
    Room room;
    ASSERT_TRUE(room.gui);
    // The total is cut to whole seconds before it is split, and the 00 in the format pads the
    // seconds: 245 would give 4:05. The expected text is built from the work itself, so a work of
    // another length does not break the test.
    const int total = static_cast<int>(room.work->TotalTime());
    ASSERT_GT(total, 0);
    const std::string totalText = engine::Format("{0}:{1:00}", total / 60, total % 60);
    EXPECT_EQ(Room::Text(room.gui->workStatusText), "0:00 / " + totalText);
    EXPECT_EQ(Room::Text(room.gui->songTitleText), room.work->SelectedTitle());
    // A song button carries its slot's name.
    auto* label = room.gui->songButtons[0]->gameObject()->GetComponentInChildren<engine::ui::RichText>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, room.work->SongNameOf(0));
    // Loop 2 on, loop 3 greyed by the scene; the work blocks them and gives each its state back.
    room.gui->loopVoiceButtons[2]->setInteractable(false);
    room.gui->OnLoopVoice(2);
    room.loop.step();
    // The state is read back and not assumed, since the later check asks only that the ignored
    // press leaves it unchanged.
    const bool loop2 = room.instruments->IsVoiceLooping(2);
    Click(room.gui->songButtons[0].get());
    // Waiting for 1.2 seconds leaves room on both sides: the display cuts to whole seconds, so
    // after one more frame it still reads 0:01.
    ASSERT_TRUE(room.loop.runUntil([&] { return room.work->IsPlaying() && room.work->CurrentTime() > 1.2; }, 600));
    room.loop.step();
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Demo);
    for (const auto& b : room.gui->loopVoiceButtons) EXPECT_FALSE(b->interactable());
    room.gui->OnLoopVoice(2);   // ignored while the work plays
    EXPECT_EQ(room.instruments->IsVoiceLooping(2), loop2);
    EXPECT_EQ(Room::Text(room.gui->workStatusText).substr(0, 4), "0:01");
    EXPECT_GT(room.gui->workProgressBar->value(), 0.0f);
    EXPECT_EQ(Room::Text(room.gui->voiceText1).substr(0, 3), "1  ");
    // Paused, the time stays.
    Click(room.gui->songButtons[0].get());
    // The same song button that started the work pauses it on a second press.
    room.loop.step(2);
    ASSERT_TRUE(room.work->IsPaused());
    const std::string paused = Room::Text(room.gui->workStatusText);
    // Many frames pass so that a clock still running would change the text. The check against 0:00
    // tells a pause from a stop, which sets the time back to the start.
    room.loop.step(90);
    EXPECT_EQ(Room::Text(room.gui->workStatusText), paused);
    EXPECT_NE(paused.substr(0, 4), "0:00");
    // The Penrose Stop in Demo stops the work and keeps Demo.
    Click(room.gui->penroseStopButton.get());
    room.loop.step();
    EXPECT_FALSE(room.work->IsPlaying());
    EXPECT_EQ(room.gui->PenroseMode(), Mode::Demo);
    EXPECT_TRUE(log.contains("[RizezOvoridoMainGUI] Penrose Stop — everything stopped, mode kept: Demo."));
    EXPECT_EQ(Room::Text(room.gui->workStatusText), "0:00 / " + totalText);
    // With no work playing, the lit button is the one that stops the work.
    EXPECT_TRUE(room.On(room.gui->stopWorkButton));
    EXPECT_TRUE(room.gui->loopVoiceButtons[1]->interactable());
    // Ending the work must not simply enable all loop buttons: the one greyed before the work
    // began has to come back greyed, while its neighbour becomes usable again.
    EXPECT_FALSE(room.gui->loopVoiceButtons[2]->interactable());
    EXPECT_EQ(Room::Text(room.gui->voiceText1), "1  ...");
}

TEST(TilingPanelPenroseTab, AVoiceRowNamesRingStarTourStepInstrumentAndSample) {
    // Traced for voice 2: star 3 is written *3, ring 3 is A, and both together name the tour 3A,
    // then step 2/5, instrument, sample and the loop mark. Star 0 has no asterisk and leaves its
    // digit out of the tour name, so voice 1 shows plain B. Pending replaces the step count, an
    // empty sample becomes a dash, and ring 7 has no letter and gives question marks.
    struct Case {
        int voice, star, ring;
        bool occupied, pending, looping;
        int step, length;
        const char *instrument, *sample, *row;
    } cases[] = {
        {1, 0, 0, true, false, false, 4, 10, "Marimba", "", "1  B  0  B  4/10  Marimba  -"},
        {2, 3, 3, true, false, true, 2, 5, "Harp", "h3", "2  A  *3  3A  2/5  Harp  h3  [LOOP]"},
        {3, 1, 1, true, true, false, 0, 5, "Harp", "x", "3  C  *1  1C  (pending)  Harp  x"},
        {4, 0, 7, true, false, false, 1, 1, "Bell", "", "4  ?  0  ?  1/1  Bell  -"},
        {5, 0, 0, false, false, false, 0, 0, "", "", "5  ..."},
    };
    // VoiceRow takes occupied before star and ring, unlike the order of the fields in Case. An
    // unoccupied voice ignores the remaining values and gives its number with dots.
    for (const Case& c : cases)
        EXPECT_EQ(RizezOvoridoMainGUI::VoiceRow(c.voice, c.occupied, c.star, c.ring, c.pending, c.looping, c.step,
                                                c.length, c.instrument, c.sample),
                  c.row);
    // Elapsed time is cut and not rounded: 75.9 becomes 75 seconds, shown as 1:15 and not 1:16.
    EXPECT_EQ(RizezOvoridoMainGUI::WorkStatus(75.9, 300), "1:15 / 5:00");
    EXPECT_EQ(RizezOvoridoMainGUI::WorkStatus(0, 300), "0:00 / 5:00");
}

TEST(TilingPanelPenroseTab, TheTrailLengthSliderWritesTheSettingsAndResetViewPutsTwoSecondsBack) {
    Room room;
    ASSERT_TRUE(room.gui);
    EXPECT_EQ(Room::Text(room.gui->labelOffsetValueText), "2.0 s");
    // 7.25 is stored exactly in a float, halfway between 7.2 and 7.3, and the text has to round it
    // up. A formatter that rounds halves to even would print 7.2.
    room.gui->labelOffsetSlider->setValue(7.25f);
    EXPECT_FLOAT_EQ(room.settings->trailSeconds, 7.25f);
    EXPECT_EQ(Room::Text(room.gui->labelOffsetValueText), "7.3 s");
    // The reset has to reach all three places, the setting, the slider and its text; they are read
    // at once, with no frame in between.
    room.gui->OnResetView();
    EXPECT_FLOAT_EQ(room.settings->trailSeconds, 2.0f);
    EXPECT_FLOAT_EQ(room.gui->labelOffsetSlider->value(), 2.0f);
    EXPECT_EQ(Room::Text(room.gui->labelOffsetValueText), "2.0 s");
}

TEST(TilingPanelHatTab, TheStatusKeepsTheScenesTextUntilPlayedAndMovementThreeLightsOnlyItsButton) {
    Room room;
    ASSERT_TRUE(room.gui);
    EXPECT_EQ(Room::Text(room.gui->hatDemoStatusText), "0:00 / 0:00");   // as the scene gave it
    // A marker text no formatter would produce, so any write by the panel before the first
    // playback would be noticed.
    room.gui->hatDemoStatusText->text = "scene text";
    room.loop.step(3);
    EXPECT_EQ(Room::Text(room.gui->hatDemoStatusText), "scene text");
    EXPECT_EQ(Room::Text(room.gui->hatDemoArtistText), "Ilvane Verrand");
    EXPECT_EQ(Room::Text(room.gui->hatDemoTitleText), "Mirvaunt");
    room.selector->Select(TilingType::Hat);
    room.loop.step(2);
    Click(room.gui->hatDemoButton3.get());
    room.loop.step(2);
    for (int m = 1; m <= 5; ++m) {
        // Pointers to the panel's own button fields, so the loop can go from movement number m to
        // the button at m - 1.
        const engine::Ref<engine::ui::Button>* all[] = {&room.gui->hatDemoButton1, &room.gui->hatDemoButton2,
                                                        &room.gui->hatDemoButton3, &room.gui->hatDemoButton4,
                                                        &room.gui->hatDemoButton5};
        EXPECT_EQ(room.On(*all[m - 1]), m == 3) << m;
    }
    ASSERT_TRUE(room.loop.runUntil([&] { return Room::Text(room.gui->hatDemoStatusText) != "scene text"; }, 300));
    EXPECT_NE(Room::Text(room.gui->hatVoiceText1), "");
    Click(room.gui->hatDemoStopButton.get());
    room.loop.step(2);
    EXPECT_FALSE(room.On(room.gui->hatDemoButton3));
    // The marker text does not come back: once a movement has been played, the panel owns this
    // line and writes the stopped state itself.
    EXPECT_EQ(Room::Text(room.gui->hatDemoStatusText), "0:00 / 0:00");
}

TEST(TilingPanelHatTab, LevelsNotationTogglesAndSpacingWriteTheHatAndBothDepthSlidersAgree) {
    Room room;
    ASSERT_TRUE(room.gui);
    room.selector->Select(TilingType::Hat);
    room.loop.step(2);
    Click(room.gui->allLevelsButton.get());
    room.loop.step();
    EXPECT_TRUE(room.hat->allLevels);
    EXPECT_TRUE(room.On(room.gui->allLevelsButton));
    // Turning all levels on must also light the single level buttons; level 4 stands for them
    // here.
    EXPECT_TRUE(room.On(room.gui->levelButton4));
    Click(room.gui->levelSoloButton.get());
    Click(room.gui->levelButton2.get());
    room.loop.step();
    // The expected values from here to the end of the loop are taken from the hat, not written
    // out. What is tested is that the buttons agree with the model, whichever levels solo leaves
    // selected.
    EXPECT_EQ(room.On(room.gui->levelSoloButton), room.hat->soloMode);
    for (int l = 1; l <= 5; ++l) {
        const engine::Ref<engine::ui::Button>* all[] = {&room.gui->levelButton1, &room.gui->levelButton2,
                                                        &room.gui->levelButton3, &room.gui->levelButton4,
                                                        &room.gui->levelButton5};
        EXPECT_EQ(room.On(*all[l - 1]), room.hat->IsLevelSelected(l)) << l;
    }
    Click(room.gui->notationLatinButton.get());
    Click(room.gui->showOperationsButton.get());
    Click(room.gui->hatInstrumentButton3.get());
    room.loop.step();
    EXPECT_EQ(room.hat->noteNotation, NoteNotation::Latin);
    EXPECT_TRUE(room.On(room.gui->notationLatinButton));
    EXPECT_FALSE(room.On(room.gui->notationIlvaneButton));
    EXPECT_TRUE(room.hat->showOperations);
    EXPECT_TRUE(room.On(room.gui->showOperationsButton));
    EXPECT_EQ(room.hat->currentInstrument, 3);
    EXPECT_TRUE(room.On(room.gui->hatInstrumentButton3));
    // Two sliders edit the one setting hatDepth. Moving either must move the other and its text at
    // once, as no frame runs before the checks; the pair is tried in both directions.
    room.gui->hatSpacingSlider->setValue(0.2f);
    EXPECT_FLOAT_EQ(room.settings->hatDepth, 0.2f);
    EXPECT_FLOAT_EQ(room.gui->hatDepthSlider->value(), 0.2f);
    EXPECT_EQ(Room::Text(room.gui->hatDepthValueText), "0.20");
    room.gui->hatDepthSlider->setValue(0.05f);
    EXPECT_FLOAT_EQ(room.gui->hatSpacingSlider->value(), 0.05f);
    EXPECT_EQ(Room::Text(room.gui->hatSpacingValueText), "0.05");
    // The default depth is 0.1, and the reset of one slider must show on both.
    Click(room.gui->hatSpacingResetButton.get());
    EXPECT_FLOAT_EQ(room.gui->hatDepthSlider->value(), 0.1f);
    EXPECT_FLOAT_EQ(room.gui->hatSpacingSlider->value(), 0.1f);
}

TEST(TilingPanelHatTab, TheHatRowsTakeOverWhileTheHatShowsAndGoBackToIdleOnTheSwitch) {
    Room room;
    ASSERT_TRUE(room.gui);
    room.selector->Select(TilingType::Hat);
    room.loop.step(2);
    EXPECT_TRUE(room.gui->ShowingHatRows());
    // A stale text is planted in a hat row to prove that leaving the hat rewrites the row, rather
    // than merely ending its updates.
    room.gui->hatVoiceText2->text = "stale";
    room.selector->Select(TilingType::Penrose);
    room.loop.step(2);
    EXPECT_FALSE(room.gui->ShowingHatRows());
    EXPECT_EQ(Room::Text(room.gui->hatVoiceText2), "2  ...");
    EXPECT_EQ(Room::Text(room.gui->voiceText6), "6  ...");
}

TEST(TilingPanelHatTab, AHatControllerAddedLateIsFoundWithin30Frames) {
    engine::TestLoop loop{1.0f / 60};
    RizezOvoridoMainGUI* gui = nullptr;
    // The scene holds nothing but the panel, so its first search for a hat finds none.
    loop.start({{"Lone", [&](engine::Scene&) { gui = GameObject::Create("Panel")->AddComponent<RizezOvoridoMainGUI>(); }}});
    loop.step(5);
    ASSERT_FALSE(gui->HatKnown());
    GameObject* hat = GameObject::Create("Hat");
    // The object is made inactive before HatFactor is added, so the panel's search must also reach
    // components on inactive objects.
    hat->SetActive(false);
    hat->AddComponent<HatFactor>();
    // The panel looks again while the hat is unknown, but may do so at intervals. Thirty frames is
    // the longest wait allowed, so a slower retry fails here.
    loop.step(30);
    EXPECT_TRUE(gui->HatKnown());
}
