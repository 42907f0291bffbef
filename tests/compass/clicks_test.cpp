// Clicks on the circle as they sound and as the pointer makes them: the organ note of a
// click, cut and restarted by the next one, and the mouse bridge that clicks the first quark
// a held press reaches, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "compass_fixture.hpp"
#include "engine/audio/mix_engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "rooms/compass/compass_raycast_bridge.hpp"

using namespace museum;
using namespace compass_test;
namespace si = engine::ScriptedInput;

namespace {

// One frame, then its sound: the left channel of the block, from where what the frame started
// is first heard, at the clips' level.
std::vector<float> Frame(engine::TestLoop& loop) {
    loop.step();
    const std::vector<float> stereo = engine::AudioSystem::Get().Render(kBlock);
    std::vector<float> left;
    for (int i = Latency(); i < kBlock; ++i) left.push_back(AtClipLevel(stereo[static_cast<std::size_t>(2 * i)]));
    return left;
}

// A note cut in a frame fades out over this many samples of the block.
const std::size_t kFade = static_cast<std::size_t>(std::lround(engine::audio_detail::MixEngine::kFadeSeconds * kRate));

// Whether the block still sounds once a stop made in its frame has faded out.
bool Sounds(const std::vector<float>& block) {
    return std::any_of(block.begin() + static_cast<std::ptrdiff_t>(kFade), block.end(),
                       [](float v) { return std::abs(v) > 1e-5f; });
}

engine::Vector2 OnScreen(const engine::Vector3& world) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

TEST(CompassClicks, ARepeatedOrganClickRestartsTheNoteWhichEndsAQuarterSecondAfterTheLast) {
    Circle c({}, engine::AudioOutput::Offline);
    for (int pc = 0; pc < 12; ++pc) c.controller()->organClips[static_cast<std::size_t>(pc)] = RampClip("organ", 0.5f, 2);
    Frame(c.loop);
    c.click(3);
    std::vector<float> block = Frame(c.loop);
    ASSERT_TRUE(Sounds(block));
    const float firstStart = block[kFade];
    // 0.1 s later (between frames 6 and 7) the second click.
    for (int i = 0; i < 5; ++i) block = Frame(c.loop);
    const float before = block.back();
    c.click(3);
    block = Frame(c.loop);
    // Once the cut note has faded, the new one sounds from its start.
    EXPECT_LT(block[kFade], before * 0.6f) << "the note did not start again";
    EXPECT_NEAR(block[kFade], firstStart, 1e-3f);
    // The first click's stop was cancelled: the frames up to 0.25 s after the second click
    // sound (15 of them at 1/64 s), and the frame that reaches 0.25 s stops the note.
    int audible = 1;
    for (int i = 0; i < 30; ++i) audible += Sounds(Frame(c.loop));
    EXPECT_EQ(audible, 15);
    EXPECT_FALSE(c.controller()->organSource->isPlaying());
}

TEST(CompassClicks, HarpNotesOverlapAndPitchClassesBeyondTheClipsPlayNothing) {
    Circle c({}, engine::AudioOutput::Offline);
    for (int pc = 0; pc < 12; ++pc) c.controller()->harpClips[static_cast<std::size_t>(pc)] = LevelClip("harp", 0.1f, 1);
    Frame(c.loop);
    c.controller()->PlayClick(2);
    c.controller()->PlayClick(7);
    c.controller()->PlayClick(12);
    c.controller()->PlayClick(-1);
    c.controller()->PlayClickOrgan(12);
    EXPECT_NEAR(Frame(c.loop)[10], 0.2f, 1e-4f);   // two notes at once
    // Hovering is silent.
    c.controller()->harpClips.clear();
    c.quark(2)->OnRaycastEnter();
    for (int i = 0; i < 70; ++i) Frame(c.loop);
    EXPECT_FALSE(Sounds(Frame(c.loop)));
}

TEST(CompassClicks, APressThatStartsBesideTheCircleClicksTheFirstQuarkItReachesOnce) {
    Room room;
    engine::LogCapture log;
    auto* bridge = CompassRaycastBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    const engine::Vector2 centre = OnScreen(room.controller()->quarkRing->position());
    const engine::Vector2 three = OnScreen(room.quark(3)->transform()->position());
    const engine::Vector2 four = OnScreen(room.quark(4)->transform()->position());
    si::MouseMove(centre);
    room.loop.step(2);
    EXPECT_EQ(bridge->LastQuark(), nullptr);
    EXPECT_TRUE(bridge->HasPointer());
    // Over empty space the pointer lies along the mouse ray at the fallback distance.
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(centre);
    EXPECT_LT(engine::Distance(bridge->PointerWorldPos(), ray.origin + ray.direction * 8.0f), 1e-3f);

    si::MouseDown(engine::MouseButton::Left);
    room.loop.step(2);
    EXPECT_EQ(room.gis()->State(), 0);
    for (int i = 1; i <= 10; ++i) {   // a sweep from the centre to quark 3, then on to 4
        si::MouseMove(centre + (three - centre) * (i / 10.0f));
        room.loop.step();
    }
    EXPECT_EQ(bridge->LastQuark(), room.quark(3));
    EXPECT_EQ(room.gis()->State(), 1);
    EXPECT_EQ(room.gis()->QuarkA.get(), room.quark(3));
    for (int i = 1; i <= 10; ++i) {
        si::MouseMove(three + (four - three) * (i / 10.0f));
        room.loop.step();
    }
    EXPECT_EQ(bridge->LastQuark(), room.quark(4));
    EXPECT_EQ(room.gis()->State(), 1);
    EXPECT_FALSE(room.quark(3)->IsHovered());
    EXPECT_TRUE(room.quark(4)->IsHovered());
    // Let go and press again: now quark 4 is b.
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    EXPECT_EQ(room.gis()->State(), 2);
    EXPECT_EQ(log.count("[Compass] Click on Quark_03 (pc=3, pilot=GIS)"), 1);
    EXPECT_EQ(log.count("[Compass] Click on Quark_04 (pc=4, pilot=GIS)"), 1);
}

TEST(CompassClicks, APointerOnTheMenuReachesNoQuarkBehindIt) {
    Room room;
    auto* bridge = CompassRaycastBridge::Instance();
    // Quark 3 moved behind the attached menu in the screen's bottom-left corner.
    const engine::Vector2 onMenu{300, 200};
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(onMenu);
    room.quark(3)->transform()->setPosition(ray.origin + ray.direction * 15.0f);
    room.loop.step();
    si::MouseMove(onMenu);
    room.loop.step(2);
    EXPECT_EQ(bridge->LastQuark(), nullptr);
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step(2);
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    EXPECT_EQ(room.gis()->State(), 0);
    // Away from the menu the same press reaches a quark.
    si::MouseMove(OnScreen(room.quark(4)->transform()->position()));
    room.loop.step(2);
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    EXPECT_EQ(room.gis()->State(), 1);
}
