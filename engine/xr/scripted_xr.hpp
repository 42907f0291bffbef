#pragma once
// A runtime driven by hand, for tests and headless runs: initialisation that succeeds
// on a chosen attempt (or never), a display that runs or not, two hand controllers
// with settable controls, a failing-read switch, poses and device changes.
#include <string>

#include "engine/xr/xr.hpp"

namespace engine::xr {

class ScriptedLoader : public Loader {
public:
    // Initialisation succeeds on attempt `succeedOnAttempt` (1 = the first) and on
    // every later one; 0 never succeeds. Starting runs the display unless told not to.
    explicit ScriptedLoader(int succeedOnAttempt = 1, bool displayRunsOnStart = true)
        : succeedOn_(succeedOnAttempt), displayRuns_(displayRunsOnStart) {}
    std::string name() const override { return "ScriptedLoader"; }
    std::string deviceName() const override { return display_ ? "Scripted Headset" : ""; }
    bool Initialize() override;
    void Start() override;
    void Deinitialize() override;

    int attempts() const { return attempts_; }
    DisplaySubsystem* display() const { return display_; }
    InputSubsystem* input() const { return input_; }
    void setDisplayRunsOnStart(bool on) { displayRuns_ = on; }

private:
    int succeedOn_;
    bool displayRuns_;
    int attempts_ = 0;
    DisplaySubsystem* display_ = nullptr;
    InputSubsystem* input_ = nullptr;
};

namespace ScriptedXR {
// Puts a loader manager with one scripted loader into the XR settings.
ScriptedLoader* Install(int succeedOnAttempt = 1, bool displayRunsOnStart = true);
// A display subsystem that runs or stops by itself, loader or not (made when missing).
DisplaySubsystem* SetDisplayRunning(bool on);

// The names the hand controllers carry their controls under.
inline constexpr const char* kButtons[] = {"primaryButton", "secondaryButton", "thumbstickClicked", "start", "back"};
inline constexpr const char* kAxes[] = {"trigger", "grip"};
inline constexpr const char* kStick = "thumbstick";

// A hand controller with every named control, added to the devices (raises Added).
InputDevice* AddController(bool rightHand);
struct Controllers {
    InputDevice* left;
    InputDevice* right;
};
Controllers AddControllers();
InputDevice* AddHeadset();

// Sets a control of a device by name; false when the device has no such control.
bool SetButton(InputDevice* d, std::string_view control, bool pressed);
bool SetAxis(InputDevice* d, std::string_view control, float value);
bool SetStick(InputDevice* d, std::string_view control, Vector2 value);
}  // namespace ScriptedXR

}  // namespace engine::xr
