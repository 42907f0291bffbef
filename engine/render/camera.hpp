#pragma once
// The camera component: how a view is projected from its object's pose, and the
// conversions between world, viewport and screen points that pointers and panels use.
// Drawing happens elsewhere; the renderer reads these fields.
//
// Frames: camera space is the object's frame without scale (+z forward, y up).
// Viewport points run 0..1 over the camera's pixel rectangle; screen points are pixels
// with the origin at the bottom left. The z of a viewport or screen point is the
// distance in front of the camera along its forward axis, in world units.
#include <functional>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/tags.hpp"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    // The enabled, active camera tagged "MainCamera" of the greatest depth (the first
    // enabled of them on a tie), or none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static void allCameras(std::vector<Camera*>& out);   // the same, into the caller's list
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    float fieldOfView = 60.0f;          // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view's height in world units
    float depth = 0.0f;                 // drawing order: higher draws later, on top
    int cullingMask = LayerMask::Everything;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};   // RGBA, for SolidColor
    RenderTexture* targetTexture = nullptr;               // null: the screen
    Rect rect{0, 0, 1, 1};              // the viewport on the target, in 0..1

    // Width over height: the pixel rectangle's unless set by hand.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    // The viewport in pixels of the target (the screen, or the target texture).
    Rect pixelRect() const;
    void setPixelRect(const Rect& r);
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space (+z forward), and camera space to clip space for the
    // drawing side: depth -1 at the near plane and +1 at the far plane, w = z.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Rays start on the near plane; a perspective ray leaves from the eye's direction,
    // an orthographic one runs along the forward axis.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.0f)); }

    // Draws this camera now into its target (once, on demand; also when disabled).
    void Render();

    // The pixel size of a target texture, given by the renderer that owns textures.
    static void setTargetSizeSource(std::function<Vector2Int(const RenderTexture*)> source);

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    Vector2Int targetSize() const;
    float aspect_ = 0.0f;   // 0: follow the pixel rectangle
};

}  // namespace engine
