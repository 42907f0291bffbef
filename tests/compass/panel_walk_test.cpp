// The room's panel used with the mouse as a visitor does, with the sound captured: the
// Pilot tab, the well-formed pilot, a root and a generator clicked on the circle, steps
// added with "+", the chain heard note by note on the harp, then flipped and heard downward.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "compass_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "rooms/compass/compass_gui.hpp"

using namespace museum;
using namespace compass_test;
namespace si = engine::ScriptedInput;

namespace {

struct Walk : Room {
    std::vector<std::pair<int, int>> onsets;   // (frame, pitch class) of every harp note heard
    int frame = 0;
    Walk() : Room(engine::AudioOutput::Offline) {
        controller()->organClips.clear();
        for (int pc = 0; pc < 12; ++pc)
            controller()->harpClips[static_cast<std::size_t>(pc)] =
                LevelClip("harp" + std::to_string(pc), 0.01f * static_cast<float>(pc + 1), 0.008f);
        listen();
    }
    void listen() {
        const float level = FirstHeard(engine::AudioSystem::Get().Render(kBlock));
        if (level > 0) onsets.push_back({frame, static_cast<int>(std::lround(level / 0.01f)) - 1});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.step();
            ++frame;
            listen();
        }
    }
    // A left click at a point of the screen (origin bottom left).
    void clickAt(engine::Vector2 at) {
        si::MouseMove(at);
        frames(2);
        si::MouseDown(engine::MouseButton::Left);
        frames(1);
        si::MouseUp(engine::MouseButton::Left);
        frames(2);
    }
    engine::Vector2 onScreen(int pc) const {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(quark(pc)->transform()->position());
        return {p.x, p.y};
    }
    std::vector<int> heardSince(std::size_t from) const {
        std::vector<int> pcs;
        for (std::size_t i = from; i < onsets.size(); ++i) pcs.push_back(onsets[i].second);
        return pcs;
    }
};

}  // namespace

TEST(CompassPanelWalk, AChainBuiltOnThePanelIsHeardInStackingOrderAndDownwardOnceFlipped) {
    Walk w;
    engine::LogCapture log;
    // The attached menu in the screen's bottom-left corner: the Pilot tab, then the pilot's button.
    w.clickAt({429, 384});
    w.clickAt({250, 347});
    ASSERT_EQ(w.controller()->activePilot(), CompassController::PilotMode::WellFormed);
    w.clickAt(w.onScreen(0));
    w.clickAt(w.onScreen(7));
    WellFormedSelector* wf = WellFormedSelector::Instance();
    ASSERT_EQ(wf->Generator(), 7);
    for (int i = 0; i < 5; ++i) w.clickAt({558, 206});   // "+"
    ASSERT_EQ(wf->StackCount(), 6);
    // The last "+" plays the whole chain at one note a second (each half a second after the clef
    // sets off); the requests before it were cut before their first note.
    EXPECT_TRUE(w.onsets.empty());
    const std::size_t chainFrom = w.onsets.size();
    w.frames(7 * 64);
    EXPECT_EQ(w.heardSince(chainFrom), (std::vector<int>{0, 7, 2, 9, 4, 11, 6}));
    for (std::size_t i = chainFrom + 1; i < w.onsets.size(); ++i)
        EXPECT_EQ(w.onsets[i].first - w.onsets[i - 1].first, 64);

    const std::size_t flipFrom = w.onsets.size();
    w.clickAt({213, 201});   // Flip
    w.frames(7 * 64);
    EXPECT_EQ(w.heardSince(flipFrom), (std::vector<int>{0, 5, 10, 3, 8, 1, 6}));
    EXPECT_FALSE(wf->DirectionUp());
    EXPECT_TRUE(log.contains("EXECUTING CLICK ON: CommonReverse"));
    EXPECT_EQ(engine::FindObjectOfType<CompassGUI>()->reverseButtonLabel->text, "pilF");
}
