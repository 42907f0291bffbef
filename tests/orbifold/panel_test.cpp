// The Orbifold control panel, built as the room builds it, in small rooms.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "frame/panels/room_menu.hpp"
#include "room_fixture.hpp"
#include "rooms/orbifold/orbifold_gui_scene.hpp"

using namespace museum;
using orbifold_test::Room;
using orbifold_test::RoomOptions;
using orbifold_test::SmallDataSet;

namespace {

// A test room with the panel built inside it. The panel is created during the room's own scene
// set-up, so gui is filled in by the time the constructor returns.
struct PanelRoom {
    OrbifoldGUI* gui = nullptr;
    std::unique_ptr<Room> room;

    explicit PanelRoom(RoomOptions o = {}, std::function<void()> before = {}) {
        auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-panel-" + std::to_string(::getpid()));
        // An empty directory for each room: several tests depend on whether a settings file
        // exists.
        std::filesystem::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        // Kept aside because o.extra is replaced on the next line, and the replacement still has
        // to run the caller's own set-up.
        auto extra = o.extra;
        // Captures this to hand back the panel, so a PanelRoom must stay where it was constructed.
        o.extra = [this, extra, before](Room& r) {
            if (extra) extra(r);
            // Runs before the panel exists, which lets a test put a settings file in place for it
            // to find.
            if (before) before();
            RoomMenu menu = BuildRoomMenu();
            OrbifoldPanelParts parts;
            parts.renderer = r.renderer;
            parts.autopilot = r.pilot;
            gui = BuildOrbifoldPanel(menu, parts);
        };
        room = std::make_unique<Room>(o, 3);
    }
    engine::TestLoop& loop() { return room->loop; }
};

std::string TextOf(const engine::Ref<engine::ui::TextBase>& t) { return t ? t->text : "<none>"; }

engine::Color Tint(const engine::Ref<engine::ui::Button>& b) {
    return b->GetComponent<engine::ui::Image>()->color;
}

// Raises the button's event directly, without a pointer. It works on any page, open or not, and
// does not test whether the button can be reached.
void Click(const engine::Ref<engine::ui::Button>& b) { b->onClick.Invoke(); }

}  // namespace

// The panel must come up without a renderer: no error or exception in the log, and every value
// showing its default.
TEST(OrbifoldPanel, StartsWithoutARendererShowingManhattanAndNoChords) {
    // Set up before the room, so that messages from building and starting the panel are caught as
    // well.
    engine::LogCapture log;
    RoomOptions o;
    o.renderer = false;
    PanelRoom p(o);
    OrbifoldGUI& g = *p.gui;
    EXPECT_TRUE(log.messages(engine::LogType::Error).empty());
    EXPECT_TRUE(log.messages(engine::LogType::Exception).empty());
    EXPECT_EQ(g.CurrentMetric(), DistanceMetric::Manhattan);
    EXPECT_EQ(TextOf(g.txtMetric), "Manhattan");
    EXPECT_EQ(Tint(g.btnMetricManhattan), g.colorNavActive);
    EXPECT_EQ(Tint(g.btnMetricOptimal), g.colorNavInactive);
    // The count of shown chords comes from the renderer, so without one it is 0.
    EXPECT_EQ(TextOf(g.txtFilterCount), "0");
    EXPECT_EQ(g.CurrentVisualType(), VisualType::OnlyPyramids);
    EXPECT_EQ(Tint(g.btnVisualTypePyramids), g.visualTypeActiveColor);
    EXPECT_EQ(TextOf(g.txtRotationSpeed), "15°/s");
    EXPECT_EQ(TextOf(g.txtArpeggioSpeed), "1/16");
    EXPECT_EQ(TextOf(g.txtNCNLabel), "12");
    EXPECT_EQ(TextOf(g.txtWorldScale), "2.00");
    EXPECT_EQ(TextOf(g.txtTextSizeVal), "0.3");  // 0.25 with one decimal, half away from zero
    EXPECT_FALSE(g.GetScalePitchClasses().has_value());
    EXPECT_EQ(g.CurrentScaleName(), "Chromatic");
    // In the chromatic start state no scale is chosen. The chord filter is then dimmed to 0.4 and
    // lets the pointer through, while the scale filter can be used.
    EXPECT_FALSE(g.panelChordFilter->interactable);
    EXPECT_FLOAT_EQ(g.panelChordFilter->alpha, 0.4f);
    EXPECT_FALSE(g.panelChordFilter->blocksRaycasts);
    EXPECT_TRUE(g.panelScaleFilter->interactable);

    // The label counts, "all" for every chord; steps out of range count as the nearest end.
    const std::vector<std::pair<float, std::string>> steps{{6, "all"}, {5, "48"}, {0, "0"}, {3, "8"}};
    // The slider holds a step, not a count: step 3 stands for 8 labels and step 5 for 48. It
    // starts at 12, and each value here differs from the one before, so a change is reported every
    // time.
    for (const auto& [v, shown] : steps) {
        g.sldNCNLabel->setValue(v);
        EXPECT_EQ(TextOf(g.txtNCNLabel), shown) << v;
    }
    // Below the first step the count is that of step 0, and above the last the text is that of
    // step 6.
    EXPECT_EQ(OrbifoldGUI::LabelCountOfStep(-2), 0);
    EXPECT_EQ(OrbifoldGUI::LabelCountText(9), "all");

    // Starting the panel left the autopilot settings file alone.
    EXPECT_FALSE(std::filesystem::exists(AutopilotManager::SettingsPath()));
    p.loop().step(2);
    // Checked again after two frames, in case something in the first updates had written the file.
    EXPECT_FALSE(std::filesystem::exists(AutopilotManager::SettingsPath()));
}

