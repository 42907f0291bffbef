// The control panel in the room as the museum builds it, used in flat mode with the mouse
// through the laser module: moves, the autopilot and its rate, and what the menu looks like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include <string>
#include <fstream>

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/room_scenes.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "services/autopilot/autopilot_buttons.hpp"
#include "services/autopilot/progression_logger.hpp"
#include "services/music/shepard_tone_player.hpp"
#include "support/run_zelm.hpp"

using namespace museum;
using namespace engine;

namespace {

// Prepares the whole room in flat mode and offers helpers that work the panel the way a user does,
// by moving and pressing the mouse over its controls. Each test calls Start itself, so that audio,
// a log capture or a render system can be put in place before the room is built.
class PanelRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the removal stops
        // settings of an earlier run from changing the starting state.
        auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-panel-room-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Application::setPersistentDataPath(dir.string());
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        InstallLaserInput();
        Vodavi::guiAttached = true;
    }
    void Start() {
        roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
        loop.start(1);
        loop.step(5);
        // Looked up only after several frames, when the scene has been built and its components
        // have started.
        gui = FindObjectOfType<OrbifoldGUI>();
        ASSERT_NE(gui, nullptr);
        nav = OrbifoldNavigator::Instance;
        ASSERT_NE(nav, nullptr);
    }
    Vector2 ScreenCenter(GameObject* go) {
        auto c = ui::RectTransform::Of(go)->GetWorldCorners();
        // The corners 0 and 2 lie opposite each other, so their midpoint is the centre of the
        // control, whatever its pivot is.
        const Vector3 s = Camera::main()->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
        return {s.x, s.y};
    }
    // Move, press and release each get a frame of their own. Set within one frame, the input
    // module could not see the pointer arrive or the button change.
    void Click(GameObject* go) {
        ScriptedInput::MouseMove(ScreenCenter(go));
        loop.step();
        ScriptedInput::MouseDown(MouseButton::Left);
        loop.step();
        ScriptedInput::MouseUp(MouseButton::Left);
        loop.step();
    }
    void Click(Component* c) { Click(c->gameObject()); }
    void OpenTab(const std::string& name) {
        // Tab and page are found by name: Chords means the object TabList/Chords and the page
        // TabPanel/Contents/ChordsTab. Renaming either in the scene breaks this helper.
        Transform* tab = gui->transform()->Find("TabList/" + name);
        ASSERT_NE(tab, nullptr) << name;
        Click(tab->gameObject());
        ASSERT_TRUE(gui->transform()->Find("TabPanel/Contents/" + name + "Tab")->gameObject()->activeInHierarchy());
    }
    const OrbifoldState* Current() const { return OrbifoldDatabase::Instance->GetState(nav->CurrentStateId); }
    // Voices count from 0 here, so the button N2 is voice 1. A move that is not possible gives the
    // empty string, just as its caption is empty.
    std::string PreviewOf(int voice, int delta) const {
        const OrbifoldMoveResult m = nav->EvaluateMove(voice, delta);
        return m.valid ? gui->StateLabel(OrbifoldDatabase::Instance->GetState(m.targetStateId)) : "";
    }
    // Steps until `moves` more chords were logged by the autopilot; their ticks.
    std::vector<int> Ticks(OrbifoldAutopilot& pilot, int moves) {
        std::vector<int> ticks;
        // The sequence number is static and may already have counted up, so only changes from this
        // value on are taken as new moves.
        int seq = OrbifoldAutopilot::AutopilotLogSeq;
        // Gives up after 1800 frames, thirty seconds at 1/60, and returns what it has. Callers
        // therefore check the number of ticks before they index into them.
        for (int frame = 0; frame < 60 * 30 && static_cast<int>(ticks.size()) < moves; ++frame) {
            loop.step();
            if (OrbifoldAutopilot::AutopilotLogSeq != seq) {
                seq = OrbifoldAutopilot::AutopilotLogSeq;
                ticks.push_back(pilot.AbsoluteSub());
            }
        }
        return ticks;
    }

    TestLoop loop{1.0f / 60};
    OrbifoldGUI* gui = nullptr;
    OrbifoldNavigator* nav = nullptr;
};

}  // namespace

