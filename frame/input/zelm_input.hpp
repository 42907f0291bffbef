#pragma once
// The museum's one place for buttons, triggers and sticks. Rooms, locomotion and panels
// ask for logical buttons and axes; the answer comes from the two hand controllers while
// a headset display runs and from the keyboard and mouse otherwise. Static, initialised
// on the first read; main thread only.
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/xr/rig.hpp"
#include "engine/xr/xr.hpp"

namespace ZELMInputSystem {

enum class Button {
    None, One, Two, Three, Four, Start, Back,
    PrimaryIndexTrigger, SecondaryIndexTrigger, PrimaryHandTrigger, SecondaryHandTrigger,
    PrimaryThumbstick, SecondaryThumbstick,
    PrimaryThumbstickUp, PrimaryThumbstickDown, PrimaryThumbstickLeft, PrimaryThumbstickRight
};
inline constexpr int ButtonCount = 17;

enum class RawButton {
    A, B, X, Y, Start, Back,
    RThumbstickUp, RThumbstickDown, RThumbstickLeft, RThumbstickRight, RThumbstick,
    LThumbstickUp, LThumbstickDown, LThumbstickLeft, LThumbstickRight, LThumbstick
};
inline constexpr int RawButtonCount = 16;

enum class Axis1D { PrimaryIndexTrigger, SecondaryIndexTrigger, PrimaryHandTrigger, SecondaryHandTrigger };
enum class Axis2D { PrimaryThumbstick, SecondaryThumbstick };
enum class Controller { LTouch, RTouch, Touch, Remote, Hands, None };

const char* EnumName(Button b);
const char* EnumName(RawButton b);
const char* EnumName(Controller c);

class ZELMInput {
public:
    // The museum's shared "flat mode is forced" flag. The layer only prints it.
    static bool ForcePC();
    static void SetForcePC(bool on);

    static bool Get(Button b);
    static bool GetDown(Button b);
    static bool GetUp(Button b);
    static bool Get(RawButton b);
    static bool GetDown(RawButton b);
    static bool GetUp(RawButton b);
    static float Get(Axis1D a);
    static engine::Vector2 Get(Axis2D a);

    // A headset display is running; asked of the runtime at most once per frame.
    static bool IsXRHardwarePresent();
    static bool ShouldUseVR() { return IsXRHardwarePresent(); }
    static Controller GetActiveController();
    // Logs the request; there is no haptic output.
    static void SetControllerVibration(float frequency, float amplitude, Controller controller);

    static engine::xr::InputDevice* rightController();
    static engine::xr::InputDevice* leftController();

    static void Initialize();
    static void EnsureInitialized();
    static bool isInitialized();
    static void RefreshControlCache();
    static void ClearRightCache();
    static void ClearLeftCache();
    static void ClearAllControlCache();
    static void OnDeviceChange(engine::xr::InputDevice* device, engine::xr::DeviceChange change);
    // Per-frame entry, called by the initializer.
    static void Update() {}

    // The stored state of the edge reads (false for every value once initialised).
    static bool buttonPreviousState(Button b);
    static bool rawButtonPreviousState(RawButton b);
};

// Initialises the layer when it is created and gives it a per-frame call; survives loads.
class ZELMInputInitializer : public engine::Component {
public:
    static inline ZELMInputInitializer* instance = nullptr;
    // Makes "ZELMInputSystem" with the component when there is none.
    static void AutoInitialize();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

// Keeps the rig's input-action assets enabled in every scene; survives loads.
class XRInputActionsKeeper : public engine::Component {
public:
    static inline XRInputActionsKeeper* Instance = nullptr;
    engine::xr::InputActionAsset* asset = nullptr;   // always kept enabled when set
    std::vector<engine::xr::InputActionAsset*> _assets;

    // Run once when the first scene has loaded.
    static void AutoBootstrap();
    void ResolveAssets();
    void EnableAll(const std::string& sceneName);

    int executionOrder() const override { return 10000; }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine enableNextFrame(std::string sceneName);
    engine::ListenerId sceneListener_ = 0;
};

}  // namespace ZELMInputSystem
