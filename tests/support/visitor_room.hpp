#pragma once
// One room as the museum opens it for a visitor at 1280 x 720: the room's scene at its build
// index (see room_scenes.hpp), the input devices, the interface and the stepped null sound, and
// the settings store made before the first scene as the app's start-up makes it, so that the
// visitor's rig stands at the settings' height. Settings go to a fresh folder, removed after.
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "support/room_scenes.hpp"
#include "support/temp_folder.hpp"

namespace roomtest {

struct VisitorRoom {
    TempFolder data;
    engine::TestLoop loop;

    VisitorRoom(int buildIndex, const std::string& name, engine::SceneBuilder build) {
        engine::Screen::setSize(1280, 720);
        engine::Application::setPersistentDataPath(data.path.string());
        engine::InputDevices::Install();
        engine::ui::Install();
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped, 48000);
        engine::Engine::instance().addStartupHook(engine::StartupHook::BeforeFirstScene, [] {
            engine::GameObject::Create("ZELMSettings")->AddComponent<museum::ZELMSettings>();
        });
        InstallRoom(buildIndex, name, std::move(build));
        loop.start(buildIndex);
    }
};

}  // namespace roomtest
