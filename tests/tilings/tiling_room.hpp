#pragma once
// The tiling room ("17RizezOvorido") started as the museum builds it, among empty rooms, with
// the screen, input devices, interface and laser the room's tests need; drawn off-screen at the
// given size when asked.
#include <cstdlib>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "support/room_scenes.hpp"

namespace tilingtest {

// Starts the room in `loop` and lets it settle; returns the off-screen renderer, or none.
inline engine::RenderSystem* StartTilingRoom(engine::TestLoop& loop, bool draw, int width, int height) {
    engine::RenderSystem* render = nullptr;
    if (draw) {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        auto rs = engine::RenderSystem::CreateOffscreen(width, height);
        render = rs.get();
        engine::Engine::instance().addSystem(std::move(rs));
    }
    engine::Screen::setSize(width, height);
    engine::InputDevices::Install();
    engine::ui::Install();
    museum::InstallLaserInput();
    roomtest::InstallRoom(17, "17RizezOvorido", museum::BuildRizezOvoridoScene);
    loop.start(17);
    loop.step(3);
    return render;
}

}  // namespace tilingtest