TEST(OrbifoldPanel, DisplayControlsReachTheRendererAndTheSphereReleaseReappliesTheFigureSize) {
    PanelRoom p;
    OrbifoldGUI& g = *p.gui;
    OrbifoldRenderer& r = *p.room->renderer;
    // The slider reads 15 degrees a second while the figures stand still, until it moves.
    EXPECT_EQ(TextOf(g.txtRotationSpeed), "15°/s");
    // The caption and the renderer differ on purpose at the start: the text shows the slider's
    // position, which is passed on only when it changes.
    EXPECT_EQ(r.rotationSpeed, 0);
    g.sldRotationSpeed->setValue(40);
    EXPECT_EQ(r.rotationSpeed, 40);
    EXPECT_EQ(r.AutoLabelCount(), 12);
    EXPECT_EQ(r.sphereRadius, 0.7f);
    EXPECT_EQ(r.tetraRadius, 0.5f);

    // Lets rebuilds from the start-up finish first, so that the count below measures the release
    // alone.
    p.loop().step(2);
    const int rebuilds = r.PyramidRebuildCount();
    engine::ui::PointerEventData up(engine::ui::EventSystem::current());
    // Calls the release handler without moving the slider. No change of value is reported, so a
    // rebuild can only come from the release itself.
    g.sldSphereRadius->GetComponent<engine::ui::EventTrigger>()->OnPointerUp(up);
    p.loop().step(2);
    EXPECT_EQ(r.PyramidRebuildCount(), rebuilds + 1) << "the same value is applied again, once";

    Click(g.btnMetricOptimal);
    EXPECT_EQ(r.CurrentMetric(), DistanceMetric::OptimalMatching);
    EXPECT_EQ(TextOf(g.txtMetric), "Optimal Matched");
    EXPECT_EQ(Tint(g.btnMetricOptimal), g.colorNavActive);
    Click(g.btnVisualTypeTetraquarks);
    EXPECT_EQ(r.CurrentVisualType(), VisualType::OnlyTetraquarks);
    EXPECT_EQ(Tint(g.btnVisualTypeTetraquarks), g.visualTypeActiveColor);
    EXPECT_EQ(Tint(g.btnVisualTypePyramids), g.visualTypeInactiveColor);
    g.tglShowNodes->setIsOn(false);
    // The switch turns off the renderer's whole object. It is put back on before the checks that
    // follow.
    EXPECT_FALSE(r.gameObject()->activeSelf());
    g.tglShowNodes->setIsOn(true);
    g.tglHoverLabels->setIsOn(false);
    EXPECT_FALSE(r.HoverLabelEnabled);
    EXPECT_EQ(TextOf(g.txtFilterCount), std::to_string(r.ActiveChordCount()));
    // The number of ways to choose four notes from twelve pitch classes with repeats and without
    // order: 15 * 14 * 13 * 12 / 24 = 1365. With no filter set, all of them count.
    EXPECT_EQ(r.ActiveChordCount(), 1365);
}

