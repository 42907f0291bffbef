// The tiling selector in the room as the museum builds it ("17RizezOvorido"): the one switch
// between the Penrose tiling and the hat, its skies, its stops, and the hat's soft lighting;
// and in the phone edition's scene, where the sky button owns the sky.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "support/room_scenes.hpp"
#include "tiling_room.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;
namespace rs = engine::RenderSettings;

namespace {

// Records the selector's change events from construction on, so a test can check their number and
// order.
struct Room : tilingtest::TilingRoomParts {
    std::vector<TilingType> changes;

    Room() {
        // The listener holds this Room's address, so the Room must stay in place while the
        // selector can still report. A missing selector is passed over here so that the test's own
        // assertion can report it.
        if (selector) selector->Changed.add([this](TilingType t) { changes.push_back(t); });
    }
    // Both roots are reached through their components and not through the selector, so the tests
    // can compare the selector's references with them.
    GameObject* PenroseRoot() const { return settings->gameObject(); }
    GameObject* HatRoot() const { return hat->gameObject(); }
};

}  // namespace

TEST(TilingSelector, SwitchesRootsSkiesAndViewOnceAndSelectingTheShownTilingDoesNothing) {
    Room room;
    ASSERT_NE(room.selector, nullptr);
    EXPECT_EQ(room.selector->Applied(), 0);
    EXPECT_EQ(room.selector->penroseRoot.get(), room.PenroseRoot());
    EXPECT_EQ(room.selector->hatRoot.get(), room.HatRoot());
    EXPECT_EQ(rs::skybox(), room.selector->skyboxPenrose);   // put up at start
    EXPECT_TRUE(room.PenroseRoot()->activeSelf());
    EXPECT_FALSE(room.HatRoot()->activeSelf());

    engine::LogCapture log;
    // The Penrose tiling is already shown, so the call must end before it logs, stops or reports
    // anything.
    room.selector->SelectPenrose();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(room.changes.empty());

    // Gives the switch something running to stop; the count must be above 0 first, or the 0 after
    // the switch would prove nothing.
    ASSERT_TRUE(room.instruments->AddRandomChain());
    room.loop.step(2);
    ASSERT_GT(room.instruments->RandomChainCount(), 0);
    // No frame runs between this write and the switch, so the Cylinder placement found in the log
    // below comes from SelectHat itself and not from the settings' own frame.
    room.settings->projectionMode = ProjectionMode::Cylinder;
    room.selector->SelectHat();
    EXPECT_EQ(room.selector->tiling, TilingType::Hat);
    EXPECT_FALSE(room.PenroseRoot()->activeSelf());
    EXPECT_TRUE(room.HatRoot()->activeSelf());
    EXPECT_EQ(rs::skybox(), room.selector->skyboxHat);
    EXPECT_EQ(room.instruments->RandomChainCount(), 0);
    EXPECT_TRUE(log.contains("[RizezOvoridoTilingSelector] Tiling = Hat: all voices/carriers/Work Player stopped, "
                             "default view of Cylinder restored."));
    EXPECT_EQ(room.changes, std::vector<TilingType>{TilingType::Hat});
    const int placed = log.indexOf("[RizezOvoridoObserverPlacement] Cylinder:");
    // A message that is not found gives a negative index, which would pass the order check that
    // follows; this check rules that out.
    EXPECT_GE(placed, 0);
    EXPECT_LT(placed, log.indexOf("[RizezOvoridoTilingSelector] Tiling = Hat"));

    log.clear();
    room.selector->SelectHat();
    EXPECT_TRUE(log.entries().empty());
    HatWorkPlayer* demo = room.selector->hatWorkPlayer.get();
    ASSERT_NE(demo, nullptr);
    // The demo is started while the hat is shown, so the switch back has the hat's own player to
    // stop as well.
    demo->StartDemo(1);
    ASSERT_TRUE(demo->IsPlaying());
    room.selector->SelectPenrose();
    EXPECT_FALSE(demo->IsPlaying());
    EXPECT_TRUE(room.PenroseRoot()->activeSelf());
    EXPECT_FALSE(room.HatRoot()->activeSelf());
    EXPECT_EQ(rs::skybox(), room.selector->skyboxPenrose);
    // One event for each real switch; the repeated selections in between added none.
    EXPECT_EQ(room.changes, (std::vector<TilingType>{TilingType::Hat, TilingType::Penrose}));
}

