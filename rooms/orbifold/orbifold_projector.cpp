/*
 * Turns chord coordinates into room points from five public parameters. Update compares these with
 * remembered copies and raises OnProjectionChanged after storing the new values, so one change is
 * announced once. ProjectTo3D reads the parameters themselves, not the copies, so its result is
 * current even before the announcement.
 */
#include "rooms/orbifold/orbifold_projector.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

void OrbifoldProjector::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void OrbifoldProjector::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Taking the starting values as already seen keeps the first Update from announcing them as a
// change.
void OrbifoldProjector::Start() { CacheValues(); }

void OrbifoldProjector::CacheValues() {
    _prevXW = angleXW;
    _prevYW = angleYW;
    _prevZW = angleZW;
    _prevPF = projectionFactor;
    _prevWS = worldScale;
}

void OrbifoldProjector::Update() {
    if (angleXW == _prevXW && angleYW == _prevYW && angleZW == _prevZW && projectionFactor == _prevPF &&
        worldScale == _prevWS)
        return;
    CacheValues();
    OnProjectionChanged.invoke();
}

engine::Vector3 OrbifoldProjector::ProjectTo3D(std::span<const float> coord4D) const {
    if (coord4D.size() != 4) {
        engine::Debug::LogWarning("[OrbifoldProjector] Invalid coord4D — must be length 4.");
        return {0, 0, 0};
    }
    float pf = projectionFactor;
    if (!(std::isfinite(pf) && pf > 0)) {
        // A factor of zero or less divides by nothing useful; keep every chord finite.
        if (!_warnedFactor) {
            engine::Debug::LogWarning(engine::Format(
                "[OrbifoldProjector] projectionFactor {0} is not usable; using {1} until it is positive.", pf,
                kMinProjectionFactor));
            _warnedFactor = true;
        }
        pf = kMinProjectionFactor;
    } else {
        _warnedFactor = false;
    }

    constexpr float kDeg = 0.017453292f;
    const float a = angleXW * kDeg, b = angleYW * kDeg, c = angleZW * kDeg;
    const float x = coord4D[0], y = coord4D[1], z = coord4D[2], w = coord4D[3];

    // Each rotation hands its w on to the next one, so the order XW, YW, ZW is part of the result.
    const float ca = std::cos(a), sa = std::sin(a);
    const float x1 = x * ca - w * sa;
    const float w1 = x * sa + w * ca;
    const float cb = std::cos(b), sb = std::sin(b);
    const float y1 = y * cb - w1 * sb;
    const float w2 = y * sb + w1 * cb;
    const float cc = std::cos(c), sc = std::sin(c);
    const float z1 = z * cc - w2 * sc;
    const float w3 = z * sc + w2 * cc;

    // The floor keeps d positive and k at about 10 at most: with pf 2, w3 = 1 gives d = 1 and k =
    // 2, while w3 = 1.9 is raised to d = 0.2 and k = 10.
    float d = pf - w3;
    const float floor = 0.1f * pf;
    if (!(d > floor)) d = floor;
    const float k = pf / d;
    const float s = worldScale * k;
    return {s * x1, s * y1, s * z1};
}

}  // namespace museum