// Fixes the order in which listeners learn of a new limit and what they can read from the renderer
// at that moment.
TEST(OrbifoldPanel, RedundancyWritesTellEveryoneInOrderAlsoWhenUnchanged) {
    PanelRoom p;
    OrbifoldGUI& g = *p.gui;
    EXPECT_EQ(g.RedundancyMax(), 4) << "the redundancy row's start sets no limit";
    std::vector<std::string> seen;
    // Each entry records the renderer's value at the time of the event, which shows whether the
    // renderer had been updated yet.
    g.OnRedundancyChanged().add([&] { seen.push_back("redundancy " + std::to_string(p.room->renderer->_redundancyMax)); });
    g.OnFilterChanged.add([&] { seen.push_back("filter " + std::to_string(p.room->renderer->_redundancyMax)); });
    g.SetRedundancyMax(2);
    g.SetRedundancyMax(2);
    // The redundancy event comes before the renderer changes and so still reads 4; the filter
    // event comes after and reads 2. The second write sets the same value, yet both events are
    // raised again.
    const std::vector<std::string> expected{"redundancy 4", "filter 2", "redundancy 2", "filter 2"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g.RedundancyMax(), 2);
}

TEST(OrbifoldPanel, PreviewsNameTheMovesAndFollowTheDisplayMode) {
    RoomOptions o;
    // The start chord, one voice-4 step down and one voice-1 step up from it.
    o.dataSet = SmallDataSet({{0, 4, 7, 11}, {0, 4, 7, 10}, {1, 4, 7, 11}});
    // Three chords in all, so nearly every move leads nowhere and the few valid ones are known in
    // advance. Their ids follow the order given: 0, 1, 2.
    PanelRoom p(o);
    OrbifoldGUI& g = *p.gui;
    OrbifoldNavigator& nav = *p.room->nav;
    ASSERT_EQ(nav.CurrentStateId, 0);
    const std::array<engine::Ref<engine::ui::Button>*, 8> buttons{&g.btnN1Minus, &g.btnN1Plus, &g.btnN2Minus, &g.btnN2Plus,
                                                                  &g.btnN3Minus, &g.btnN3Plus, &g.btnN4Minus, &g.btnN4Plus};
    const std::array<engine::Ref<engine::ui::TextBase>*, 8> labels{&g.lblN1Minus, &g.lblN1Plus, &g.lblN2Minus, &g.lblN2Plus,
                                                                   &g.lblN3Minus, &g.lblN3Plus, &g.lblN4Minus, &g.lblN4Plus};
    // Collects the eight captions and checks on the way that a button can be pressed and is tinted
    // active exactly when its caption is not empty.
    auto previews = [&] {
        std::vector<std::string> out;
        for (int k = 0; k < 8; ++k) {
            out.push_back(TextOf(*labels[k]));
            const bool on = !out.back().empty();
            EXPECT_EQ((*buttons[k])->interactable(), on) << k;
            EXPECT_EQ(Tint(*buttons[k]), on ? g.colorNavActive : g.colorNavInactive) << k;
        }
        return out;
    };
    EXPECT_EQ(TextOf(g.txtCurrentState), "s0");
    // The order is down then up for each voice: the second entry is voice 1 up, which gives state
    // 2, and the seventh is voice 4 down, which gives state 1.
    EXPECT_EQ(previews(), (std::vector<std::string>{"", "s2", "", "", "", "", "s1", ""}));
    // The markers of 0, 4, 7, 11: white keys, 20 units apart.
    const std::array<engine::Ref<engine::ui::RectTransform>*, 4> markers{&g.pianoVoice1, &g.pianoVoice2, &g.pianoVoice3, &g.pianoVoice4};
    // The markers stand 20 units apart for each semitone: 4 is at 80, 7 at 140 and 11 at 220.
    const std::array<float, 4> xs{0, 80, 140, 220};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ((*markers[k])->anchoredPosition().x, xs[k]) << k;
        EXPECT_EQ((*markers[k])->anchoredPosition().y, -20) << k;
    }

    Click(g.btnDisplayNone);
    EXPECT_EQ(TextOf(g.txtCurrentState), "");
    // With names switched off the captions are empty, and by the check inside previews the buttons
    // are then inactive too, even where a move exists.
    EXPECT_EQ(previews(), std::vector<std::string>(8, ""));
    Click(g.btnDisplayChordName);
    EXPECT_EQ(TextOf(g.txtCurrentState), OrbifoldDatabase::GetChordName(p.room->db->GetState(0)));
    // Back to the simple names, since the captions after the move are compared in that form.
    Click(g.btnDisplaySimple);

    // A move button moves; the previews then name the new chord's neighbours.
    Click(g.btnN1Plus);
    p.room->Settle();
    EXPECT_EQ(nav.CurrentStateId, 2);
    EXPECT_EQ(TextOf(g.txtCurrentState), "s2");
    // From state 2 only the way back exists in this data set, voice 1 down to state 0.
    EXPECT_EQ(previews(), (std::vector<std::string>{"s0", "", "", "", "", "", "", ""}));
    // C sharp is a black key: its marker sits above the line.
    EXPECT_EQ((*markers[0])->anchoredPosition(), engine::Vector2(20, 5));
}

