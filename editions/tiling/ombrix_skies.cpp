#include "editions/tiling/ombrix_skies.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/math.hpp"
#include "engine/base/random.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace museum {

using namespace engine;

namespace {

Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A ridge line round the whole panorama: a few sines of whole periods, so that it closes on
// itself where the panorama's ends meet.
struct Ridge {
    float base, amplitude;
    float phase[4];
    float Height(float u) const {
        static const int periods[] = {2, 5, 11, 23};
        static const float weights[] = {0.5f, 0.28f, 0.15f, 0.07f};
        float h = 0;
        for (int k = 0; k < 4; ++k) h += weights[k] * std::sin(2 * Mathf::PI * periods[k] * u + phase[k]);
        return base + amplitude * h;
    }
};

}  // namespace

std::shared_ptr<Material> MakeMountainPanoramaSky() {
    constexpr int w = 1024, h = 512;
    auto tex = std::make_shared<Texture2D>(w, h);
    Random rng(1707);
    auto ridge = [&](float base, float amplitude) {
        Ridge r{base, amplitude, {}};
        for (float& p : r.phase) p = rng.Range(0.0f, 2 * Mathf::PI);
        return r;
    };
    // Heights as fractions of the panorama from its bottom: the horizon is at 0.5.
    const Ridge far = ridge(0.575f, 0.06f), near = ridge(0.535f, 0.035f);
    const Color zenith(0.18f, 0.36f, 0.70f, 1), horizon(0.72f, 0.82f, 0.92f, 1);
    const Color farRock(0.46f, 0.50f, 0.60f, 1), snow(0.93f, 0.95f, 0.98f, 1);
    const Color nearSlope(0.20f, 0.33f, 0.20f, 1), valley(0.27f, 0.36f, 0.22f, 1);
    for (int y = 0; y < h; ++y) {
        const float v = (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w;
            Color c;
            const float farTop = far.Height(u), nearTop = near.Height(u);
            if (v > farTop) {
                c = Mix(horizon, zenith, (v - 0.5f) / 0.5f * 1.4f);
            } else if (v > nearTop) {
                // Snow on the upper part of the far range, rock below it.
                c = v > farTop - 0.018f && farTop > 0.585f ? snow : Mix(farRock, horizon, (farTop - v) * 6);
            } else if (v > 0.5f) {
                c = Mix(nearSlope, valley, (nearTop - v) * 12);
            } else {
                c = Mix(valley, Color(0.16f, 0.20f, 0.14f, 1), (0.5f - v) * 2);
            }
            tex->SetPixel(x, y, c);
        }
    }
    tex->Apply();
    auto m = std::make_shared<Material>("Skybox/Panoramic");
    m->setName("Mountain panorama");
    m->setMainTexture(tex);
    return m;
}

std::shared_ptr<Material> MakeBlackSky() {
    auto m = std::make_shared<Material>("Skybox/Solid");
    m->setName("Black sky");
    m->setColor({0, 0, 0, 1});
    return m;
}

}  // namespace museum
