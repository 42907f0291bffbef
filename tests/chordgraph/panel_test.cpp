// The chord graph room's control panel in the room as the museum builds it: its start, the
// keys and the spin, the views and level surfaces, the presets and the autopilot, the
// arpeggio and its constraint message, and the label modes; and the panel with no controls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "graph_fixture.hpp"
#include "scene_fixture.hpp"
#include "services/autopilot/autopilot_manager.hpp"

using namespace museum;
using engine::Color;
using engine::Key;
using scenetest::ChordGraphScene;

namespace {

// Reads the Image on the button's own object. The panel marks a button's state by tinting it, so
// comparing this value with one of the panel's palette colours tells which state was drawn last.
Color Tint(const engine::Ref<engine::ui::Button>& b) { return b->GetComponent<engine::ui::Image>()->color; }
std::string TextOf(const engine::Ref<engine::ui::TextBase>& t) { return t->text; }

}  // namespace

TEST(ChordGraphPanel, OpensInTheTopSetWithT1DrawnTheArpeggioOnceAndTheFirstChordShown) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    EXPECT_TRUE(room.log.contains("[HyperVoskGUI.Wire] btnViewT1=OK btnViewT2=OK btnViewT3=OK"));
    // The Top set's angles and depth, through the sliders into the projector.
    const std::array<std::pair<float, float>, 6> angles{{{g.sldAngleXW->value(), room.projector->angleXW},
                                                         {g.sldAngleYW->value(), room.projector->angleYW},
                                                         {g.sldAngleZW->value(), room.projector->angleZW},
                                                         {g.sldAngleXY->value(), room.projector->angleXY},
                                                         {g.sldAngleXZ->value(), room.projector->angleXZ},
                                                         {g.sldAngleYZ->value(), room.projector->angleYZ}}};
    // The order is that of the pairs above: XW, YW, ZW, XY, XZ, YZ. Index 3 is therefore XY, and
    // its -112 is what the readout below shows as "-112°". The pairs hold copies of the floats, so
    // they are a snapshot of the start and do not follow later changes.
    const std::array<float, 6> topSet{28, 142, 22, -112, 125, 90};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(angles[i].first, topSet[i]) << i;
        EXPECT_FLOAT_EQ(angles[i].second, topSet[i]) << i;
    }
    EXPECT_FLOAT_EQ(room.projector->projectionFactor, 10);
    EXPECT_EQ(TextOf(g.txtAngleXW), "28°");
    EXPECT_EQ(TextOf(g.txtAngleXY), "-112°");
    EXPECT_EQ(TextOf(g.txtProjectionFactor), "10.00");
    EXPECT_EQ(TextOf(g.txtRotationSpeed), "12°/s");
    EXPECT_EQ(room.renderer->rotationMode, TetraquarkRenderer::RotationMode::SlowRotation);

    EXPECT_EQ(g.VisibleTesseracts(), std::set<std::string>{"T1"});
    EXPECT_EQ(Tint(g.btnViewT1), g.colorViewActual);
    EXPECT_EQ(Tint(g.btnViewT2), g.colorViewHidden);
    EXPECT_FALSE(g.sldLevelAlpha->interactable()) << "no level surface is on";
    EXPECT_EQ(Tint(g.btnQuarksTop), g.colorNavActive);
    EXPECT_EQ(ShepardTonePlayer::Instance->arpeggioPlayMode, ShepardTonePlayer::ArpeggioPlayMode::Once);
    EXPECT_EQ(TextOf(g.txtArpMode), "Once");
    EXPECT_EQ(TextOf(g.txtArpeggioSpeed), "1/16");
    EXPECT_FALSE(g.tglAutopilot->IsOn);
    EXPECT_FALSE(room.pilot->IsActive());

    // The first chord, the diminished seventh on C: every voice can go up, none down, and it
    // can switch to T3.
    EXPECT_EQ(TextOf(g.txtCurrentChord), "Cdim7");
    EXPECT_EQ(TextOf(g.txtCurrentTesseract), "T1");
    // A label carries the name of the neighbour that lies its way and is empty where there is
    // none. From C, E flat, G flat, A, raising C to C sharp gives D#m7b5 (X+), and raising A to B
    // flat gives Cm7b5 (W+).
    EXPECT_EQ(TextOf(g.lblXPlus), "D#m7b5");
    EXPECT_EQ(TextOf(g.lblWPlus), "Cm7b5");
    EXPECT_EQ(TextOf(g.lblXMinus), "");
    EXPECT_TRUE(g.btnXPlus->interactable());
    EXPECT_FALSE(g.btnXMinus->interactable());
    EXPECT_EQ(Tint(g.btnXMinus), g.colorNavInactive);
    // Three tints for three cases: T1 is the current tesseract, T2 does not hold this chord, and
    // T3 holds it too and so can be chosen.
    EXPECT_EQ(Tint(g.btnT1), g.colorTActive);
    EXPECT_EQ(Tint(g.btnT2), g.colorTHidden);
    EXPECT_EQ(Tint(g.btnT3), g.colorTSelectable);
    EXPECT_TRUE(g.switchIndicatorObject->activeSelf());
    // The voices on the keyboard: C (white) and E flat (black).
    EXPECT_EQ(engine::ui::RectTransform::Of(g.btnV1.get())->anchoredPosition(), engine::Vector2(0, -20));
    EXPECT_EQ(engine::ui::RectTransform::Of(g.btnV2.get())->anchoredPosition(), engine::Vector2(60, 5));
}

