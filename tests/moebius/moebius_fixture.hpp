#pragma once
// The Moebius room as the museum builds it (scene 8 among empty ones), run headless on the
// test loop, with its own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/xr/xr.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/moebius/moebius_scene.hpp"
#include "support/room_scenes.hpp"

namespace moebiustest {

using namespace engine;
using namespace museum;

inline constexpr int kMoebiusIndex = 8;

struct MoebiusRoom {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelm-moebius-" + std::to_string(getpid()));
    TestLoop loop{1.0f / 60};

    // `build` stands in for the room's builder when a test changes the room before it starts.
    explicit MoebiusRoom(SceneBuilder build = BuildMoebiusScene, int warmFrames = 3) {
        std::filesystem::remove_all(dir);
        Application::setPersistentDataPath(dir.string());
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        InstallLaserInput();
        roomtest::InstallRoom(kMoebiusIndex, "8Moebius", std::move(build));
        loop.start(kMoebiusIndex);
        loop.step(warmFrames);
    }

    ~MoebiusRoom() {
        loop.shutdown();
        xr::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    DrawMoebius* draw() const { return FindObjectOfType<DrawMoebius>(); }
    GammeManagerMoebius* manager() const { return FindObjectOfType<GammeManagerMoebius>(); }
    static const std::string& debugLine() { return Vodavi::debAddTxt[DrawMoebius::kDebugLine]; }
};

}  // namespace moebiustest
