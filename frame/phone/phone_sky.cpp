/*
 * Sets a scene's skybox and turns it over time.
 */
#include "frame/phone/phone_sky.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/light.hpp"

namespace museum::phone {

using namespace engine;

// Without a sky it logs the warning, keeps the current skybox and returns false.
bool ShowSky(const std::shared_ptr<Material>& sky, const std::string& missingWarning, const std::string& shownLine,
             const Object* context) {
    if (!sky) {
        Debug::LogWarning(missingWarning, context);
        return false;
    }
    RenderSettings::setSkybox(sky);
    Debug::Log(shownLine, context);
    return true;
}

void TurnSky(float degreesPerSecond) {
    // The angle comes from total time, so frame rate does not matter: 2 degrees per second gives
    // 20 after 10 s.
    if (auto sky = RenderSettings::skybox()) sky->SetFloat("_Rotation", Time::time() * degreesPerSecond);
}

}  // namespace museum::phone
