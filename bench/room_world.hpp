#pragma once
// A room as the museum runs it, for the room benchmarks: every system the application
// installs (input, the interface with its layout pass, the laser's input, the headset
// runtime, sound on the stepped null device, physics, the log keeper and the settings),
// drawing off-screen (1280x720 unless a benchmark asks for a phone's screen), and a scene of the build list loaded by its index.
// Settings and logs of the run go to a folder of their own. The measures of a frame are
// in room_frame.hpp.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/render_system.hpp"
#include "app/app.hpp"
#include "app/build_list.hpp"

namespace bench {

class RoomWorld {
public:
    // The one world of the benchmark program, started in `firstScene`, drawn at `width` by
    // `height` (the phone editions' screen is portrait).
    static RoomWorld& Get(int firstScene, int width = 1280, int height = 720) {
        static RoomWorld* w = new RoomWorld(firstScene, width, height);
        w->Load(firstScene);
        return *w;
    }

    engine::TestLoop loop;
    engine::RenderSystem* render = nullptr;
    int scene = -1;

    // Shows the scene (loads it when another one is shown) and lets it settle.
    void Load(int index) {
        if (scene == index) return;
        if (scene >= 0) engine::SceneManager::LoadScene(index);
        scene = index;
        loop.step(5);
    }

private:
    RoomWorld(int firstScene, int width, int height) {
        engine::Paths::setPersistentDataPath(
            (std::filesystem::temp_directory_path() / ("zelm-bench-rooms-" + std::to_string(firstScene))).string());
        engine::Application::setHeadless(true);
        museum::Install();
        museum::InstallAppSystems(true);
        auto rs = engine::RenderSystem::CreateOffscreen(width, height);
        render = rs.get();
        engine::Engine::instance().addSystem(std::move(rs));
        loop.start(firstScene);
        scene = firstScene;
        loop.step(5);
    }
};

}  // namespace bench
