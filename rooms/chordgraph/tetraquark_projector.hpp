#pragma once
// Places a chord's four-dimensional corner in the room: a shift per tesseract (while
// displacement is on), a stretch of x, rotations in the x-w, y-w and z-w planes, a
// perspective along w, rotations in the x-y, x-z and y-z planes, and a uniform scale, all in
// 32-bit floats. A change of any watched setting is noticed once a frame and announced; the
// shifts are not watched, so whoever moves them asks the renderers to place themselves again.
#include <span>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace museum {

class TetraquarkProjector : public engine::Component {
public:
    static inline TetraquarkProjector* Instance = nullptr;

    // Tesseract Offsets (4D — separates tesseracts visually)
    engine::Vector4 offsetT1{0, 0, 0, 0};
    engine::Vector4 offsetT2{3, 0, 0, 0};
    engine::Vector4 offsetT3{-3, 0, 0, 0};  // also for any other tesseract name
    // 4D Rotation (degrees)
    float angleXW = 0, angleYW = 0, angleZW = 0;
    // 3D Rotation after projection (degrees)
    float angleXY = 0, angleXZ = 0, angleYZ = 0;
    // Projection
    float projectionFactor = 2;
    // Scale
    float worldScale = 2;
    // Stretch
    float stretch = 1;
    // Displacement
    bool useDisplacement = false;

    // Raised by the frame's check after a watched setting changed, at most once a frame.
    engine::Event<> OnProjectionChanged;

    // The room point of a four-number point; the origin, with a warning, for any other length.
    engine::Vector3 ProjectTo3D(std::span<const float> coord4D) const;
    // The same after the tesseract's shift, while displacement is on.
    engine::Vector3 ProjectTo3DForTesseract(std::span<const float> coord4D, std::string_view tesseract) const;
    // Takes the settings as seen now, raising nothing.
    void CacheValues();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _angleXW = 0, _angleYW = 0, _angleZW = 0, _angleXY = 0, _angleXZ = 0, _angleYZ = 0;
    float _projectionFactor = 0, _worldScale = 0, _stretch = 0;
    bool _useDisplacement = false;
};

}  // namespace museum
