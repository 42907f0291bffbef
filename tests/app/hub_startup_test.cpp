// The display mode as the hub settles it, in a test loop and in the application.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "app/app.hpp"
#include "app/build_list.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/mode/xr_force_init.hpp"
#include "support/run_zelm.hpp"

using namespace engine;
using namespace museum;

namespace {
// Asks for the mode in its start, as the hub's manager and the locomotion do.
struct ModeReader : Component {
    bool vr = true;
    void Start() override { vr = VRModeDetector::IsVRMode(); }
};

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(HubStartup, ADesktopWithoutHeadsetSettlesOnFlatModeAtOnce) {
    TestLoop loop;
    LogCapture log;
    museum::Install();
    xr::ScriptedXR::Install(0);
    loop.start(0);
    loop.step(2);
    GameObject* rig = GameObject::Find("XR Origin (XR Rig)");
    ASSERT_NE(rig, nullptr);
    Transform* offset = rig->transform()->Find("Camera Offset");
    ASSERT_NE(offset, nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->transform()->parent(), offset);
    EXPECT_NE(rig->GetComponent<xr::XROrigin>(), nullptr);

    EXPECT_TRUE(log.contains("VRModeDetector: No XR hardware detected. Auto-switching to PC mode."));
    EXPECT_TRUE(log.contains("VRModeDetector: forcePCMode=True, hardware=False, xrDisplayRunning=False -> IsVRMode=False"));
    EXPECT_TRUE(log.contains("XRForceInit: Mode already configured (ForcePC=False), skipping forceOnStart."));
    EXPECT_FALSE(log.contains("init attempt"));
    EXPECT_FALSE(log.contains("Auto-created instance"));
    EXPECT_FALSE(VRModeDetector::IsVRMode());
    EXPECT_FALSE(FindObjectOfType<XRForceInit>()->forceVR);
    EXPECT_TRUE(ZELMInputSystem::ZELMInput::isInitialized());
    ASSERT_NE(ZELMInputSystem::XRInputActionsKeeper::Instance, nullptr);   // made once the hub is up
    EXPECT_TRUE(log.contains("[XRInputKeeper] sceneLoaded:0Main resolved 1 assets: XRI Default Input Actions"));
    // The fall-back to flat mode, and the hub lift's note that the rig has no rigid body to push.
    auto warnings = log.messages(LogType::Warning);
    std::erase_if(warnings, [](const std::string& w) { return w == "LiftUp: No Rigidbody found on player object"; });
    EXPECT_EQ(warnings.size(), 1u);

    // The hub's rig stays with the hub, the room has its own; the detector lives on.
    VRModeDetector* detector = VRModeDetector::Instance;
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->gameObject()->scene(), &SceneManager::persistentScene());
    SceneManager::LoadScene(2);
    loop.step(2);
    std::vector<GameObject*> rigs;
    for (GameObject* go : AllGameObjects(true))
        if (go->name() == "XR Origin (XR Rig)") rigs.push_back(go);
    ASSERT_EQ(rigs.size(), 1u);
    EXPECT_EQ(rigs[0]->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(VRModeDetector::Instance, detector);
    EXPECT_TRUE(VRModeDetector::Instance->forcePCMode);
}

TEST(HubStartup, ForcedVRTriesTheRuntimeFifteenTimesBeforeAnyModeReadThenFallsBack) {
    TestLoop loop;
    LogCapture log;
    museum::Install();
    SetHubForcesVR(true);
    xr::ScriptedLoader* loader = xr::ScriptedXR::Install(0);
    auto list = BuildList();
    list[0].build = [](Scene& s) {
        BuildHubScene(s);
        GameObject::Create("Reader")->AddComponent<ModeReader>();
    };
    SceneManager::SetBuildList(list);
    loop.start(0);
    loop.step();
    EXPECT_EQ(GameObject::Find("XR Origin (XR Rig)")->GetComponent<VRModeDetector>(), nullptr);
    EXPECT_FALSE(FindObjectOfType<ModeReader>()->vr);
    loop.runFor(16);
    EXPECT_EQ(loader->attempts(), 15);
    EXPECT_EQ(log.count("XRForceInit: init attempt at "), 15);
    EXPECT_TRUE(log.contains("XRForceInit: init attempt at 14s \u2014 complete=False, loader=null"));
    EXPECT_EQ(log.count("XRForceInit: OpenXR runtime unavailable after 15s."), 1);
    EXPECT_TRUE(ZELMInputSystem::ZELMInput::ForcePC());
    EXPECT_TRUE(VRModeDetector::Instance->forcePCMode);
    EXPECT_FALSE(VRModeDetector::IsVRMode());
}

TEST(HubStartup, TheApplicationWithAndWithoutVR) {
    using testsupport::RunZelm;
    auto flat = RunZelm("--headless --frames 3 --seed 1");
    EXPECT_EQ(flat.code, 0) << flat.output;
    EXPECT_TRUE(flat.has("-> IsVRMode=False")) << flat.output;
    EXPECT_FALSE(flat.has("init attempt")) << flat.output;

    // No runtime is installed: fifteen quick failures a second apart, then flat mode, while
    // the frames go on (that no attempt holds a frame past its bound is the next test's).
    auto vr = RunZelm("--headless --vr --frames 1000 --seed 1");
    EXPECT_EQ(vr.code, 0) << vr.output;
    EXPECT_EQ(CountOf(vr.output, "XRForceInit: init attempt at "), 15) << vr.output;
    EXPECT_TRUE(vr.has("XRForceInit: init attempt at 0s \u2014 complete=False, loader=null")) << vr.output;
    EXPECT_TRUE(vr.has("XRForceInit: OpenXR runtime unavailable after 15s.")) << vr.output;
    EXPECT_TRUE(vr.has("[zelm] Quitting after 1000 frames.")) << vr.output;
    auto err = vr.output.find("unavailable after 15s");
    EXPECT_LT(err, vr.output.find("[zelm] Quitting"));
    EXPECT_TRUE(UsageText().find("--vr") != std::string::npos);
}

TEST(HubStartup, ARuntimeThatBlocksHoldsNoAttemptLongerThanItsBound) {
    // A runtime whose instance creation takes 150 ms and then fails: each attempt waits
    // 50 ms for it at most, a later attempt takes up its answer, and the fifteen attempts
    // still run one a second.
    auto dir = std::filesystem::temp_directory_path() / ("zelm-slow-xr-runtime-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto manifest = dir / "slow_runtime.json";
    std::ofstream(manifest) << "{\"file_format_version\": \"1.0.0\", \"runtime\": {\"name\": \"Slow\", "
                               "\"library_path\": \"" ZELM_SLOW_XR_RUNTIME "\"}}\n";
    auto r = testsupport::RunZelm("--headless --vr --frames 1200 --seed 1 --data " + (dir / "data").string(),
                                  "XR_RUNTIME_JSON=" + manifest.string() + " ZELM_SLOW_XR_MS=150");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_GE(CountOf(r.output, "[OpenXRLoader] The runtime did not answer within 50 ms."), 1) << r.output;
    EXPECT_TRUE(r.has("[OpenXRLoader] No headset: xrCreateInstance returned XR_ERROR_RUNTIME_FAILURE")) << r.output;
    EXPECT_EQ(CountOf(r.output, "complete=False, loader=null"), 15) << r.output;
    EXPECT_TRUE(r.has("XRForceInit: OpenXR runtime unavailable after 15s.")) << r.output;
    EXPECT_TRUE(r.has("[zelm] Quitting after 1200 frames.")) << r.output;
}
