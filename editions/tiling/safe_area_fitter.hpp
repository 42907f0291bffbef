#pragma once
// Fits an interface rectangle to the screen's safe area (the part that no notch or rounded
// corner covers): its anchors become the safe area's fractions of the screen and its offsets
// zero, so it covers exactly that part of its parent. It applies when enabled and again in
// the first frame the safe area, the screen size or the orientation differs from what it
// applied last.
#include "engine/base/geometry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/screen.hpp"

namespace engine::ui {
class RectTransform;
}

namespace museum {

class SafeAreaFitter : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;

    void Apply();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::ui::RectTransform> _rt;
    engine::Rect _lastSafe{0, 0, 0, 0};
    engine::Vector2 _lastScreen{0, 0};
    engine::ScreenOrientation _lastOrient = engine::ScreenOrientation::AutoRotation;
};

}  // namespace museum
