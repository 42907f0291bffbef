// The Zadara-4D room as a visitor meets it: through the hub's door, flying over the planet,
// stopped, the Roman surface picked on the panel, and the built-in song played: its recording
// sounds and the sky changes.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/canvas.hpp"
#include "hub_fixture.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/game_manager_phases4d.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"
#include "support/measures.hpp"

using namespace engine;
using namespace museum;
using VP = VodaviPilotPhases;

namespace {

class PhasesVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        // The test pulls the sound itself with Render: at 48000 samples a second, 4800 are a tenth
        // of a second.
        audio = &AudioSystem::Install(AudioOutput::Offline, 48000);
    }
    AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(PhasesVisit, FromTheHubFlyStopPickTheRomanSurfaceAndPlayTheSong) {
    startMuseum();
    loop.step(3);
    // A fatal failure inside a helper ends just the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(11));
    loop.step(5);
    auto* draw = FindObjectOfType<DrawAnyPhases>();
    auto* gm = FindObjectOfType<GameMagagerPhases4D>();
    ASSERT_TRUE(draw && gm);
    EXPECT_EQ(VP::model, 3);
    EXPECT_TRUE(VP::isFlying && VP::modeFlying);

    const float a0 = draw->Alpha, t0 = draw->Theta;
    loop.step(30);
    EXPECT_NE(draw->Alpha, a0) << "flying from the start, along alpha";
    // Compared exactly, since the flight along alpha must leave Theta untouched.
    EXPECT_EQ(draw->Theta, t0);

    Click("ItemFly");
    Click("Start");
    EXPECT_FALSE(VP::isFlying);
    // Read after the stop, so that frames run during the clicks do not count as movement.
    const float a1 = draw->Alpha;
    loop.step(10);
    EXPECT_EQ(draw->Alpha, a1);

    Click("ItemModel");
    Click("ModelRoman");
    // The panel's choice must reach both the room's manager and the shared pilot state.
    EXPECT_EQ(gm->modelNr, 5);
    EXPECT_EQ(VP::model, 5);

    Click("ItemFly");
    // Takes a tenth of a second before the song starts, so the peak measured at the end comes from
    // a later stretch of sound.
    audio->Render(4800);
    Click("Song", 10);
    EXPECT_TRUE(draw->songPlaying);
    EXPECT_EQ(RenderSettings::skybox(), draw->skyMatOnSong);
    // Half a second of frames lets the recording get under way before it is measured.
    loop.step(30);
    EXPECT_GT(testsupport::PeakOf(audio->Render(4800)), 0.01f) << "the recording sounds";
}
