/*
 * Switches the scene between two skyboxes and generates the materials for them. Start shows the
 * still one and connects the button; Toggle then picks the other according to _current. Both
 * Select methods change _current and the label only after ShowSky succeeds, so a missing material
 * leaves state, label and sky as they were. Update turns the sky only while MySky is current.
 */
#include "editions/pi/apk_pi_sky_toggle.hpp"

#include <cmath>

#include "engine/base/random.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/light.hpp"
#include "engine/render/texture.hpp"
#include "frame/phone/phone_sky.hpp"

namespace museum {

using namespace engine;

void Apk_PiSkyToggle::Start() {
    SelectJorvelsWorld();
    if (toggleButton)
        toggleButton->onClick.AddListener([self = Ref<Apk_PiSkyToggle>(this)] {
            if (Apk_PiSkyToggle* s = self.get()) s->Toggle();
        });
}

void Apk_PiSkyToggle::Toggle() {
    if (_current == SkyChoice::Jorvels) SelectMySky();
    else SelectJorvelsWorld();
}

void Apk_PiSkyToggle::SelectJorvelsWorld() {
    if (!phone::ShowSky(jorvelsWorld, "[Apk_PiSkyToggle] jorvelsWorld not assigned — sky unchanged.",
                        "[Apk_PiSkyToggle] Sky → Jorvel's world (static)", this))
        return;
    _current = SkyChoice::Jorvels;
    UpdateLabel();
}

void Apk_PiSkyToggle::SelectMySky() {
    if (!phone::ShowSky(mySky, "[Apk_PiSkyToggle] mySky not assigned — sky unchanged.",
                        "[Apk_PiSkyToggle] Sky → My sky (rotating)", this))
        return;
    _current = SkyChoice::MySky;
    UpdateLabel();
}

void Apk_PiSkyToggle::UpdateLabel() {
    if (toggleLabel) toggleLabel->text = _current == SkyChoice::Jorvels ? "My sky" : "Jorvel's world";
}

void Apk_PiSkyToggle::Update() {
    if (_current == SkyChoice::MySky) phone::TurnSky(rotationSpeed);
}

// Paints the background row by row, then scatters the stars over it; the seed fixes where they
// fall and how bright they are.
std::shared_ptr<Material> MakeStarSky(unsigned seed) {
    constexpr int w = 1024, h = 512;
    auto tex = std::make_shared<Texture2D>(w, h);
    Random rng(seed);
    for (int y = 0; y < h; ++y) {
        // A faint violet band round the horizon, dark towards the poles.
        const float lat = std::fabs((y + 0.5f) / h - 0.5f) * 2;
        const float band = std::exp(-lat * lat * 18);
        const Color base(0.015f + 0.05f * band, 0.015f + 0.03f * band, 0.05f + 0.08f * band, 1);
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, base);
    }
    for (int i = 0; i < 2600; ++i) {
        const int x = rng.Range(0, w), y = rng.Range(0, h);
        // The product of two random numbers favours small values, so most stars are dim:
        // brightness lies between 0.35 and 1 and averages about 0.51. Blue is raised by a tenth
        // and capped at 1.
        const float b = 0.35f + 0.65f * rng.Range(0.0f, 1.0f) * rng.Range(0.0f, 1.0f);
        tex->SetPixel(x, y, Color(b, b, std::min(1.0f, b * 1.1f), 1));
    }
    tex->Apply();
    auto m = std::make_shared<Material>("Skybox/Panoramic");
    m->setName("My sky");
    m->setMainTexture(tex);
    return m;
}

std::shared_ptr<Material> MakeNightGradientSky() {
    auto m = std::make_shared<Material>("Skybox/Procedural");
    m->setName("Jorvel's world");
    m->SetColor("_SkyColor", {0.04f, 0.05f, 0.16f, 1});
    m->SetColor("_HorizonColor", {0.30f, 0.20f, 0.36f, 1});
    m->SetColor("_GroundColor", {0.06f, 0.06f, 0.08f, 1});
    return m;
}

}  // namespace museum