TEST(ChordGraphPanel, VoiceKeysStepUpWhereTheyCanElseDownAndTSwitchesTesseractOnlyAtAHub) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    // Step is used for keys that move to a neighbouring chord, Press for T, whose switch can be
    // read from the navigator straight after the key.
    room.Step(Key::H);
    EXPECT_EQ(room.nav->CurrentNodeId, "Cm7b5") << "W+ from the diminished seventh";
    EXPECT_EQ(TextOf(g.txtCurrentChord), "Cm7b5");
    room.Step(Key::H);
    EXPECT_EQ(room.nav->CurrentNodeId, "Cdim7") << "no W+ from Cm7b5: H goes W-";
    room.Step(Key::D);
    EXPECT_EQ(room.nav->CurrentNodeId, "D#m7b5");
    EXPECT_FALSE(g.switchIndicatorObject->activeSelf());
    // Clicks are counted from this point, so the result does not depend on how many came before.
    // The refused T adds one, and the last check of the test shows that the later switch and the
    // lowered voice add none.
    const int clicks = g.ErrorClicks();
    room.Press(Key::T);
    EXPECT_EQ(g.ErrorClicks(), clicks + 1) << "no tesseract to switch to here";
    EXPECT_EQ(room.nav->CurrentTesseract, "T1");
    room.Step(Key::D);
    // D#m7b5 has no X+, so the second D falls back to X- and returns to the diminished seventh.
    // This is an ASSERT because the T below can switch only from a chord that stands in more than
    // one tesseract.
    ASSERT_EQ(room.nav->CurrentNodeId, "Cdim7");
    room.Press(Key::T);
    EXPECT_EQ(room.nav->CurrentTesseract, "T3") << "the next tesseract it stands in";
    EXPECT_EQ(room.nav->CurrentNodeId, "Cdim7");
    EXPECT_EQ(TextOf(g.txtCurrentTesseract), "T3");
    EXPECT_EQ(Tint(g.btnT1), g.colorTSelectable);
    EXPECT_EQ(Tint(g.btnT3), g.colorTActive);
    EXPECT_TRUE(room.log.contains("[Nav] TesseractSwitch(T3) OK — 'Cdim7' from T1 to T3"));
    // In T3 the same chord is the top corner: G lowers voice 3.
    room.Step(Key::G);
    // With no way up at this corner, the key takes its way down at once and makes no error click.
    // The A of Cdim7 falls to A flat, and C, E flat, G flat, A flat is Ab7.
    EXPECT_EQ(room.nav->CurrentNodeId, "Ab7");
    EXPECT_EQ(g.ErrorClicks(), clicks + 1);
}

