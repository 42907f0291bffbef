/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * Most conversions start from the target's size, which gives the pixel rectangle and, unless set
 * by hand, the aspect. World and screen conversions go through viewport space, and rays are built
 * from the same functions, so a change to one step reaches them all. The projection matrix repeats
 * the same view shape for drawing and must agree with the point conversions.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

namespace {
std::vector<Camera*>& enabledCameras() {
    // Never freed: objects still alive at exit unregister after statics are gone.
    static auto* v = new std::vector<Camera*>;
    return *v;
}
// Empty until setTargetSizeSource is called; targetSize then falls back to the screen.
std::function<Vector2Int(const RenderTexture*)>& sizeSource() {
    static std::function<Vector2Int(const RenderTexture*)> f;
    return f;
}
// Does nothing for a camera that is not listed, so OnDisable and the destructor can both call it.
void forget(Camera* c) {
    auto& v = enabledCameras();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : enabledCameras()) {
        if (c->isDestroying() || !c->isActiveAndEnabled() || !c->CompareTag("MainCamera")) continue;
        // The strict comparison keeps the earlier enabled camera when depths are equal.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    // Clearing keeps the capacity, so a caller that reuses its list avoids new allocations.
    out.clear();
    for (Camera* c : enabledCameras())
        if (!c->isDestroying() && c->isActiveAndEnabled()) out.push_back(c);
}

void Camera::OnEnable() {
    auto& v = enabledCameras();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void Camera::OnDisable() { forget(this); }
Camera::~Camera() { forget(this); }

void Camera::setTargetSizeSource(std::function<Vector2Int(const RenderTexture*)> source) {
    sizeSource() = std::move(source);
}

Vector2Int Camera::targetSize() const {
    if (targetTexture && sizeSource()) {
        Vector2Int s = sizeSource()(targetTexture);
        // An empty size from the source is ignored in favour of the screen's, which is at least
        // 1x1, so setPixelRect can divide by the result.
        if (s.x > 0 && s.y > 0) return s;
    }
    return {Screen::width(), Screen::height()};
}

Rect Camera::pixelRect() const {
    Vector2Int t = targetSize();
    // Clamps the edges rather than the size: x = -0.25 with width 1 covers 0 to 0.75, which is 960
    // pixels of 1280.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    float w = float(t.x), h = float(t.y);
    return Rect{x0 * w, y0 * h, x1 * w - x0 * w, y1 * h - y0 * h};
}

void Camera::setPixelRect(const Rect& r) {
    Vector2Int t = targetSize();
    rect = Rect{r.x / t.x, r.y / t.y, r.width / t.x, r.height / t.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    Rect p = pixelRect();
    // An empty rectangle gives 1, so projections never divide by a zero aspect taken from it.
    return p.height > 0.0f && p.width > 0.0f ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Uses scale one, so scaling the object does not stretch the view.
    return glm::inverse(TRS(t->position(), t->rotation(), Vec3::one));
}

Matrix4x4 Camera::projectionMatrix() const {
    float n = nearClipPlane, f = farClipPlane, a = aspect();
    float range = f - n;
    // Equal near and far planes would otherwise divide by zero.
    if (std::abs(range) < 1e-6f) range = 1e-6f;
    // glm indexes by column and then row, so m[3][2] is the depth offset.
    Matrix4x4 m(0.0f);
    if (orthographic) {
        float s = orthographicSize != 0.0f ? orthographicSize : 1e-6f;
        // With size 5 and aspect 2, x = 10 and y = 5 land on the clip edge at 1.
        m[0][0] = 1.0f / (s * a);
        m[1][1] = 1.0f / s;
        m[2][2] = 2.0f / range;
        m[3][2] = -(f + n) / range;
        m[3][3] = 1.0f;
    } else {
        float g = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        m[0][0] = g / a;
        m[1][1] = g;
        m[2][2] = (f + n) / range;
        m[3][2] = -2.0f * f * n / range;
        // Copies z into w, so the later divide shrinks distant things; at z = n the depth comes
        // out as -n / n = -1.
        m[2][3] = 1.0f;
    }
    return m;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Transform* t = transform();
    Vector3 local = glm::inverse(t->rotation()) * (world - t->position());
    float a = aspect();
    float halfH;
    // Half the view's height at the point: fixed when orthographic, growing with distance in
    // perspective, about 5.77 at z = 10 with 60 degrees.
    if (orthographic) halfH = orthographicSize;
    else halfH = local.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Keeps the sign and avoids dividing by zero for a point level with the eye. Behind a
    // perspective camera halfH is negative, which mirrors x and y, so callers need to check z.
    if (std::abs(halfH) < 1e-12f) halfH = halfH < 0 ? -1e-12f : 1e-12f;
    return {0.5f + 0.5f * local.x / (halfH * a), 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Transform* t = transform();
    float a = aspect();
    // In perspective z sets the spread, so z = 0 gives the camera's own position whatever x and y
    // are.
    float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 local((2.0f * v.x - 1.0f) * halfH * a, (2.0f * v.y - 1.0f) * halfH, v.z);
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect p = pixelRect();
    // An empty rectangle divides by 1 instead of 0.
    float w = p.width > 0 ? p.width : 1.0f, h = p.height > 0 ? p.height : 1.0f;
    return {(s.x - p.x) / w, (s.y - p.y) / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Transform* t = transform();
    Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    if (orthographic) return Ray(onNear, t->forward());
    // Two points fix the direction: the eye and the viewport point at distance 1. Using 1 rather
    // than the near distance keeps the direction from collapsing when the near plane is at 0.
    return Ray(onNear, ViewportToWorldPoint(Vector3(v.x, v.y, 1.0f)) - t->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
