/*
 * Flies the camera smoothly to preset anchors, chosen by button, by double tap or by height. Each
 * choice ends in StartFlight, which runs a single FlyRoutine at a time. The flight gives way to
 * the user's touch and then hands its pose to the orbit controller, so that orbiting goes on from
 * where the camera is.
 */
#include "editions/pi/apk_pi_anchor_fly.hpp"

#include <algorithm>

#include "editions/pi/apk_pi_touch_input.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace museum {

using namespace engine;

namespace {
Transform* MainCameraTransform() {
    Camera* cam = Camera::main();
    return cam ? cam->transform() : nullptr;
}
}  // namespace

void Apk_PiAnchorFly::Start() {
    if (!cameraTransform) cameraTransform = MainCameraTransform();
    if (!orbitController) orbitController = FindObjectOfType<Apk_PiTouchInput>();
    for (std::size_t i = 0; i < anchorButtons.size(); ++i)
        if (ui::Button* b = anchorButtons[i].get()) {
            const int index = static_cast<int>(i);
            b->onClick.AddListener([this, index] { FlyTo(index); });
        }
    if (orbitController) {
        subscribed_ = orbitController.get();
        subscribed_->DoubleTapped.add(this, &Apk_PiAnchorFly::CycleToNextPreset);
    }
}

void Apk_PiAnchorFly::OnDestroy() {
    // The raw pointer is used only while the reference still yields the same object, so a
    // controller destroyed earlier is not touched.
    if (subscribed_ && orbitController.get() == subscribed_)
        subscribed_->DoubleTapped.remove(this, &Apk_PiAnchorFly::CycleToNextPreset);
    subscribed_ = nullptr;
}

void Apk_PiAnchorFly::StartFlight(Transform* target) {
    if (!cameraTransform) cameraTransform = MainCameraTransform();
    if (!cameraTransform) return;
    // The running flight is stopped first, or two routines would both move the camera.
    StopRoutine(_flying);
    _flying = StartRoutine(FlyRoutine(target));
}

void Apk_PiAnchorFly::FlyTo(int index) {
    if (index < 0 || index >= static_cast<int>(anchors.size()) || !anchors[index]) return;
    StartFlight(anchors[index].get());
}

void Apk_PiAnchorFly::CycleToNextPreset() {
    const int n = static_cast<int>(anchors.size());
    for (int k = 1; k <= n; ++k) {
        // The double remainder keeps the index in range even from a negative start: with n = 4, -2
        // becomes 2. At k = n the search is back at the current anchor, so a lone anchor is flown
        // to again.
        const int i = ((_presetCycleIndex + k) % n + n) % n;
        if (!anchors[i]) continue;
        _presetCycleIndex = i;
        FlyTo(i);
        return;
    }
}

void Apk_PiAnchorFly::FlyNext() {
    if (!cameraTransform) cameraTransform = MainCameraTransform();
    if (!cameraTransform) return;
    const float y = cameraTransform->position().y;
    Transform *above = nullptr, *lowest = nullptr;
    for (auto& a : anchors) {
        if (!a) continue;
        const float h = a->position().y;
        // The 0.5 margin skips the anchor the camera is already at. With anchors at heights 0, 10
        // and 20, a camera at 10 goes to 20, and one at 20 wraps round to 0.
        if (h > y + 0.5f && (!above || h < above->position().y)) above = a.get();
        if (!lowest || h < lowest->position().y) lowest = a.get();
    }
    if (Transform* t = above ? above : lowest) StartFlight(t);
}

void Apk_PiAnchorFly::FlyPrev() {
    if (!cameraTransform) cameraTransform = MainCameraTransform();
    if (!cameraTransform) return;
    const float y = cameraTransform->position().y;
    Transform *below = nullptr, *highest = nullptr;
    for (auto& a : anchors) {
        if (!a) continue;
        const float h = a->position().y;
        if (h < y - 0.5f && (!below || h > below->position().y)) below = a.get();
        if (!highest || h > highest->position().y) highest = a.get();
    }
    if (Transform* t = below ? below : highest) StartFlight(t);
}

Routine Apk_PiAnchorFly::FlyRoutine(Ref<Transform> target) {
    Transform* cam = cameraTransform.get();
    const Vector3 startPos = cam->position();
    const Quaternion startRot = cam->rotation();
    float t = 0;
    for (;;) {
        // Tested before each move, so a touch ends the flight without another step.
        if (orbitController && orbitController->UserIsInteracting) break;
        if (!target || !cameraTransform) break;
        t += Time::unscaledDeltaTime() / std::max(0.0001f, flyDuration);
        const float k = Mathf::Clamp01(t);
        // Eases in and out: a quarter of the time covers 0.1875 - 0.03125 ≈ 0.16 of the way.
        const float s = 3 * k * k - 2 * k * k * k;
        cam->setPositionAndRotation(LerpUnclamped(startPos, target->position(), s),
                                    Slerp(startRot, target->rotation(), s));
        if (t >= 1) break;
        co_await NextFrame();
    }
    if (orbitController && target) {
        // This also runs after an interrupted flight. The pivot goes on the vertical axis at the
        // target's height before the pose is captured, since the capture is relative to the pivot.
        orbitController->SetPivotPosition(Vector3(0, target->position().y, 0));
        orbitController->CaptureCurrentPoseAsSpherical();
    }
    _flying.reset();
}

}  // namespace museum
