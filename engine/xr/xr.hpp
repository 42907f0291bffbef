#pragma once
// The headset runtime as the museum sees it: a loader manager that brings a runtime
// up, display and input subsystems, tracked devices (the two hand controllers with
// named controls, the head), device-change notifications and the global XR flags.
// The real loader is OpenXR (openxr_loader.hpp); tests use the scripted one
// (scripted_xr.hpp). Main thread only.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/event.hpp"

namespace engine::xr {

// Thrown by a control read the runtime refuses (a device in a state that cannot be read).
struct InvalidOperation : std::logic_error {
    using std::logic_error::logic_error;
};

class InputDevice;

enum class ControlKind { Button, Axis, Stick };

// One named control of a device: a button, an axis in 0..1 or a two-axis stick.
class InputControl {
public:
    InputControl(InputDevice* device, std::string name, ControlKind kind)
        : device_(device), name_(std::move(name)), kind_(kind) {}
    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }
    InputDevice* device() const { return device_; }

    // Reads; each throws InvalidOperation while the device refuses reads.
    bool isPressed() const;      // a button as reported; an axis or stick: never
    float ReadAxis() const;      // an axis; a button reads 1 or 0
    Vector2 ReadStick() const;   // a stick

    // Set by the runtime (or a script).
    void setPressed(bool on) { pressed_ = on; value_ = on ? 1.0f : 0.0f; }
    void setValue(float v) { value_ = v; pressed_ = v > 0.5f; }
    void setStick(Vector2 v) { stick_ = v; }

private:
    void check() const;
    InputDevice* device_;
    std::string name_;
    ControlKind kind_;
    bool pressed_ = false;
    float value_ = 0.0f;
    Vector2 stick_{0, 0};
};

// What a device is (several may hold).
namespace Characteristics {
inline constexpr unsigned HeadMounted = 1u << 0;
inline constexpr unsigned HeldInHand = 1u << 1;
inline constexpr unsigned TrackedDevice = 1u << 2;
inline constexpr unsigned Controller = 1u << 3;
inline constexpr unsigned Left = 1u << 4;
inline constexpr unsigned Right = 1u << 5;
}  // namespace Characteristics

enum class XRNode { LeftHand, RightHand, Head, CenterEye };

class InputDevice {
public:
    InputDevice(std::string name, unsigned characteristics);
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    unsigned characteristics() const { return characteristics_; }
    bool isController() const { return (characteristics_ & Characteristics::Controller) != 0; }
    bool enabled() const { return enabled_ && connected_; }

    // The control of that name, or null. Looking up by name walks the list: callers
    // that read every frame keep the result.
    InputControl* TryGetControl(std::string_view name) const;
    InputControl* AddControl(std::string name, ControlKind kind);
    const std::vector<std::unique_ptr<InputControl>>& controls() const { return controls_; }
    int lookups() const { return lookups_; }

    // Tracked pose in world space; a read fails while the device reports none.
    bool TryGetPosition(Vector3& out) const;
    bool TryGetRotation(Quaternion& out) const;
    void setPose(std::optional<Vector3> position, std::optional<Quaternion> rotation);

    // While set, every control read throws InvalidOperation.
    void setReadsFail(bool on) { readsFail_ = on; }
    bool readsFail() const { return readsFail_; }

private:
    friend struct DeviceRegistry;
    int id_;
    std::string name_;
    unsigned characteristics_;
    std::vector<std::unique_ptr<InputControl>> controls_;
    std::optional<Vector3> position_;
    std::optional<Quaternion> rotation_;
    bool readsFail_ = false, enabled_ = true, connected_ = true;
    mutable int lookups_ = 0;
};

enum class DeviceChange {
    Added, Removed, Disconnected, Reconnected, Enabled, Disabled,
    UsageChanged, ConfigurationChanged, SoftReset, HardReset, Destroyed
};
const char* DeviceChangeName(DeviceChange c);

