#pragma once
// The surfaces the planet renderers draw on: a pair of angles (alpha, theta) in degrees to a
// point of the room. Pure functions of the angles and a few parameters, evaluated for every
// note, chord and ball of every animation frame: one sine and cosine per angle, no allocation,
// no wrapping of the angles.
#include "engine/base/math.hpp"

namespace museum {

// The Zazuze-4Z renderer's two surfaces.
struct TorusMap {
    bool isFlipped = false;   // exchange the roles of alpha and theta
    bool isTorus = false;     // the torus, else the two-circle map
    float bigR = 20;          // torus: radius of the large circle
    float smallR = 5;         // torus: radius of the tube
    float scaleAlpha = 1;     // two-circle map: weight of the alpha circle
    float scaleTheta = 1;     // two-circle map: weight of the theta circle
};

inline constexpr float kDegToRad = 0.017453292f;

// Torus: (cos A (R + r cos T), r sin T, sin A (R + r sin T)) — the third coordinate takes
// sin T, so the ring at T = 0 has radius R + r along x and R along z. Two-circle map: a circle
// of radius 5 sa in the x-z plane (angle A) plus one of radius 5 st in the x-y plane (angle T).
inline engine::Vector3 QtoXYZ(const TorusMap& m, float alpha, float theta) {
    const float a = (m.isFlipped ? theta : alpha) * kDegToRad;
    const float t = (m.isFlipped ? alpha : theta) * kDegToRad;
    const float ca = std::cos(a), sa = std::sin(a), ct = std::cos(t), st = std::sin(t);
    if (m.isTorus) return {ca * (m.bigR + m.smallR * ct), m.smallR * st, sa * (m.bigR + m.smallR * st)};
    return {5 * (m.scaleAlpha * ca + m.scaleTheta * ct), 5 * m.scaleTheta * st, 5 * m.scaleAlpha * sa};
}

}  // namespace museum
