#include <gtest/gtest.h>

#include "app/build_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "frame/records/vodavi.hpp"

// Walks between the hub and the rooms of the museum's build list.
using namespace engine;
using namespace museum;

TEST(BaseLocomotion, EscapeInARoomBringsTheHubAtTheSafeSpawnTwoSecondsLater) {
    TestLoop loop;
    LogCapture log;
    InputDevices::Install();
    loop.start(BuildList(), 3);
    loop.step(5);
    // As if the visitor had come in through a door: its marker is the stored position.
    VodaviPersistent::LocoMainX = 42;
    VodaviPersistent::LocoMainY = 6;
    VodaviPersistent::LocoMainZ = 7;
    ScriptedInput::KeyDown(Key::Escape);
    loop.step();
    ScriptedInput::KeyUp(Key::Escape);
    const float pressed = Time::time();
    loop.step(30);
    // Pressed again while the return is pending: nothing new.
    ScriptedInput::KeyDown(Key::Escape);
    loop.step();
    ScriptedInput::KeyUp(Key::Escape);
    EXPECT_EQ(log.count("Escape pressed - returning to main menu"), 1);
    EXPECT_EQ(log.count("Returning to main menu in 2 seconds..."), 1);
    ASSERT_TRUE(loop.runUntil([] { return Vodavi::InHub(); }, 400));
    EXPECT_NEAR(Time::time() - pressed, 2.0f, 0.05f);
    EXPECT_TRUE(log.contains("Returning to main menu after delay"));
    loop.step(2);
    GameObject* rig = GameObject::Find("XR Origin (XR Rig)");
    ASSERT_NE(rig, nullptr);
    const Vector3 p = rig->transform()->position();
    EXPECT_NEAR(p.x, 10, 0.05f);
    EXPECT_NEAR(p.z, -7, 0.05f);
    EXPECT_LE(p.y, 5.0f);
    EXPECT_GT(p.y, 3.9f);
}