TEST(TilingSelector, AnEmptyHatSkyKeepsTheSkyAndAnEmptyPenroseSkyBringsBackTheSkyOfTheStart) {
    Room room;
    ASSERT_NE(room.selector, nullptr);
    room.selector->skyboxHat.reset();
    room.selector->skyboxPenrose.reset();
    auto other = std::make_shared<engine::Material>("Skybox/Solid");
    // A third sky, neither the hat's nor the one at start, tells the two rules apart. The hat
    // without a sky leaves it up, and the Penrose tiling without one goes back to the scene's
    // first sky, not to whatever was up last.
    rs::setSkybox(other);
    room.selector->SelectHat();
    EXPECT_EQ(rs::skybox(), other);
    room.selector->SelectPenrose();
    EXPECT_EQ(rs::skybox()->name(), "RizezOvoridoSky");   // the scene's own, as it was at start
}

TEST(TilingSelector, WhenTheWorkPlayersStopFailsTheOtherStopsStillRunAndTheSwitchCompletes) {
    Room room;
    ASSERT_NE(room.selector, nullptr);
    room.work->PlayWork();
    ASSERT_TRUE(room.instruments->AddRandomChain());
    room.loop.step(2);
    // Throws from inside the log call with which the work player announces its stop, so the
    // exception leaves the player's stop and reaches the selector. The player itself needs no
    // change. The rfind at position 0 tests for a prefix.
    const engine::ListenerId failing = engine::Debug::logMessageReceived().add(
        [](const std::string& message, const std::string&, engine::LogType) {
            if (message.rfind("[RizezOvoridoWorkPlayer] STOP", 0) == 0) throw std::runtime_error("the sources are gone");
        });
    engine::LogCapture log;
    room.selector->SelectHat();
    // The message event is global, so the listener must go before anything else logs a stop,
    // including the end of this test.
    engine::Debug::logMessageReceived().remove(failing);
    const auto errors = log.messages(engine::LogType::Error);
    // The failure becomes a single error naming the step and the exception's text, with the
    // selector as its context; the chain is still stopped and the event still sent.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[RizezOvoridoTilingSelector] Stopping the recorded work failed: the sources are gone");
    EXPECT_EQ(log.entries()[static_cast<std::size_t>(log.indexOf("Stopping the recorded work"))].context, room.selector);
    EXPECT_EQ(room.instruments->RandomChainCount(), 0);
    EXPECT_TRUE(room.HatRoot()->activeSelf());
    EXPECT_TRUE(log.contains("[RizezOvoridoTilingSelector] Tiling = Hat"));
    EXPECT_EQ(room.changes, std::vector<TilingType>{TilingType::Hat});
}

