// What the tiling room asks of the phone edition's orbit camera and sky button: the poses of
// the projection modes (default views, limits, kept poses), and the two skies; both disable
// themselves outside the edition's scene.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace museum::RizezOvorido;
using engine::GameObject;

namespace {

// Builds a small scene with the settings, a camera and the sky button, and keeps pointers to the
// parts. The scene name is a parameter because the orbit camera and the sky decide by it whether
// to stay enabled.
struct EditionScene {
    engine::TestLoop loop{1.0f / 60};
    TilingFactor* settings = nullptr;
    OmbrixOrbitCamera* orbit = nullptr;
    OmbrixSkyToggle* sky = nullptr;
    engine::ui::Button* button = nullptr;
    std::shared_ptr<engine::Material> photo = std::make_shared<engine::Material>("Skybox/Solid");
    std::shared_ptr<engine::Material> black = std::make_shared<engine::Material>("Skybox/Solid");

    explicit EditionScene(const std::string& name = OmbrixOrbitCamera::EditionSceneName) {
        loop.start({{name, [&](engine::Scene&) {
                         settings = GameObject::Create("PenroseTilesRoot")->AddComponent<TilingFactor>();
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->AddComponent<engine::Camera>();
                         orbit = cam->AddComponent<OmbrixOrbitCamera>();
                         button = GameObject::Create("SkyButton")->AddComponent<engine::ui::Button>();
                         sky = GameObject::Create("Sky")->AddComponent<OmbrixSkyToggle>();
                         sky->pyreneSky = photo;
                         sky->blackSky = black;
                         sky->toggleButton = button;
                     }}});
        // The first frame runs here, after the materials and the button have been assigned, so a
        // test starts with the photo sky already in place.
        loop.step();
    }
};

}  // namespace

TEST(EditionOrbitCamera, SetPresetPoseHoldsPitchDistanceFovAndPanWithinTheModesLimits) {
    EditionScene scene;
    OmbrixOrbitCamera& o = *scene.orbit;
    const OmbrixOrbitCamera::PresetPose start = o.GetPresetPose();
    EXPECT_FLOAT_EQ(start.distance, 26);
    EXPECT_LT(start.pan.y, 0);   // the vertical plane starts above the screen centre
    // The values are yaw, pitch, distance, field of view and pan. Yaw passes through, while pitch
    // 120 is cut to 85, distance 500 to 70, and field of view 10 is raised to 30. Pan is limited
    // by its length, so 40 along x becomes 15.
    o.SetPresetPose({30, 120, 500, 10, {40, 0, 0}});
    OmbrixOrbitCamera::PresetPose p = o.GetPresetPose();
    EXPECT_FLOAT_EQ(p.yaw, 30);
    EXPECT_FLOAT_EQ(p.pitch, 85);
    EXPECT_FLOAT_EQ(p.distance, 70);
    EXPECT_FLOAT_EQ(p.fov, 30);
    EXPECT_NEAR(glm::length(p.pan), 15, 1e-4f);
    // The same limits from the other side. The pan is empty, so the pivot is the origin and the
    // length of the camera position equals the distance.
    o.SetPresetPose({0, -120, 0.1f, 200, {}});
    p = o.GetPresetPose();
    EXPECT_FLOAT_EQ(p.pitch, -85);
    EXPECT_FLOAT_EQ(p.distance, 1.5f);
    EXPECT_FLOAT_EQ(p.fov, 90);
    // The camera stands at the pose: distance 1.5 back from the pivot along its view.
    EXPECT_NEAR(glm::length(o.transform()->position()), 1.5f, 1e-4f);
}

