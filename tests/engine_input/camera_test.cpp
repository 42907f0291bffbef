#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"

using namespace engine;

namespace {
bool near(Vector3 a, Vector3 b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

Camera* MakeCamera(const char* name, Vector3 pos, Quaternion rot) {
    auto* go = GameObject::Create(name);
    go->transform()->setPositionAndRotation(pos, rot);
    return go->AddComponent<Camera>();
}
}  // namespace

TEST(Camera, PerspectiveRaysAndScreenPoints) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    Screen::setSize(1280, 720);
    Quaternion rot = Euler(20, 35, 0);
    Camera* cam = MakeCamera("Cam", {1, 2, 3}, rot);
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.5f;
    Transform* t = cam->transform();
    EXPECT_NEAR(cam->aspect(), 1280.0f / 720.0f, 1e-5f);

    // The centre ray runs along the forward axis from the near plane.
    Ray r = cam->ScreenPointToRay(Vector2(640, 360));
    EXPECT_TRUE(near(r.direction, t->forward(), 1e-5f));
    EXPECT_TRUE(near(r.origin, t->position() + t->forward() * 0.5f));

    // With a 90-degree view, a point as high as it is far lies on the top edge, and
    // the origin of screen points is the bottom left.
    Vector3 local(10 * cam->aspect(), -10, 10);
    Vector3 s = cam->WorldToScreenPoint(t->position() + rot * local);
    EXPECT_TRUE(near(s, {1280, 0, 10}));
    // A corner ray passes through that corner's world point at any depth.
    Ray corner = cam->ScreenPointToRay(Vector2(1280, 0));
    Vector3 far = cam->ScreenToWorldPoint({1280, 0, 40});
    EXPECT_TRUE(near(glm::normalize(far - corner.origin), corner.direction, 1e-5f));

    // Round trips through every space.
    Vector3 w(4, -1, 12);
    EXPECT_TRUE(near(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w));
    EXPECT_TRUE(near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w));
    Vector3 v = cam->WorldToViewportPoint(w);
    EXPECT_TRUE(near(cam->ScreenToViewportPoint(cam->ViewportToScreenPoint(v)), v));

    // The drawing matrices agree with the point conversions: near plane at depth -1,
    // far plane at +1.
    Matrix4x4 pv = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (float d : {cam->nearClipPlane, cam->farClipPlane}) {
        Vector3 p = cam->ViewportToWorldPoint({0.25f, 0.8f, d});
        Vector4 clip = pv * Vector4(p, 1);
        Vector3 ndc = Vector3(clip) / clip.w;
        EXPECT_TRUE(near(ndc, {-0.5f, 0.6f, d == cam->nearClipPlane ? -1.0f : 1.0f}));
    }
}

TEST(Camera, OrthographicRaysStartOnTheNearPlane) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    Screen::setSize(1280, 720);
    Camera* cam = MakeCamera("Ortho", {0, 1, -5}, Euler(0, 90, 0));
    cam->orthographic = true;
    cam->orthographicSize = 2;
    cam->nearClipPlane = 0.01f;
    Transform* t = cam->transform();
    float a = 1280.0f / 720.0f;
    Ray centre = cam->ScreenPointToRay(Vector2(640, 360));
    EXPECT_TRUE(near(centre.origin, t->position() + t->forward() * 0.01f));
    EXPECT_TRUE(near(centre.direction, t->forward(), 1e-5f));
    Ray low = cam->ScreenPointToRay(Vector2(0, 0));
    EXPECT_TRUE(near(low.origin, t->position() + t->forward() * 0.01f - t->right() * (2 * a) - t->up() * 2.0f));
    EXPECT_TRUE(near(low.direction, t->forward(), 1e-5f));
    // Depth does not change where a point lands.
    Vector3 s1 = cam->WorldToScreenPoint(t->position() + t->forward() * 1.0f + t->up() * 1.0f);
    Vector3 s2 = cam->WorldToScreenPoint(t->position() + t->forward() * 9.0f + t->up() * 1.0f);
    EXPECT_NEAR(s1.y, 540, 1e-2f);
    EXPECT_NEAR(s2.y, 540, 1e-2f);
}

TEST(Camera, ViewportRectsAspectAndScreenSize) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    Screen::setSize(1000, 500);
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, QuaternionIdentity());
    cam->rect = Rect{0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelRect(), (Rect{500, 0, 500, 500}));
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6f);
    // The centre of the rectangle is the centre of the view.
    EXPECT_TRUE(near(cam->ScreenPointToRay(Vector2(750, 250)).direction, Vec3::forward, 1e-5f));
    // A viewport reaching past the target is cut at its edge.
    cam->rect = Rect{0.8f, -0.5f, 0.5f, 1};
    EXPECT_EQ(cam->pixelRect(), (Rect{800, 0, 200, 250}));
    cam->setPixelRect(Rect{0, 0, 250, 500});
    EXPECT_NEAR(cam->rect.width, 0.25f, 1e-6f);
    cam->setAspect(2);
    EXPECT_EQ(cam->aspect(), 2);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-6f);
    // A resize reaches cameras through the screen; the safe area follows it.
    Screen::setSize(800, 800);
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 200, 800}));
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 800}));
}

TEST(Camera, MainCameraIsTheTaggedEnabledOneOfGreatestDepth) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Plain", {}, QuaternionIdentity());
    untagged->depth = 10;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A", {}, QuaternionIdentity());
    a->gameObject()->setTag("MainCamera");
    Camera* b = MakeCamera("B", {}, QuaternionIdentity());
    b->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);   // equal depth: the first
    b->depth = 1;
    EXPECT_EQ(Camera::main(), b);
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    b->setEnabled(true);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    Destroy(a->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);   // marked for destruction counts as gone
    loop.step();
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), b);
}
