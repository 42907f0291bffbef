/*
 * Writes the three ambient colours into the global render settings and creates two directional
 * lights as new objects. Nothing looks for lights placed earlier, so a second call in the same
 * scene adds a second pair.
 */
#include "frame/gadgets/room_lights.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/light.hpp"

namespace museum {

using namespace engine;

void PlaceRoomLights(const RoomLights& lights) {
    RenderSettings::setAmbientMode(AmbientMode::Trilight);
    RenderSettings::setAmbientSkyColor(lights.sky);
    RenderSettings::setAmbientEquatorColor(lights.equator);
    RenderSettings::setAmbientGroundColor(lights.ground);
    // Both lights are made alike here; only name, angles and intensity differ, and everything else
    // keeps the Light component's defaults.
    auto directional = [](const char* name, const Vector3& angles, float intensity) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setEulerAngles(angles);
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Directional;
        l->intensity = intensity;
    };
    directional("Key Light", lights.keyAngles, lights.keyIntensity);
    directional("Fill Light", lights.fillAngles, lights.fillIntensity);
}

}  // namespace museum