TEST(EditionOrbitCamera, EachModeKeepsItsPoseAndStartsAtItsDefaultView) {
    EditionScene scene;
    OmbrixOrbitCamera& o = *scene.orbit;
    o.SetPresetPose({10, 20, 30, 60, {}});
    // Setting the mode is enough: the next GetPresetPose already answers for the cylinder, with no
    // frame in between.
    scene.settings->projectionMode = ProjectionMode::Cylinder;
    OmbrixOrbitCamera::PresetPose c = o.GetPresetPose();
    EXPECT_FLOAT_EQ(c.distance, 24);
    EXPECT_FLOAT_EQ(c.pitch, 0);
    o.SetPresetPose({0, 0, 2, 60, {}});
    EXPECT_FLOAT_EQ(o.GetPresetPose().distance, 5);   // the cylinder's nearest
    scene.settings->projectionMode = ProjectionMode::Sphere;
    const OmbrixOrbitCamera::PresetPose s = o.GetDefaultPresetPose();
    EXPECT_FLOAT_EQ(s.pitch, -70);
    EXPECT_FLOAT_EQ(s.fov, 60);
    // In the sphere the requested distance of 3 is ignored and 20 remains, but the field of view
    // is taken.
    o.SetPresetPose({0, 0, 3, 45, {1, 1, 1}});   // inside: distance and pan stay
    EXPECT_FLOAT_EQ(o.GetPresetPose().distance, 20);
    EXPECT_FLOAT_EQ(o.GetPresetPose().fov, 45);
    // The pose set before the visits to cylinder and sphere comes back, so each mode needs its own
    // stored pose.
    scene.settings->projectionMode = ProjectionMode::PlaneVertical;
    const OmbrixOrbitCamera::PresetPose back = o.GetPresetPose();
    EXPECT_FLOAT_EQ(back.yaw, 10);
    EXPECT_FLOAT_EQ(back.distance, 30);
    // Reset drops the kept pose of the current mode and returns to its default view.
    o.ResetCamera();
    EXPECT_FLOAT_EQ(o.GetPresetPose().distance, 26);
    EXPECT_FLOAT_EQ(o.GetPresetPose().yaw, 0);
}

TEST(EditionSkyToggle, TheButtonSwitchesPhotoAndBlackSkiesAndAModelChangeKeepsThePhotoSky) {
    EditionScene scene;
    OmbrixSkyToggle& sky = *scene.sky;
    EXPECT_EQ(engine::RenderSettings::skybox(), scene.photo);
    EXPECT_FALSE(sky.ShowingBlack());
    sky.ApplyForModel(1);
    EXPECT_EQ(engine::RenderSettings::skybox(), scene.photo);
    scene.button->onClick.Invoke();
    EXPECT_TRUE(sky.ShowingBlack());
    EXPECT_EQ(engine::RenderSettings::skybox(), scene.black);
    // Asking for the sky already shown must not act as a toggle.
    sky.Show(true);   // already shown
    EXPECT_TRUE(sky.ShowingBlack());
    sky.Show(false);
    EXPECT_EQ(engine::RenderSettings::skybox(), scene.photo);
    // Sixty frames of 1/60 are one second, in which the photo sky turns by 0.4. The angle follows
    // the engine clock, not the moment the sky was shown. One frame adds about 0.007, so the
    // tolerance of 0.02 allows for a frame of difference.
    scene.loop.step(60);
    EXPECT_NEAR(scene.photo->GetFloat("_Rotation"), engine::Time::time() * 0.4f, 0.02f);
}

TEST(EditionParts, OutsideThePhoneScenesTheCameraAndTheSkyDisableThemselvesAndDoNothing) {
    EditionScene scene("17RizezOvorido");
    EXPECT_FALSE(scene.orbit->enabled());
    EXPECT_FALSE(scene.sky->enabled());
    const engine::Vector3 before = scene.orbit->transform()->position();
    // A disabled component can still be called directly, so these methods must themselves refuse
    // to act. The position is compared exactly because nothing may have moved it.
    scene.orbit->SetPresetPose({0, 0, 5, 60, {}});
    scene.orbit->ResetCamera();
    EXPECT_EQ(scene.orbit->transform()->position(), before);
    scene.sky->Show(true);
    EXPECT_FALSE(scene.sky->ShowingBlack());
}
