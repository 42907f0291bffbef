/*
 * Checks the base locomotion that each rig carries: its height and floor limits, its cycling
 * through the scenes and its overlay key. The tests move the rig or call an operation, step the
 * loop and then read the position, the active scene or the log. Scene indices come from the order
 * of the fifteen entries, and the flags in Vodavi and VodaviPersistent are statics that outlive a
 * scene, so a test sets those it depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/records/vodavi.hpp"

using namespace engine;
using namespace museum;

namespace {

// Fifteen plain scenes, each with one rig carrying the base locomotion.
std::vector<SceneEntry> PlainScenes() {
    // The position in this list is the build index, so S0 to S14 can be loaded as 0 to 14.
    std::vector<SceneEntry> list;
    for (int i = 0; i < 15; ++i)
        list.push_back({"S" + std::to_string(i), [](Scene&) {
                            GameObject::Create("Rig")->AddComponent<BaseVRLocomotion>();
                        }});
    return list;
}

// Looks the component up at each call. Loading a scene replaces the rig, so a pointer kept from
// before the load must not be used.
BaseVRLocomotion* Loco() { return FindObjectOfType<BaseVRLocomotion>(); }

}  // namespace

TEST(BaseLocomotion, RespawnsOutsideTheHeightsAndClampsToTheRectangle) {
    TestLoop loop;
    loop.start(PlainScenes());
    loop.step();
    struct Case { Vector3 at; bool anchor; Vector3 want; };
    const Vector3 anchorAt{3, 2, 1};
    // The height limits themselves are still allowed: -10 and 100 stay, -10.01 and 100.01 respawn.
    // The anchor replaces the default point (0, 44, 12) when there is one. Sideways the rig is
    // clamped to ±24 and keeps its height, so (30, 7, -30) becomes (24, 7, -24).
    const Case cases[] = {
        {{1, -10.01f, 2}, false, {0, 44, 12}},
        {{1, 100.01f, 2}, false, {0, 44, 12}},
        {{1, -10.0f, 2}, false, {1, -10.0f, 2}},
        {{1, 100.0f, 2}, false, {1, 100.0f, 2}},
        {{1, -50, 2}, true, anchorAt},
        {{30, 7, -30}, false, {24, 7, -24}},
        {{-25, 7, 24}, false, {-24, 7, 24}},
    };
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->setPosition(anchorAt);
    for (const auto& c : cases) {
        BaseVRLocomotion* loco = Loco();
        loco->respawnAnchor = c.anchor ? anchor->transform() : nullptr;
        loco->transform()->setPosition(c.at);
        loop.step();
        const Vector3 p = loco->transform()->position();
        EXPECT_NEAR(p.x, c.want.x, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_NEAR(p.y, c.want.y, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_NEAR(p.z, c.want.z, 1e-4f) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST(BaseLocomotion, SceneCyclingSkipsWhatIsNotInTheList) {
    struct Case { int from, next, previous; };
    // From 6 the next is 8 and from 8 it is 10, so 7 and 9 are passed over. Starting from an index
    // that is not listed, such as 7 or 19, gives the same neighbours as 14: next 0, previous 13.
    for (auto c : {Case{14, 0, 13}, Case{0, 1, 14}, Case{7, 0, 13}, Case{6, 8, 5}, Case{8, 10, 6}, Case{19, 0, 13}}) {
        EXPECT_EQ(BaseVRLocomotion::NextSceneOf(c.from), c.next) << c.from;
        EXPECT_EQ(BaseVRLocomotion::PreviousSceneOf(c.from), c.previous) << c.from;
    }
    // The operations load that scene and say so; the hub position is left alone.
    TestLoop loop;
    LogCapture log;
    loop.start(PlainScenes(), 14);
    loop.step();
    // A marker value: if either scene change reset the stored hub position, the last check would
    // see it.
    VodaviPersistent::LocoMainX = 1;
    Loco()->GoToNextScene();
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_TRUE(log.contains("GoToNextScene: 14 -> 0"));
    Loco()->GoPreviousScene();
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 14);
    EXPECT_TRUE(log.contains("GoPreviousScene: 0 -> 14"));
    EXPECT_EQ(VodaviPersistent::LocoMainX, 1);
}

TEST(BaseLocomotion, TabTogglesTheOverlayInFlatMode) {
    TestLoop loop;
    LogCapture log;
    InputDevices::Install();
    loop.start(PlainScenes());
    loop.step();
    // Tab toggles the flag, so the static needs a known start value for the result to mean
    // anything.
    Vodavi::showDebug = false;
    ScriptedInput::KeyDown(Key::Tab);
    loop.step();
    ScriptedInput::KeyUp(Key::Tab);
    loop.step();
    EXPECT_TRUE(Vodavi::showDebug);
    EXPECT_TRUE(log.contains("Tab pressed- showDebug: True"));
}
