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
#include "frame/panels/gui_toggler.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "support/room_scenes.hpp"

namespace tilingtest {

// The room's menu opened or closed, as F1 does: on the desktop it covers the wall's centre.
inline void SetMenuOpen(engine::TestLoop& loop, bool open) {
    if (auto* toggler = engine::FindObjectOfType<museum::SimpleGUIToggler>()) toggler->SetGUIOpen(open);
    loop.step(2);
}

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

// The room started without drawing, with the components that the tiling selector and the
// panel work on (inactive ones included: the hat waits inactive).
struct TilingRoomParts {
    engine::TestLoop loop{1.0f / 60};
    museum::RizezOvorido::RizezOvoridoTilingSelector* selector = nullptr;
    museum::RizezOvorido::TilingFactor* settings = nullptr;
    museum::RizezOvorido::RizezOvoridoInstrumentsController* instruments = nullptr;
    museum::RizezOvorido::RizezOvoridoWorkPlayer* work = nullptr;
    museum::RizezOvorido::HatFactor* hat = nullptr;

    TilingRoomParts() {
        using namespace museum::RizezOvorido;
        StartTilingRoom(loop, false, 640, 360);
        selector = RizezOvoridoTilingSelector::Instance();
        settings = engine::FindObjectOfType<TilingFactor>(true);
        instruments = engine::FindObjectOfType<RizezOvoridoInstrumentsController>(true);
        work = engine::FindObjectOfType<RizezOvoridoWorkPlayer>(true);
        hat = engine::FindObjectOfType<HatFactor>(true);
    }
};

}  // namespace tilingtest
