/*
 * Drives the view presets through Load and Save by slot number and checks what reaches the tiling,
 * the observer and the user file. Each test builds its own PresetRoom, so settings and files do
 * not carry over. A load either takes effect within the call, when transitionSeconds is 0, or
 * glides over the frames that the test then steps. Rebuild counts are taken as differences around
 * the action under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/files.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "tilings/preset_fixture.hpp"

using namespace museum::RizezOvorido;
using namespace presettest;
using engine::Vector3;

// With no preset resources and no user file, slot 3 has nothing stored, so Load falls back to a
// fresh preset. Every setting disturbed beforehand has to return to its starting value, and the
// changed mode, scale and relief together may cost one rebuild.
TEST(Presets, AnUnheldSlotLoadsTheFreshPresetAtOnceWithOneRebuildAndTheVerticalPlanesViewpoint) {
    tilingtest::GeneratedCrop();   // read before the resources are taken away
    TempFolder empty;
    const std::vector<std::string> roots = engine::Resources::roots();
    engine::Resources::setRoots({empty.path.string()});
    PresetRoom room;
    // The real roots come back as soon as the room is built; the default list stays empty, as the
    // check below confirms.
    engine::Resources::setRoots(roots);
    ASSERT_EQ(RizezOvoridoPresets::Instance(), room.presets);
    EXPECT_TRUE(room.presets->DefaultList().presets.empty());

    TilingFactor& f = *room.settings;
    f.projectionMode = ProjectionMode::Cylinder;
    // Lets the switch to the cylinder settle before the rebuild counter is read, so the difference
    // measured later belongs to Load alone.
    room.loop.step(2);
    f.reliefP = 0.25f;
    f.planeScale = 2;
    f.hueShiftViolet = 40;
    f.helperLabelCameraOffset = 3;
    room.panel->stars[2] = true;
    room.rig.root->transform()->setPosition({4, 0, 4});
    // With no transition time the whole preset is applied inside Load, which is why the checks
    // follow without a step.
    room.presets->transitionSeconds = 0;
    const Vector3 where = f.transform()->position();
    const int before = room.tiles->rebuilds;
    room.presets->Load(3);
    EXPECT_FALSE(room.presets->Gliding());
    EXPECT_EQ(room.tiles->rebuilds - before, 1);
    EXPECT_EQ(f.projectionMode, ProjectionMode::PlaneVertical);
    EXPECT_FLOAT_EQ(f.reliefP, 0.1f);
    EXPECT_FLOAT_EQ(f.planeScale, 1);
    EXPECT_FLOAT_EQ(f.hueShiftViolet, 0);
    EXPECT_FLOAT_EQ(f.helperLabelCameraOffset, 1);
    EXPECT_FLOAT_EQ(f.arcDegrees, 180);
    EXPECT_FALSE(room.panel->stars[2]);
    // A preset without a saved tiling placement leaves the tiling where it stands.
    EXPECT_EQ(f.transform()->position(), where);
    Vector3 eye = room.Eye();
    EXPECT_NEAR(eye.x, 0, 1e-4f);
    // The camera sits 1.5 above the rig's root, yet the eye itself ends at height 0: a viewpoint
    // places the eye, not the root.
    EXPECT_NEAR(eye.y, 0, 1e-4f);
    EXPECT_NEAR(eye.z, -10, 1e-4f);
    EXPECT_GE(room.panel->shown, 1);
    // The mode change was marked as placed: the settings do not move the observer again.
    room.loop.step(2);
    EXPECT_NEAR(room.Eye().z, -10, 1e-4f);
}

TEST(Presets, AtTwoFramesASecondEachFrameAdvancesTheGlideByATenthAndItsShapeIsRebuiltOnTheWay) {
    PresetRoom room(RizezOvoridoPresets::PcSceneName, 0.5f,
                    OnePreset(R"({"slot": 2, "projectionMode": "PlaneVertical", "depthP": 0.3, "planeVerticalScale": 2})"));
    TilingFactor& f = *room.settings;
    ASSERT_FLOAT_EQ(f.reliefP, 0.1f);
    const int before = room.tiles->rebuilds;
    room.presets->Load(2);
    EXPECT_TRUE(room.presets->Gliding());
    std::vector<float> depths;
    // A frame lasts 0.5 s here but moves the glide on by 0.1 s, so the half-second glide takes
    // five frames. Without that limit the first frame would finish it and no intermediate shape
    // would be seen.
    for (int i = 0; i < 5 && room.presets->Gliding(); ++i) {
        room.loop.step();
        depths.push_back(f.reliefP);
    }
    ASSERT_EQ(depths.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        // The smoothstep curve over the glide's progress. After the first frame u = 0.2 and s =
        // 0.04 * 2.6 = 0.104, so the depth is 0.1208; after the second u = 0.4, s = 0.352 and the
        // depth is 0.1704. The fifth frame is checked below against the exact target.
        const float u = 0.1f * (i + 1) / 0.5f, s = u * u * (3 - 2 * u);
        EXPECT_NEAR(depths[i], 0.1f + 0.2f * s, 1e-4f) << i;
    }
    EXPECT_FALSE(room.presets->Gliding());
    EXPECT_FLOAT_EQ(f.reliefP, 0.3f);
    EXPECT_FLOAT_EQ(f.planeVerticalScale, 2);
    // At most one rebuild per tenth of a second on the way, and one for the final state.
    EXPECT_GE(room.tiles->rebuilds - before, 2);
    EXPECT_LE(room.tiles->rebuilds - before, 5);
    // The colliders, held on the way, follow the last shape.
    EXPECT_FALSE(room.tiles->CollidersHeld());
    // Colliders are worked off over later frames once released, so the queue needs some steps to
    // empty.
    room.loop.step(10);
    EXPECT_EQ(room.tiles->PendingColliders(), 0);
}

TEST(Presets, AGlideThatChangesNoShapeNeverRebuildsAndAnotherModeEndsAGlideWhereItStands) {
    PresetRoom room(RizezOvoridoPresets::PcSceneName, 1.0f / 60,
                    OnePreset(R"({"slot": 1, "hueLarge": 90, "depthP": 0.1},
                                 {"slot": 4, "projectionMode": "PlaneVertical", "depthP": 0.3})"));
    TilingFactor& f = *room.settings;
    int before = room.tiles->rebuilds;
    room.presets->Load(1);
    // Forty frames at 1/60 s are about 0.67 s, longer than the half-second glide. The stored depth
    // equals the current 0.1, so the hue alone changes and no rebuild is due.
    room.loop.step(40);
    EXPECT_FALSE(room.presets->Gliding());
    EXPECT_FLOAT_EQ(f.hueShiftViolet, 90);
    EXPECT_EQ(room.tiles->rebuilds, before);

    room.presets->Load(4);
    // Nine frames are 0.15 s: past the first tenth of a second, where a reshape is due, and well
    // before the end of the glide.
    room.loop.step(9);
    ASSERT_TRUE(room.presets->Gliding());
    // Reshaped on the way every tenth of a second, the tiles' colliders wait for its end.
    EXPECT_GE(room.tiles->rebuilds - before, 1);
    EXPECT_EQ(room.tiles->PendingColliders(), static_cast<int>(room.tiles->AllTiles().size()));
    const float reached = f.reliefP;
    f.projectionMode = ProjectionMode::Sphere;   // the visitor picks another mode
    // Read again after the mode is changed, so that the last check covers what the ended glide
    // might still do.
    before = room.tiles->rebuilds;
    room.loop.step();
    EXPECT_FALSE(room.presets->Gliding());
    EXPECT_FALSE(room.tiles->CollidersHeld());
    EXPECT_FLOAT_EQ(f.reliefP, reached);
    room.loop.step(3);
    // Neither the abandoned glide nor the switch to the sphere calls RebuildForProjectionChange in
    // these four frames.
    EXPECT_EQ(room.tiles->rebuilds, before);
}

TEST(Presets, TheRigTurnsTheShortWayBackToASavedViewpointWithItsPitchThroughMouseLook) {
    PresetRoom room;
    room.rig.root->transform()->setPosition({2, 0, -8});
    room.rig.root->transform()->setEulerAngles({0, 350, 0});
    // The pitch lives in the locomotion's mouse look and the yaw in the rig's root, so both are
    // set before the viewpoint is saved.
    room.loco->AlignMouseLookToRotation(engine::Euler(20, 350, 0));
    const Vector3 eye = room.Eye();
    engine::LogCapture log;
    room.presets->Save(2);
    EXPECT_TRUE(log.contains("[RizezOvoridoPresets] Preset 2 saved in " + RizezOvoridoPresetFiles::UserFile()));
    const RizezOvoridoPreset* saved = room.presets->UserList().Find(2);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->user.saved);
    EXPECT_EQ(saved->user.mode, "PlaneVertical");
    EXPECT_NEAR(saved->user.rigYaw, 350, 1e-3f);
    EXPECT_NEAR(saved->user.pitch, 20, 1e-3f);
    // In the rig's scene a save fills the visitor's and the tiling's parts and leaves the phone's
    // part unsaved.
    EXPECT_FALSE(saved->phone.saved);
    EXPECT_TRUE(saved->tiling.saved);

    room.rig.root->transform()->setPosition({0, 0, 0});
    room.loco->AlignMouseLookToRotation(engine::Euler(-10, 10, 0));
    room.presets->Load(2);
    for (int i = 0; i < 40 && room.presets->Gliding(); ++i) {
        room.loop.step();
        const float yaw = room.rig.root->transform()->eulerAngles().y;
        // From 10 to 350 degrees the short way is 20 degrees back through 0, so the yaw stays at
        // or below 10 or at or above 350, give or take 0.01. The long way would pass through 180
        // and fail here.
        EXPECT_TRUE(yaw <= 10.01f || yaw >= 349.99f) << yaw;
    }
    EXPECT_FALSE(room.presets->Gliding());
    EXPECT_NEAR(room.rig.root->transform()->eulerAngles().y, 350, 1e-2f);
    EXPECT_NEAR(room.loco->mousePitchAngle, 20, 1e-2f);
    const Vector3 back = room.Eye();
    EXPECT_NEAR(back.x, eye.x, 1e-3f);
    EXPECT_NEAR(back.y, eye.y, 1e-3f);
    EXPECT_NEAR(back.z, eye.z, 1e-3f);
}

// Each number far outside its range lands on the nearest bound, while the values already inside,
// such as z = 2 and the z scale of 1, pass unchanged. The huge values would otherwise put the
// tiling and the observer out of reach.
TEST(Presets, AHandEditedPresetIsHeldWithinItsBounds) {
    PresetRoom room(RizezOvoridoPresets::PcSceneName, 1.0f / 60,
                    OnePreset(R"({"slot": 5, "depthP": 7, "cylinderArcDegrees": 1, "planeVerticalScale": 1e20,
                                 "tiling": {"saved": true, "position": {"x": 1e30, "y": -1e30, "z": 2},
                                            "scale": {"x": 1e-9, "y": 500, "z": 1},
                                            "modePosition": {"x": 3e20, "y": 0, "z": 0}},
                                 "user": {"saved": true, "mode": "PlaneVertical", "eye": {"x": 5e30, "y": 0, "z": 0}}})"));
    room.presets->transitionSeconds = 0;
    room.presets->Load(5);
    TilingFactor& f = *room.settings;
    EXPECT_FLOAT_EQ(f.reliefP, 1);
    EXPECT_FLOAT_EQ(f.arcDegrees, 36);
    EXPECT_FLOAT_EQ(f.planeVerticalScale, 4);
    EXPECT_EQ(f.transform()->position(), Vector3(1000, -1000, 2));
    EXPECT_EQ(f.transform()->localScale(), Vector3(0.01f, 100, 1));
    // The mode position goes to the vertical plane, the mode in force here, and is held to the
    // same 1000 as the tiling's own position.
    EXPECT_FLOAT_EQ(f.planeVerticalPosition.x, 1000);
    EXPECT_NEAR(room.Eye().x, 1000, 1e-2f);
}

TEST(Presets, OnThePhoneASaveKeepsTheSlotsVisitorViewpointAndWithoutASkyToggleStoresNoSky) {
    PresetRoom room(RizezOvoridoPresets::PhoneSceneName, 1.0f / 60,
                    OnePreset(R"({"slot": 3, "user": {"saved": true, "mode": "Plane", "eye": {"x": 1, "y": 2, "z": 3}}})"));
    ASSERT_NE(room.orbit, nullptr);
    ASSERT_TRUE(room.orbit->isActiveAndEnabled());
    OmbrixOrbitCamera::PresetPose pose = room.orbit->GetPresetPose();
    pose.yaw = 30;
    pose.distance = 20;
    // The pose is read first and two fields replaced, so the rest of it stays as the camera had
    // it.
    room.orbit->SetPresetPose(pose);
    engine::LogCapture log;
    room.presets->Save(3);
    // The missing sky toggle is reported once for one save, and the stored sky is -1.
    EXPECT_EQ(log.count("[RizezOvoridoPresets] No active OmbrixSkyToggle in the scene: this preset stores no sky "
                        "(\"sky\": -1) and will show the rotating sky when loaded."),
              1);
    const RizezOvoridoPreset* saved = room.presets->UserList().Find(3);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->phone.sky, -1);
    EXPECT_TRUE(saved->phone.saved);
    EXPECT_FLOAT_EQ(saved->phone.yaw, 30);
    EXPECT_FLOAT_EQ(saved->phone.distance, 20);
    // This part came from the file, not from the phone: a save there fills the phone's part and
    // has to carry the visitor's viewpoint over unchanged.
    EXPECT_TRUE(saved->user.saved);
    EXPECT_EQ(saved->user.eye, Vector3(1, 2, 3));

    // Back to the stored pose, the short way round.
    pose.yaw = 300;
    pose.distance = 30;
    room.orbit->SetPresetPose(pose);
    room.presets->Load(3);
    room.loop.step(40);
    // The short way from 300 to 30 degrees runs upward by 90, so the camera may stand at 390;
    // Repeat folds that back to 30.
    EXPECT_NEAR(engine::Mathf::Repeat(room.orbit->GetPresetPose().yaw, 360), 30, 1e-3f);
    EXPECT_NEAR(room.orbit->GetPresetPose().distance, 20, 1e-3f);
}

// In a scene of another name the component disables itself and is not published as the instance.
// Load and Save can still be called on it, and must then change no setting and write no file.
TEST(Presets, OutsideTheRoomsScenesThePresetsAreInert) {
    PresetRoom room("Elsewhere");
    EXPECT_EQ(RizezOvoridoPresets::Instance(), nullptr);
    EXPECT_FALSE(room.presets->enabled());
    const float depth = room.settings->reliefP;
    room.presets->Load(2);
    room.presets->Save(2);
    EXPECT_FALSE(room.presets->Gliding());
    EXPECT_EQ(room.settings->reliefP, depth);
    EXPECT_FALSE(engine::File::Exists(RizezOvoridoPresetFiles::UserFile()));
}
