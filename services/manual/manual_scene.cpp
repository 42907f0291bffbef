/*
 * Picks the number of the manual that belongs to a scene, trying its sources in a fixed order and
 * stopping at the first that answers.
 */
#include "services/manual/manual_scene.hpp"

#include <charconv>

#include "engine/core/scene.hpp"

namespace ZelM::Manual {

bool TryParseLeadingSceneNumber(std::string_view sceneName, int& number) {
    std::size_t n = 0;
    while (n < sceneName.size() && sceneName[n] >= '0' && sceneName[n] <= '9') ++n;
    if (n == 0) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(sceneName.data(), sceneName.data() + n, value);
    // An overflow is reported through ec, so "99999999999Hall" is refused and number keeps its old
    // value.
    if (ec != std::errc() || end != sceneName.data() + n) return false;
    number = value;
    return true;
}

int ResolveSceneNumber(int sceneNumberOverride) {
    if (sceneNumberOverride >= 0) return sceneNumberOverride;
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    const std::string& name = scene.name();
    // None of these names begins with a digit, so without the fixed cases they would fall through
    // to the build index.
    if (name == "QuastelCompass") return 15;
    if (name == "PELVOPi") return 13;
    if (name == "OmbrixRizezOvorido") return 17;
    int n = 0;
    if (TryParseLeadingSceneNumber(name, n)) return n;
    return scene.buildIndex();
}

}  // namespace ZelM::Manual
