/*
 * Measures how each walker moves the visitor's rig by playing scripted keys, mouse and controller
 * input into a small floor scene. `Ground` builds that scene around one walker, and
 * `VelocityWithKeys` and `VrSpeed` hold the inputs, let the motion settle and take the distance
 * covered in 60 steps as metres per second. Devices are installed before `loop.start`, so the
 * walker finds them when its scene comes up. `SongPlayerFlags::tonnetzOnPath` and `Vodavi::guiON`
 * are static state, and the tests that change them set them back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/locomotion/loco_main_mini.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/locomotion/loco_theater.hpp"
#include "frame/locomotion/simple_locomotion.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/player_rig.hpp"
#include "frame/records/song_records.hpp"

using namespace engine;
using namespace museum;

namespace {

// A wide floor and the visitor's rig on it with the movement component `add` puts there.
SceneEntry Ground(std::function<void(GameObject*)> add) {
    // `add` is captured by copy because the lambda runs when the scene is loaded, after `Ground`
    // has returned.
    return {"Ground", [add](Scene&) {
                GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
                // One metre thick and centred at -0.5, so the walking surface is at y = 0. The
                // floor reaches 30 m each way, and the fastest run here, 9 m/s for 1.5 s, covers
                // about 13.5 m.
                floor->transform()->setPosition({0, -0.5f, 0});
                floor->transform()->setLocalScale({60, 1, 60});
                // The hub walkers start at the stored hub position unless it is all 0.
                VodaviPersistent::LocoMainX = VodaviPersistent::LocoMainY = VodaviPersistent::LocoMainZ = 0;
                PlayerRig rig = CreatePlayerRig({0, 0.01f, 0});
                add(rig.root);
            }};
}

// Looks the rig up by name on each call, so an object with exactly this name must exist in the
// scene. The position comes back by value and can be compared after later steps.
Vector3 RigPosition() { return GameObject::Find("XR Origin (XR Rig)")->transform()->position(); }

// The rig's velocity over one second once the keys have been held for half a second.
Vector3 VelocityWithKeys(TestLoop& loop, std::initializer_list<Key> keys) {
    // All keys go down before the next step, so a combination such as Up with Shift arrives as
    // one.
    for (Key k : keys) ScriptedInput::KeyDown(k);
    loop.step(30);
    const Vector3 from = RigPosition();
    loop.step(60);
    // 60 steps make one second, so the distance is the velocity as it stands: a z that grows by 3
    // means 3 m/s.
    const Vector3 v = RigPosition() - from;
    for (Key k : keys) ScriptedInput::KeyUp(k);
    // Half a second without keys lets the rig come to rest, so the next case does not begin with
    // leftover speed.
    loop.step(30);
    return v;
}

// `keys` only refers to the array behind its braces. Cases are therefore written inside the call
// that uses them, where those arrays last until the call returns.
struct KeyCase {
    std::initializer_list<Key> keys;
    Vector3 want;   // x sideways, y up, z forward, m/s
};

// Runs all cases in one scene, each starting where the last one ended; only differences in
// position are compared, so that does no harm.
void ExpectVelocities(TestLoop& loop, std::initializer_list<KeyCase> cases, const char* what) {
    for (const auto& c : cases) {
        const Vector3 v = VelocityWithKeys(loop, c.keys);
        EXPECT_NEAR(v.x, c.want.x, 0.08f) << what;
        EXPECT_NEAR(v.y, c.want.y, 0.08f) << what;
        EXPECT_NEAR(v.z, c.want.z, 0.08f) << what;
    }
}

// A diagonal at 3 m/s in total: 0.707 * 3 = 2.121 on each of the two axes.
constexpr float kDiag = 0.707f * 3;

}  // namespace

TEST(Variants, HubWalkerOnItsControllerWithArrowsShiftAndDiagonals) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({Ground([](GameObject* rig) { rig->AddComponent<LocoMainMini_v3>(); })});
    // The rig starts 1 cm above the floor. It must have landed before the measuring begins, or the
    // fall would show up in y.
    loop.step(30);
    EXPECT_NEAR(RigPosition().y, 0, 0.05f) << "landed on the floor";
    ExpectVelocities(loop,
                     {{{Key::UpArrow}, {0, 0, 3}},
                      {{Key::UpArrow, Key::RightArrow}, {kDiag, 0, kDiag}},
                      {{Key::DownArrow, Key::LeftShift}, {0, 0, -6}},
                      {{Key::LeftArrow, Key::RightShift}, {-6, 0, 0}},
                      {{Key::W}, {0, 0, 0}}},
                     "LocoMainMini_v3");
}

TEST(Variants, OlderHubWalkerMovesTheTransformAndIgnoresKeysOnTheTonnetzRide) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({Ground([](GameObject* rig) { rig->AddComponent<LocoMainMini_v2>(); })});
    loop.step(5);
    ExpectVelocities(loop, {{{Key::UpArrow}, {0, 0, 3}}, {{Key::UpArrow, Key::LeftShift}, {0, 0, 6}},
                            {{Key::UpArrow, Key::RightShift}, {0, 0, 3}}},
                     "LocoMainMini_v2");
    // Set while the scene is running, so the walker has to look at the flag during play and not
    // just when it starts.
    SongPlayerFlags::tonnetzOnPath = true;
    ExpectVelocities(loop, {{{Key::UpArrow}, {0, 0, 0}}}, "on the ride");
    SongPlayerFlags::tonnetzOnPath = false;
}

TEST(Variants, PlanetWalkerFliesWithPageUpAndDown) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({Ground([](GameObject* rig) { rig->AddComponent<LocoPlanetAll_v3>()->canFly = true; })});
    loop.step(5);
    // Climbing or sinking does not slow the walk: F12 with Up gives 3 m/s on both axes, about 4.24
    // in total.
    ExpectVelocities(loop, {{{Key::PageUp}, {0, 3, 0}}, {{Key::F12, Key::UpArrow}, {0, -3, 3}}}, "flying");
}

TEST(Variants, TheStandAloneWalkerTakesWasdAndLeavesDiagonalsUnscaled) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({Ground([](GameObject* rig) { rig->AddComponent<SimpleLocomotionV3>(); })});
    loop.step(5);
    // W with D gives the full 2 m/s on both axes, about 2.83 in total, where the hub walker would
    // keep to its single-key speed.
    ExpectVelocities(loop, {{{Key::W}, {0, 0, 2}}, {{Key::W, Key::D}, {2, 0, 2}}, {{Key::LeftArrow}, {-2, 0, 0}}},
                     "SimpleLocomotionV3");
}

TEST(Variants, TheaterWalksAtOneSpeedWhenFlatModeIsForced) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({Ground([](GameObject* rig) { rig->AddComponent<ZELM::Locomotion::LocoTheaterV4>(); })});
    ZELMInputSystem::ZELMInput::SetForcePC(true);
    loop.step(5);
    ExpectVelocities(loop, {{{Key::UpArrow, Key::LeftShift}, {0, 0, 3}}, {{Key::RightArrow, Key::UpArrow}, {kDiag, 0, kDiag}}},
                     "LocoTheaterV4");
}

// On the desktop the theater's turning stick is the mouse; an open menu keeps the view still
// unless the right button is held.
TEST(Variants, TheTheaterTurnsWithTheMouseOnTheDesktopOnlyWhenTheMenuAllowsIt) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({Ground([](GameObject* rig) { rig->AddComponent<ZELM::Locomotion::LocoTheaterV4>(); })});
    loop.step(5);
    // Returns the yaw after ten steps of mouse movement. The rig is first turned back to the
    // identity rotation (w comes first), so the calls do not add up and can run in any order.
    auto yawAfterMouse = [&](bool menuOpen, bool rightHeld) {
        Vodavi::guiON = menuOpen;
        Transform* rig = GameObject::Find("XR Origin (XR Rig)")->transform();
        rig->setRotation(Quaternion(1, 0, 0, 0));
        if (rightHeld) ScriptedInput::MouseDown(MouseButton::Right);
        for (int i = 0; i < 10; ++i) {
            // The movement is sent again before every step, 400 units in all.
            ScriptedInput::MouseDelta({40, 0});
            loop.step(1);
        }
        if (rightHeld) ScriptedInput::MouseUp(MouseButton::Right);
        loop.step(1);
        return EulerAngles(rig->rotation()).y;
    };
    EXPECT_NEAR(yawAfterMouse(true, false), 0, 1e-3f);
    EXPECT_GT(std::abs(yawAfterMouse(true, true)), 1.0f);
    EXPECT_GT(std::abs(yawAfterMouse(false, false)), 1.0f);
    Vodavi::guiON = false;
}

// Both index triggers and both sticks pushed forward for a second.
float VrSpeed(const std::function<void(GameObject*)>& add) {
    TestLoop loop;
    InputDevices::Install();
    xr::ScriptedXR::Install(1);
    // The scripted runtime is installed first, then the loader is initialised, then the subsystems
    // start. The check after them keeps a failed start from passing as a slow walk in flat mode.
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    EXPECT_TRUE(xr::XRSettings::enabled());
    loop.start({Ground(add)});
    auto hands = xr::ScriptedXR::AddControllers();
    loop.step(30);
    for (auto* hand : {hands.left, hands.right}) {
        xr::ScriptedXR::SetAxis(hand, "trigger", 1.0f);
        xr::ScriptedXR::SetStick(hand, "thumbstick", {0, 1});
    }
    loop.step(30);
    const Vector3 from = RigPosition();
    loop.step(60);
    const Vector3 v = RigPosition() - from;
    // Leaves out y and the direction, so only the speed over the ground counts.
    return std::hypot(v.x, v.z);
}

TEST(Variants, BothTriggersInVrGiveNineMetresASecondOnTheNewerWalkers) {
    EXPECT_NEAR(VrSpeed([](GameObject* r) { r->AddComponent<LocoMainMini_v3>(); }), 9, 0.1f);
}

TEST(Variants, BothTriggersInVrGiveNineMetresASecondWhenThePlanetWalkerWalks) {
    EXPECT_NEAR(VrSpeed([](GameObject* r) { r->AddComponent<LocoPlanetAll_v3>(); }), 9, 0.1f);
}

TEST(Variants, TheOlderHubWalkerReadsOnlyThePrimaryTrigger) {
    // The same pull on both triggers gives 6 here and 9 on the newer walkers, so the second
    // trigger must add nothing.
    EXPECT_NEAR(VrSpeed([](GameObject* r) { r->AddComponent<LocoMainMini_v2>(); }), 6, 0.1f);
}

// F9 and F8 go on round the scene cycle from every walker of the flat mode, the position lock
// of the fixed-view rooms included.
struct WalkerCase {
    const char* name;
    std::function<void(GameObject*)> add;
};

class SceneCycleKeys : public testing::TestWithParam<WalkerCase> {};

TEST_P(SceneCycleKeys, F9AndF8GoOnRoundTheCycle) {
    TestLoop loop;
    InputDevices::Install();
    // Fifteen copies of the same scene, starting at build index 6, so the index alone shows where
    // a key led.
    loop.start(std::vector<SceneEntry>(15, Ground(GetParam().add)), 6);
    loop.step(3);
    // The key is down for a single step, so it counts once; the three steps after it leave time
    // for the scene change before the index is read.
    auto press = [&](Key k) {
        ScriptedInput::KeyDown(k);
        loop.step();
        ScriptedInput::KeyUp(k);
        loop.step(3);
        return SceneManager::GetActiveScene().buildIndex();
    };
    // The cycle passes over index 7: F9 goes from 6 to 8, and F8 comes back from 8 to 6.
    EXPECT_EQ(press(Key::F9), 8);
    EXPECT_EQ(press(Key::F8), 6);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryWalker, SceneCycleKeys,
    testing::Values(WalkerCase{"LocoMainMini_v2", [](GameObject* r) { r->AddComponent<LocoMainMini_v2>(); }},
                    WalkerCase{"LocoMainMini_v3", [](GameObject* r) { r->AddComponent<LocoMainMini_v3>(); }},
                    WalkerCase{"LocoPlanetAllMini_v2",
                               [](GameObject* r) { r->AddComponent<LocoPlanetAllMini_v2>()->fixedPosition = true; }},
                    WalkerCase{"LocoPlanetAll_v3", [](GameObject* r) { r->AddComponent<LocoPlanetAll_v3>(); }},
                    WalkerCase{"LocoTheaterV4", [](GameObject* r) { r->AddComponent<ZELM::Locomotion::LocoTheaterV4>(); }},
                    WalkerCase{"SimpleLocomotionV3", [](GameObject* r) { r->AddComponent<SimpleLocomotionV3>(); }}),
    [](const testing::TestParamInfo<WalkerCase>& i) { return std::string(i.param.name); });
