#pragma once
// Places a chord state's centred four-dimensional point in the room: rotations in the
// three planes through the w axis, a perspective along w, and a uniform scale. Any change
// of its five parameters is noticed once a frame and announced.
#include <span>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace museum {

class OrbifoldProjector : public engine::Component {
public:
    static inline OrbifoldProjector* Instance = nullptr;

    // The smallest usable projectionFactor, used while the field holds an unusable one.
    static constexpr float kMinProjectionFactor = 1.5f;

    float angleXW = 0;           // degrees, -180..180
    float angleYW = 0;           // degrees, -180..180
    float angleZW = 0;           // degrees, -180..180
    float projectionFactor = 2;  // 1.5..10: the eye's distance on the w axis
    float worldScale = 2;        // 0.5..20, room units

    // Raised in a frame in which any of the five parameters changed.
    engine::Event<> OnProjectionChanged;

    // The room point of a four-entry coordinate array; the origin (with a warning) otherwise.
    engine::Vector3 ProjectTo3D(std::span<const float> coord4D) const;

    // Remembers the five parameters as seen now.
    void CacheValues();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _prevXW = 0, _prevYW = 0, _prevZW = 0, _prevPF = 0, _prevWS = 0;
    mutable bool _warnedFactor = false;
};

}  // namespace museum
