#pragma once
// A room as the museum runs it, for the room benchmarks: every system a run installs (input,
// the interface with its layout pass, the laser's input, the headset runtime, sound on the
// stepped null device, physics, the log keeper and the settings), drawing off-screen (1280x720
// unless a benchmark asks for a phone's screen), and the benchmark's own scenes at their build
// indices among empty ones, as the rooms' tests have them, so that a benchmark links only the
// rooms it measures. Settings and logs of the run go to a folder of their own. The measures
// of a frame are in room_frame.hpp.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "frame/install.hpp"
#include "services/install.hpp"
#include "tests/support/room_scenes.hpp"

namespace bench {

// A scene the benchmark builds: its build index and name as the museum has them, its builder.
struct RoomScene {
    int index = 0;
    std::string name;
    engine::SceneBuilder build;
};

// The world of a benchmark program: its scenes (the first is started), the off-screen
// picture's size (a phone edition's is portrait) and an edition's own start-up, when it has one.
struct RoomSetup {
    std::vector<RoomScene> scenes;
    int width = 1280, height = 720;
    std::function<void()> install;
};

class RoomWorld {
public:
    // The one world of the benchmark program, made by the first call (later calls only return it).
    static RoomWorld& Get(const RoomSetup& setup) {
        static RoomWorld* w = new RoomWorld(setup);
        return *w;
    }

    engine::TestLoop loop;
    engine::RenderSystem* render = nullptr;
    int scene = -1;

    // Shows the scene (loads it when another one is shown) and lets it settle.
    void Load(int index) {
        if (scene == index) return;
        engine::SceneManager::LoadScene(index);
        scene = index;
        loop.step(5);
    }

private:
    explicit RoomWorld(const RoomSetup& setup) {
        const RoomScene& first = setup.scenes.front();
        engine::Paths::setPersistentDataPath(
            (std::filesystem::temp_directory_path() / ("zelm-bench-rooms-" + std::to_string(first.index))).string());
        engine::Application::setHeadless(true);
        std::vector<engine::SceneEntry> list = roomtest::RoomList(first.index, first.name, first.build);
        for (const RoomScene& s : setup.scenes) list[static_cast<std::size_t>(s.index)] = {s.name, s.build};
        engine::SceneManager::SetBuildList(std::move(list));
        museum::InstallServices();
        if (setup.install) setup.install();
        museum::InstallRunSystems(true);
        auto rs = engine::RenderSystem::CreateOffscreen(setup.width, setup.height);
        render = rs.get();
        engine::Engine::instance().addSystem(std::move(rs));
        loop.start(first.index);
        scene = first.index;
        loop.step(5);
    }
};

struct NoParts {};

// A benchmark's world, made once: the room world, its main camera, and the benchmark's own
// `Parts` (objects it found, the state it set up), filled in by `prepare` on the first call.
template <class Parts = NoParts>
struct Room : Parts {
    RoomWorld& world;
    engine::TestLoop& loop;
    engine::RenderSystem* render;
    engine::Camera* camera = nullptr;   // the main camera after `prepare`, unless it chose one

    template <class Prepare>
    static Room& Once(const RoomSetup& setup, Prepare&& prepare) {
        static Room* r = [&] {
            auto* made = new Room(RoomWorld::Get(setup));
            prepare(*made);
            if (!made->camera) made->camera = engine::Camera::main();
            return made;
        }();
        return *r;
    }

private:
    explicit Room(RoomWorld& w) : world(w), loop(w.loop), render(w.render) {}
};

}  // namespace bench
