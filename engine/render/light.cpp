#include "engine/render/light.hpp"

#include <algorithm>

#include "engine/render/material.hpp"

namespace engine {

namespace {
std::vector<Light*>& lights() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* l = new std::vector<Light*>();
    return *l;
}
struct Settings {
    AmbientMode mode = AmbientMode::Skybox;
    float intensity = 1.0f;
    Color sky{0.212f, 0.227f, 0.259f, 1};
    Color equator{0.114f, 0.125f, 0.133f, 1};
    Color ground{0.047f, 0.043f, 0.035f, 1};
    std::shared_ptr<Material> skybox;
    bool skyboxSet = false;
};
Settings& settings() {
    static Settings s;
    return s;
}
}  // namespace

Light::Light() { lights().push_back(this); }
Light::Light(const Light& o)
    : Component(o), type(o.type), color(o.color), intensity(o.intensity), range(o.range), spotAngle(o.spotAngle),
      cullingMask(o.cullingMask) {
    lights().push_back(this);
}
Light::~Light() {
    auto& l = lights();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
const std::vector<Light*>& Light::All() { return lights(); }

namespace RenderSettings {
AmbientMode ambientMode() { return settings().mode; }
void setAmbientMode(AmbientMode m) { settings().mode = m; }
float ambientIntensity() { return settings().intensity; }
void setAmbientIntensity(float v) { settings().intensity = v; }
Color ambientLight() { return settings().sky; }
void setAmbientLight(const Color& c) { settings().sky = c; }
Color ambientSkyColor() { return settings().sky; }
void setAmbientSkyColor(const Color& c) { settings().sky = c; }
Color ambientEquatorColor() { return settings().equator; }
void setAmbientEquatorColor(const Color& c) { settings().equator = c; }
Color ambientGroundColor() { return settings().ground; }
void setAmbientGroundColor(const Color& c) { settings().ground = c; }
std::shared_ptr<Material> skybox() {
    auto& s = settings();
    if (!s.skyboxSet) {
        s.skybox = std::make_shared<Material>(Shader::Find("Skybox/Procedural"));
        s.skybox->setName("Default-Skybox");
        s.skyboxSet = true;
    }
    return s.skybox;
}
void setSkybox(std::shared_ptr<Material> m) {
    settings().skybox = std::move(m);
    settings().skyboxSet = true;
}
void Reset() { settings() = Settings(); }
}  // namespace RenderSettings

}  // namespace engine