TEST(ChordGraphPanel, SpinKeysSpeedUpByAFifthPerPressToFifteenAndTheOtherSenseRestartsAtTen) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    // The first press starts at 10 and each later one multiplies by 1.2: 12, then 14.4, then
    // 17.28, which is capped at 15. The fifth press shows that the cap holds.
    for (float expected : {10.0f, 12.0f, 14.4f, 15.0f, 15.0f}) {
        room.Press(Key::C);
        EXPECT_NEAR(g.AutoRotXSpeed(), expected, 1e-4f);
    }
    // The opposite key does not brake the running spin step by step: 15 becomes -10 in one press.
    // The Y pair, B and N, follows the same rule on its own speed, here from 12 to -10.
    room.Press(Key::V);
    EXPECT_FLOAT_EQ(g.AutoRotXSpeed(), -10);
    room.Press(Key::B);
    room.Press(Key::B);
    EXPECT_FLOAT_EQ(g.AutoRotYSpeed(), 12);
    room.Press(Key::N);
    EXPECT_FLOAT_EQ(g.AutoRotYSpeed(), -10);
    room.Press(Key::X);
    EXPECT_EQ(g.AutoRotXSpeed(), 0);
    EXPECT_EQ(g.AutoRotYSpeed(), 0);
    // X also straightens the view, not just stops it. The angles began at 28 and 142 and had been
    // turning, and one is checked in the projector, the other on its slider. A spin leaves the
    // slider alone, so the 0 there has to be written by the reset.
    EXPECT_EQ(room.projector->angleXW, 0);
    EXPECT_EQ(g.sldAngleYW->value(), 0);
}

TEST(ChordGraphPanel, ASpinAcross180GoesOnFromMinus180AndSpacePausesAndStraightens) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    // Starting at 170, 1.5 seconds at 10 degrees a second add about 15. The sum of 185 wraps to
    // about -175, hence the bounds of -180 and -170 below.
    g.sldAngleXW->setValue(170);
    room.Press(Key::C);  // 10 degrees a second
    room.loop.runFor(1.5);
    const float a = room.projector->angleXW;
    EXPECT_LT(a, -170) << "crossed 180 and went on from -180";
    EXPECT_GT(a, -180);
    // A spin writes the readout in another format than a slider does: the start showed "28°",
    // whole and with the sign.
    EXPECT_EQ(TextOf(g.txtAngleXW), engine::Format("{0:F1}", a)) << "one decimal, no degree sign";
    EXPECT_FLOAT_EQ(g.sldAngleXW->value(), 170) << "the slider keeps its last value";

    room.Press(Key::B);
    room.loop.runFor(0.5);
    EXPECT_NE(room.projector->angleYW, 142);
    // One Space has to clear both running spins. XW was already turning when B added YW, and both
    // angles must read 0 in the projector, not just stand still.
    room.Press(Key::Space);
    EXPECT_TRUE(g.AutoRotPaused());
    EXPECT_EQ(room.projector->angleXW, 0);
    EXPECT_EQ(room.projector->angleYW, 0);
    room.Press(Key::Space);
    EXPECT_FALSE(g.AutoRotPaused());
    // A speed kept through the pause would turn the view by about 10 degrees in this second, so an
    // angle of exactly 0 shows that it was dropped.
    room.loop.runFor(1);
    EXPECT_EQ(room.projector->angleXW, 0) << "leaving the pause starts nothing";
}

TEST(ChordGraphPanel, ViewButtonsCanHideEveryTesseractAndActiveOnlyShowsTheCurrentOneWithoutDisplacement) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    // T1 is the one tesseract shown at the start, so hiding it leaves the set empty. The panel
    // accepts that and does not force one to stay on.
    ChordGraphScene::Click(g.btnViewT1);
    EXPECT_TRUE(g.VisibleTesseracts().empty());
    EXPECT_TRUE(room.log.contains("[ViewToggle] T1 clicked → visible= | nodeRenderer=OK | edgeRenderer=OK"));
    EXPECT_EQ(Tint(g.btnViewT1), g.colorViewHidden);
    EXPECT_EQ(g.btnViewT1->GetComponentInChildren<engine::ui::TextBase>(true)->color, g.colorViewTextHidden);
    room.loop.step();
    // An edge counts as hidden when its line is disabled or when it has no points. Either is
    // enough, so the check fails just for an enabled line that has points.
    for (const std::string& key : room.lattice->EdgeKeys())
        ASSERT_FALSE(room.lattice->EdgeLine(key)->enabled() && room.lattice->EdgeLine(key)->positionCount() > 0) << key;

    // The toggle overrides the empty set left by the click above and shows the current tesseract.
    // Switching it off again does not bring the empty set back but shows T1, T2 and T3, with
    // displacement on.
    g.tglViewActiveOnly->setIsOn(true);
    EXPECT_EQ(g.VisibleTesseracts(), std::set<std::string>{"T1"});
    EXPECT_FALSE(room.projector->useDisplacement);
    g.tglViewActiveOnly->setIsOn(false);
    EXPECT_EQ(g.VisibleTesseracts(), (std::set<std::string>{"T1", "T2", "T3"}));
    EXPECT_TRUE(room.projector->useDisplacement);
    EXPECT_EQ(Tint(g.btnViewT3), g.colorViewActual);

    // The level-alpha slider is usable while a level surface is on.
    ChordGraphScene::Click(g.btnOcta);
    EXPECT_TRUE(room.lattice->showOcta);
    EXPECT_TRUE(g.sldLevelAlpha->interactable());
    EXPECT_EQ(Tint(g.btnOcta), g.colorNavActive);
    // Two surfaces are on after this click. Switching one off must leave the slider usable, so its
    // state has to come from both surfaces and not from the last click. It locks once the second
    // is off too.
    ChordGraphScene::Click(g.btnUpperTetra);
    ChordGraphScene::Click(g.btnOcta);
    EXPECT_TRUE(g.sldLevelAlpha->interactable());
    ChordGraphScene::Click(g.btnUpperTetra);
    EXPECT_FALSE(g.sldLevelAlpha->interactable());
    EXPECT_EQ(Tint(g.btnUpperTetra), g.colorNavInactive);
}

