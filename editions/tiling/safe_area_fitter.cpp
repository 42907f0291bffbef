/*
 * Update compares the screen with three remembered values each frame and calls Apply on a
 * difference, which turns the safe area from pixels into anchor fractions.
 */
#include "editions/tiling/safe_area_fitter.hpp"

#include "engine/ui/rect_transform.hpp"

namespace museum {

using namespace engine;

void SafeAreaFitter::Awake() { _rt = ui::RectTransform::Of(this); }

void SafeAreaFitter::OnEnable() { Apply(); }

void SafeAreaFitter::Update() {
    const Rect safe = Screen::safeArea();
    const Vector2 screen{float(Screen::width()), float(Screen::height())};
    if (!(safe == _lastSafe) || screen != _lastScreen || Screen::orientation() != _lastOrient) Apply();
}

void SafeAreaFitter::Apply() {
    if (!_rt) _rt = ui::RectTransform::Of(this);
    const float w = float(Screen::width()), h = float(Screen::height());
    // Leaves before anything is recorded, so the remembered values stay those of the last screen
    // that had a size.
    if (w <= 0 || h <= 0) return;
    const Rect safe = Screen::safeArea();
    // Recorded before the checks below, so that an empty safe area is not retried each frame.
    _lastSafe = safe;
    _lastScreen = {w, h};
    _lastOrient = Screen::orientation();
    const Vector2 min(safe.x / w, safe.y / h);
    // On a screen 2000 high, a safe area starting at 100 and 1800 high gives vertical anchors of
    // 0.05 and 0.95.
    const Vector2 max((safe.x + safe.width) / w, (safe.y + safe.height) / h);
    if (max.x - min.x <= 0 || max.y - min.y <= 0) return;
    ui::RectTransform* rt = _rt.get();
    if (!rt) return;
    rt->setAnchors(min, max);
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
}

}  // namespace museum
