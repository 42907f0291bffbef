/*
 * Sets up one scene for a test and takes it down again. PresetRoom first points the persistent
 * data path at its own temporary folder and writes the optional user preset file there, then
 * starts the loop, whose scene callback creates the objects. Tests reach those objects through the
 * room's pointers, step its loop and read what changed in the tiling settings, the fake panel and
 * the tiles' rebuild counter. The data path is process-wide, so the room puts the previous one
 * back when it ends.
 */
#pragma once
// The Penrose tiling with its settings and a tiles controller that counts its rebuilds, a
// stand-in room panel, the view presets and either the visitor's rig (the room's scene) or
// the orbit camera (the phone edition's), in a fresh persistent data folder.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/base/paths.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/penrose/panel/presets.hpp"
#include "support/temp_folder.hpp"
#include "tilings/tiling_fixture.hpp"

namespace presettest {

using namespace museum::RizezOvorido;
using engine::GameObject;
using engine::Vector3;

// Counts a rebuild, then forwards to the real controller so the tiles still change shape. Tests
// compare two readings of the counter instead of relying on its absolute value.
class CountingTiles : public RizezOvoridoTilesController {
public:
    int rebuilds = 0;
    void RebuildForProjectionChange() override {
        ++rebuilds;
        RizezOvoridoTilesController::RebuildForProjectionChange();
    }
};

class FakePanel : public engine::Component, public IRizezOvoridoPresetView {
public:
    std::array<bool, 6> stars{};
    std::array<bool, 4> paths{};
    int shown = 0;
    void ReadHelperButtons(std::array<bool, 6>& s, std::array<bool, 4>& p) const override { s = stars, p = paths; }
    void ApplyHelperButtons(const std::array<bool, 6>& s, const std::array<bool, 4>& p) override {
        stars = s;
        paths = p;
    }
    void ShowViewValues() override { ++shown; }
};

struct PresetRoom {
    TempFolder data;
    // Initialised before the constructor body redirects the path, so it holds the value the
    // destructor has to restore.
    std::string previousData = engine::Paths::persistentDataPath();
    engine::TestLoop loop;
    TilingFactor* settings = nullptr;
    CountingTiles* tiles = nullptr;
    RizezOvoridoPresets* presets = nullptr;
    FakePanel* panel = nullptr;
    museum::PlayerRig rig;
    museum::BaseVRLocomotion* loco = nullptr;
    OmbrixOrbitCamera* orbit = nullptr;

    // Any scene name other than the phone's gets the visitor's rig, including a name that belongs
    // to no room.
    explicit PresetRoom(const std::string& scene = RizezOvoridoPresets::PcSceneName, float delta = 1.0f / 60,
                        const std::string& userFile = "", const std::function<void()>& more = {})
        : loop(delta) {
        engine::Paths::setPersistentDataPath(data.path.string());
        // Written after the path is redirected and before the scene starts, so the file lies in
        // the temporary folder when the presets component is created.
        if (!userFile.empty()) WriteText(RizezOvoridoPresetFiles::UserFile(), userFile);
        const bool phone = scene == RizezOvoridoPresets::PhoneSceneName;
        loop.start({{scene, [&, phone, more](engine::Scene&) {
                         if (phone) {
                             GameObject* cam = GameObject::Create("Main Camera");
                             cam->setTag("MainCamera");
                             cam->AddComponent<engine::Camera>();
                             orbit = cam->AddComponent<OmbrixOrbitCamera>();
                         } else {
                             rig = museum::CreatePlayerRig({0, 0, 0});
                             rig.cameraOffset->transform()->setLocalPosition({0, 1.5f, 0});
                             loco = rig.root->AddComponent<museum::BaseVRLocomotion>();
                         }
                         GameObject* root = GameObject::Create("PenroseTilesRoot");
                         settings = root->AddComponent<TilingFactor>();
                         MakeTileMaterials(*settings);
                         BuildPenroseTiling(root->transform(), tilingtest::GeneratedCrop(), *settings);
                         tiles = root->AddComponent<CountingTiles>();
                         panel = GameObject::Create("Panel")->AddComponent<FakePanel>();
                         presets = GameObject::Create("Presets")->AddComponent<RizezOvoridoPresets>();
                         // Runs last, when the members above are already set and a test's extra
                         // objects can refer to them.
                         if (more) more();
                     }}});
        loop.step(2);
    }
    ~PresetRoom() {
        // The loop ends before the path is restored, so nothing done during shutdown can reach the
        // previous data folder.
        loop.shutdown();
        engine::Paths::setPersistentDataPath(previousData);
    }
    Vector3 Eye() const { return engine::Camera::main()->transform()->position(); }
};

// The body may hold several presets separated by commas; it goes into the array as it stands.
inline std::string OnePreset(const std::string& body) { return R"({"version": 1, "presets": [)" + body + "]}"; }

}  // namespace presettest
