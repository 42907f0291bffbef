#pragma once
// The tiling phone edition's orbit camera. Each projection mode of the tiling has its own start
// view and limits; the camera keeps the last pose of every mode it leaves and takes it up again
// on return. One finger pans the view past a dead zone (inside the sphere it looks around
// instead), two fingers pinch to zoom and turn as they move together; with a mouse the right
// button turns, the left button pans and the wheel zooms, one step a frame. Gestures change a
// target pose and the shown pose settles toward it after every update of the frame. A touch
// that began over the interface never moves the camera. While the hat tiling is shown the
// default views are farther (inside the sphere, wider). The room's panel resets the view and
// its presets read and set poses through `PresetPose`. It works only in the phone edition's
// scene and disables itself elsewhere.
//
// It lives beside the room because the room calls it; the edition, which the room may not
// include, tells it through `QuitDialogOpen` when its quit dialog is up, and it then ignores
// gestures until every finger has been lifted.
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace engine {
class Camera;
}

namespace museum::RizezOvorido {

// Whether the interface lies under a screen position, for the edition's touch input and its
// camera: one list of hits, refilled by every call. Nothing counts as over the interface
// without an event system.
struct OmbrixUiHits {
    static inline std::vector<engine::ui::RaycastResult> UiHits;
    static bool IsOverUI(engine::Vector2 screenPos) { return engine::ui::EventSystem::AnyHitAt(screenPos, UiHits); }
};

class OmbrixOrbitCamera : public engine::Component {
public:
    static constexpr const char* EditionSceneName = "OmbrixRizezOvorido";
    static constexpr int MouseId = -2;              // the drag id of the mouse
    static constexpr float MinViewToPlane = 0.25f;  // least |view · normal| a pan divides by
    static constexpr float ScrollFovStep = 5;       // degrees per wheel notch inside the sphere

    // Set by the edition: whether its quit dialog is open (none: never).
    static inline bool (*QuitDialogOpen)() = nullptr;

    struct View {
        float distance = 26, pitch = 0, yaw = 0;
        View() = default;
        View(float d, float p, float y) : distance(d), pitch(p), yaw(y) {}
    };
    struct Limits {
        float minDistance = 1.5f, maxDistance = 70, panSpeed = 1, maxPanOffset = 15;
        Limits() = default;
        Limits(float lo, float hi, float speed, float maxPan)
            : minDistance(lo), maxDistance(hi), panSpeed(speed), maxPanOffset(maxPan) {}
    };
    struct Pose {
        float yaw = 0, pitch = 0, distance = 0, fov = 60;
        engine::Vector3 pan{0, 0, 0};
    };
    struct PresetPose {
        float yaw = 0, pitch = 0, distance = 0, fov = 60;
        engine::Vector3 pan{0, 0, 0};
    };

    // --- settings ------------------------------------------------------------------------------
    engine::Vector3 pivot{0, 0, 0};
    View verticalPlane{26, 0, 0};
    View horizontalPlane{26, 60, 0};
    View cylinder{24, 0, 0};
    View dome{20, -70, 0};
    float planeVerticalStartOffset = 0.15f;
    Limits verticalPlaneLimits{1.5f, 70, 1, 15};
    Limits horizontalPlaneLimits{1.5f, 70, 1, 15};
    Limits cylinderLimits{5, 70, 1, 15};
    float sphereCameraHeightOffset = -0.3f;
    float sphereMinFov = 30;
    float sphereMaxFov = 90;
    float sphereStartFov = 60;
    bool sphereEyeStaysPut = true;
    float sphereEyeMaxRadiusFraction = 0.85f;
    float hatZoomOutFactor = 1.22f;
    float rotateSpeed = 0.2f;
    float pinchZoomSpeed = 1;
    float scrollZoomStep = 2;
    float dragDeadZonePixels = 30;
    float minPitch = -85;
    float maxPitch = 85;
    float smoothTime = 0.08f;

    // --- operations ----------------------------------------------------------------------------
    void ResetCamera();
    PresetPose GetPresetPose();
    PresetPose GetDefaultPresetPose();
    void SetPresetPose(const PresetPose& p);
    bool Inside() const { return _mode && *_mode == ProjectionMode::Sphere; }
    // The pose shown now and the one gestures move it toward.
    const Pose& Shown() const { return _shown; }
    const Pose& Target() const { return _target; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SyncMode();
    Pose DefaultPose(ProjectionMode mode) const;
    Limits LimitsFor(ProjectionMode mode) const;
    ProjectionMode CurrentMode();
    void ApplyPose();
    engine::Vector3 SphereEye() const;
    bool UpdateTouch();
    void TwoFingers(int idA, int idB, engine::Vector2 a, engine::Vector2 b);
    void Rotate(engine::Vector2 delta);
    void Pan(engine::Vector2 delta);
    void UpdateMouse();
    void PanDrag(int id, engine::Vector2 pos);
    void SetDistance(float d);
    void SetFov(float f);
    void EndGesture();
    static PresetPose ToPreset(const Pose& p) { return {p.yaw, p.pitch, p.distance, p.fov, p.pan}; }

    Pose _shown, _target;
    std::array<std::optional<Pose>, 4> _saved{};
    engine::Ref<TilingFactor> _factor;
    std::optional<ProjectionMode> _mode;
    engine::Camera* _camera = nullptr;
    float _normalFov = 60;
    std::map<int, bool> _touchOnUI;
    int _dragId = -1;
    engine::Vector2 _dragStart{0, 0}, _dragLast{0, 0};
    bool _dragging = false;
    bool _waitForAllUp = false;
    int _pairA = -1, _pairB = -1;
    float _lastSpan = 0;
    engine::Vector2 _lastCentroid{0, 0};
    bool _mouseRotating = false;
    engine::Vector2 _mouseRotateLast{0, 0};
};

}  // namespace museum::RizezOvorido