TEST_F(PanelRoomTest, AMoveButtonGlidesToItsPreviewAndSoundsIt) {
    // With the offline output the test draws the sound itself, block by block, and can measure it.
    AudioSystem& audio = AudioSystem::Install(AudioOutput::Offline);
    Start();
    EXPECT_EQ(gui->RedundancyMax(), RedundancyFilterButtonGroup::k_NoLimit) << "the room starts without a limit";
    EXPECT_EQ(OrbifoldRenderer::Instance->_redundancyMax, RedundancyFilterButtonGroup::k_NoLimit);
    EXPECT_NE(gui->miniOstrelState.get(), nullptr);
    OpenTab("Chords");
    auto peak = [&] {
        // Each call draws a further block from the output and returns its largest absolute sample.
        // Calls whose result is dropped just keep the sound moving along with the frames.
        std::vector<float> block = audio.Render(800);
        float m = 0;
        for (float s : block) m = std::max(m, std::abs(s));
        return m;
    };
    peak();
    // Copied before the click, because the captions are rewritten for the new chord once the move
    // is done.
    const std::string preview = gui->lblN2Plus->text;
    ASSERT_FALSE(preview.empty());
    ASSERT_EQ(preview, PreviewOf(1, +1));
    EXPECT_EQ(gui->txtCurrentState->text, gui->StateLabel(Current()));
    Click(gui->btnN2Plus.get());
    EXPECT_TRUE(nav->IsMoving);
    // Allows the glide at most 120 frames, two seconds, so a move that never ends fails below
    // instead of hanging the test.
    for (int i = 0; i < 120 && nav->IsMoving; ++i) {
        loop.step();
        peak();
    }
    ASSERT_FALSE(nav->IsMoving);
    EXPECT_EQ(gui->StateLabel(Current()), preview);
    EXPECT_EQ(gui->txtCurrentState->text, preview);
    loop.step();
    // A low threshold that tells a sounding chord from silence and says nothing about its
    // loudness.
    EXPECT_GT(peak(), 0.01f);
    // The previews name the new chord's neighbours.
    EXPECT_EQ(gui->lblN2Minus->text, PreviewOf(1, -1));
    EXPECT_EQ(gui->lblN1Plus->text, PreviewOf(0, +1));
    EXPECT_FALSE(gui->lblN2Minus->text.empty());
}

// Measures the autopilot in ticks of its own clock rather than in frames, so the expected
// distances are exact.
TEST_F(PanelRoomTest, TheAutopilotSwitchStartsLoggedMovesAndARateButtonRespacesThem) {
    AudioSystem::Install(AudioOutput::NullStepped);
    LogCapture log;
    Start();
    auto* pilot = FindObjectOfType<OrbifoldAutopilot>();
    ASSERT_NE(pilot, nullptr);
    OpenTab("Autopilot");
    auto* rate = gui->GetComponent<RateButtonGroup>();
    ASSERT_NE(rate, nullptr);
    // The rate is chosen before the autopilot is switched on, so that the first moves already
    // follow it.
    Click(rate->btnOncePerBar.get());
    EXPECT_EQ(AutopilotManager::Instance()->ActiveRate(), AutopilotManager::AutopilotRate::OncePerBar);
    Click(gui->tglAutopilot.get());
    ASSERT_TRUE(pilot->IsActive());
    const std::vector<int> bars = Ticks(*pilot, 3);
    ASSERT_EQ(bars.size(), 3u);
    // A loop has 192 ticks and a bar 96, so once per bar means two moves in a loop, the first of
    // them at a multiple of 192.
    EXPECT_EQ(bars[0] % 192, 0) << "the first move on a loop start";
    EXPECT_EQ(bars[1] - bars[0], 96);
    EXPECT_EQ(bars[2] - bars[1], 96);
    Click(rate->btnTwicePerBar.get());
    const std::vector<int> halves = Ticks(*pilot, 3);
    ASSERT_EQ(halves.size(), 3u);
    EXPECT_EQ(halves[2] - halves[1], 48);
    // Twice per bar leaves 48 ticks between moves. Only distances within the new rate are
    // compared, not the one across the change.
    EXPECT_EQ(halves[1] - halves[0], 48);

    std::ifstream in(ProgressionLogger::Instance->CurrentFile());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // One header line and at least the six moves waited for above.
    ASSERT_GE(lines.size(), 7u);
    // The header names the settings at the start of the run: once per bar is every half loop,
    // hence 1/2loop, although the rate has changed since.
    EXPECT_EQ(lines[0], "Scale Mode, Chromatic, redundancy 4, selection Random, rate 1/2loop");
    EXPECT_GE(log.count("[Autopilot] CHORD seq="), 6);
    Click(gui->tglAutopilot.get());
    EXPECT_FALSE(pilot->IsActive());
}

