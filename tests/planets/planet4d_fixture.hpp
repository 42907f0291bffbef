#pragma once
// The Zazuze-4Z room as the museum builds it, at build index 4 among empty scenes, stepped
// headless at 60 frames a second. Tests drive it through its room state.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/planet4d_scene.hpp"
#include "support/room_scenes.hpp"

namespace p4dtest {

using Pilot = DodovuPilotP4D;

// The view flags the room control gives a display mode (the Tarvo mode with its minor and
// major thirds), written into the room state with a redraw request.
inline void ViewOfMode(int m) {
    Pilot::currentMode = m;
    const bool chords = m >= 1 && m != 5, plr = m >= 2 && m <= 4, j = m == 3;
    Pilot::showPlanets = true;
    Pilot::showPlanetLines = m <= 1;
    Pilot::showMinors = Pilot::showMajors = chords;
    Pilot::showPBalls = Pilot::showLBalls = plr;
    Pilot::showJBalls = j;
    Pilot::showRBalls = plr && !j;
    Pilot::showT3Balls = Pilot::showT4Balls = m == 5;
    Pilot::forceRedraw = true;
}

class Room : public ::testing::Test {
protected:
    // Builds the room (`edit` may change the scene after the builder) and runs two frames.
    void Open(engine::AudioOutput out = engine::AudioOutput::NullStepped, engine::SceneBuilder edit = nullptr) {
        Pilot::ResetForTests();
        engine::Screen::setSize(1280, 720);
        engine::InputDevices::Install();
        engine::ui::Install();
        audio = &engine::AudioSystem::Install(out, 48000);
        roomtest::InstallRoom(4, "4Planet4D", [edit](engine::Scene& s) {
            museum::BuildPlanet4DScene(s);
            if (edit) edit(s);
        });
        loop.start(4);
        loop.step(2);
        draw = engine::FindObjectOfType<museum::DrawAny>();
        ASSERT_TRUE(draw);
    }
    // A move of the drawing to the offset (a, t) over `seconds`, then frames until it rests.
    void MoveTo(float a, float t, float seconds = 0.5f) {
        Pilot::Alpha0 = Pilot::Alpha;
        Pilot::Theta0 = Pilot::Theta;
        Pilot::Alpha1 = a;
        Pilot::Theta1 = t;
        Pilot::timeToGo = seconds;
        Pilot::fireAnimation = true;
        loop.step(static_cast<int>(seconds * 60) + 3);
    }

    engine::TestLoop loop{1.0f / 60};
    engine::AudioSystem* audio = nullptr;
    museum::DrawAny* draw = nullptr;
};

}  // namespace p4dtest
