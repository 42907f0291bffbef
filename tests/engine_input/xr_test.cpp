/*
 * Checks the XR layer without a headset: a scripted runtime and scripted devices stand in for
 * hardware, and the OpenXR loader is run against a machine with no runtime. A manager held in
 * GeneralSettings drives a loader through initialise, start, stop and deinitialise, and XRSettings
 * reports the state that results. That manager is shared by the whole process, so the first test,
 * which expects none, has to run before one is installed. Device reports go through one listener
 * list, and the last test covers rig components and selection events inside a running loop.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/xr/openxr_loader.hpp"
#include "engine/xr/rig.hpp"
#include "engine/xr/scripted_xr.hpp"

using namespace engine;
using namespace engine::xr;

TEST(XR, ScriptedRuntimeComesUpOnItsThirdAttempt) {
    EXPECT_EQ(GeneralSettings::Manager(), nullptr);   // no XR settings until installed
    // The argument is the attempt that succeeds. Further down, 0 stands for a runtime that does
    // not come up.
    ScriptedLoader* loader = ScriptedXR::Install(3);
    LoaderManager* m = GeneralSettings::Manager();
    ASSERT_NE(m, nullptr);
    std::vector<DisplaySubsystem*> displays;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Checked before each attempt, so the third pass proves that two attempts were not enough.
        EXPECT_FALSE(m->isInitializationComplete()) << attempt;
        m->InitializeLoaderSync();
    }
    EXPECT_EQ(loader->attempts(), 3);
    ASSERT_TRUE(m->isInitializationComplete());
    EXPECT_EQ(m->activeLoader()->name(), "ScriptedLoader");
    m->InitializeLoaderSync();   // already complete: no further attempt
    EXPECT_EQ(loader->attempts(), 3);

    Subsystems::GetDisplaySubsystems(displays);
    ASSERT_EQ(displays.size(), 1u);
    // Initialising creates the display but does not run it. That takes StartSubsystems(), and
    // until then XRSettings reads as off.
    EXPECT_FALSE(displays[0]->running());
    EXPECT_FALSE(XRSettings::enabled());
    m->StartSubsystems();
    EXPECT_TRUE(displays[0]->running());
    EXPECT_TRUE(XRSettings::isDeviceActive());
    EXPECT_TRUE(XRSettings::enabled());
    EXPECT_EQ(XRSettings::loadedDeviceName(), "Scripted Headset");

    std::vector<InputSubsystem*> inputs;
    Subsystems::GetInputSubsystems(inputs);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_TRUE(inputs[0]->TryRecenter());
    // Recentring is counted, so a caller's request can be checked without a headset to move.
    EXPECT_EQ(inputs[0]->recenterRequests(), 1);

    m->StopSubsystems();
    EXPECT_FALSE(XRSettings::isDeviceActive());
    m->DeinitializeLoader();
    EXPECT_FALSE(m->isInitializationComplete());
    // The vector still holds the old display from before, so an empty result shows that the call
    // clears its output first.
    Subsystems::GetDisplaySubsystems(displays);
    EXPECT_TRUE(displays.empty());
    EXPECT_EQ(XRSettings::loadedDeviceName(), "");

    // A runtime that never comes up, and one whose display stays dark.
    ScriptedLoader* never = ScriptedXR::Install(0);
    // Each failed call counts as an attempt and the manager keeps trying; it does not give up
    // after some number of failures.
    for (int i = 0; i < 15; ++i) GeneralSettings::Manager()->InitializeLoaderSync();
    EXPECT_EQ(never->attempts(), 15);
    EXPECT_FALSE(GeneralSettings::Manager()->isInitializationComplete());
    ScriptedXR::Install(1, false);
    GeneralSettings::Manager()->InitializeLoaderSync();
    GeneralSettings::Manager()->StartSubsystems();
    // The two flags part here: enabled() is true once the loader has started, while
    // isDeviceActive() also needs the display to be running.
    EXPECT_TRUE(XRSettings::enabled());
    EXPECT_FALSE(XRSettings::isDeviceActive());
    ScriptedXR::SetDisplayRunning(true);   // the display comes up by itself later
    EXPECT_TRUE(XRSettings::isDeviceActive());
}

TEST(XR, ControllersControlsFailingReadsAndDeviceChanges) {
    std::vector<std::pair<std::string, DeviceChange>> seen;
    std::vector<bool> wasCurrentRight;
    Devices::deviceChange().add([&](InputDevice* d, DeviceChange c) {
        seen.emplace_back(d->name(), c);
        // Evaluated inside the callback, so it records what the rest of the program would see at
        // the moment of the report, not afterwards.
        wasCurrentRight.push_back(Devices::rightController() == d);
    });
    auto [left, right] = ScriptedXR::AddControllers();
    InputDevice* head = ScriptedXR::AddHeadset();
    EXPECT_EQ(Devices::rightController(), right);
    EXPECT_EQ(Devices::leftController(), left);

    InputControl* a = right->TryGetControl("primaryButton");
    InputControl* trigger = right->TryGetControl("trigger");
    InputControl* stick = left->TryGetControl("thumbstick");
    // The controls are used through these pointers below, so a missing one must end the test here.
    ASSERT_TRUE(a && trigger && stick);
    // Asking for a control the device does not have gives null, not an exception.
    EXPECT_EQ(right->TryGetControl("menuButton"), nullptr);
    ScriptedXR::SetButton(right, "primaryButton", true);
    ScriptedXR::SetAxis(right, "trigger", 0.75f);
    ScriptedXR::SetStick(left, "thumbstick", {0.2f, -0.9f});
    EXPECT_TRUE(a->isPressed());
    EXPECT_FLOAT_EQ(trigger->ReadAxis(), 0.75f);
    EXPECT_FALSE(trigger->isPressed());   // an axis is no button
    EXPECT_EQ(stick->ReadStick(), Vector2(0.2f, -0.9f));
    // The failure belongs to the device, so controls fetched earlier throw as well, while those of
    // the left hand go on working.
    right->setReadsFail(true);
    EXPECT_THROW(a->isPressed(), InvalidOperation);
    EXPECT_THROW(trigger->ReadAxis(), InvalidOperation);
    EXPECT_NO_THROW(stick->ReadStick());   // the other hand still reads
    right->setReadsFail(false);

    // Poses at the nodes.
    std::vector<InputDevice*> at;
    Devices::GetDevicesAtXRNode(XRNode::RightHand, at);
    ASSERT_EQ(at, std::vector<InputDevice*>{right});
    Devices::GetDevicesAtXRNode(XRNode::Head, at);
    ASSERT_EQ(at, std::vector<InputDevice*>{head});
    // A pose may be half known: with no rotation given, the position reads and TryGetRotation
    // returns false.
    right->setPose(Vector3(1, 2, 3), std::nullopt);
    Vector3 p;
    Quaternion q;
    EXPECT_TRUE(right->TryGetPosition(p));
    EXPECT_EQ(p, Vector3(1, 2, 3));
    EXPECT_FALSE(right->TryGetRotation(q));

    // Going away is reported while the device is still the hand's controller.
    seen.clear();
    wasCurrentRight.clear();
    Devices::Report(right, DeviceChange::Disconnected);
    EXPECT_EQ(Devices::rightController(), nullptr);
    Devices::GetDevicesAtXRNode(XRNode::RightHand, at);
    EXPECT_TRUE(at.empty());
    // The pose set above was not cleared, but a disconnected device gives no position.
    EXPECT_FALSE(right->TryGetPosition(p));
    Devices::Report(right, DeviceChange::Reconnected);
    EXPECT_EQ(Devices::rightController(), right);
    Devices::Report(left, DeviceChange::UsageChanged);
    Devices::Report(right, DeviceChange::Removed);
    EXPECT_EQ(Devices::rightController(), nullptr);
    // Left controller and headset remain: three devices were added and the right controller was
    // removed.
    EXPECT_EQ(Devices::all().size(), 2u);
    using C = DeviceChange;
    std::vector<std::pair<std::string, DeviceChange>> want{{"Scripted Right Controller", C::Disconnected},
                                                           {"Scripted Right Controller", C::Reconnected},
                                                           {"Scripted Left Controller", C::UsageChanged},
                                                           {"Scripted Right Controller", C::Removed}};
    EXPECT_EQ(seen, want);
    // Disconnected and Removed are true because listeners run before the hand is cleared, and
    // Reconnected is true because the hand is filled before they run. The false is the left
    // controller's usage change.
    EXPECT_EQ(wasCurrentRight, (std::vector<bool>{true, true, false, true}));
    // A second right controller becomes the current one when added.
    InputDevice* r2 = ScriptedXR::AddController(true);
    EXPECT_EQ(Devices::rightController(), r2);
    EXPECT_EQ(seen.back().second, C::Added);
}

TEST(XR, OpenXRWithoutARuntimeFailsQuicklyAndQuietly) {
    // Whatever is installed on the machine, point the loader at no runtime.
    setenv("XR_RUNTIME_JSON", "/nonexistent/zelm-runtime.json", 1);
    // The loader's debug variable would make it print to stderr and spoil the check of the
    // captured text.
    unsetenv("XR_LOADER_DEBUG");
    auto m = std::make_unique<LoaderManager>();
    auto loader = std::make_unique<OpenXRLoader>(std::chrono::milliseconds(1500));
    // Kept for lastError(), as ownership passes to the manager and then to GeneralSettings.
    OpenXRLoader* openxr = loader.get();
    m->AddLoader(std::move(loader));
    GeneralSettings::SetManager(std::move(m));

    LogCapture log;
    // Capture what the process writes to stderr during the attempts.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    // Checked before stderr is redirected, because a failed ASSERT returns at once and would leave
    // it pointing elsewhere.
    ASSERT_NE(capture, nullptr);
    // The swap is done on descriptor 2 itself, so text written by a library is caught as well as
    // our own. The duplicate is what brings the real stderr back.
    int saved = dup(2);
    dup2(fileno(capture), 2);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) GeneralSettings::Manager()->InitializeLoaderSync();
    auto took = std::chrono::steady_clock::now() - t0;
    // Buffered text has to go out while descriptor 2 still points at the capture file, or it would
    // land on the real stderr.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string written;
    // The duplicated descriptor shares its file position with the capture, so after any writing it
    // stands at the end and must go back before reading.
    std::rewind(capture);
    // c is an int so that EOF stays distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(capture)) != EOF;) written += static_cast<char>(c);
    std::fclose(capture);

    EXPECT_FALSE(GeneralSettings::Manager()->isInitializationComplete());
    EXPECT_EQ(openxr->lastError(), "XR_ERROR_RUNTIME_UNAVAILABLE (-51)");
    // Three full waits would take 4500 ms, and the total must stay below that.
    EXPECT_LT(took, 3 * std::chrono::milliseconds(1500)) << "no attempt waited out its bound";
    EXPECT_EQ(written.find("OpenXR-Loader"), std::string::npos) << written;
    // One line for the failure, not one per attempt.
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "[OpenXRLoader] No headset: xrCreateInstance returned XR_ERROR_RUNTIME_UNAVAILABLE (-51)."});
    EXPECT_FALSE(XRSettings::isDeviceActive());
    EXPECT_FALSE(XRSettings::enabled());
    EXPECT_EQ(XRSettings::loadedDeviceName(), "");
}

TEST(XR, RigInteractorsSelectEventsAndActionAssets) {
    TestLoop loop;
    // The scene starts empty. The test builds the rig by hand, parent before child.
    loop.start({{"S", nullptr}});
    auto* rig = GameObject::Create("XR Origin (XR Rig)");
    auto* offset = GameObject::Create("Camera Offset", rig->transform());
    auto* origin = rig->AddComponent<XROrigin>();
    origin->cameraFloorOffsetObject = offset;
    auto* leftHand = GameObject::Create("Left Controller", offset->transform());
    auto* rightHand = GameObject::Create("Right Controller", offset->transform());
    auto* tip = GameObject::Create("Tip", rightHand->transform());
    auto* leftRay = leftHand->AddComponent<XRRayInteractor>();
    leftRay->handedness = InteractorHandedness::Left;
    auto* rightRay = rightHand->AddComponent<XRRayInteractor>();
    rightRay->handedness = InteractorHandedness::Right;
    rightRay->rayOriginTransform = tip->transform();
    EXPECT_EQ(rightRay->rayOrigin(), tip->transform());
    // Without a rayOriginTransform the ray starts at the interactor's own object, while the right
    // hand uses its tip.
    EXPECT_EQ(leftRay->rayOrigin(), leftHand->transform());
    EXPECT_EQ(XRRayInteractor::ActiveInteractors().size(), 2u);
    leftHand->SetActive(false);
    // Deactivating the object takes its interactor off the active list, and the other one stays.
    EXPECT_EQ(XRRayInteractor::ActiveInteractors(), std::vector<XRRayInteractor*>{rightRay});

    auto* target = GameObject::Create("Museum object")->AddComponent<XRInteractable>();
    int entered = 0, exited = 0;
    target->selectEntered.add([&](SelectEventArgs a) {
        ++entered;
        EXPECT_EQ(a.interactor, rightRay);
        EXPECT_EQ(a.interactable, target);
    });
    target->selectExited.add([&](SelectEventArgs) { ++exited; });
    target->Select(rightRay);
    EXPECT_TRUE(target->isSelected());
    target->Deselect();
    // The second call finds nothing selected and must not raise another exit event, so exited
    // stays at 1.
    target->Deselect();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    target->setEnabled(false);
    target->Select(rightRay);   // a disabled interactable takes no selection
    EXPECT_EQ(entered, 1);

    auto* xri = Assets::Get<InputActionAsset>("XRI Default Input Actions");
    auto* mgr = rig->AddComponent<InputActionManager>();
    mgr->actionAssets = {xri, nullptr};
    // The null entry in the manager's list is allowed and does not appear among the assets.
    EXPECT_EQ(InputActionAsset::All(), std::vector<InputActionAsset*>{xri});
    // Putting an asset in the manager's list does not enable it at once. Here Enable() does that.
    EXPECT_FALSE(xri->enabled());
    xri->Enable();
    EXPECT_TRUE(xri->enabled());
    EXPECT_EQ(FindObjectOfType<XROrigin>()->cameraFloorOffsetObject.get(), offset);
}