TEST(ChordGraphPanel, TopSetAndDefaultViewStopARunningAutopilotWithoutFiringItsToggleAgain) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    g.tglAutopilot->Toggle();
    ASSERT_TRUE(room.pilot->IsActive());
    int fired = 0;
    // The listener is added after the first switch-on, so it counts later changes only. The
    // presets clear IsOn without raising the event, which is why the count is still 0 after the
    // autopilot has stopped.
    g.tglAutopilot->onValueChanged.AddListener([&](bool) { ++fired; });
    // A value that neither preset uses: the default view leaves 40 standing, while the Top set
    // further down writes 12 over it.
    g.sldRotationSpeed->setValue(40);
    // The quark top level is on at the start, so this click switches it off. That gives the
    // default view something to restore, seen in the button's tint.
    ChordGraphScene::Click(g.btnQuarksTop);
    ChordGraphScene::Click(g.btnDefaultView);
    EXPECT_FALSE(room.pilot->IsActive());
    EXPECT_FALSE(g.tglAutopilot->IsOn);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(room.projector->angleYW, 0);
    EXPECT_FLOAT_EQ(room.projector->projectionFactor, 3);
    EXPECT_FLOAT_EQ(g.sldRotationSpeed->value(), 40) << "the default view keeps the figures' spin";
    EXPECT_EQ(Tint(g.btnQuarksTop), g.colorNavActive) << "the quark levels are all shown again";

    g.tglAutopilot->Toggle();
    ASSERT_TRUE(room.pilot->IsActive());
    // Starts a spin so that the Top set has one to stop. Without this press the speed of 0 checked
    // below would hold anyway.
    room.Press(Key::C);
    ChordGraphScene::Click(g.btnTopSet);
    EXPECT_FALSE(room.pilot->IsActive());
    EXPECT_FALSE(g.tglAutopilot->IsOn);
    EXPECT_EQ(fired, 1) << "only the hand's own switch-on";
    EXPECT_EQ(g.AutoRotXSpeed(), 0);
    EXPECT_FLOAT_EQ(room.projector->angleYW, 142);
    EXPECT_FLOAT_EQ(g.sldRotationSpeed->value(), 12);
}

TEST(ChordGraphPanel, AutopilotTabSwitchesTheAutopilotAndItsSelectionMode) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    EXPECT_EQ(TextOf(g.txtSelectionMode), "Random");
    // On means Alternate and off, the state at the start, means Random. The mode is read from the
    // manager itself, so a label that changed alone would not pass.
    g.tglSelectionMode->setIsOn(true);
    EXPECT_EQ(AutopilotManager::Instance()->ActiveSelectionMode(), AutopilotManager::SelectionMode::Alternate);
    EXPECT_EQ(TextOf(g.txtSelectionMode), "Alternate");
    g.tglAutopilot->Toggle();
    EXPECT_TRUE(room.pilot->IsActive());
    // The panel is hidden from outside and one frame is run. A caller cannot keep it hidden with
    // SetActive, because the GUI switches it on again.
    g.panelAutopilot->SetActive(false);
    room.loop.step();
    EXPECT_TRUE(g.panelAutopilot->activeSelf()) << "kept shown every frame";
    g.tglAutopilot->Toggle();
    EXPECT_FALSE(room.pilot->IsActive());
}

