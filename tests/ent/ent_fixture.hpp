#pragma once
// The Ent room as the museum builds it, at build index 12 among empty scenes, stepped headless
// at 60 frames a second (or on a faster clock). Tests drive it through its room state and its
// manager's handlers.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/ent/draw_ent.hpp"
#include "rooms/others/ent/ent_scene.hpp"
#include "rooms/others/ent/game_manager_ent.hpp"
#include "support/room_scenes.hpp"

namespace enttest {

using Pilot = DodovuPilotP4D;

class Room : public ::testing::Test {
protected:
    // Builds the room (`edit` may change the scene after the builder) and runs two frames.
    void Open(engine::SceneBuilder edit = nullptr, engine::AudioOutput out = engine::AudioOutput::NullStepped) {
        Pilot::ResetForTests();
        Vodavi::joyBClicked = false;
        engine::Screen::setSize(1280, 720);
        engine::InputDevices::Install();
        engine::ui::Install();
        audio = &engine::AudioSystem::Install(out, 48000);
        roomtest::InstallRoom(12, "12Ent", [edit](engine::Scene& s) {
            museum::BuildEntScene(s);
            if (edit) edit(s);
        });
        loop->start(12);
        loop->step(2);
        engine::GameObject* d = engine::GameObject::Find("DrawEnt");
        draw = d ? d->GetComponent<museum::DrawEnt>() : nullptr;
        gm = engine::FindObjectOfType<museum::GameManagerEnt>();
        ASSERT_TRUE(draw && gm);
    }
    // Frames until the lattice rests. A handler's move reaches the drawing within two frames
    // (the manager sends it in its next step, the drawing starts it in its own).
    void Settle() {
        loop->step(3);
        ASSERT_TRUE(loop->runUntil([] { return !Pilot::isMoving; }, 2000));
        loop->step(1);
    }

    std::unique_ptr<engine::TestLoop> loop = std::make_unique<engine::TestLoop>(1.0f / 60);
    engine::AudioSystem* audio = nullptr;
    museum::DrawEnt* draw = nullptr;
    museum::GameManagerEnt* gm = nullptr;
};

}  // namespace enttest
