/*
 * Holds the process-wide XR state: the device list with its change event, the subsystem lists and
 * the slot for the loader manager. The manager tries its loaders in order; the one that succeeds
 * registers subsystems, which are then started, stopped and freed through it. Devices follow a
 * separate path: they are added, reported on and removed through Devices, and listeners hear of
 * each of these changes. Registries own their objects and hand out raw pointers, which end with
 * removal or a clear.
 */
#include "engine/xr/xr.hpp"

#include <algorithm>

namespace engine::xr {

void InputControl::check() const {
    if (device_ && device_->readsFail()) throw InvalidOperation("the device refuses reads of '" + name_ + "'");
}
bool InputControl::isPressed() const {
    check();
    // An axis pushed past 0.5 has pressed_ set as well, so the kind test is what keeps it from
    // reading as a button.
    return kind_ == ControlKind::Button && pressed_;
}
float InputControl::ReadAxis() const {
    check();
    return value_;
}
Vector2 InputControl::ReadStick() const {
    check();
    return stick_;
}

namespace {
int nextDeviceId = 1;
}

InputDevice::InputDevice(std::string name, unsigned characteristics)
    : id_(nextDeviceId++), name_(std::move(name)), characteristics_(characteristics) {}

InputControl* InputDevice::TryGetControl(std::string_view name) const {
    // Misses count too, so the counter shows callers that look up controls repeatedly instead of
    // keeping the pointer.
    ++lookups_;
    for (auto& c : controls_)
        if (c->name() == name) return c.get();
    return nullptr;
}

InputControl* InputDevice::AddControl(std::string name, ControlKind kind) {
    controls_.push_back(std::make_unique<InputControl>(this, std::move(name), kind));
    return controls_.back().get();
}

bool InputDevice::TryGetPosition(Vector3& out) const {
    // Only a lost connection or an unset position blocks the read; a disabled device that is still
    // connected keeps reporting its pose.
    if (!position_ || !connected_) return false;
    out = *position_;
    return true;
}
bool InputDevice::TryGetRotation(Quaternion& out) const {
    if (!rotation_ || !connected_) return false;
    out = *rotation_;
    return true;
}
// Passing nullopt for either half makes reads of that half fail while the other still works.
void InputDevice::setPose(std::optional<Vector3> p, std::optional<Quaternion> r) {
    position_ = p;
    rotation_ = r;
}

const char* DeviceChangeName(DeviceChange c) {
    switch (c) {
        case DeviceChange::Added: return "Added";
        case DeviceChange::Removed: return "Removed";
        case DeviceChange::Disconnected: return "Disconnected";
        case DeviceChange::Reconnected: return "Reconnected";
        case DeviceChange::Enabled: return "Enabled";
        case DeviceChange::Disabled: return "Disabled";
        case DeviceChange::UsageChanged: return "UsageChanged";
        case DeviceChange::ConfigurationChanged: return "ConfigurationChanged";
        case DeviceChange::SoftReset: return "SoftReset";
        case DeviceChange::HardReset: return "HardReset";
        case DeviceChange::Destroyed: return "Destroyed";
    }
    return "?";
}

// Owns the devices. It sits outside the unnamed namespace because InputDevice names it as a
// friend, which lets the two static setters below reach its private flags.
struct DeviceRegistry {
    std::vector<std::unique_ptr<InputDevice>> devices;
    Event<InputDevice*, DeviceChange> changed;

