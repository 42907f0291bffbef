// The ring widget's pointer bridge: ball names, and the mouse in flat mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "ostrel_fixture.hpp"
#include "rooms/orbifold/ostrel_raycast_bridge.hpp"

using engine::Vector3;
using Orbifold::OstrelRaycastBridge;
using ostrel_test::Ostrel;

// A name counts only when it is the prefix Ball_ or GrayBall_, in that exact case, followed by
// nothing but digits that make a number from 0 to 11. Anything else gives -1, so a label or a
// stray object under the pointer is not taken for a ball.
TEST(OstrelRaycastBridge, ReadsThePitchClassFromABallsName) {
    struct Case {
        const char* name;
        int pc;
    };
    const Case cases[] = {{"Ball_7", 7},      {"GrayBall_11", 11}, {"Ball_12", -1}, {"Ball_", -1},
                          {"Ball_x", -1},     {"Ball_7a", -1},     {"Ball_-1", -1}, {"Label_3", -1},
                          {"7", -1},          {"", -1},            {"Ball_0", 0},   {"ball_3", -1}};
    for (const Case& c : cases) EXPECT_EQ(OstrelRaycastBridge::PitchClassFromBallName(c.name), c.pc) << c.name;
}

// Drives the bridge through scripted mouse input: hover follows the pointer on every frame, while
// a click belongs to the moment of the press.
TEST(OstrelRaycastBridge, SweepingWithTheLeftButtonHeldClicksOnlyTheFirstBall) {
    OstrelRaycastBridge* bridge = nullptr;
    engine::Camera* cam = nullptr;
    Ostrel o({.position = {0, 0, 10},
              .before =
                  [](Orbifold::MiniOstrel& w) {
                      // Without fitting, the radius of 2 is used as given, which keeps the ring in
                      // view of a camera at the origin with the widget 10 units away.
                      w.autoFitToPanel = false;
                      w.radius = 2;
                      w.ballScale = 0.6f;
                      w.contentDepth = 0;
                  },
              .extra =
                  [&] {
                      engine::InputDevices::Install();
                      engine::GameObject* eye = engine::GameObject::Create("Main Camera");
                      cam = eye->AddComponent<engine::Camera>();
                      bridge = eye->AddComponent<OstrelRaycastBridge>();
                  }});
    // The widget pointer comes from the finished fixture, so the bridge is wired up after the
    // first frame has run.
    bridge->miniOstrel = o.w;
    bridge->ostrelLayer = engine::LayerMask::GetMask({"OstrelBalls"});
    std::vector<int> clicks;
    o.w->OnRootSelected.add([&](int pc) { clicks.push_back(pc); });
    // Projects the ball to the screen and steps once, since the bridge only sees the new mouse
    // position on the next frame.
    auto aim = [&](int pc) {
        const Vector3 s = cam->WorldToScreenPoint(o.Ball(pc)->transform()->position());
        engine::ScriptedInput::MouseMove({s.x, s.y});
        o.loop.step();
    };
    auto aimAtNothing = [&] {
        engine::ScriptedInput::MouseMove({1, 1});
        o.loop.step();
    };

    aim(3);
    EXPECT_EQ(o.w->HoveredBall(), 3);
    EXPECT_FLOAT_EQ(o.BallScale(3), 0.6f * 1.3f);
    engine::ScriptedInput::MouseDown(engine::MouseButton::Left);
    o.loop.step();
    EXPECT_EQ(clicks, std::vector<int>{3});  // at the press
    // The button stays down from here on: passing over 4, 5, empty space and 6 moves the hover but
    // adds no click.
    aim(4);
    aim(5);
    aimAtNothing();
    aim(6);
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_EQ(o.w->HoveredBall(), 6);
    EXPECT_FLOAT_EQ(o.BallScale(3), 0.6f);
    engine::ScriptedInput::MouseUp(engine::MouseButton::Left);
    o.loop.step();
    // Only a fresh press after the release clicks again, now on ball 6 where the pointer rests.
    engine::ScriptedInput::MouseDown(engine::MouseButton::Left);
    o.loop.step();
    EXPECT_EQ(clicks, (std::vector<int>{3, 6}));
    engine::ScriptedInput::MouseUp(engine::MouseButton::Left);

    // The right button is not the ring's button; a grey ball answers for its pitch class.
    auto set = std::make_shared<std::vector<bool>>(12, true);
    (*set)[9] = false;
    // Leaves 9 out of the scale, so its grey ball takes the place of the coloured one and must be
    // hit instead.
    o.w->SetScaleSet(set);
    aim(0);
    engine::ScriptedInput::MouseDown(engine::MouseButton::Right);
    o.loop.step();
    EXPECT_EQ(clicks.size(), 2u);
    engine::ScriptedInput::MouseUp(engine::MouseButton::Right);
    const Vector3 g = cam->WorldToScreenPoint(o.w->GrayBall(9)->transform()->position());
    engine::ScriptedInput::MouseMove({g.x, g.y});
    o.loop.step();
    EXPECT_EQ(bridge->LastHitPc(), 9);
    aimAtNothing();
    EXPECT_EQ(bridge->LastHitPc(), -1);
    EXPECT_EQ(o.w->HoveredBall(), -1);
}
