#pragma once
// The museum as the app builds it, drawn off-screen at 1280x720 and started in one room, for
// the benchmarks of a whole room. Settings and logs go to a folder of the benchmark's own under
// the temporary folder (none named: the default data folder).
#include <filesystem>
#include <string>

#include "app/build_list.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/render_system.hpp"

namespace roombench {

inline engine::RenderSystem* StartMuseumRoom(engine::TestLoop& loop, int buildIndex, const std::string& dataFolder = "") {
    if (!dataFolder.empty())
        engine::Paths::setPersistentDataPath((std::filesystem::temp_directory_path() / dataFolder).string());
    auto rs = engine::RenderSystem::CreateOffscreen(1280, 720);
    engine::RenderSystem* render = rs.get();
    engine::Engine::instance().addSystem(std::move(rs));
    museum::Install();
    loop.start(buildIndex);
    loop.step(3);
    return render;
}

}  // namespace roombench