    InputDevice* current(unsigned hand) {
        // Walks from the newest device back. With two right controllers of which the later is
        // disconnected, the earlier one is returned.
        for (auto it = devices.rbegin(); it != devices.rend(); ++it) {
            InputDevice* d = it->get();
            if (d->isController() && (d->characteristics() & hand) && d->enabled()) return d;
        }
        return nullptr;
    }
    bool has(InputDevice* d) const {
        return std::any_of(devices.begin(), devices.end(), [d](const auto& p) { return p.get() == d; });
    }
    static void setConnected(InputDevice* d, bool on) { d->connected_ = on; }
    static void setEnabled(InputDevice* d, bool on) { d->enabled_ = on; }
};

namespace {
DeviceRegistry& Reg() {
    static auto* r = new DeviceRegistry;   // devices may be asked for during exit
    return *r;
}

// Owns the subsystems through unique_ptr, so pointers handed out stay valid when the vectors grow
// and end at Subsystems::Clear.
struct SubsystemRegistry {
    std::vector<std::unique_ptr<DisplaySubsystem>> displays;
    std::vector<std::unique_ptr<InputSubsystem>> inputs;
};
SubsystemRegistry& Subs() {
    static SubsystemRegistry s;
    return s;
}

std::unique_ptr<LoaderManager>& ManagerSlot() {
    static std::unique_ptr<LoaderManager> m;
    return m;
}
}  // namespace

namespace Devices {
InputDevice* rightController() { return Reg().current(Characteristics::Right); }
InputDevice* leftController() { return Reg().current(Characteristics::Left); }

void GetDevicesAtXRNode(XRNode node, std::vector<InputDevice*>& out) {
    out.clear();
    for (auto& d : Reg().devices) {
        // Covers both flags: a disabled or disconnected device is at no node.
        if (!d->enabled()) continue;
        unsigned c = d->characteristics();
        bool at = false;
        switch (node) {
            case XRNode::LeftHand: at = (c & Characteristics::HeldInHand) && (c & Characteristics::Left); break;
            case XRNode::RightHand: at = (c & Characteristics::HeldInHand) && (c & Characteristics::Right); break;
            case XRNode::Head:
            case XRNode::CenterEye: at = (c & Characteristics::HeadMounted) != 0; break;
        }
        if (at) out.push_back(d.get());
    }
}

std::vector<InputDevice*> all() {
    std::vector<InputDevice*> out;
    for (auto& d : Reg().devices) out.push_back(d.get());
    return out;
}

Event<InputDevice*, DeviceChange>& deviceChange() { return Reg().changed; }

InputDevice* Add(std::unique_ptr<InputDevice> device) {
    InputDevice* d = device.get();
    // Listed before the event is raised, so an Added handler can already find the device through
    // the look-ups.
    Reg().devices.push_back(std::move(device));
    Reg().changed.invoke(d, DeviceChange::Added);
    return d;
}

void Report(InputDevice* d, DeviceChange change) {
    // Unlisted devices are ignored, and no event is raised for them.
    if (!d || !Reg().has(d)) return;
    switch (change) {
        // Remove raises the event itself; falling through would announce the removal twice.
        case DeviceChange::Removed: Remove(d); return;
        case DeviceChange::Disconnected:
            Reg().changed.invoke(d, change);
            DeviceRegistry::setConnected(d, false);
            return;
        case DeviceChange::Disabled:
            Reg().changed.invoke(d, change);
            DeviceRegistry::setEnabled(d, false);
            return;
        // Coming back is the reverse of going away: the flag is set before the event, so a handler
        // can find the device as current, provided its other flag is set too.
        case DeviceChange::Reconnected: DeviceRegistry::setConnected(d, true); break;
        case DeviceChange::Enabled: DeviceRegistry::setEnabled(d, true); break;
        // The remaining changes only notify. Even Destroyed leaves the device in the list; Removed
        // is what frees it.
        default: break;
    }
    Reg().changed.invoke(d, change);
}

void Remove(InputDevice* d) {
    auto& v = Reg().devices;
    auto it = std::find_if(v.begin(), v.end(), [d](const auto& p) { return p.get() == d; });
    if (it == v.end()) return;
    Reg().changed.invoke(d, DeviceChange::Removed);
    // The handler may have changed the list; look again before freeing.
    it = std::find_if(v.begin(), v.end(), [d](const auto& p) { return p.get() == d; });
    if (it != v.end()) v.erase(it);
}

void Clear() { Reg().devices.clear(); }
}  // namespace Devices

bool InputSubsystem::TryRecenter() {
    // Refused requests count as well: on a stopped subsystem the counter rises and the result is
    // false.
    ++recenters_;
    return running_ && canRecenter_;
}

namespace Subsystems {
void GetDisplaySubsystems(std::vector<DisplaySubsystem*>& out) {
    out.clear();
    for (auto& s : Subs().displays) out.push_back(s.get());
}
void GetInputSubsystems(std::vector<InputSubsystem*>& out) {
    out.clear();
    for (auto& s : Subs().inputs) out.push_back(s.get());
}
DisplaySubsystem* AddDisplay(std::unique_ptr<DisplaySubsystem> s) {
    Subs().displays.push_back(std::move(s));
    return Subs().displays.back().get();
}
InputSubsystem* AddInput(std::unique_ptr<InputSubsystem> s) {
    Subs().inputs.push_back(std::move(s));
    return Subs().inputs.back().get();
}
void Clear() {
    Subs().displays.clear();
    Subs().inputs.clear();
}
}  // namespace Subsystems

// Acts on every registered subsystem, not just those this loader made; Stop and Deinitialize do
// the same.
void Loader::Start() {
    for (auto& d : Subs().displays) d->Start();
    for (auto& i : Subs().inputs) i->Start();
}
void Loader::Stop() {
    for (auto& d : Subs().displays) d->Stop();
    for (auto& i : Subs().inputs) i->Stop();
}
void Loader::Deinitialize() { Subsystems::Clear(); }

void LoaderManager::InitializeLoaderSync() {
    // While a loader is active a further call does nothing, so its subsystems are not registered
    // twice. After a failed round, the next call tries all loaders again from the first.
    if (active_) return;
    for (auto& l : loaders_)
        if (l->Initialize()) {
            active_ = l.get();
            return;
        }
}
void LoaderManager::StartSubsystems() {
    if (!active_) return;
    active_->Start();
    started_ = true;
}
void LoaderManager::StopSubsystems() {
    if (!active_) return;
    active_->Stop();
    started_ = false;
}
void LoaderManager::DeinitializeLoader() {
    if (!active_) return;
    // Stopping has to come before Deinitialize frees the subsystems and before active_ is cleared,
    // since StopSubsystems returns early without an active loader and started_ would stay true.
    if (started_) StopSubsystems();
    active_->Deinitialize();
    active_ = nullptr;
}

namespace GeneralSettings {
LoaderManager* Manager() { return ManagerSlot().get(); }
void SetManager(std::unique_ptr<LoaderManager> m) {
    // Destroying a manager does not shut down its loader, so the old one is deinitialised
    // explicitly before it is replaced.
    if (ManagerSlot()) ManagerSlot()->DeinitializeLoader();
    ManagerSlot() = std::move(m);
}
}  // namespace GeneralSettings

namespace XRSettings {
// Goes by the manager's state, not by the displays. A ScriptedLoader told not to run its display
// gives true here after starting, while isDeviceActive gives false.
bool enabled() {
    auto* m = GeneralSettings::Manager();
    return m && m->isInitializationComplete() && m->subsystemsStarted();
}
bool isDeviceActive() {
    for (auto& d : Subs().displays)
        if (d->running()) return true;
    return false;
}
std::string loadedDeviceName() {
    auto* m = GeneralSettings::Manager();
    return m && m->activeLoader() ? m->activeLoader()->deviceName() : std::string();
}
}  // namespace XRSettings

void Reset() {
    // The manager goes first, so an active loader can still shut down in its normal order. The
    // next line then catches subsystems registered without a loader.
    GeneralSettings::SetManager(nullptr);
    Subsystems::Clear();
    // Devices vanish without Removed events. Their id counter is not reset, so devices made later
    // still get fresh ids.
    Devices::Clear();
    Reg().changed.clear();
}

}  // namespace engine::xr