TEST(OrbifoldPanel, TheDiminishedButtonGoesToZeroThreeSixNineOnce) {
    PanelRoom p;
    OrbifoldGUI& g = *p.gui;
    OrbifoldNavigator& nav = *p.room->nav;
    Click(g.btnC0);
    // The button only starts a glide; the chord is reached after Settle.
    ASSERT_TRUE(nav.IsMoving);
    p.room->Settle();
    EXPECT_EQ(p.room->db->GetState(nav.CurrentStateId)->notes, (std::vector<int>{0, 3, 6, 9}));
    Click(g.btnC0);
    // The target equals the current chord, so no move begins.
    EXPECT_FALSE(nav.IsMoving) << "already there";
    // Notes in any order and octave find the same chord.
    Click(g.btnN1Plus);
    // Moves off the diminished chord first, as otherwise the next call would have nothing to do.
    p.room->Settle();
    // Reduced to one octave these are 9, 6, 3 and 0. The -6 has to wrap upwards to 6, and the four
    // then need sorting to match the stored chord.
    const std::array<int, 4> spread{21, -6, 15, 12};
    g.NavigateToNotes(spread);
    p.room->Settle();
    EXPECT_EQ(p.room->db->GetState(nav.CurrentStateId)->notes, (std::vector<int>{0, 3, 6, 9}));
}

TEST(OrbifoldPanel, EveryArpeggioSpeedFitsEveryRateAndTheButtonsSetTheEngine) {
    PanelRoom p;
    OrbifoldGUI& g = *p.gui;
    ShepardTonePlayer& player = *p.room->player;
    using Rate = AutopilotManager::AutopilotRate;
    // Steps per note times subdivision is 96 in each row: 12 * 8, 6 * 16 and 3 * 32. Indexes
    // outside 0 to 2 fall back to the middle row, sixteenths.
    const std::array<std::tuple<int, int, int, const char*>, 5> table{
        {{0, 12, 8, "1/8"}, {1, 6, 16, "1/16"}, {2, 3, 32, "1/32"}, {-1, 6, 16, "1/16"}, {3, 6, 16, "1/16"}}};
    for (const auto& [i, steps, sub, text] : table) {
        EXPECT_EQ(OrbifoldGUI::ArpeggioStepsPerNote(i), steps) << i;
        EXPECT_EQ(OrbifoldGUI::IndexToSubdivision(i), sub) << i;
        EXPECT_EQ(OrbifoldGUI::SubdivisionLabel(i), text) << i;
    }
    // Tries each of the three speeds under each of the four rates, since neither setting may
    // restrict the other.
    for (Rate rate : {Rate::OncePerLoop, Rate::OncePerBar, Rate::TwicePerBar, Rate::ThreePerLoop}) {
        AutopilotManager::Instance()->SetRate(rate);
        for (int i = 0; i < 3; ++i) {
            g.sldArpeggioSpeed->setValue(static_cast<float>(i));
            EXPECT_EQ(static_cast<int>(player.arpeggioSubdivision), OrbifoldGUI::IndexToSubdivision(i));
            EXPECT_EQ(TextOf(g.txtArpeggioSpeed), OrbifoldGUI::SubdivisionLabel(i));
        }
        p.loop().step();
        // An empty message and no running fade show that no combination was refused.
        EXPECT_EQ(TextOf(g.txtConstraintFeedback), "") << static_cast<int>(rate);
        EXPECT_FALSE(g._constraintFadeRoutine.running());
    }
    // The loop above ends on 1/32, so the reset has a real change to make.
    Click(g.btnResetArpeggioSpeed);
    EXPECT_EQ(player.arpeggioSubdivision, ShepardTonePlayer::ArpeggioSubdivision::Sixteenth);

    EXPECT_EQ(TextOf(g.txtArpMode), "Off");
    EXPECT_EQ(Tint(g.btnArpOff), g.colorNavActive);
    Click(g.btnArpOnce);
    EXPECT_EQ(player.arpeggioPlayMode, ShepardTonePlayer::ArpeggioPlayMode::Once);
    EXPECT_EQ(TextOf(g.txtArpMode), "Once");
    EXPECT_EQ(Tint(g.btnArpOnce), g.colorNavActive);
    EXPECT_EQ(Tint(g.btnArpOff), g.colorNavInactive);
}