TEST(ChordGraphPanel, ArpeggioButtonsAndSpeedSetTheChordEngineAndEveryRatePassesTheConstraint) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    ShepardTonePlayer& player = *ShepardTonePlayer::Instance;
    ChordGraphScene::Click(g.btnArpOff);
    EXPECT_EQ(player.arpeggioPlayMode, ShepardTonePlayer::ArpeggioPlayMode::Off);
    EXPECT_EQ(TextOf(g.txtArpMode), "Off");
    EXPECT_EQ(Tint(g.btnArpOff), g.colorNavActive);
    EXPECT_EQ(Tint(g.btnArpOnce), g.colorNavInactive);
    ChordGraphScene::Click(g.btnArpOnce);
    EXPECT_EQ(TextOf(g.txtArpMode), "Once");
    // The two ends of the slider. The middle speed, 1/16, is the one the room starts with and the
    // one the reset button below brings back from 1/32.
    const std::array<std::tuple<float, ShepardTonePlayer::ArpeggioSubdivision, const char*>, 2> speeds{
        {{0, ShepardTonePlayer::ArpeggioSubdivision::Eighth, "1/8"},
         {2, ShepardTonePlayer::ArpeggioSubdivision::ThirtySecond, "1/32"}}};
    for (const auto& [v, sub, label] : speeds) {
        g.sldArpeggioSpeed->setValue(v);
        EXPECT_EQ(player.arpeggioSubdivision, sub);
        EXPECT_EQ(TextOf(g.txtArpeggioSpeed), label);
        for (int r = 0; r < 4; ++r) {
            // The rates are taken by number, 0 to 3, so one added beyond 3 would not be tried
            // here. An empty feedback text means that the rate was accepted.
            AutopilotManager::Instance()->SetRate(static_cast<AutopilotManager::AutopilotRate>(r));
            EXPECT_EQ(TextOf(g.txtConstraintFeedback), "") << "rate " << r << " at " << label;
        }
    }
    ChordGraphScene::Click(g.btnResetArpeggioSpeed);
    EXPECT_EQ(player.arpeggioSubdivision, ShepardTonePlayer::ArpeggioSubdivision::Sixteenth);
    EXPECT_EQ(TextOf(g.txtArpeggioSpeed), "1/16");
}

TEST(ChordGraphPanel, AFailedConstraintShowsRedForTwoSecondsThenFadesAndASecondFailureRestartsIt) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    engine::ui::TextBase& t = *g.txtConstraintFeedback;
    // The message is raised directly, since the rates tried in the test above pass the constraint
    // and give none.
    g.ShowConstraintFeedback("Rate too fast for arpeggio");
    room.loop.step();
    EXPECT_EQ(t.text, "Rate too fast for arpeggio");
    EXPECT_EQ(t.color, Color(1, 0, 0, 1));
    room.loop.runFor(1.5);
    // Comes 1.5 s into the first message's two seconds. Had the first timer gone on, the text
    // would be fading or gone by the next check; full red there shows that the count began anew.
    g.ShowConstraintFeedback("Rate too fast for arpeggio");
    room.loop.runFor(1.5);
    EXPECT_EQ(t.color, Color(1, 0, 0, 1)) << "3 s after the first, 1.5 s after the second";
    // Now 2.5 s after the second failure, half a second into the fade. The 0.6 s below bring it to
    // 3.1 s, when the text is cleared and its colour is back to opaque white, not left
    // transparent.
    room.loop.runFor(1.0);
    EXPECT_LT(t.color.a, 1.0f) << "fading";
    EXPECT_GT(t.color.a, 0.0f);
    EXPECT_EQ(t.text, "Rate too fast for arpeggio");
    room.loop.runFor(0.6);
    EXPECT_EQ(t.text, "");
    EXPECT_EQ(t.color, Color(1, 1, 1, 1));
}