namespace Devices {
// The current right-hand and left-hand controllers: the last one added of that hand
// that is connected and enabled, or null.
InputDevice* rightController();
InputDevice* leftController();
// Devices tracked at a node (the hand controllers at their hands, the headset at the head).
void GetDevicesAtXRNode(XRNode node, std::vector<InputDevice*>& out);
std::vector<InputDevice*> all();
// Raised on the main thread for every change, before the change takes effect for
// removals, disconnections and disablings (so the handler can still tell which hand
// the device was).
Event<InputDevice*, DeviceChange>& deviceChange();

// Runtime side: add a device (raises Added), report a change, remove and free one.
InputDevice* Add(std::unique_ptr<InputDevice> device);
void Report(InputDevice* device, DeviceChange change);
void Remove(InputDevice* device);
void Clear();   // every device gone, listeners kept
}  // namespace Devices

// The image of the headset: running while frames go to it.
class DisplaySubsystem {
public:
    explicit DisplaySubsystem(std::string id) : id_(std::move(id)) {}
    const std::string& id() const { return id_; }
    bool running() const { return running_; }
    void Start() { running_ = true; }
    void Stop() { running_ = false; }

private:
    std::string id_;
    bool running_ = false;
};

// The tracking of the headset and controllers.
class InputSubsystem {
public:
    explicit InputSubsystem(std::string id, bool canRecenter = true) : id_(std::move(id)), canRecenter_(canRecenter) {}
    const std::string& id() const { return id_; }
    bool running() const { return running_; }
    void Start() { running_ = true; }
    void Stop() { running_ = false; }
    // Asks the runtime to take the present head pose as the tracking origin.
    bool TryRecenter();
    int recenterRequests() const { return recenters_; }

private:
    std::string id_;
    bool running_ = false, canRecenter_;
    int recenters_ = 0;
};

namespace Subsystems {
// Fills `out` (emptied first; no allocation once it has room) with every display
// or input subsystem that the active loader made.
void GetDisplaySubsystems(std::vector<DisplaySubsystem*>& out);
void GetInputSubsystems(std::vector<InputSubsystem*>& out);
// Loader side.
DisplaySubsystem* AddDisplay(std::unique_ptr<DisplaySubsystem> s);
InputSubsystem* AddInput(std::unique_ptr<InputSubsystem> s);
void Clear();
}  // namespace Subsystems

// One way of bringing a runtime up. Initialize is synchronous and returns within
// the loader's own time bound; it makes the loader's subsystems on success.
class Loader {
public:
    virtual ~Loader() = default;
    virtual std::string name() const = 0;
    // The headset's name once initialised ("" before).
    virtual std::string deviceName() const = 0;
    virtual bool Initialize() = 0;
    virtual void Start();        // starts the subsystems made by Initialize
    virtual void Stop();
    virtual void Deinitialize(); // frees them
};

class LoaderManager {
public:
    void AddLoader(std::unique_ptr<Loader> l) { loaders_.push_back(std::move(l)); }
    const std::vector<std::unique_ptr<Loader>>& loaders() const { return loaders_; }

    bool isInitializationComplete() const { return active_ != nullptr; }
    Loader* activeLoader() const { return active_; }
    // One synchronous attempt: the loaders in order until one initialises.
    void InitializeLoaderSync();
    void StartSubsystems();
    void StopSubsystems();
    void DeinitializeLoader();
    bool subsystemsStarted() const { return started_; }

private:
    std::vector<std::unique_ptr<Loader>> loaders_;
    Loader* active_ = nullptr;
    bool started_ = false;
};

// The project's XR settings; may hold no loader manager (XR not set up).
namespace GeneralSettings {
LoaderManager* Manager();
void SetManager(std::unique_ptr<LoaderManager> manager);   // null removes it
}  // namespace GeneralSettings

// Global flags of the XR layer.
namespace XRSettings {
bool enabled();                // a loader is initialised and its subsystems started
bool isDeviceActive();         // an XR display subsystem is running
std::string loadedDeviceName();  // the active loader's headset, "" without one
}  // namespace XRSettings

// Everything back to the start: no manager, no devices, no subsystems.
void Reset();

}  // namespace engine::xr
