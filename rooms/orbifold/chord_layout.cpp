/*
 * Places chord states in space in two ways and raises a change event when the placement parameters
 * move. The cube layout delegates to the shared projector and forwards its change event. The ring
 * layout projects the four coordinates onto a fixed basis: the sum component picks the angle
 * around the ring, and the other three give offsets within and along it. Its spin and world
 * rotation are kept as state between calls, so GetPosition reflects their latest values.
 */
#include "rooms/orbifold/chord_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"

namespace museum {

// ---- cube -----------------------------------------------------------------------------

void CubeLayout::Awake() { _projector = OrbifoldProjector::Instance; }

void CubeLayout::Start() {
    // Tried again because the projector's own Awake may run after this one's, leaving Instance
    // null the first time.
    if (!_projector) _projector = OrbifoldProjector::Instance;
    if (_projector) {
        _projector->OnProjectionChanged.add(static_cast<ChordLayout*>(this), &ChordLayout::RaiseParamChanged);
        // Remembers which projector holds the subscription, since GetPosition can also fill
        // _projector without subscribing.
        _subscribed = _projector.get();
    }
}

void CubeLayout::OnDestroy() {
    // The cast to ChordLayout matches the one used in Start, so that removal names the same object
    // pointer and method as the subscription.
    if (_subscribed) _subscribed->OnProjectionChanged.remove(static_cast<ChordLayout*>(this), &ChordLayout::RaiseParamChanged);
    _subscribed = nullptr;
}

engine::Vector3 CubeLayout::GetPosition(const OrbifoldState* state) const {
    if (!state) return {0, 0, 0};
    // Lets positions be asked for before Start has run; with no projector at all the answer is the
    // origin.
    if (!_projector) _projector = OrbifoldProjector::Instance;
    if (!_projector) return {0, 0, 0};
    return _projector->ProjectTo3D(state->coord4D);
}

// ---- ring -----------------------------------------------------------------------------

float RingRadialLayout::Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

engine::Vector3 RingRadialLayout::GetPosition(const OrbifoldState* state) const {
    // Dot reads four floats without a check of its own, so shorter coordinates are turned away
    // here.
    if (!state || state->coord4D.size() < 4) return {0, 0, 0};
    const float* c = state->coord4D.data();
    const float s = Dot(c, BasisESum.data());
    const float u1 = Dot(c, BasisH1.data());
    const float u2 = Dot(c, BasisH2.data());
    const float u3 = Dot(c, BasisH3.data());

    // Wraps s into one period with floor rather than fmod, so negative sums wrap upward too: s =
    // -1 gives RingPeriod - 1. The clamp after it catches rounding that lands just outside the
    // range.
    float v = s - std::floor(s / RingPeriod) * RingPeriod;
    v = std::clamp(v, 0.0f, RingPeriod);
    // Each unit of v turns 15 degrees around the ring, so v = 3 lies at 45 degrees.
    const float theta = v * 0.2617994f;

    const float phi = _internalSpin;
    const float cp = std::cos(phi), sp = std::sin(phi);
    // Rotates (u1, u2) by the spin within the ring's cross-section. At spin 0, u1 moves the point
    // outward and u2 upward; at 90 degrees, u2 moves it inward and u1 upward.
    const float radial = ringRadius + shapeScale * (u1 * cp - u2 * sp);
    const float height = shapeScale * (u1 * sp + u2 * cp);
    const float tangential = h3Weight * u3;

    const float ct = std::cos(theta), st = std::sin(theta);
    // Outward is (ct, 0, st) and along the ring is (-st, 0, ct), so at theta 0 the point is
    // (radial, height, tangential). The world rotation comes last and turns the whole ring about
    // the origin.
    engine::Vector3 p(ct * radial - st * tangential, height, st * radial + ct * tangential);
    return _worldRotationQuat * p;
}

// Expects dir to be 1 or -1. From rest or against the current motion the speed restarts at the
// start speed; otherwise it grows by a fifth up to the maximum, so -10 with dir -1 becomes -12 if
// the cap allows.
float RingRadialLayout::AccelSpeed(float speed, float dir) const {
    if (speed * dir <= 0) return worldRotationStartSpeed * dir;
    return std::min(std::abs(speed) * 1.2f, worldRotationMaxSpeed) * dir;
}

void RingRadialLayout::AccelWorldRotationX(float dir) { _worldRotationVelocity.x = AccelSpeed(_worldRotationVelocity.x, dir); }
void RingRadialLayout::AccelWorldRotationY(float dir) { _worldRotationVelocity.y = AccelSpeed(_worldRotationVelocity.y, dir); }
void RingRadialLayout::AccelWorldRotationZ(float dir) { _worldRotationVelocity.z = AccelSpeed(_worldRotationVelocity.z, dir); }

void RingRadialLayout::StopAllWorldRotations() { _worldRotationVelocity = {0, 0, 0}; }

void RingRadialLayout::SetWorldRotation(engine::Vector3 e) {
    engine::Vector3 d = e - _worldRotation;
    // Compares squared length, so changes shorter than 1e-5 raise no event.
    if (glm::dot(d, d) < 1e-10f) return;
    _worldRotation = e;
    _worldRotationQuat = engine::Euler(e);
    RaiseParamChanged();
}

void RingRadialLayout::SetInternalSpinFromSlider(float sliderValue01) {
    const float spin = internalSpinFullRevolution * sliderValue01 * 0.017453292f;
    // The tolerance scales with the larger spin. Its tiny floor keeps it above zero when both
    // spins are 0; otherwise the strict comparison below would fail and an unchanged slider would
    // raise an event.
    const float tolerance = std::max(1e-6f * std::max(std::abs(spin), std::abs(_internalSpin)),
                                     8 * std::numeric_limits<float>::denorm_min());
    if (std::abs(spin - _internalSpin) < tolerance) return;
    _internalSpin = spin;
    RaiseParamChanged();
}

void RingRadialLayout::CacheParams() {
    _prevR = ringRadius;
    _prevShape = shapeScale;
    _prevH3W = h3Weight;
}

// Checks squared lengths and the six distinct pairs. A failure is logged and returned, but Start
// ignores the result and carries on.
bool RingRadialLayout::VerifyBasisOrthonormality() const {
    struct Named {
        const char* name;
        const float* v;
    };
    const Named basis[4] = {{"e_sum", BasisESum.data()}, {"h1", BasisH1.data()}, {"h2", BasisH2.data()}, {"h3", BasisH3.data()}};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        float nn = Dot(basis[i].v, basis[i].v);
        if (std::abs(nn - 1) > 1e-5f) {
            engine::Debug::LogWarning(engine::Format("[RingRadialLayout] |{0}|^2 = {1} (expected 1.0)", basis[i].name, nn));
            ok = false;
        }
        // Starting at i + 1 tests each pair once and skips a vector against itself.
        for (int j = i + 1; j < 4; ++j) {
            float d = Dot(basis[i].v, basis[j].v);
            if (std::abs(d) > 1e-5f) {
                engine::Debug::LogWarning(engine::Format("[RingRadialLayout] {0} . {1} = {2} (expected 0)", basis[i].name,
                                                         basis[j].name, d));
                ok = false;
            }
        }
    }
    if (ok) engine::Debug::Log("[RingRadialLayout] Basis orthonormality check passed (all norms 1, all cross-dots 0).");
    return ok;
}

void RingRadialLayout::Start() {
    VerifyBasisOrthonormality();
    CacheParams();
    engine::Debug::Log(engine::Format("[RingRadialLayout] Ready. Period P={0}, R={1}, shapeScale={2}, h3Weight={3}.",
                                      RingPeriod, ringRadius, shapeScale, h3Weight));
}

void RingRadialLayout::Update() {
    if (ringRadius != _prevR || shapeScale != _prevShape || h3Weight != _prevH3W) {
        // Cached before the event, so one edit to the public fields is announced once and not
        // again every frame.
        CacheParams();
        RaiseParamChanged();
    }
    // Tests squared speed, so rotation slower than 0.001 per second on all axes together counts as
    // stopped. Above that, every frame raises the event.
    if (glm::dot(_worldRotationVelocity, _worldRotationVelocity) > 1e-6f) {
        _worldRotation += _worldRotationVelocity * engine::Time::deltaTime();
        _worldRotationQuat = engine::Euler(_worldRotation);
        RaiseParamChanged();
    }
}

}  // namespace museum