// ZELM_KEEP_RENDERS=1 keeps the pictures of the four tabs.
TEST_F(PanelRoomTest, TheTabsShowTheirControlsOnTheScreen) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    // Skipped on machines that cannot create an off-screen context. The check uses the raw
    // pointer, which stays valid after the engine takes over ownership.
    if (render->isNull()) GTEST_SKIP() << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    Start();
    for (const char* tab : {"Chords", "Display", "Filter", "Autopilot"}) {
        OpenTab(tab);
        loop.step();
        Bitmap img = render->captureScreen();
        if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(std::string("orbifold_panel_") + tab + ".png");
        // The bright pixels of button captions and values inside the menu's page.
        auto c = ui::RectTransform::Of(gui->transform()->Find("TabPanel")->gameObject())->GetWorldCorners();
        // Opposite corners of the page, projected to the screen, bound the pixels to scan.
        const Vector3 lo = Camera::main()->WorldToScreenPoint(c[0]), hi = Camera::main()->WorldToScreenPoint(c[2]);
        int bright = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                // Screen positions count y from the bottom and picture rows from the top, so in a
                // picture 720 high, y = 0 is row 719.
                const Color32 p = img.at(x, img.height - 1 - y);
                // Near-white in all three channels, which picks out text and leaves coloured or
                // dim areas aside.
                if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
            }
        // A floor for text being present at all, not a measure of the layout.
        EXPECT_GT(bright, 300) << tab;
    }
    // Every value beside a slider reads something from the start, also those whose slider
    // starts where it already stood.
    for (auto* t : {&gui->txtAngleXW, &gui->txtAngleYW, &gui->txtAngleZW, &gui->txtProjectionFactor,
                    &gui->txtWorldScale, &gui->txtSphereRadius, &gui->txtTetraRadius, &gui->txtRotationSpeed,
                    &gui->txtFollowerSize, &gui->txtNCNLabel, &gui->txtNCNTetra, &gui->txtNCNPyra,
                    &gui->txtTextSizeVal, &gui->txtArpeggioSpeed})
        if (*t) EXPECT_FALSE((*t)->text.empty()) << (*t)->gameObject()->name();
}

// The museum binary in flat mode: the menu in the screen's corner takes the mouse.
TEST(PanelRoomApp, AHeadlessRunClicksTheChordsTabAndAMoveButton) {
    const auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-panel-app-" + std::to_string(getpid()));
    // Starts the program on an empty data directory, so no saved settings change what it shows.
    std::filesystem::remove_all(dir);
    const auto script = std::filesystem::temp_directory_path() / ("zelm-orbifold-panel-click-" + std::to_string(getpid()) + ".txt");
    // Frames 10 to 12 click the tab and 20 to 22 a button on its page, with frames between for the
    // page to open. The positions are pixels of the menu as laid out now, so a change of layout
    // needs new numbers. The temporary stream closes at the end of this statement, so the file is
    // complete before the program reads it.
    std::ofstream(script) << "frame 10 mouse move 315 444\nframe 11 mouse down left\nframe 12 mouse up left\n"
                             "frame 20 mouse move 286 268\nframe 21 mouse down left\nframe 22 mouse up left\n";
    auto r = testsupport::RunZelm("--headless --scene 1 --frames 30 --data " + dir.string() + " --input-script " +
                                  script.string());
    EXPECT_EQ(r.code, 0) << r.output;
    // The log names what was hit, which shows that the fixed positions still meet the intended
    // controls.
    EXPECT_TRUE(r.has("EXECUTING CLICK ON: Chords")) << r.output;
    EXPECT_TRUE(r.has("EXECUTING CLICK ON: N2Plus")) << r.output;
}
