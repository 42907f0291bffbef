/*
 * Keeps two pieces of process-wide state: a list of the Light objects alive, and one set of
 * ambient and sky settings. Lights enter the list in their constructors and leave it in the
 * destructor, so callers of All() need no registration step. The RenderSettings getters and
 * setters work straight on the settings, except that the sky material is made on first demand.
 * UpdateEnvironmentLighting samples that material and overwrites the three ambient colours with
 * what it finds.
 */
#include "engine/render/light.hpp"

#include <algorithm>

#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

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
// Copies the fields by hand, so a field added to Light must be added here too. The copy registers
// itself as a light of its own.
Light::Light(const Light& o)
    : Component(o), type(o.type), color(o.color), intensity(o.intensity), range(o.range), spotAngle(o.spotAngle),
      cullingMask(o.cullingMask) {
    lights().push_back(this);
}
Light::~Light() {
    auto& l = lights();
    // Closes the gap, so the remaining lights keep their order; the cost grows with the number of
    // lights.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
// This is the live list, not a snapshot: creating or destroying a light while looping over it
// invalidates the loop's iterators.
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
    // The flag tells "never set" from "set to null": after setSkybox(nullptr) this returns null
    // instead of building the default.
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

namespace {
// The means of a panorama's lower, middle and upper thirds (rows from the bottom); a third
// without rows takes the mean of the whole picture. Large pictures are sampled on a grid
// of at most 256 x 128 points.
bool PanoramaBands(const Texture2D& tex, Color bands[3]) {
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0) return false;
    // A 2048 x 1024 picture gets steps of 8 and 8, hence 256 x 128 samples; the max keeps small
    // pictures from a step of zero, which would never end the loops.
    const int stepX = std::max(1, w / 256), stepY = std::max(1, h / 128);
    Color sum[3] = {}, all{0, 0, 0, 0};
    int count[3] = {}, total = 0;
    for (int y = 0; y < h; y += stepY) {
        // Uses the row's centre: with two rows, 0.75 and 2.25 give bands 0 and 2, and the empty
        // middle band falls back to the mean of both.
        const int band = std::min(2, static_cast<int>(3.0 * (y + 0.5) / h));
        for (int x = 0; x < w; x += stepX) {
            const Color c = tex.GetPixel(x, y);
            sum[band] = sum[band] + c;
            all = all + c;
            ++count[band];
            ++total;
        }
    }
    for (int b = 0; b < 3; ++b) bands[b] = count[b] ? sum[b] * (1.0f / count[b]) : all * (1.0f / total);
    return true;
}
}  // namespace

void UpdateEnvironmentLighting() {
    Settings& s = settings();
    if (s.mode != AmbientMode::Skybox) return;
    const std::shared_ptr<Material> sky = skybox();
    if (!sky || !sky->shader() || sky->shader()->program != ShaderProgram::Sky) return;
    // GetFloat gives 0 for a property the shader lacks, which would turn the sky black, hence the
    // check first.
    const float exposure = sky->HasProperty(PropertyId::Exposure) ? sky->GetFloat(PropertyId::Exposure) : 1.0f;
    Color top, middle, bottom;
    switch (sky->shader()->sky) {
    case SkyKind::Procedural:
        top = sky->GetColor(PropertyId::SkyColor) * exposure;
        middle = sky->GetColor(PropertyId::HorizonColor) * exposure;
        bottom = sky->GetColor(PropertyId::GroundColor) * exposure;
        break;
    case SkyKind::Solid:
        top = middle = bottom = sky->GetColor(PropertyId::Color);
        break;
    case SkyKind::Panoramic: {
        const auto* tex = dynamic_cast<const Texture2D*>(sky->GetTexture(PropertyId::MainTex).get());
        Color bands[3];
        if (!tex || !PanoramaBands(*tex, bands)) return;
        const Color tint = sky->GetColor(PropertyId::Tint) * exposure;
        bottom = bands[0] * tint;
        middle = bands[1] * tint;
        top = bands[2] * tint;
        break;
    }
    }
    s.sky = {top.r, top.g, top.b, 1};
    s.equator = {middle.r, middle.g, middle.b, 1};
    s.ground = {bottom.r, bottom.g, bottom.b, 1};
}

// Also clears skyboxSet, so the next skybox() builds a new default material. The list of lights is
// untouched.
void Reset() { settings() = Settings(); }
}  // namespace RenderSettings

}  // namespace engine
