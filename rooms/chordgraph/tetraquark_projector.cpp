#include "rooms/chordgraph/tetraquark_projector.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

void TetraquarkProjector::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void TetraquarkProjector::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TetraquarkProjector::Start() { CacheValues(); }

void TetraquarkProjector::CacheValues() {
    _angleXW = angleXW;
    _angleYW = angleYW;
    _angleZW = angleZW;
    _angleXY = angleXY;
    _angleXZ = angleXZ;
    _angleYZ = angleYZ;
    _projectionFactor = projectionFactor;
    _worldScale = worldScale;
    _stretch = stretch;
    _useDisplacement = useDisplacement;
}

void TetraquarkProjector::Update() {
    if (angleXW == _angleXW && angleYW == _angleYW && angleZW == _angleZW && angleXY == _angleXY &&
        angleXZ == _angleXZ && angleYZ == _angleYZ && projectionFactor == _projectionFactor &&
        worldScale == _worldScale && stretch == _stretch && useDisplacement == _useDisplacement)
        return;
    CacheValues();
    OnProjectionChanged.invoke();
}

engine::Vector3 TetraquarkProjector::ProjectTo3D(std::span<const float> p) const {
    if (p.size() != 4) {
        engine::Debug::LogWarning("[TetraquarkProjector] Invalid coord4D — must be length 4.");
        return {0, 0, 0};
    }
    constexpr float kDeg = 0.017453292f;
    auto cs = [](float degrees) { return std::array<float, 2>{std::cos(degrees * kDeg), std::sin(degrees * kDeg)}; };
    const auto [cXW, sXW] = cs(angleXW);
    const auto [cYW, sYW] = cs(angleYW);
    const auto [cZW, sZW] = cs(angleZW);
    const auto [cXY, sXY] = cs(angleXY);
    const auto [cXZ, sXZ] = cs(angleXZ);
    const auto [cYZ, sYZ] = cs(angleYZ);
    const float P = projectionFactor;

    const float x0 = p[0] * stretch, y = p[1], z = p[2], w = p[3];
    const float x1 = x0 * cXW - w * sXW;
    const float w1 = x0 * sXW + w * cXW;
    const float y1 = y * cYW - w1 * sYW;
    const float w2 = y * sYW + w1 * cYW;
    const float z1 = z * cZW - w2 * sZW;
    const float w3 = z * sZW + w2 * cZW;
    // A point at or beyond the eye is thrown far out on its own side, never mirrored.
    const float f = P / std::max(P - w3, 0.001f);
    const float x2 = x1 * f, y2 = y1 * f, z2 = z1 * f;
    const float x3 = x2 * cXY - y2 * sXY;
    const float y3 = x2 * sXY + y2 * cXY;
    const float x4 = x3 * cXZ - z2 * sXZ;
    const float z3 = x3 * sXZ + z2 * cXZ;
    const float y4 = y3 * cYZ - z3 * sYZ;
    const float z4 = y3 * sYZ + z3 * cYZ;
    return {worldScale * x4, worldScale * y4, worldScale * z4};
}

engine::Vector3 TetraquarkProjector::ProjectTo3DForTesseract(std::span<const float> p, std::string_view tesseract) const {
    if (!useDisplacement || p.size() != 4) return ProjectTo3D(p);
    const engine::Vector4& o = tesseract == "T1" ? offsetT1 : tesseract == "T2" ? offsetT2 : offsetT3;
    const std::array<float, 4> shifted{p[0] + o.x, p[1] + o.y, p[2] + o.z, p[3] + o.w};
    return ProjectTo3D(shifted);
}

}  // namespace museum
