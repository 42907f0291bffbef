#pragma once
// Lights (directional and point, forward-lit) and the scene's render settings: ambient
// light and the sky material.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Material;

enum class LightType { Spot, Directional, Point };

class Light final : public Component {
public:
    Light();
    Light(const Light& o);
    ~Light() override;
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    int cullingMask = ~0;
    static const std::vector<Light*>& All();
};

enum class AmbientMode { Skybox, Trilight, Flat };

namespace RenderSettings {
AmbientMode ambientMode();
void setAmbientMode(AmbientMode m);
float ambientIntensity();
void setAmbientIntensity(float v);
// The flat ambient colour; the same as the sky colour of the three.
Color ambientLight();
void setAmbientLight(const Color& c);
Color ambientSkyColor();
void setAmbientSkyColor(const Color& c);
Color ambientEquatorColor();
void setAmbientEquatorColor(const Color& c);
Color ambientGroundColor();
void setAmbientGroundColor(const Color& c);
// The sky material; none: cameras that clear to the sky show their background colour.
std::shared_ptr<Material> skybox();
void setSkybox(std::shared_ptr<Material> m);
// In the Skybox ambient mode, takes the sky, equator and ground ambient colours from the
// current sky material as it is shown: a procedural sky's sky, horizon and ground colours
// times its exposure; a solid sky's colour for all three; a panorama's upper, middle and
// lower thirds, each averaged, times its tint and exposure. The lit surfaces are lit by the
// stored colours, so a changed sky lights them only after this call. In the other modes,
// or without a sky material (or a panorama without pixels), nothing changes.
void UpdateEnvironmentLighting();
// Back to the start values (a scene's builder sets its own).
void Reset();
}  // namespace RenderSettings

}  // namespace engine
