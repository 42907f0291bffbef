/*
 * Constructing the struct does the work: it installs the engine services, registers and starts the
 * room, steps until a first chord stands, and then looks up the components that tests talk to. The
 * helpers drive that same room afterwards. Key presses and glides advance frames through the loop,
 * while a button click runs its handlers without a frame passing.
 */
#pragma once
// The chord graph room as the museum builds it (the build's data set, the panel, the view
// panel and the Tristan demonstration on the room menu), started headless in a data folder of
// its own and stepped until the navigator stands on its first chord.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/chordgraph/chordgraph_scene.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_gui.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tesseract_view_panel.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"
#include "rooms/chordgraph/tristan_demo.hpp"
#include "services/music/shepard_tone_player.hpp"
#include "support/room_scenes.hpp"
#include "support/temp_folder.hpp"

namespace scenetest {

struct ChordGraphScene {
    // Members are destroyed in reverse order, so the loop goes first and the folder outlives both
    // the loop and the log capture.
    TempFolder dir;
    engine::LogCapture log;
    // With a fixed step of 1/60 s, a limit written as 60 * n frames means n seconds.
    engine::TestLoop loop{1.0f / 60};
    // Raw pointers into the running scene, filled in at the end of the constructor; the fixture
    // does not own them.
    museum::HyperVoskGUI* gui = nullptr;
    museum::TristanDemo* demo = nullptr;
    museum::HyperVoskNavigator* nav = nullptr;
    museum::HyperVoskAutopilot* pilot = nullptr;
    museum::TetraquarkProjector* projector = nullptr;
    museum::EdgeFaceRenderer* lattice = nullptr;
    museum::TetraquarkRenderer* renderer = nullptr;
    museum::TesseractViewPanel* viewPanel = nullptr;

    ChordGraphScene() {
        engine::Application::setPersistentDataPath(dir / "data");
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped);
        engine::Screen::setSize(1280, 720);
        engine::InputDevices::Install();
        engine::ui::Install();
        museum::InstallLaserInput();
        ::Vodavi::guiAttached = true;
        // The room is registered under 3, the number that loop.start is given next.
        roomtest::InstallRoom(3, "3ChordGraph", museum::BuildChordGraphScene);
        loop.start(3);
        const bool ready = loop.runUntil(
            [] {
                // The instance is tested first, because the condition may run before a navigator
                // exists.
                auto* n = museum::HyperVoskNavigator::Instance;
                return n && !n->CurrentNodeId.empty() && museum::TetraquarkDatabase::Loaded();
            },
            300);
        // An ASSERT cannot be used in a constructor, since it returns from the function, so a
        // failed start is reported and construction goes on.
        EXPECT_TRUE(ready) << "the navigator stands on its first chord";
        loop.step(2);
        gui = engine::FindObjectOfType<museum::HyperVoskGUI>();
        demo = engine::FindObjectOfType<museum::TristanDemo>();
        nav = museum::HyperVoskNavigator::Instance;
        pilot = engine::FindObjectOfType<museum::HyperVoskAutopilot>();
        projector = museum::TetraquarkProjector::Instance;
        lattice = engine::FindObjectOfType<museum::EdgeFaceRenderer>();
        renderer = engine::FindObjectOfType<museum::TetraquarkRenderer>();
        viewPanel = engine::FindObjectOfType<museum::TesseractViewPanel>();
    }

    // One frame sees the key down and the next sees it up, so a press costs two frames.
    void Press(engine::Key k) {
        engine::ScriptedInput::KeyDown(k);
        loop.step();
        engine::ScriptedInput::KeyUp(k);
        loop.step();
    }
    // The ASSERT leaves only this helper; the calling test carries on after a missing button.
    static void Click(const engine::Ref<engine::ui::Button>& b) {
        ASSERT_TRUE(b);
        b->onClick.Invoke();
    }
    // Steps until the navigator stands still.
    void Settle(int maxFrames = 600) {
        // At the limit of 600 frames (10 s) this returns without failing, so callers check the
        // position themselves.
        for (int n = 0; n < maxFrames && nav->IsMoving; ++n) loop.step();
    }
    // A step with the key, then until the glide ends.
    void Step(engine::Key k) {
        // Press has already stepped two frames, so the glide must have begun by then; otherwise
        // Settle returns at once.
        Press(k);
        Settle();
    }
    const museum::TetraquarkNode* Current() const { return museum::TetraquarkDatabase::Loaded()->GetNode(nav->CurrentNodeId); }
};

}  // namespace scenetest
