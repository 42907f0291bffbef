#pragma once
// Where a chord state stands in the room: the cube layout projects its four-dimensional
// point, the ring layout wraps chord space around the vertical axis.
#include <array>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"
#include "rooms/orbifold/orbifold_state.hpp"

namespace museum {


class ChordLayout : public engine::Component {
public:
    // Raised when a parameter that moves chords changed.
    engine::Event<> OnLayoutParamChanged;

    // Position of the state in room coordinates. Allocates nothing.
    virtual engine::Vector3 GetPosition(const OrbifoldState* state) const = 0;

    void RaiseParamChanged() {
        if (OnLayoutParamChanged) OnLayoutParamChanged.invoke();
    }
};

class CubeLayout : public ChordLayout {
public:
    engine::Vector3 GetPosition(const OrbifoldState* state) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    mutable engine::Ref<OrbifoldProjector> _projector;
    engine::Ref<OrbifoldProjector> _subscribed;
};

class RingRadialLayout : public ChordLayout {
public:
    float ringRadius = 10;                   // 1..20
    float shapeScale = 1;                    // 0.05..2
    float h3Weight = 0;                      // 0..1
    float internalSpinFullRevolution = 360;  // degrees, 90..720
    float worldRotationStartSpeed = 5;       // degrees per second, 1..30
    float worldRotationMaxSpeed = 30;        // degrees per second, 5..120

    static constexpr float RingPeriod = 24;

    // Orthonormal basis of the four-dimensional coordinate space.
    static constexpr std::array<float, 4> BasisESum{0.5f, 0.5f, 0.5f, 0.5f};
    static constexpr std::array<float, 4> BasisH1{0.7071068f, -0.7071068f, 0, 0};
    static constexpr std::array<float, 4> BasisH2{0.4082483f, 0.4082483f, -0.8164966f, 0};
    static constexpr std::array<float, 4> BasisH3{0.2886751f, 0.2886751f, 0.2886751f, -0.8660254f};

    engine::Vector3 GetPosition(const OrbifoldState* state) const override;

    void AccelWorldRotationX(float dir);
    void AccelWorldRotationY(float dir);
    void AccelWorldRotationZ(float dir);
    // The speed after one press in direction `dir`, not stored.
    float AccelSpeed(float speed, float dir) const;
    void StopAllWorldRotations();
    void SetWorldRotation(engine::Vector3 eulerXYZ);
    void SetWorldRotationDegrees(engine::Vector3 eulerXYZ) { SetWorldRotation(eulerXYZ); }
    void ResetWorldRotation() { SetWorldRotation({0, 0, 0}); }
    void SetInternalSpinFromSlider(float sliderValue01);
    void CacheParams();
    // Checks the basis and logs what is off; true when it is orthonormal.
    bool VerifyBasisOrthonormality() const;
    static float Dot(const float* a, const float* b);

    float InternalSpinFullRevolution() const { return internalSpinFullRevolution; }
    engine::Vector3 WorldRotation() const { return _worldRotation; }
    engine::Vector3 WorldRotationVelocity() const { return _worldRotationVelocity; }
    float InternalSpinRadians() const { return _internalSpin; }

    void Start() override;
    void Update() override;

private:
    engine::Vector3 _worldRotation{0, 0, 0};
    engine::Quaternion _worldRotationQuat{1, 0, 0, 0};
    float _internalSpin = 0;
    engine::Vector3 _worldRotationVelocity{0, 0, 0};
    float _prevR = 0, _prevShape = 0, _prevH3W = 0;
};

}  // namespace museum
