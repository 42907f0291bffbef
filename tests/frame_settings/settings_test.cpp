#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "temp_folder.hpp"

using namespace engine;
using museum::SettingsData;
using museum::ZELMSettings;

namespace {

ZELMSettings* addStore() { return GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>(); }

// A rig as the scenes make it: root, camera offset, camera.
GameObject* addRig(const char* name, Vector3 at) {
    auto* rig = GameObject::Create(name);
    rig->transform()->setPosition(at);
    auto* offset = GameObject::Create("Camera Offset", rig->transform());
    GameObject::Create("Main Camera", offset->transform());
    return rig;
}

}  // namespace

TEST(Settings, VolumeInDecibels) {
    struct Case { float volume, db; };
    for (auto c : {Case{0, -80}, Case{0.0001f, -80}, Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.1f, -20}})
        EXPECT_NEAR(ZELMSettings::VolumeToDecibels(c.volume), c.db, 1e-3) << c.volume;
}

TEST(Settings, SettersClampApplyAndTheRigFollowsTheHeight) {
    TempFolder dir;
    TestLoop loop;
    loop.start({{"Hall", [](Scene&) {
        addRig("XR Origin (XR Rig)", {1, 0, 2});
        addStore();
    }}});
    loop.step();
    ZELMSettings* s = ZELMSettings::Instance;
    ASSERT_TRUE(s);
    Transform* offset = GameObject::Find("XR Origin (XR Rig)/Camera Offset")->transform();
    EXPECT_EQ(s->_cameraOffset.get(), offset);
    EXPECT_FLOAT_EQ(offset->localPosition().y, 1.7f);

    s->SetStandingHeight(5);
    EXPECT_FLOAT_EQ(s->StandingHeight(), 2.8f);
    EXPECT_FLOAT_EQ(offset->localPosition().y, 1.7f);  // not moved until the height is applied
    s->SetSeatedHeight(0.05f);
    EXPECT_FLOAT_EQ(s->SeatedHeight(), 0.2f);
    s->SetSeatedMode(true);
    EXPECT_FLOAT_EQ(s->PlayerHeight(), 0.2f);
    EXPECT_FLOAT_EQ(offset->localPosition().y, 0.2f);
    s->SetMovementSpeedMultiplier(0);
    EXPECT_FLOAT_EQ(s->MovementSpeedMultiplier(), 0.1f);
    s->SetMovementSpeedMultiplier(7);
    EXPECT_FLOAT_EQ(s->MovementSpeedMultiplier(), 7);
    s->SetSnapTurnAngle(5);
    EXPECT_FLOAT_EQ(s->SnapTurnAngle(), 15);
    s->SetSnapTurnAngle(120);
    EXPECT_FLOAT_EQ(s->SnapTurnAngle(), 90);
    s->SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(s->MasterVolume(), 1);
    s->SetMasterVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s->MasterVolume(), 1);

    s->SetShowDebugWindow(true);
    EXPECT_TRUE(Vodavi::showDebug);
    s->SetBackLoopVolume(0.7f);
    EXPECT_FLOAT_EQ(Vodavi::backLoopVol, 0);  // the loop is off
    s->SetBackLoopEnabled(true);
    EXPECT_FLOAT_EQ(Vodavi::backLoopVol, 0.7f);
    s->SetBackLoopVolume(-1);
    EXPECT_FLOAT_EQ(Vodavi::backLoopVol, 0);

    // Recentre goes back to the pose the rig had when the scene loaded.
    Transform* rig = GameObject::Find("XR Origin (XR Rig)")->transform();
    rig->setPositionAndRotation({9, 9, 9}, Euler({0, 90, 0}));
    s->Recenter();
    EXPECT_EQ(rig->position(), Vector3(1, 0, 2));
    EXPECT_NEAR(rig->eulerAngles().y, 0, 1e-3);
}

TEST(Settings, RigLookupOrderAndLoss) {
    TempFolder dir;
    TestLoop loop;
    GameObject* fallback = nullptr;
    loop.start({{"A", [&](Scene&) {
                     addRig("XR Origin (XR Rig)", {0, 0, 0});
                     addRig("XROrigin_ZELM", {5, 0, 0});
                     addStore();
                 }},
                {"B", [&](Scene&) {
                     fallback = addRig("Fallback Rig", {3, 0, 0});
                     ZELMSettings::Instance->_xrOriginGO = fallback;
                 }},
                {"C", [](Scene&) {}}});
    loop.step();
    ZELMSettings* s = ZELMSettings::Instance;
    EXPECT_EQ(s->_xrOriginGO->name(), "XROrigin_ZELM");
    EXPECT_EQ(s->_xrOriginStartPos, Vector3(5, 0, 0));

    SceneManager::LoadScene(1);
    loop.step();
    EXPECT_EQ(ZELMSettings::Instance, s);
    EXPECT_EQ(s->_xrOriginGO.get(), fallback);
    EXPECT_EQ(s->_xrOriginStartPos, Vector3(3, 0, 0));
    EXPECT_EQ(s->_cameraOffset->parent(), fallback->transform());

    SceneManager::LoadScene(2);
    loop.step();
    EXPECT_FALSE(s->_xrOriginGO);
    EXPECT_FALSE(s->_cameraOffset);
    s->SetSeatedMode(true);  // stored, applied nowhere
    s->Recenter();
    EXPECT_FLOAT_EQ(s->PlayerHeight(), 1.0f);
}
