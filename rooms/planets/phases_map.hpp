#pragma once
// The six surfaces of the Zadara-4D room: a pair of angles (alpha, theta) in degrees to a
// point of the room. The model, flip and tilt are read from the room state at each call, so
// a change shows at the next redraw. Each angle is first reduced by the floating remainder
// of 360 (keeping its sign); one sine and cosine per angle, no allocation.
#include <cmath>

#include "engine/base/math.hpp"
#include "rooms/planets/surface_maps.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"

namespace museum {

struct PhasesMap {
    float bigR = 20;          // torus and strip: radius of the large circle; plane: half side
    float smallR = 5;         // torus: tube radius; strip: width
    float sphereRadius = 5;   // planet, Klein bottle and Roman surface
    float scaleAlpha = 1, scaleTheta = 1;
};

inline engine::Vector3 QtoXYZ(const PhasesMap& m, float alpha, float theta) {
    const float ra = std::fmod(alpha, 360.0f), rt = std::fmod(theta, 360.0f);
    const bool flip = VodaviPilotPhases::isFlipped;
    const float A = flip ? rt : ra, T = flip ? ra : rt;
    const float R = m.bigR, r = m.smallR, rho = m.sphereRadius;
    engine::Vector3 p{0, 0, 0};
    switch (static_cast<modelChoice>(VodaviPilotPhases::model)) {
        case modelChoice::plane: {
            const float a = std::fmod(A + 360 + 180, 360.0f) - 180, t = std::fmod(T + 360 + 180, 360.0f) - 180;
            p = {0, t * R / 360 * 2, a * R / 360 * 2};
            break;
        }
        case modelChoice::moebius: {
            const float u = A * 3.1415927f / 180, w = r * (T - 180) / 360;
            const float c2 = std::cos(u / 2);
            p = {std::cos(u) * (R + w * c2), w * std::sin(u / 2), std::sin(u) * (R + w * c2)};
            break;
        }
        case modelChoice::torus: {
            const float a2 = (A - 90) * kDegToRad, t = T * kDegToRad;
            p = {std::cos(a2) * (R + r * std::cos(t)), r * std::sin(t), std::sin(a2) * (R + r * std::sin(t))};
            break;
        }
        case modelChoice::planet: {
            const float a = A * kDegToRad, t = T * kDegToRad;
            p = {rho * (m.scaleAlpha * std::cos(a) + m.scaleTheta * std::cos(t)) / 1.4142135f,
                 rho * m.scaleTheta * std::sin(t), rho * m.scaleAlpha * std::sin(a)};
            break;
        }
        case modelChoice::klein: {
            const float a = A * kDegToRad, t = T * kDegToRad;
            const float c = std::cos(t), s = std::sin(t), ch = std::cos(a / 2), sh = std::sin(a / 2);
            const float h = ch * (1.4142135f + c) + sh * s * c;
            p = {rho * h * std::cos(a), rho * h * std::sin(a), rho * (ch * s * c - sh * (1.4142135f + c))};
            break;
        }
        case modelChoice::roman: {
            const float a = std::fmod(A + 720, 360.0f) * kDegToRad, b = std::fmod(T + 720, 360.0f);
            const float h = (b - 180) / 2 * kDegToRad;
            p = {2 * rho * std::cos(a) * std::cos(h), 2 * rho * std::sin(a) * std::sin(h), 2 * rho * std::cos(h)};
            break;
        }
        default: break;
    }
    if (VodaviPilotPhases::isTilted) std::swap(p.x, p.y);
    return p;
}

}  // namespace museum
