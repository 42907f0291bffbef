/*
 * Checks where helper labels and the observer are put in the tilings room. Labels are pulled from
 * their anchor toward the camera and stripped of colliders. The observer gets a default pose for
 * each projection mode, which a published and shown hat viewpoint replaces for the plane. That
 * pose is then applied to a player rig, or to a bare camera when no rig exists. The settings
 * components are disabled in the placement tests, so the explicit calls do the placing.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/tilings/penrose/tiles/label_placement.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;
using engine::Vector3;

namespace {

// Compares each axis on its own, so a failure names the component that is off. The tolerance is
// per axis, not for the distance.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class HatViewpoint : public engine::Component, public IHatPlaneViewpoint {
public:
    float height = 8.66f, pitch = 60;
    bool IsShown() const override { return isActiveAndEnabled(); }
    float PlaneObserverHeight() const override { return height; }
    float PlaneObserverPitch() const override { return pitch; }
};

}  // namespace

TEST(LabelPlacement, ALabelHangsAtItsAnchorPulledTowardTheCameraAndTurnedLikeIt) {
    engine::TestLoop loop;
    engine::Camera* cam = nullptr;
    engine::Transform* label = nullptr;
    loop.start({{"Labels", [&](engine::Scene&) {
                     GameObject* c = GameObject::Create("Main Camera");
                     c->transform()->setPosition({0, 0, -10});
                     // The camera is turned away from the label's direction on purpose: the pull
                     // must follow the line from anchor to camera, while only the label's rotation
                     // copies the camera's.
                     c->transform()->setEulerAngles({10, 20, 0});
                     cam = c->AddComponent<engine::Camera>();
                     label = GameObject::Create("Label")->transform();
                 }}});
    RizezOvoridoLabelPlacement::Place(label, {0, 0, 0}, cam, 2.0f);
    // From the origin the camera lies along -z, so 2 units toward it end at z = -2.
    ExpectNear(label->position(), {0, 0, -2});
    EXPECT_EQ(label->rotation(), cam->transform()->rotation());
    // Anchor and camera coincide here, so there is no direction to normalise and the offset goes
    // along world up instead.
    RizezOvoridoLabelPlacement::Place(label, {0, 0, -10}, cam, 2.0f);   // at the camera: straight up
    ExpectNear(label->position(), {0, 2, -10});
    RizezOvoridoLabelPlacement::Place(label, {3, 4, 5}, cam, 0.0f);
    // With an offset of 0 the anchor is kept exactly, hence the comparison without tolerance.
    EXPECT_EQ(label->position(), Vector3(3, 4, 5));
    TilingFactor f;
    f.helperLabelCameraOffset = 5;
    RizezOvoridoLabelPlacement::Place(label, {0, 0, 0}, cam, &f);
    ExpectNear(label->position(), {0, 0, -5});
    // Without settings the offset falls back to 1. The cast gives the null pointer the settings
    // type, which selects that overload.
    RizezOvoridoLabelPlacement::Place(label, {0, 0, 0}, cam, static_cast<const TilingFactor*>(nullptr));
    ExpectNear(label->position(), {0, 0, -1});
    // Nothing to place, or nobody to face: nothing happens.
    RizezOvoridoLabelPlacement::Place(label, {7, 7, 7}, nullptr, 1.0f);
    // The label still stands where the previous call left it, not at (7, 7, 7).
    ExpectNear(label->position(), {0, 0, -1});
    RizezOvoridoLabelPlacement::Place(nullptr, {7, 7, 7}, cam, 1.0f);
}

TEST(LabelPlacement, ANeverClickableObjectLosesEveryColliderButItsChildrenKeepTheirLayers) {
    engine::TestLoop loop;
    GameObject *label = nullptr, *child = nullptr, *hidden = nullptr;
    loop.start({{"Labels", [&](engine::Scene&) {
                     label = GameObject::Create("Label");
                     label->AddComponent<engine::BoxCollider>();
                     child = GameObject::Create("Text", label->transform());
                     child->setLayer(5);
                     child->AddComponent<engine::SphereCollider>();
                     hidden = GameObject::Create("Hidden", child->transform());
                     hidden->AddComponent<engine::BoxCollider>();
                     // An inactive grandchild with a collider: it could be switched on later, so
                     // its collider has to go too.
                     hidden->SetActive(false);
                 }}});
    RizezOvoridoLabelPlacement::MakeNeverClickable(label);
    EXPECT_EQ(label->layer(), 2);
    EXPECT_EQ(child->layer(), 5);
    // The true includes inactive objects, and no loop step lies in between, so the colliders must
    // be gone as soon as the call returns.
    EXPECT_TRUE(label->GetComponentsInChildren<engine::Collider>(true).empty());
    RizezOvoridoLabelPlacement::MakeNeverClickable(nullptr);
}

TEST(ObserverPlacement, EachModeHasItsViewpointAndTheHatRaisesThePlanesOne) {
    struct Case { ProjectionMode mode; Vector3 position; };
    for (Case c : {Case{ProjectionMode::Plane, {0, 1, 0}}, Case{ProjectionMode::Cylinder, {0, 0, -5}},
                   Case{ProjectionMode::Sphere, {0, -4, 0}}, Case{ProjectionMode::PlaneVertical, {0, 0, -10}}}) {
        Vector3 p;
        // Starts as a half turn, so that reading identity afterwards proves the rotation was
        // written.
        engine::Quaternion r(0, 1, 0, 0);
        EXPECT_TRUE(RizezOvoridoObserverPlacement::TryComputeDefaultPose(c.mode, p, r)) << EnumName(c.mode);
        EXPECT_EQ(p, c.position) << EnumName(c.mode);
        EXPECT_EQ(r, engine::QuaternionIdentity()) << EnumName(c.mode);
    }
    Vector3 p{1, 1, 1};
    engine::Quaternion r;
    // 7 matches none of the four modes above. The call reports failure and also resets the
    // position from (1, 1, 1) to zero, so callers must check the result before using the pose.
    EXPECT_FALSE(RizezOvoridoObserverPlacement::TryComputeDefaultPose(static_cast<ProjectionMode>(7), p, r));
    EXPECT_EQ(p, Vector3(0));

    engine::TestLoop loop;
    HatViewpoint* hat = nullptr;
    loop.start({{"Hat", [&](engine::Scene&) { hat = GameObject::Create("Hat")->AddComponent<HatViewpoint>(); }}});
    // The hat takes effect through this registration. From here on the plane's pose is asked from
    // it for as long as it is shown.
    IHatPlaneViewpoint::Publish(hat);
    struct Pitch { float pitch, used, d; };
    const float h = 8.66f;
    // Standing back by h / tan(pitch) makes the view ray meet the plane at the origin: 8.66 / tan
    // 60 is about 5. The pitch is limited to 0 through 89, so -5 becomes 0 and 95 becomes 89, with
    // a distance near 0.15. At 0.3 the pitch is kept but the distance is 0, where the formula
    // would give over 1600 units.
    for (Pitch c : {Pitch{60, 60, h / std::tan(60 * engine::Mathf::Deg2Rad)}, Pitch{-5, 0, 0}, Pitch{0.3f, 0.3f, 0},
                    Pitch{95, 89, h / std::tan(89 * engine::Mathf::Deg2Rad)}}) {
        hat->pitch = c.pitch;
        ASSERT_TRUE(RizezOvoridoObserverPlacement::TryComputeDefaultPose(ProjectionMode::Plane, p, r));
        ExpectNear(p, {0, h, -c.d});
        EXPECT_NEAR(engine::EulerAngles(r).x, c.used, 1e-3f) << c.pitch;
    }
    hat->pitch = 60;
    RizezOvoridoObserverPlacement::TryComputeDefaultPose(ProjectionMode::Plane, p, r);
    // The exact distance is about 4.99985, which misses 5 by more than the default tolerance of
    // 1e-4, so a wider one is given.
    ExpectNear(p, {0, 8.66f, -5}, 1e-3f);
    // A hidden hat leaves the Penrose viewpoint; so does a hat that is gone.
    hat->setEnabled(false);
    RizezOvoridoObserverPlacement::TryComputeDefaultPose(ProjectionMode::Plane, p, r);
    EXPECT_EQ(p, Vector3(0, 1, 0));
    // Enabled again first, so that the return to the Penrose viewpoint below can only come from
    // the hat being destroyed.
    hat->setEnabled(true);
    engine::DestroyImmediate(hat->gameObject());
    EXPECT_EQ(IHatPlaneViewpoint::Active(), nullptr);
    RizezOvoridoObserverPlacement::TryComputeDefaultPose(ProjectionMode::Plane, p, r);
    EXPECT_EQ(p, Vector3(0, 1, 0));
}

TEST(ObserverPlacement, TheRigMovesSoThatItsCameraNotItsOriginStandsAtTheTarget) {
    engine::TestLoop loop;
    museum::PlayerRig rig;
    TilingFactor* factor = nullptr;
    museum::BaseVRLocomotion* loco = nullptr;
    HatViewpoint* hat = nullptr;
    loop.start({{"Rig", [&](engine::Scene&) {
                     rig = museum::CreatePlayerRig({3, 0, 4});
                     // Lifts the camera 1.7 above the rig's origin. Without this offset, moving
                     // the origin to the target and moving the camera there would look the same.
                     rig.cameraOffset->transform()->setLocalPosition({0, 1.7f, 0});
                     loco = rig.root->AddComponent<museum::BaseVRLocomotion>();
                     GameObject* root = GameObject::Create("PenroseTilesRoot");
                     factor = root->AddComponent<TilingFactor>();
                     factor->setEnabled(false);   // placed by hand here
                     hat = GameObject::Create("Hat")->AddComponent<HatViewpoint>();
                     hat->setEnabled(false);
                 }}});
    loop.step();
    EXPECT_EQ(RizezOvoridoObserverPlacement::FindRig(), rig.origin);
    EXPECT_EQ(RizezOvoridoObserverPlacement::FindUserCamera(rig.origin), rig.camera);
    // Without a rig the search falls back to the main camera.
    EXPECT_EQ(RizezOvoridoObserverPlacement::FindUserCamera(nullptr), engine::Camera::main());

    // Has to exist before the placement call, because it can only hold messages logged during its
    // life.
    engine::LogCapture log;
    Vector3 target, after;
    ASSERT_TRUE(RizezOvoridoObserverPlacement::PlaceObserverForMode(factor, ProjectionMode::PlaneVertical, target, after));
    EXPECT_EQ(target, Vector3(0, 0, -10));
    ExpectNear(rig.camera->transform()->position(), {0, 0, -10});
    // The root makes up for the camera's height: 0 - 1.7 = -1.7, and its starting x of 3 and z of
    // 4 are cancelled as well.
    ExpectNear(rig.root->transform()->position(), {0, -1.7f, -10});
    // Placement also leaves its record on the settings component: the mode just used and a request
    // to verify it in the next frame.
    EXPECT_EQ(factor->lastPlacedMode, ProjectionMode::PlaneVertical);
    EXPECT_TRUE(factor->verifyPlacementNextFrame);
    EXPECT_TRUE(log.contains("[RizezOvoridoObserverPlacement] PlaneVertical: camera target=(0.00, 0.00, -10.00), camera "
                             "actual=(0.00, 0.00, -10.00) (error 0), rig='XR Origin (XR Rig)' at (0.00, -1.70, -10.00), "
                             "rig rotation=identity."));

    // The hat's raised viewpoint: the rig takes the heading, the camera the pitch, and mouse
    // look goes on from there.
    hat->setEnabled(true);
    IHatPlaneViewpoint::Publish(hat);
    // Gives the rig a heading that placement has to undo. If it stayed, the camera would look down
    // at the right angle but in the wrong direction.
    rig.root->transform()->setEulerAngles({0, 70, 0});
    ASSERT_TRUE(RizezOvoridoObserverPlacement::PlaceObserverForMode(factor, ProjectionMode::Plane));
    ExpectNear(rig.camera->transform()->position(), {0, 8.66f, -5}, 1e-3f);
    // The locomotion keeps its own pitch angle, which must agree with the camera's. If only the
    // camera were turned, the next mouse movement would continue from the old angle and the view
    // would jump.
    EXPECT_NEAR(loco->mousePitchAngle, 60, 1e-3f);
    EXPECT_NEAR(rig.camera->transform()->localEulerAngles().x, loco->mousePitchAngle, 1e-3f);
    EXPECT_NEAR(rig.root->transform()->eulerAngles().y, 0, 1e-3f);
    // Without settings nothing can be placed, and the call says so by returning false.
    EXPECT_FALSE(RizezOvoridoObserverPlacement::PlaceObserverForMode(nullptr, ProjectionMode::Plane));
}

TEST(ObserverPlacement, APlainCameraIsMovedItselfWhenThereIsNoRig) {
    engine::TestLoop loop;
    engine::Camera* cam = nullptr;
    TilingFactor* factor = nullptr;
    loop.start({{"Plain", [&](engine::Scene&) {
                     GameObject* c = GameObject::Create("Main Camera");
                     c->setTag("MainCamera");
                     // A starting pitch of 30 makes the identity check below meaningful.
                     c->transform()->setEulerAngles({30, 0, 0});
                     cam = c->AddComponent<engine::Camera>();
                     factor = GameObject::Create("Settings")->AddComponent<TilingFactor>();
                     factor->setEnabled(false);
                 }}});
    engine::LogCapture log;
    EXPECT_TRUE(RizezOvoridoObserverPlacement::PlaceObserverForMode(factor, ProjectionMode::Sphere));
    // With no rig there is no offset to make up for, so the camera's own transform lands exactly
    // on the sphere's viewpoint.
    EXPECT_EQ(cam->transform()->position(), Vector3(0, -4, 0));
    EXPECT_EQ(cam->transform()->rotation(), engine::QuaternionIdentity());
    EXPECT_TRUE(log.contains("rig=none — plain camera moved directly, rig rotation=identity."));
}
