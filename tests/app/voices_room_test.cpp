// The Voices room as a visitor meets it: through the hub's door, three voices chosen on the
// panel, the voice keys, the chord walk switched on, and home by Escape.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "hub_fixture.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "rooms/voices/voices_navigator.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/progression_logger.hpp"

using namespace engine;
using namespace museum;
namespace si = engine::ScriptedInput;
using V = VodaviVoices;

namespace {

// Drives the museum frame by frame with scripted keys and clicks, then checks the shared voice
// records, the log and the progression file. The fixture sets up screen, input and UI before the
// test body starts the museum. The steps build on one another: three voices are chosen before
// their keys are tried, and the walk must be active before its file is watched for moves.
class VoicesVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
    }
    // Holds the key for one frame and lets two more pass after the release, so that calls in a
    // row, such as T, Y and U, arrive as separate presses.
    void Key(engine::Key k) {
        si::KeyDown(k);
        loop.step();
        si::KeyUp(k);
        loop.step(2);
    }
};

}  // namespace

TEST_F(VoicesVisit, FromTheHubThreeVoicesTheKeysTheChordWalkAndHome) {
    LogCapture log;
    startMuseum();
    loop.step(3);
    ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(10));
    loop.step(10);

    // Three free voices from the panel's Voices tab.
    Click("ItemVoices");
    V::nVoices = 1;
    Click("V3On");
    EXPECT_TRUE(log.contains("FVoices Clicked V3On"));
    EXPECT_EQ(V::nVoices, 3);
    EXPECT_EQ(V::nDim, 0);

    // Voices 1, 2 and 3 one scale step up.
    const std::array<int, 4> before = V::quadChordi;
    Key(engine::Key::T);
    Key(engine::Key::Y);
    Key(engine::Key::U);
    loop.step(40);
    for (int v = 0; v < 3; ++v) EXPECT_NE(V::quadChordi[v], before[v]) << "voice " << v + 1;
    EXPECT_EQ(V::quadChordi[3], before[3]);

    // The chord walk, from the Autopilot tab, twice a bar.
    AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
    Click("ItemAutopilot");
    Click("ChordAutopilot");
    auto* pilot = FindObjectOfType<VoicesAutopilot>();
    ASSERT_TRUE(pilot && pilot->IsActive());
    const std::string file = ProgressionLogger::GetOrCreate()->CurrentFile();
    std::vector<int> moveSubs;
    int lines = 0;
    for (int f = 0; f < 60 * 9; ++f) {
        loop.step();
        std::ifstream in(file);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        // The first lines to appear only set the baseline, so the header is not taken for a move.
        // After that, growth from 1 line to 2 records the pilot's position in that same frame.
        if (n > lines && lines > 0) moveSubs.push_back(pilot->AbsoluteSub());
        lines = n;
    }
    ASSERT_GE(moveSubs.size(), 3u) << "moves, with their lines in the progression file";
    // The grid has a slot every 48 subs and one sub of lateness is allowed: 96 and 97 pass, 98
    // leaves 2 and fails.
    for (int sub : moveSubs) EXPECT_LE(sub % 48, 1) << "on the grid of two moves a bar, at " << sub;
    // Growth is noted once a frame, so two lines written within one frame would also break this
    // equality.
    EXPECT_EQ(lines, static_cast<int>(moveSubs.size()) + 1) << "a header, then a line a move";

    Key(engine::Key::Escape);
    ASSERT_TRUE(loop.runUntil([] { return Vodavi::InHub(); }, 400));
}