// Starts from a stored settings file and checks that showing its values in the controls does not
// write it again.
TEST(OrbifoldPanel, AutopilotControlsAndTheSelectionSwitchSetFromTheSettingsWithoutWritingThem) {
    RoomOptions o;
    o.autopilot = true;
    PanelRoom p(o, [] {
        // Settings of an earlier run: alternate selection.
        std::filesystem::create_directories(std::filesystem::path(AutopilotManager::SettingsPath()).parent_path());
        engine::File::WriteAllText(AutopilotManager::SettingsPath(), R"({"selectionMode":1})");
    });
    OrbifoldGUI& g = *p.gui;
    OrbifoldAutopilot& pilot = *p.room->pilot;
    AutopilotManager& settings = *AutopilotManager::Instance();
    // Read as raw text, so that even a rewrite with the same meaning but another layout would be
    // noticed.
    const auto before = engine::File::ReadAllText(AutopilotManager::SettingsPath());
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(settings.ActiveSelectionMode(), AutopilotManager::SelectionMode::Alternate);
    // On stands for alternate selection and off for random. The switch takes its position from the
    // file.
    EXPECT_TRUE(g.tglSelectionMode->IsOn);
    EXPECT_EQ(TextOf(g.txtSelectionMode), "Alternate");
    EXPECT_EQ(engine::File::ReadAllText(AutopilotManager::SettingsPath()), before);

    g.tglSelectionMode->Toggle();
    EXPECT_EQ(settings.ActiveSelectionMode(), AutopilotManager::SelectionMode::Random);
    EXPECT_EQ(TextOf(g.txtSelectionMode), "Random");

    // The autopilot reaches the redundancy limit through the panel, so building the panel has to
    // connect the two.
    EXPECT_EQ(pilot.redundancyTarget.get(), &g);
    Click(g.btnAutopilotCycleVisible);
    EXPECT_EQ(pilot.mode, OrbifoldAutopilot::AutopilotMode::CycleVisibleStates);
    Click(g.btnAutopilotRandomFiltered);
    EXPECT_EQ(pilot.mode, OrbifoldAutopilot::AutopilotMode::OneVoiceRandom);
    g.tglAutopilot->Toggle();
    EXPECT_TRUE(pilot.IsActive());
    g.tglAutopilot->Toggle();
    EXPECT_FALSE(pilot.IsActive());
}

// The panel listens to objects that live longer than it does. Each connection has to end with it,
// or a later event would call into a destroyed object.
TEST(OrbifoldPanel, ADestroyedPanelLeavesNoListenerBehind) {
    PanelRoom p;
    OrbifoldGUI* g = p.gui;
    OrbifoldNavigator& nav = *p.room->nav;
    LayoutManager& layouts = *LayoutManager::Instance;
    AutopilotManager& settings = *AutopilotManager::Instance();
    // Counted while the panel is alive. Other listeners are in these lists as well, so only the
    // differences are checked below.
    const std::size_t states = nav.OnStateChanged.size(), changes = layouts.OnLayoutChanged.size(),
                      rates = settings.OnRateChanged.size();
    // The controls are fetched first, because the panel must not be read after it is destroyed.
    engine::Ref<engine::ui::Button> move = g->btnN1Plus;
    engine::Ref<engine::ui::Slider> spin = g->sldRotationSpeed;
    engine::Ref<MyToggle> selection = g->tglSelectionMode;
    engine::Destroy(g);
    // The destruction has taken effect after this step; only then are the lists compared.
    p.loop().step();
    EXPECT_EQ(nav.OnStateChanged.size(), states - 1);
    // The panel held four layout listeners, but one each for the state and the rate.
    EXPECT_EQ(layouts.OnLayoutChanged.size(), changes - 4);
    EXPECT_EQ(settings.OnRateChanged.size(), rates - 1);
    // The controls outlive it and do nothing of its own any more.
    spin->setValue(90);
    // The slider still moves to 90, but nothing passes the value on, so the renderer keeps its
    // starting speed.
    EXPECT_EQ(p.room->renderer->rotationSpeed, 0);
    selection->Toggle();
    // Random is the starting mode, and the switch no longer reaches the settings to change it.
    EXPECT_EQ(settings.ActiveSelectionMode(), AutopilotManager::SelectionMode::Random);
    move->onClick.Invoke();
    EXPECT_FALSE(nav.IsMoving);
    // Raises the events the panel used to listen to, now that it is gone.
    settings.SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
    layouts.SwitchTo(LayoutManager::LayoutType::RingRadial);
    // Runs on for two and a half seconds, so that anything delayed or spread over frames also gets
    // its turn without the panel.
    p.loop().runFor(2.5);
}
