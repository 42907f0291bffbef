/*
 * Runs the choice between headset and flat mode against a scripted XR runtime, frame by frame. A
 * detector looks for hardware once, remembers it, and then answers from the running display, that
 * memory and its forced flag. The start-up component tries the loader once a second, waits for a
 * display, and hands a failure to the detector as forced flat mode. Log lines, mode events and the
 * loader's attempt count serve as evidence. Each test makes its TestLoop before it touches the
 * display, the loader or a detector.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "fixture.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/mode/xr_force_init.hpp"
#include "frame/overlay/dev_overlay.hpp"

using namespace engine;
using namespace museum;
using ZELMInputSystem::ZELMInput;
namespace SI = engine::ScriptedInput;

namespace {
// Returns whole messages in log order, so one comparison checks their number, order and wording,
// where contains() only tells that a fragment occurs.
std::vector<std::string> Matching(const LogCapture& log, std::string_view fragment) {
    std::vector<std::string> out;
    for (auto& m : log.messages())
        if (m.find(fragment) != std::string::npos) out.push_back(m);
    return out;
}

// A scene with the XR start-up, and a mode detector when asked for.
SceneEntry StartupScene(bool forceVR, bool detector) {
    // Copies both flags, since the builder runs after this function has returned.
    return {"S", [=](Scene&) {
                GameObject::Create("XRForceInit")->AddComponent<XRForceInit>()->forceVR = forceVR;
                // Created after the start-up, yet the start-up is expected to find the mode
                // configured, so creation order must not decide which of the two acts first.
                if (detector) GameObject::Create("Detector")->AddComponent<VRModeDetector>();
            }};
}

// Looked up on each call, so no pointer is held over a load. The result is not checked: use it
// only in scenes that have the component.
XRForceInit* StartUp() { return FindObjectOfType<XRForceInit>(); }
}  // namespace

TEST(VRModeDetector, NoDisplayAtDetectionForcesFlatModeAndAnotherDetectorLeaves) {
    TestLoop loop;
    LogCapture log;
    std::vector<bool> events;
    VRModeDetector::ModeChanged().add([&](bool vr) { events.push_back(vr); });
    EXPECT_TRUE(VRModeDetector::AwaitingModeConfig());
    EXPECT_FALSE(VRModeDetector::ForcePC());   // no detector: nothing forced, none made
    EXPECT_EQ(VRModeDetector::Instance, nullptr);
    loop.start({{"S", [](Scene&) { GameObject::Create("Detector")->AddComponent<VRModeDetector>(); }}});
    ASSERT_NE(VRModeDetector::Instance, nullptr);
    EXPECT_FALSE(VRModeDetector::AwaitingModeConfig());
    EXPECT_TRUE(VRModeDetector::Instance->forcePCMode);
    EXPECT_FALSE(VRModeDetector::IsVRMode());
    auto warnings = log.messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // With 0 as its start, rfind can match only at the beginning, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(warnings[0].rfind("VRModeDetector: No XR hardware detected. Auto-switching to PC mode.", 0), 0u);
    EXPECT_TRUE(log.contains("VRModeDetector: forcePCMode=True, hardware=False, xrDisplayRunning=False -> IsVRMode=False"));

    // A display that starts later means VR at once, without an event.
    xr::ScriptedXR::SetDisplayRunning(true);
    EXPECT_TRUE(VRModeDetector::IsVRMode());
    VRModeDetector::Instance->SetForcePCMode(false);   // the answer stays true: no event
    VRModeDetector::Instance->SetForcePCMode(true);
    // No frame is stepped between these display changes, yet the answer follows them both ways: it
    // is worked out on each call and not stored.
    xr::ScriptedXR::SetDisplayRunning(false);
    EXPECT_FALSE(VRModeDetector::IsVRMode());
    EXPECT_TRUE(events.empty());

    // A second detector removes its own object; the first survives scene loads.
    VRModeDetector* first = VRModeDetector::Instance;
    // A Ref reads as null once its object is destroyed; a raw pointer could not show that.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<VRModeDetector>();
    SceneManager::LoadScene(0);
    loop.step(2);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(VRModeDetector::Instance, first);
    // The reload runs the builder again, so three detectors have been made by now, but only the
    // first one logged a detection.
    EXPECT_EQ(log.count("VRModeDetector: forcePCMode="), 1);   // detected once
}

TEST(VRModeDetector, OnTheRigItKeepsItselfAcrossLoadsWithoutTheRig) {
    TestLoop loop;
    auto withRig = [](Scene&) {
        GameObject* rig = GameObject::Create("XR Origin (XR Rig)");
        GameObject::Create("Camera Offset", rig->transform());
        rig->AddComponent<VRModeDetector>()->forcePCMode = true;
    };
    loop.start({{"A", withRig}, {"B", withRig}});
    ASSERT_NE(VRModeDetector::Instance, nullptr);
    EXPECT_TRUE(VRModeDetector::Instance->forcePCMode);
    // Only the detector belongs in the persistent scene. Had it taken the rig along, the rig from
    // A would stand beside the one B builds.
    EXPECT_EQ(VRModeDetector::Instance->gameObject()->scene(), &SceneManager::persistentScene());
    VRModeDetector* live = VRModeDetector::Instance;
    SceneManager::LoadScene(1);
    loop.step(2);
    // The new scene's rig stays, whole, without a detector of its own; the live one is kept.
    GameObject* rig = GameObject::Find("XR Origin (XR Rig)");
    ASSERT_NE(rig, nullptr);
    // A rig carried over from A would answer to the same name; the scene check rules that out, and
    // the child below shows that the rig is complete.
    EXPECT_EQ(rig->scene(), &SceneManager::GetActiveScene());
    EXPECT_NE(rig->transform()->Find("Camera Offset"), nullptr);
    EXPECT_EQ(rig->GetComponent<VRModeDetector>(), nullptr);
    EXPECT_EQ(VRModeDetector::Instance, live);
}

TEST(VRModeDetector, AHeadsetRunningAtDetectionIsVRAndTheStartUpFindsItConfigured) {
    TestLoop loop;
    LogCapture log;
    // Must come before start: hardware presence is cached at detection, and the second half of
    // this test relies on that memory after the display stops.
    xr::ScriptedXR::SetDisplayRunning(true);
    loop.start({StartupScene(true, true)});
    loop.step();
    EXPECT_TRUE(VRModeDetector::Instance->_cachedHardwarePresent);
    EXPECT_FALSE(VRModeDetector::Instance->forcePCMode);
    EXPECT_TRUE(VRModeDetector::IsVRMode());
    EXPECT_TRUE(log.messages(LogType::Warning).empty());
    EXPECT_TRUE(log.contains("XRForceInit: Mode already configured (ForcePC=False), skipping forceOnStart."));
    EXPECT_TRUE(StartUp()->isVR);
    EXPECT_FALSE(log.contains("init attempt"));

    // The forced flag matters only while no display runs, and only after hardware was seen.
    std::vector<bool> events;
    VRModeDetector::ModeChanged().add([&](bool vr) { events.push_back(vr); });
    xr::ScriptedXR::SetDisplayRunning(false);
    EXPECT_TRUE(VRModeDetector::IsVRMode());
    // Hardware is remembered and the display is off, so the flag alone decides: forcing turns the
    // answer to flat and raises false, releasing it turns the answer back and raises true.
    VRModeDetector::SetForcePC(true);   // no change, no event
    VRModeDetector::SetForcePC(false);
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST(VRModeDetector, AskingWithoutOneMakesItWithAWarning) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    LogCapture log;
    // Unlike ForcePC, which leaves Instance null when there is no detector, this query creates
    // one.
    EXPECT_FALSE(VRModeDetector::IsVRInitialized());
    ASSERT_NE(VRModeDetector::Instance, nullptr);
    EXPECT_EQ(VRModeDetector::Instance->gameObject()->name(), "VRModeDetector_AutoCreated");
    EXPECT_EQ(VRModeDetector::Instance->gameObject()->scene(), &SceneManager::persistentScene());
    // Asking again returns the same detector, and the creation warning below still counts one.
    EXPECT_EQ(VRModeDetector::GetInstance(), VRModeDetector::Instance);
    EXPECT_EQ(log.count("VRModeDetector: Auto-created instance."), 1);
}

TEST(XRForceInit, ARuntimeThatNeverComesUpGivesFifteenAttemptsThenFlatMode) {
    TestLoop loop;
    LogCapture log;
    // The number is the attempt on which the loader comes up; 0 means it never does.
    xr::ScriptedLoader* loader = xr::ScriptedXR::Install(0);
    loop.start({StartupScene(true, false)});
    std::vector<int> attemptFrames;
    int attempts = 0;
    testsupport::AddEachFrame("watch", [&] {
        // Runs in each frame and notes the frame number whenever the loader's count has moved,
        // which gives the spacing checked below.
        if (loader->attempts() != attempts) {
            attempts = loader->attempts();
            attemptFrames.push_back(Time::frameCount());
        }
    });
    // Attempts fall at 0 s, 1 s and so on, so 14.5 s lies after the fifteenth, at 14 s, and before
    // the verdict at 15 s.
    loop.runFor(14.5);
    EXPECT_FALSE(log.contains("unavailable after 15s"));
    loop.runFor(1.0);
    EXPECT_EQ(loader->attempts(), 15);
    std::vector<std::string> want;
    for (int s = 0; s < 15; ++s)
        want.push_back("XRForceInit: init attempt at " + std::to_string(s) + "s \u2014 complete=False, loader=null");
    EXPECT_EQ(Matching(log, "init attempt"), want);
    // One second apart, with the frames running in between.
    ASSERT_EQ(attemptFrames.size(), 15u);
    // One second is 60 frames; a frame of slack allows for rounding in the summed time.
    for (std::size_t i = 1; i < attemptFrames.size(); ++i)
        EXPECT_NEAR(attemptFrames[i] - attemptFrames[i - 1], 60, 1) << i;
    auto errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "XRForceInit: OpenXR runtime unavailable after 15s. Ensure the headset link is running BEFORE pressing Play.");
    EXPECT_TRUE(ZELMInput::ForcePC());
    ASSERT_NE(VRModeDetector::Instance, nullptr);   // made for the fallback
    EXPECT_TRUE(VRModeDetector::Instance->forcePCMode);
    EXPECT_FALSE(VRModeDetector::IsVRMode());
    EXPECT_FALSE(StartUp()->isVR);
    // Long enough for three more attempts if the loop were still going.
    loop.runFor(3);
    EXPECT_EQ(loader->attempts(), 15);
}

TEST(XRForceInit, ARuntimeUpOnTheThirdAttemptSettlesVR) {
    TestLoop loop;
    LogCapture log;
    xr::ScriptedXR::Install(3);
    loop.start({StartupScene(true, false)});
    loop.runFor(4);
    EXPECT_EQ(Matching(log, "init attempt"),
              (std::vector<std::string>{"XRForceInit: init attempt at 0s \u2014 complete=False, loader=null",
                                        "XRForceInit: init attempt at 1s \u2014 complete=False, loader=null",
                                        "XRForceInit: init attempt at 2s \u2014 complete=True, loader=ScriptedLoader"}));
    auto confirmed = Matching(log, "VR hardware confirmed");
    ASSERT_EQ(confirmed.size(), 1u);
    // The display wait has its own clock, starting when the loader is up: 0.0 s, although the
    // attempts before it took two seconds.
    EXPECT_EQ(confirmed[0], "XRForceInit: VR hardware confirmed after 0.0s. Activating VR mode.");
    EXPECT_TRUE(log.contains("XRForceInit: Mode settled \u2014 isVR=True"));
    EXPECT_TRUE(StartUp()->isVR);
    EXPECT_FALSE(ZELMInput::ForcePC());
    EXPECT_TRUE(ZELMInput::IsXRHardwarePresent());
    EXPECT_TRUE(VRModeDetector::IsVRMode());
    EXPECT_TRUE(log.messages(LogType::Error).empty());
}

TEST(XRForceInit, ADisplayThatStaysDarkFallsBackAfterTenSeconds) {
    TestLoop loop;
    LogCapture log;
    // The loader succeeds at once but its display never runs, so this reaches the ten-second
    // display wait and not the fifteen attempts.
    xr::ScriptedXR::Install(1, false);
    loop.start({{"S", [](Scene&) {
                     GameObject::Create("XRForceInit")->AddComponent<XRForceInit>();
                     GameObject::Create("Detector")->AddComponent<VRModeDetector>()->forcePCMode = false;
                 }}});
    // The detector ran first and settled the mode: the start-up is told it is configured.
    EXPECT_FALSE(log.contains("init attempt"));
    // Start-up skipped its own try, so VR is asked for by hand and the ten seconds count from
    // here.
    StartUp()->EnableVR();
    loop.runFor(9.5);
    EXPECT_FALSE(log.contains("No XR hardware after"));
    loop.runFor(1);
    // The loader came up on the first attempt, so the wait for the display makes no further ones.
    EXPECT_EQ(Matching(log, "init attempt").size(), 1u);
    auto errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "XRForceInit: No XR hardware after 10s. Falling back to PC mode.");
    EXPECT_TRUE(log.contains("XRForceInit: Mode settled \u2014 isVR=False"));
    EXPECT_TRUE(VRModeDetector::Instance->forcePCMode);
    EXPECT_FALSE(ZELMInput::ForcePC());   // the hardware wait leaves the shared flag alone
}

TEST(XRForceInit, FlatModeDuringTheAttemptsStopsThemAndStopsTheRuntime) {
    TestLoop loop;
    LogCapture log;
    xr::ScriptedLoader* loader = xr::ScriptedXR::Install(0);
    loop.start({StartupScene(true, false)});
    loop.runFor(1.5);
    StartUp()->EnableVR();   // asked again while trying: the attempts start over, not twice
    loop.runFor(2.0);
    EXPECT_EQ(Matching(log, "init attempt at 1s").size(), 2u);
    EXPECT_EQ(Matching(log, "init attempt at 2s").size(), 0u);
    StartUp()->EnablePC();
    // The second round began at 1.5 s and would give up at 16.5 s. Running on to 18.5 s shows that
    // it was stopped and not just slow.
    loop.runFor(15);
    // Two attempts in the first round, at 0 and 1 s, and two in the second, at 1.5 and 2.5 s,
    // whose numbering starts again at 0s.
    EXPECT_EQ(loader->attempts(), 4);
    EXPECT_TRUE(log.messages(LogType::Error).empty());
    EXPECT_TRUE(log.contains("XRForceInit: PC mode active."));
    EXPECT_TRUE(ZELMInput::ForcePC());

    // Back to VR from the panel's toggle, up on the next attempt, then flat again: the
    // runtime is stopped and let go.
    xr::ScriptedLoader* up = xr::ScriptedXR::Install(1);
    RecordingGui gui;
    gui.clicks = {"Toggle"};
    DevOverlay::Draw(gui);
    loop.runFor(1);
    EXPECT_TRUE(StartUp()->isVR);
    EXPECT_EQ(up->attempts(), 1);
    EXPECT_TRUE(xr::GeneralSettings::Manager()->isInitializationComplete());
    gui.clicks = {"Toggle"};
    // Flat mode takes hold inside Draw: no frame runs before the checks that follow.
    DevOverlay::Draw(gui);
    EXPECT_FALSE(StartUp()->isVR);
    EXPECT_FALSE(xr::GeneralSettings::Manager()->isInitializationComplete());
    EXPECT_FALSE(xr::XRSettings::isDeviceActive());
}

TEST(XRForceInit, WithoutLoaderManagerOrForceOnStartNothingChanges) {
    TestLoop loop;
    LogCapture log;
    // Static, so it is cleared first; the true below then comes from the component with
    // enableDevTab set.
    XRForceInit::DevTabEnabled = false;
    loop.start({{"S", [](Scene&) {
                     GameObject::Create("B")->AddComponent<XRForceInit>()->forceOnStart = false;
                     GameObject::Create("A")->AddComponent<XRForceInit>()->enableDevTab = true;
                 }}});
    loop.step(3);
    EXPECT_TRUE(XRForceInit::DevTabEnabled);
    auto errors = log.messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);   // only the start-up that forces on start tried
    EXPECT_EQ(errors[0].rfind("XRForceInit: ", 0), 0u);
    EXPECT_NE(errors[0].find("no loader manager"), std::string::npos);
    // A missing manager ends the try with an error alone: flat mode is not forced and no detector
    // is made, unlike after fifteen failed attempts.
    EXPECT_FALSE(ZELMInput::ForcePC());
    EXPECT_EQ(VRModeDetector::Instance, nullptr);
}

TEST(XRForceInit, DeveloperPanelShowsTheModeAndFlags) {
    TestLoop loop;
    xr::ScriptedXR::Install(0);
    loop.start({StartupScene(false, false)});
    loop.step();
    RecordingGui gui;
    DevOverlay::Draw(gui);
    ASSERT_FALSE(gui.calls.empty());
    EXPECT_EQ(gui.calls.front().kind, RecordingGui::Call::Kind::BeginArea);
    EXPECT_EQ(gui.calls.front().rect, (Rect{10, 10, 300, 130}));
    EXPECT_TRUE(gui.calls.front().boxed);
    EXPECT_EQ(gui.calls.back().kind, RecordingGui::Call::Kind::EndArea);
    // After one step a forced start would still be trying its loader; ForcePC is already True here
    // because forceVR is false.
    EXPECT_EQ(gui.texts(), (std::vector<std::string>{"XR Force Init", "Mode: PC", "ForcePC: True",
                                                    "Hardware present: False", "Toggle"}));
    StartUp()->showGUI = false;
    gui.calls.clear();
    DevOverlay::Draw(gui);
    EXPECT_TRUE(gui.calls.empty());
    // Disabled, it is off the overlay.
    StartUp()->setEnabled(false);
    // Hiding the panel only stops its drawing, while disabling the component takes it off the
    // overlay's list.
    EXPECT_EQ(DevOverlay::panelCount(), 0u);
}

TEST(VRModeToggle, F12FlipsTheForcedModeAndRaisesTheEventOnlyOnAChange) {
    TestLoop loop;
    InputDevices::Install();
    LogCapture log;
    loop.start({{"S", [](Scene&) { GameObject::Create("Toggle")->AddComponent<VRModeToggle>(); }}});
    // Down and up get a frame each, so every call is a new key press and not a key still held.
    auto press = [&] {
        SI::KeyDown(Key::F12);
        loop.step();
        SI::KeyUp(Key::F12);
        loop.step();
    };
    // Without a detector nothing changes, and the message says so.
    press();
    EXPECT_EQ(VRModeDetector::Instance, nullptr);
    EXPECT_EQ(log.count("VR Mode: Auto-detect"), 1);

    std::vector<bool> events;
    VRModeDetector::ModeChanged().add([&](bool vr) { events.push_back(vr); });
    // Hardware was present at detection, the display has stopped since: the key decides.
    xr::ScriptedXR::SetDisplayRunning(true);
    // Made while the display runs, so the detector remembers hardware; made after the stop, it
    // would force flat mode and the first flip would go the other way.
    VRModeDetector::EnsureInstance();
    xr::ScriptedXR::SetDisplayRunning(false);
    EXPECT_TRUE(VRModeDetector::IsVRMode());
    press();
    EXPECT_TRUE(VRModeDetector::ForcePC());
    EXPECT_FALSE(VRModeDetector::IsVRMode());
    EXPECT_EQ(log.count("VR Mode: PC (forced)"), 1);
    press();
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    // While the display runs the answer stays VR: flips raise nothing.
    xr::ScriptedXR::SetDisplayRunning(true);
    press();
    press();
    EXPECT_EQ(events.size(), 2u);
    // Five presses: the first without a detector, then forced, auto, forced, auto. That makes
    // three Auto-detect lines.
    EXPECT_EQ(log.count("VR Mode: Auto-detect"), 3);
}

TEST(XRControllerVisibility, ModelsFollowTheModeForTheFirst120Frames) {
    TestLoop loop;
    LogCapture log;
    loop.start({{"S", nullptr}});
    // Kept across loads, with its two models under it.
    GameObject* holder = GameObject::Create("Controllers");
    GameObject* l = GameObject::Create("Left Model", holder->transform());
    GameObject* r = GameObject::Create("Right Model", holder->transform());
    // Keeps the models through the load further down, which would otherwise destroy them before
    // their state is checked.
    DontDestroyOnLoad(holder);
    auto* v = holder->AddComponent<XRControllerVisibility>();
    v->leftController = l;
    v->rightController = r;
    v->Apply();   // the fields are set now, as a scene would have them before creation
    EXPECT_FALSE(l->activeSelf());
    EXPECT_FALSE(r->activeSelf());
    EXPECT_FALSE(log.contains("[XRControllerVisibility]"));   // flat, as applied before: no line

    loop.step(30);
    xr::ScriptedXR::SetDisplayRunning(true);   // the headset comes up after the scene
    loop.step();
    EXPECT_TRUE(l->activeSelf());
    EXPECT_TRUE(r->activeSelf());
    EXPECT_EQ(log.count("[XRControllerVisibility] Apply: show=True (left=True, right=True)"), 1);

    // Past the polled frames the models wait for a mode event or a scene load.
    loop.step(100);
    xr::ScriptedXR::SetDisplayRunning(false);
    loop.step(5);
    EXPECT_TRUE(l->activeSelf());
    SceneManager::LoadScene(0);
    loop.step(2);
    EXPECT_FALSE(l->activeSelf());
    EXPECT_EQ(log.count("[XRControllerVisibility] Apply: show=False (left=True, right=True)"), 1);
}