TEST(TilingSelector, TheHatsSoftLightingFollowsTheLightSliderAndTheSceneLightingComesBack) {
    Room room;
    ASSERT_NE(room.selector, nullptr);
    engine::Light* light = room.instruments->userLight.get();
    ASSERT_NE(light, nullptr);
    // The scene's own lighting, taken before the hat changes it, to compare with after each way
    // back.
    const engine::AmbientMode mode = rs::ambientMode();
    const float intensity = rs::ambientIntensity();
    const engine::Color ambient = rs::ambientLight();
    room.selector->SelectHat();
    // The soft lighting is checked after a frame, in which the selector applies it.
    room.loop.step();
    EXPECT_TRUE(room.selector->HatLightApplied());
    EXPECT_EQ(rs::ambientMode(), engine::AmbientMode::Skybox);
    // The ambient comes from the hat's sky.
    const engine::Color horizon = room.selector->skyboxHat->GetColor("_HorizonColor");
    EXPECT_NEAR(rs::ambientEquatorColor().r, horizon.r, 1e-5f);
    struct Case {
        float slider, ambient, light;
    };
    // The light gets 0.35 times the slider: 1.25 gives 0.4375 and 4 gives 1.4. The ambient gets
    // 0.96 times the slider, held to 0.3..2.4: 1.25 gives 1.2, 0 is raised to 0.3, 2.5 gives 2.4,
    // and 4 would give 3.84 but stops at 2.4.
    for (const Case c : {Case{1.25f, 1.2f, 0.4375f}, Case{0, 0.3f, 0}, Case{2.5f, 2.4f, 0.875f}, Case{4, 2.4f, 1.4f}}) {
        room.instruments->userLightIntensity = c.slider;
        room.instruments->ApplyUserLight();   // a panel write, before the selector's of the frame
        room.loop.step();
        EXPECT_NEAR(rs::ambientIntensity(), c.ambient, 1e-5f) << c.slider;
        EXPECT_NEAR(light->intensity, c.light, 1e-5f) << c.slider;
    }
    // With the option off, the light must return to the slider's full 1.25 and not stay at the
    // dimmed 0.4375.
    room.instruments->userLightIntensity = 1.25f;
    room.selector->hatSoftLighting = false;
    room.loop.step();
    EXPECT_FALSE(room.selector->HatLightApplied());
    EXPECT_EQ(rs::ambientMode(), mode);
    EXPECT_FLOAT_EQ(rs::ambientIntensity(), intensity);
    EXPECT_EQ(rs::ambientLight(), ambient);
    EXPECT_FLOAT_EQ(light->intensity, 1.25f);
    room.selector->hatSoftLighting = true;
    room.loop.step();
    EXPECT_TRUE(room.selector->HatLightApplied());
    // The second way back: the option stays on, and leaving the hat alone must restore the scene's
    // lighting.
    room.selector->SelectPenrose();
    room.loop.step();
    EXPECT_EQ(rs::ambientMode(), mode);
    EXPECT_FLOAT_EQ(light->intensity, 1.25f);
}

TEST(TilingSelector, InThePhoneScenesNameAnActiveSkyButtonOwnsTheSkyAndShowsTheHatsSky) {
    engine::TestLoop loop{1.0f / 60};
    // Both skies use the same shader; the checks tell them apart by which material object is set.
    auto photo = std::make_shared<engine::Material>("Skybox/Solid");
    auto black = std::make_shared<engine::Material>("Skybox/Solid");
    OmbrixSkyToggle* toggle = nullptr;
    // The builder captures the local variables by reference, so they must outlive the start of the
    // scene, which runs it. The toggle is added after the room is built, within the same scene.
    roomtest::InstallRoom(19, OmbrixSkyToggle::EditionSceneName, [&](engine::Scene& scene) {
        museum::BuildRizezOvoridoScene(scene);
        toggle = GameObject::Create("SkyToggle")->AddComponent<OmbrixSkyToggle>();
        toggle->pyreneSky = photo;
        toggle->blackSky = black;
    });
    loop.start(19);
    loop.step(3);
    RizezOvoridoTilingSelector* selector = RizezOvoridoTilingSelector::Instance();
    ASSERT_TRUE(selector && toggle && toggle->isActiveAndEnabled());
    EXPECT_EQ(rs::skybox(), photo);
    selector->SelectHat();
    // The button is still on the photo, so choosing the hat must not put up the hat's sky.
    EXPECT_EQ(rs::skybox(), photo);
    // Show(true) would bring the black sky for the Penrose tiling; with the hat shown it brings
    // the hat's sky instead.
    toggle->Show(true);
    EXPECT_EQ(rs::skybox(), selector->skyboxHat);
    selector->SelectPenrose();
    // The button stays in that state, so the switch back changes the sky to black without another
    // Show.
    EXPECT_EQ(rs::skybox(), black);
}
