#pragma once
// The build list for the tests of one room, set up as the app runs it: the room's scene at
// its build index among empty scenes (the museum has twenty), and the start-up hooks of the
// services and the frame.
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "services/install.hpp"

namespace roomtest {

inline std::vector<engine::SceneEntry> RoomList(int buildIndex, const std::string& name, engine::SceneBuilder build,
                                                int sceneCount = 20) {
    std::vector<engine::SceneEntry> list;
    for (int i = 0; i < sceneCount; ++i) list.push_back({"Scene" + std::to_string(i), [](engine::Scene&) {}});
    list[buildIndex] = {name, std::move(build)};
    return list;
}

inline void InstallRoom(int buildIndex, const std::string& name, engine::SceneBuilder build, int sceneCount = 20) {
    engine::SceneManager::SetBuildList(RoomList(buildIndex, name, std::move(build), sceneCount));
    museum::InstallServices();
}

}  // namespace roomtest