TEST(ChordGraphPanel, LabelModesNameTheChordAndInModeNoneTheDirectionsFollowTheNeighbours) {
    ChordGraphScene room;
    HyperVoskGUI& g = *room.gui;
    const TetraquarkNode& cdim = *room.Current();
    ChordGraphScene::Click(g.btnLabelFull);
    EXPECT_EQ(TextOf(g.txtCurrentChord), cdim.full);
    EXPECT_EQ(room.renderer->labelMode, TetraquarkRenderer::LabelMode::Full);
    ChordGraphScene::Click(g.btnLabelChordName);
    EXPECT_EQ(TextOf(g.txtCurrentChord), cdim.chordName);
    ChordGraphScene::Click(g.btnLabelNone);
    EXPECT_EQ(TextOf(g.txtCurrentChord), "");
    EXPECT_EQ(TextOf(g.lblXPlus), "");
    // In this mode the labels are empty, so the button's state cannot be taken from the label
    // text. It has to come from the chord's neighbours, or the panel could not be used to move.
    EXPECT_TRUE(g.btnXPlus->interactable()) << "a neighbour lies that way";
    EXPECT_FALSE(g.btnXMinus->interactable());
    ChordGraphScene::Click(g.btnXPlus);
    // A click only starts the move; the navigator's current chord is read once it has settled.
    room.Settle();
    EXPECT_EQ(room.nav->CurrentNodeId, "D#m7b5");
}

// The panel with none of its controls, renderers or autopilot: every step that needs one is
// skipped, and a voice with no way up or down clicks and moves nothing.
TEST(HyperVoskGUI, WithoutAnyControlItRunsAndAVoiceWithNeitherWayClicks) {
    using namespace graphtest;
    const std::string set = DataSet({
        NodeJson("Hub", {0, 3, 6, 9}, {{"T1", {-1, -1, -1, -1}, R"({"X+":"Up"})"}}),
        NodeJson("Up", {1, 3, 6, 9}, {{"T1", {1, -1, -1, -1}, R"({"X-":"Hub"})"}}),
    });
    // Filled in by the callback while the room is being built, so it may be used only after Room
    // has been constructed.
    HyperVoskGUI* gui = nullptr;
    Room room({.dataSet = set, .navigator = true, .extra = [&](Room&) {
                   gui = engine::GameObject::Create("Panel")->AddComponent<HyperVoskGUI>();
               }});
    ASSERT_EQ(room.nav->CurrentNodeId, "Hub");
    gui->RefreshAll();
    gui->ApplyTopSet();
    gui->ToggleViewTesseract("T2");
    EXPECT_EQ(gui->VisibleTesseracts(), (std::set<std::string>{"T1", "T2"}));
    // Hub links to Up by X+ alone. W therefore has neither way: the call returns false, counts an
    // error click and starts no move, whereas X below succeeds.
    EXPECT_FALSE(gui->VoiceButtonNavigate("W+", "W-"));
    EXPECT_EQ(gui->ErrorClicks(), 1);
    EXPECT_FALSE(room.nav->IsMoving);
    EXPECT_FALSE(gui->CycleTesseractSwitch()) << "a chord in one tesseract only";
    EXPECT_TRUE(gui->VoiceButtonNavigate("X+", "X-"));
    room.Settle();
    EXPECT_EQ(room.nav->CurrentNodeId, "Up");
    gui->MRotXWP();
    room.loop.runFor(0.5);
    // Half a second at 10 degrees a second gives 5. The tolerance is a little more than one
    // frame's turn of about 0.17 degrees. The Top set's 28 is not part of the sum: with no sliders
    // to carry it, ApplyTopSet left this angle at 0.
    EXPECT_NEAR(room.projector->angleXW, 5, 0.2f) << "the spin falls back to the projector's instance";
}

TEST(ChordGraphPanel, TheFollowerStaysOnItsChordThroughAChangeOfView) {
    ChordGraphScene room;
    // Measures anew at each call and looks the chord up by its current id, so both positions are
    // those of the present frame.
    auto at = [&] {
        return glm::distance(room.nav->Follower()->transform()->position(),
                             room.renderer->GetNodeGO(room.nav->CurrentNodeId)->transform()->position());
    };
    EXPECT_LT(at(), 1e-3f);
    ChordGraphScene::Click(room.gui->btnDefaultView);
    // The projector announces a change while a frame runs, so frames must pass before the chord
    // and its follower stand at their new places.
    room.loop.step(2);
    EXPECT_LT(at(), 1e-3f) << "after the default view";
    room.gui->MRotXWP();
    room.loop.runFor(0.5);
    EXPECT_LT(at(), 1e-3f) << "while the view spins";
}
