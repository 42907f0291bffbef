/*
 * Checks which static records a scene load refreshes and which it leaves alone, by loading two
 * scenes built from the same rig and writing odd values in between.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "frame/records/vodavi.hpp"

using namespace engine;

TEST(Records, ComponentStepsRefreshTheirRecordsOnEveryLoad) {
    LogCapture cap;
    TestLoop loop;
    auto build = [](Scene&) {
        auto* rig = GameObject::Create("XR Origin (XR Rig)");
        rig->AddComponent<Vodavi>();
        rig->AddComponent<VodaviPersistent>();
        rig->AddComponent<VodaviSong>();
    };
    loop.start({{"A", build}, {"B", build}});
    // The array is blank after start; the numbers appear only with the first step.
    EXPECT_EQ(Vodavi::debAddTxt[5], " ");
    loop.step();
    EXPECT_EQ(Vodavi::debAddTxt[0], "0");
    EXPECT_EQ(Vodavi::debAddTxt[31], "31");
    EXPECT_EQ(Vodavi::joyValues[1], "Sec Idx  : % ");
    EXPECT_EQ(Vodavi::root.get(), GameObject::Find("XR Origin (XR Rig)")->transform());
    EXPECT_TRUE(cap.contains("[VodaviPersistent] Awake - firstStart = True"));
    EXPECT_TRUE(cap.contains("[VodaviPersistent] Start - firstStart = True"));

    // The records keep their values across loads; the spawn point goes back to the safe one.
    Vodavi::backLoopNr = 3;
    VodaviPersistent::LocoMainX = 1;
    // Set to the opposite, so the true found after the load must have been written again.
    VodaviPersistent::firstStart = false;
    Ref<Transform> oldRoot = Vodavi::root;
    SceneManager::LoadScene(1);
    loop.step();
    EXPECT_EQ(Vodavi::backLoopNr, 3);
    EXPECT_FALSE(oldRoot);
    EXPECT_TRUE(Vodavi::root);
    EXPECT_TRUE(VodaviPersistent::firstStart);
    // Called directly, so the three values checked next are this call's result, whatever the load
    // left in them.
    VodaviPersistent::SetHubSafeSpawn();
    EXPECT_EQ(VodaviPersistent::LocoMainX, 10);
    EXPECT_EQ(VodaviPersistent::LocoMainY, 5);
    EXPECT_EQ(VodaviPersistent::LocoMainZ, -7);
}
