#pragma once
// The room as the museum builds it, at its build index among empty scenes, stepped headless.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/draw_voices.hpp"
#include "rooms/voices/voices_scene.hpp"
#include "support/room_scenes.hpp"

namespace voicestest {

using V = VodaviVoices;

class Room : public ::testing::Test {
protected:
    // Builds the room (`edit` may change the scene after the builder) and runs two frames.
    void Open(engine::AudioOutput out = engine::AudioOutput::NullStepped, engine::SceneBuilder edit = nullptr) {
        V::ResetForTests();
        engine::Screen::setSize(1280, 720);
        engine::InputDevices::Install();
        engine::ui::Install();
        engine::AudioSystem::Install(out, 48000);
        roomtest::InstallRoom(10, "10Voices", [edit](engine::Scene& s) {
            museum::BuildVoicesScene(s);
            if (edit) edit(s);
        });
        loop.start(10);
        loop.step(2);
        draw = engine::FindObjectOfType<museum::DrawVoices>();
        ASSERT_TRUE(draw);
    }
    void Press(engine::Key k) {
        engine::ScriptedInput::KeyDown(k);
        loop.step();
        engine::ScriptedInput::KeyUp(k);
        loop.step();
    }
    // The family and show mode of a "SetGeoMode" click, then the frame that draws it.
    void Model(int family, int show) {
        V::KeyClicked("SetGeoMode" + std::to_string(family) + std::to_string(show));
        V::KeyClicked("Escape");
        loop.step(2);
    }
public:
    static bool Visible(engine::GameObject* go) { return go && go->activeInHierarchy(); }

protected:
    engine::TestLoop loop{1.0f / 60};
    museum::DrawVoices* draw = nullptr;
};

}  // namespace voicestest
