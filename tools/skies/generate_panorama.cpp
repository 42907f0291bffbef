// The compass edition's photo sky, "Dedova": an equirectangular panorama of a late afternoon
// over a range of hills, painted from its rules so that it can be shipped without a photograph.
// Longitude runs along x (the picture wraps seamlessly at its side edges, since every noise is
// sampled on the unit sphere), latitude along y from the zenith at the top to the nadir.
//
//   generate_panorama <output .png> [width]
//
// The sky is a gradient from deep blue overhead to a pale haze at the horizon with a warm glow
// round the sun; cumulus clouds are fractal noise thresholded and shaded from the sun's side;
// three ridges of hills, each lighter and bluer with distance, stand on the horizon, and the
// ground below them darkens towards the nadir.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/texture.hpp"

namespace {

constexpr float kPi = 3.14159265358979f;

struct V3 {
    float x, y, z;
};
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Hash(int x, int y, int z, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(z) * 2147483647u + static_cast<std::uint32_t>(seed) * 144665u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Value noise in three dimensions, in [0, 1].
float Noise(V3 p, int seed) {
    const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y)),
              iz = static_cast<int>(std::floor(p.z));
    const float fx = Smooth(p.x - static_cast<float>(ix)), fy = Smooth(p.y - static_cast<float>(iy)),
                fz = Smooth(p.z - static_cast<float>(iz));
    auto h = [&](int dx, int dy, int dz) { return Hash(ix + dx, iy + dy, iz + dz, seed); };
    const float x00 = Lerp(h(0, 0, 0), h(1, 0, 0), fx), x10 = Lerp(h(0, 1, 0), h(1, 1, 0), fx);
    const float x01 = Lerp(h(0, 0, 1), h(1, 0, 1), fx), x11 = Lerp(h(0, 1, 1), h(1, 1, 1), fx);
    return Lerp(Lerp(x00, x10, fy), Lerp(x01, x11, fy), fz);
}

float Fbm(V3 p, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(p, seed + o * 31);
        norm += amp;
        amp *= 0.5f;
        p = {p.x * 2.03f, p.y * 2.03f, p.z * 2.03f};
    }
    return sum / norm;
}

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)};
}

// The height of a ridge (as an elevation in radians) at a longitude, from noise on the
// horizon's circle.
float Ridge(float lon, float base, float amplitude, float scale, int seed) {
    const V3 p{std::cos(lon) * scale, std::sin(lon) * scale, static_cast<float>(seed)};
    return base + amplitude * Fbm(p, 5, seed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_panorama <output .png> [width]\n");
        return 2;
    }
    const int width = argc > 2 ? std::max(64, std::atoi(argv[2])) : 2048;
    const int height = width / 2;
    const V3 sun{std::cos(0.35f) * std::cos(0.6f), std::sin(0.35f), std::cos(0.35f) * std::sin(0.6f)};

    engine::Bitmap img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const Rgb zenith{0.16f, 0.33f, 0.62f}, horizon{0.78f, 0.82f, 0.86f}, glow{1.0f, 0.80f, 0.55f};
    const Rgb farHills{0.52f, 0.60f, 0.70f}, midHills{0.33f, 0.42f, 0.45f}, nearHills{0.17f, 0.24f, 0.18f};
    const Rgb ground{0.12f, 0.16f, 0.10f}, nadir{0.05f, 0.06f, 0.05f};

    for (int y = 0; y < height; ++y) {
        const float lat = kPi / 2 - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * kPi;
        for (int x = 0; x < width; ++x) {
            const float lon = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 * kPi;
            const V3 d{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            const float toSun = std::max(0.0f, Dot(d, sun));
            Rgb c;
            if (lat > 0) {
                c = Mix(horizon, zenith, std::pow(lat / (kPi / 2), 0.55f));
                c = Mix(c, glow, std::pow(toSun, 12.0f) * 0.8f);
                // The clouds: a band of cumulus above the horizon, thinning towards the zenith.
                const float band = std::exp(-std::pow((lat - 0.35f) / 0.3f, 2.0f));
                const V3 cp{d.x * 3.2f / (d.y + 0.35f), d.z * 3.2f / (d.y + 0.35f), 7.0f};
                const float n = Fbm(cp, 6, 11);
                const float cover = std::clamp((n - 0.52f) * 5.0f, 0.0f, 1.0f) * band;
                const float lit = 0.75f + 0.25f * Fbm({cp.x + sun.x, cp.y + sun.z, 9.0f}, 4, 23);
                const Rgb cloud = Mix(Rgb{0.62f * lit, 0.64f * lit, 0.70f * lit}, Rgb{1, 0.96f, 0.90f}, toSun);
                c = Mix(c, cloud, cover);
                // The sun's disc.
                if (toSun > 0.9995f) c = {1, 0.98f, 0.92f};
            } else {
                c = Mix(ground, nadir, std::pow(-lat / (kPi / 2), 0.6f));
                const float grass = Fbm({d.x * 40, d.z * 40, d.y * 40}, 3, 5);
                c = Mix(c, Rgb{c.r * 0.7f, c.g * 0.8f, c.b * 0.7f}, grass);
            }
            // The ridges, from far (light, blue with haze) to near (dark green).
            const float ridges[3] = {Ridge(lon, -0.005f, 0.11f, 2.0f, 41), Ridge(lon, -0.02f, 0.10f, 3.5f, 57),
                                     Ridge(lon, -0.04f, 0.09f, 6.0f, 73)};
            const Rgb ridgeColours[3] = {farHills, midHills, nearHills};
            for (int r = 0; r < 3; ++r)
                if (lat < ridges[r] && lat > -0.2f) {
                    const float shade = 0.85f + 0.3f * Fbm({d.x * 25, d.z * 25, static_cast<float>(r)}, 4, 91 + r);
                    const Rgb rc = ridgeColours[r];
                    c = {rc.r * shade, rc.g * shade, rc.b * shade};
                    c = Mix(c, horizon, 0.25f * static_cast<float>(2 - r) * (1 - (ridges[r] - lat) * 3));
                    c = Mix(c, glow, std::pow(toSun, 20.0f) * 0.3f);
                }
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            p[3] = 255;
        }
    }
    return img.WritePNG(argv[1]) ? 0 : 1;
}
