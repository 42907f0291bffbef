/*
 * Answers button and axis queries from XR controllers while an XR display is running, and from
 * keyboard and mouse otherwise. One static state holds the control caches of both hands, the
 * per-button edge tables and the XR check of the current frame; queries initialize it on first
 * use. Held state is read live, while presses and releases come from comparing two stored readings
 * that move on at most once per frame. Device events refill or clear the caches. Two persistent
 * components go with it: one starts the input at Awake, the other enables the input action assets
 * again after each scene load.
 */
#include "frame/input/zelm_input.hpp"

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace ZELMInputSystem {

using engine::Key;
using engine::MouseButton;
using engine::Vector2;
using engine::xr::InputControl;
using engine::xr::InputDevice;
namespace xr = engine::xr;

// The table is indexed by the enum's numeric value, so it has to keep the enum's order; a value
// outside it gives "?".
const char* EnumName(Button b) {
    static constexpr const char* names[] = {
        "None", "One", "Two", "Three", "Four", "Start", "Back", "PrimaryIndexTrigger", "SecondaryIndexTrigger",
        "PrimaryHandTrigger", "SecondaryHandTrigger", "PrimaryThumbstick", "SecondaryThumbstick",
        "PrimaryThumbstickUp", "PrimaryThumbstickDown", "PrimaryThumbstickLeft", "PrimaryThumbstickRight"};
    int i = static_cast<int>(b);
    return i >= 0 && i < ButtonCount ? names[i] : "?";
}
const char* EnumName(RawButton b) {
    static constexpr const char* names[] = {
        "A", "B", "X", "Y", "Start", "Back", "RThumbstickUp", "RThumbstickDown", "RThumbstickLeft",
        "RThumbstickRight", "RThumbstick", "LThumbstickUp", "LThumbstickDown", "LThumbstickLeft",
        "LThumbstickRight", "LThumbstick"};
    int i = static_cast<int>(b);
    return i >= 0 && i < RawButtonCount ? names[i] : "?";
}
// The bound 6 is the length of this table and has to change along with it.
const char* EnumName(Controller c) {
    static constexpr const char* names[] = {"LTouch", "RTouch", "Touch", "Remote", "Hands", "None"};
    int i = static_cast<int>(c);
    return i >= 0 && i < 6 ? names[i] : "?";
}

namespace {

// The eight controls of a hand, by the names the runtime gives them.
enum Ctl { Primary, Secondary, ThumbClick, StartBtn, BackBtn, Trigger, Grip, Stick, CtlCount };
// Indexed by Ctl, so both lists must stay in the same order.
constexpr const char* kControlNames[CtlCount] = {"primaryButton", "secondaryButton", "thumbstickClicked", "start",
                                                 "back",          "trigger",         "grip",              "thumbstick"};

// Pointers to one controller's controls, indexed by Ctl. They are borrowed from the device and
// count only while `device` is still the hand's present controller. A null entry means that the
// control was not found or that the cache is cleared.
struct HandCache {
    InputDevice* device = nullptr;   // the controller the entries were taken from
    InputControl* controls[CtlCount] = {};
    void clear() {
        device = nullptr;
        for (auto& c : controls) c = nullptr;
    }
};

// Keeps two readings for each button so that a change between them can be told. They belong to the
// frames in which the button was asked about, not to consecutive frames: a button asked in frames
// 10 and 20 compares those two, and a press and release in between goes unseen.
template <int N>
struct EdgeTable {
    std::array<bool, N> stored{};   // reading of the last frame the button was asked in
    std::array<bool, N> before{};   // the stored reading before this frame's
    std::array<int, N> frame{};
    // No frame has the number -1, so the first query of each button takes a reading, even in frame
    // 0.
    EdgeTable() { frame.fill(-1); }
};

// All mutable state of the input system, reached through S().
struct State {
    bool forcePC = false;
    bool initialized = false;
    EdgeTable<ButtonCount> buttons;
    EdgeTable<RawButtonCount> raws;
    std::vector<xr::DisplaySubsystem*> displayCache;
    // The frame in which `xrPresentCached` was worked out; -1 stands for not yet.
    int xrCheckFrame = -1;
    bool xrPresentCached = false;
    HandCache right, left;   // _btnA.._rThumbstick and _btnX.._lThumbstick
};

State& S() {
    // Built on the first call, so it is ready even for code that runs while other static objects
    // are being set up.
    static State s;
    return s;
}

enum class Hand { Right, Left };

InputDevice* deviceOf(Hand h) {
    return h == Hand::Right ? xr::Devices::rightController() : xr::Devices::leftController();
}

// The cached entry, valid only for the controller it was taken from.
InputControl* cached(Hand h, Ctl c) {
    HandCache& cache = h == Hand::Right ? S().right : S().left;
    InputDevice* d = deviceOf(h);
    // After a controller swap the stored device no longer matches, and the old pointers are
    // ignored until the cache is refilled.
    return d && cache.device == d ? cache.controls[c] : nullptr;
}

// The cached entry, or a look-up by name on the hand's present device (not stored).
InputControl* control(Hand h, Ctl c) {
    if (InputControl* ctl = cached(h, c)) return ctl;
    InputDevice* d = deviceOf(h);
    // Slower than the cache, but it keeps input working after a clear and for controls that were
    // not found when the cache was filled.
    return d ? d->TryGetControl(kControlNames[c]) : nullptr;
}

// A read the runtime refuses, or that fails in any other way, counts as nothing held.
bool pressed(const InputControl* ctl) {
    if (!ctl) return false;
    try {
        return ctl->isPressed();
    } catch (...) {
        return false;
    }
}
float axis(const InputControl* ctl) {
    if (!ctl) return 0.0f;
    try {
        return ctl->ReadAxis();
    } catch (...) {
        return 0.0f;
    }
}
Vector2 stick(const InputControl* ctl) {
    if (!ctl) return {0, 0};
    try {
        return ctl->ReadStick();
    } catch (...) {
        return {0, 0};
    }
}

// True if either hand holds the control. The look-up by name runs only when neither cache has it;
// if one hand has it cached, the other counts as not held unless it is cached too.
bool eitherHand(Ctl c) {
    InputControl* r = cached(Hand::Right, c);
    InputControl* l = cached(Hand::Left, c);
    if (!r && !l) {
        r = control(Hand::Right, c);
        l = control(Hand::Left, c);
    }
    return pressed(r) || pressed(l);
}

enum class Dir { Up, Down, Left, Right };
// Turns the stick into a digital button with a threshold of 0.5 on one axis. Up and right can hold
// together, as at (0.7, 0.7), while exactly 0.5 counts as released.
bool direction(Hand h, Dir d) {
    Vector2 v = stick(control(h, Stick));
    switch (d) {
        case Dir::Up: return v.y > 0.5f;
        case Dir::Down: return v.y < -0.5f;
        case Dir::Left: return v.x < -0.5f;
        case Dir::Right: return v.x > 0.5f;
    }
    return false;
}

// For these buttons primary means the right hand and secondary the left. The analogue triggers and
// grips count as held above 0.5.
bool controllerButton(Button b) {
    switch (b) {
        case Button::None: return false;
        case Button::One: return pressed(control(Hand::Right, Primary));
        case Button::Two: return pressed(control(Hand::Right, Secondary));
        case Button::Three: return pressed(control(Hand::Left, Primary));
        case Button::Four: return pressed(control(Hand::Left, Secondary));
        case Button::Start: return eitherHand(StartBtn);
        case Button::Back: return eitherHand(BackBtn);
        case Button::PrimaryIndexTrigger: return axis(control(Hand::Right, Trigger)) > 0.5f;
        case Button::SecondaryIndexTrigger: return axis(control(Hand::Left, Trigger)) > 0.5f;
        case Button::PrimaryHandTrigger: return axis(control(Hand::Right, Grip)) > 0.5f;
        case Button::SecondaryHandTrigger: return axis(control(Hand::Left, Grip)) > 0.5f;
        case Button::PrimaryThumbstick: return pressed(control(Hand::Right, ThumbClick));
        case Button::SecondaryThumbstick: return pressed(control(Hand::Left, ThumbClick));
        case Button::PrimaryThumbstickUp: return direction(Hand::Right, Dir::Up);
        case Button::PrimaryThumbstickDown: return direction(Hand::Right, Dir::Down);
        case Button::PrimaryThumbstickLeft: return direction(Hand::Right, Dir::Left);
        case Button::PrimaryThumbstickRight: return direction(Hand::Right, Dir::Right);
    }
    return false;
}

// Names the physical buttons: A and B are on the right hand, X and Y on the left. Unlike Button,
// it has directions for both sticks.
bool controllerRaw(RawButton b) {
    switch (b) {
        case RawButton::A: return pressed(control(Hand::Right, Primary));
        case RawButton::B: return pressed(control(Hand::Right, Secondary));
        case RawButton::X: return pressed(control(Hand::Left, Primary));
        case RawButton::Y: return pressed(control(Hand::Left, Secondary));
        case RawButton::Start: return eitherHand(StartBtn);
        case RawButton::Back: return eitherHand(BackBtn);
        case RawButton::RThumbstickUp: return direction(Hand::Right, Dir::Up);
        case RawButton::RThumbstickDown: return direction(Hand::Right, Dir::Down);
        case RawButton::RThumbstickLeft: return direction(Hand::Right, Dir::Left);
        case RawButton::RThumbstickRight: return direction(Hand::Right, Dir::Right);
        case RawButton::RThumbstick: return pressed(control(Hand::Right, ThumbClick));
        case RawButton::LThumbstickUp: return direction(Hand::Left, Dir::Up);
        case RawButton::LThumbstickDown: return direction(Hand::Left, Dir::Down);
        case RawButton::LThumbstickLeft: return direction(Hand::Left, Dir::Left);
        case RawButton::LThumbstickRight: return direction(Hand::Left, Dir::Right);
        case RawButton::LThumbstick: return pressed(control(Hand::Left, ThumbClick));
    }
    return false;
}

bool key(Key k) {
    // There may be no keyboard at all; its keys then count as released. The mouse below is treated
    // the same way.
    auto* kb = engine::Keyboard::current();
    return kb && kb->isPressed(k);
}
bool mouseButton(MouseButton b) {
    auto* m = engine::Mouse::current();
    return m && m->isPressed(b);
}

bool keyboardButton(Button b) {
    switch (b) {
        case Button::None: return false;
        case Button::One: return key(Key::Space);
        case Button::Two: return key(Key::E);
        case Button::Three: return key(Key::Q);
        case Button::Four: return key(Key::R);
        case Button::Start: return key(Key::Escape);
        case Button::Back: return key(Key::Tab);
        case Button::PrimaryIndexTrigger: return mouseButton(MouseButton::Right);
        case Button::SecondaryIndexTrigger: return mouseButton(MouseButton::Left);
        case Button::PrimaryHandTrigger: return key(Key::LeftCtrl);
        case Button::SecondaryHandTrigger: return key(Key::LeftAlt);
        case Button::PrimaryThumbstick: return key(Key::LeftShift);
        case Button::SecondaryThumbstick: return key(Key::RightShift);
        case Button::PrimaryThumbstickUp: return key(Key::W);
        case Button::PrimaryThumbstickDown: return key(Key::S);
        case Button::PrimaryThumbstickLeft: return key(Key::A);
        case Button::PrimaryThumbstickRight: return key(Key::D);
    }
    return false;
}

// With two sticks to cover, the arrow keys stand for the right one and W, A, S, D for the left,
// whereas in keyboardButton those letters are the primary stick's directions.
bool keyboardRaw(RawButton b) {
    switch (b) {
        case RawButton::A: return key(Key::Space);
        case RawButton::B: return key(Key::E);
        case RawButton::X: return key(Key::Q);
        case RawButton::Y: return key(Key::R);
        case RawButton::Start: return key(Key::Escape);
        case RawButton::Back: return key(Key::Tab);
        case RawButton::RThumbstickUp: return key(Key::UpArrow);
        case RawButton::RThumbstickDown: return key(Key::DownArrow);
        case RawButton::RThumbstickLeft: return key(Key::LeftArrow);
        case RawButton::RThumbstickRight: return key(Key::RightArrow);
        case RawButton::RThumbstick: return key(Key::RightShift);
        case RawButton::LThumbstickUp: return key(Key::W);
        case RawButton::LThumbstickDown: return key(Key::S);
        case RawButton::LThumbstickLeft: return key(Key::A);
        case RawButton::LThumbstickRight: return key(Key::D);
        case RawButton::LThumbstick: return key(Key::LeftShift);
    }
    return false;
}

// The first edge read of a button in a frame moves its stored state on; every other
// read of that frame answers from the same pair.
template <int N, class E>
void settleEdge(EdgeTable<N>& t, E value, bool now) {
    int i = static_cast<int>(value);
    int frame = engine::Time::frameCount();
    // Without this return a second query in the same frame would copy the new reading into
    // `before` and hide the edge from every later caller.
    if (t.frame[i] == frame) return;
    // The old reading has to be saved before it is overwritten. A button pressed in frame 7 gives
    // before = false, stored = true, which is a press; still held in frame 8, it gives true and
    // true, which is no edge.
    t.before[i] = t.stored[i];
    t.stored[i] = now;
    t.frame[i] = frame;
}

// Guards the array accesses, since an enum can carry any number cast to it.
template <int N, class E>
bool validIndex(E value) {
    int i = static_cast<int>(value);
    return i >= 0 && i < N;
}

void fillCache(HandCache& cache, InputDevice* d) {
    if (!d) {
        cache.clear();
        return;
    }
    cache.device = d;
    // A control that the device lacks is stored as null and is looked up by name again on each
    // query.
    for (int c = 0; c < CtlCount; ++c) cache.controls[c] = d->TryGetControl(kControlNames[c]);
}

}  // namespace

bool ZELMInput::ForcePC() { return S().forcePC; }
void ZELMInput::SetForcePC(bool on) { S().forcePC = on; }
bool ZELMInput::isInitialized() { return S().initialized; }

// True while at least one display subsystem is running. The answer is worked out once per frame,
// so all queries of a frame read from the same kind of device and the subsystem list is not
// fetched for each of them.
bool ZELMInput::IsXRHardwarePresent() {
    State& s = S();
    int frame = engine::Time::frameCount();
    if (s.xrCheckFrame == frame) return s.xrPresentCached;
    s.xrCheckFrame = frame;
    xr::Subsystems::GetDisplaySubsystems(s.displayCache);
    bool running = false;
    for (auto* d : s.displayCache)
        if (d && d->running()) running = true;
    s.xrPresentCached = running;
    return running;
}

// The live held state. It does not touch the edge tables, so calling it never affects GetDown or
// GetUp.
bool ZELMInput::Get(Button b) {
    EnsureInitialized();
    if (!validIndex<ButtonCount>(b)) return false;
    return IsXRHardwarePresent() ? controllerButton(b) : keyboardButton(b);
}
bool ZELMInput::Get(RawButton b) {
    EnsureInitialized();
    if (!validIndex<RawButtonCount>(b)) return false;
    return IsXRHardwarePresent() ? controllerRaw(b) : keyboardRaw(b);
}

// True throughout the frame in which the button is first read as held. As the stored readings
// start out false, a button already held when it is first asked about also counts as pressed.
bool ZELMInput::GetDown(Button b) {
    if (!validIndex<ButtonCount>(b)) return false;
    auto& t = S().buttons;
    int i = static_cast<int>(b);
    // Get runs before settleEdge stores anything. This matters on the very first query, when Get
    // initializes the system and resets the tables: the new reading is written after the reset.
    if (t.frame[i] != engine::Time::frameCount()) settleEdge(t, b, Get(b));
    else EnsureInitialized();
    return t.stored[i] && !t.before[i];
}
// Shares its pair of readings with GetDown, so within a frame both may be called in any order and
// by any number of callers.
bool ZELMInput::GetUp(Button b) {
    if (!validIndex<ButtonCount>(b)) return false;
    auto& t = S().buttons;
    int i = static_cast<int>(b);
    if (t.frame[i] != engine::Time::frameCount()) settleEdge(t, b, Get(b));
    else EnsureInitialized();
    return t.before[i] && !t.stored[i];
}
// Raw buttons have a table of their own: asking for RawButton::A does not move on the readings of
// Button::One, though both read the same control.
bool ZELMInput::GetDown(RawButton b) {
    if (!validIndex<RawButtonCount>(b)) return false;
    auto& t = S().raws;
    int i = static_cast<int>(b);
    if (t.frame[i] != engine::Time::frameCount()) settleEdge(t, b, Get(b));
    else EnsureInitialized();
    return t.stored[i] && !t.before[i];
}
bool ZELMInput::GetUp(RawButton b) {
    if (!validIndex<RawButtonCount>(b)) return false;
    auto& t = S().raws;
    int i = static_cast<int>(b);
    if (t.frame[i] != engine::Time::frameCount()) settleEdge(t, b, Get(b));
    else EnsureInitialized();
    return t.before[i] && !t.stored[i];
}

// Controllers give the analogue value as read, or 0 if the read fails; the keys and mouse buttons
// that stand in for it give just 0 or 1.
float ZELMInput::Get(Axis1D a) {
    EnsureInitialized();
    if (IsXRHardwarePresent()) {
        switch (a) {
            case Axis1D::PrimaryIndexTrigger: return axis(control(Hand::Right, Trigger));
            case Axis1D::SecondaryIndexTrigger: return axis(control(Hand::Left, Trigger));
            case Axis1D::PrimaryHandTrigger: return axis(control(Hand::Right, Grip));
            case Axis1D::SecondaryHandTrigger: return axis(control(Hand::Left, Grip));
        }
        return 0.0f;
    }
    switch (a) {
        case Axis1D::PrimaryIndexTrigger: return mouseButton(MouseButton::Right) ? 1.0f : 0.0f;
        case Axis1D::SecondaryIndexTrigger: return mouseButton(MouseButton::Left) ? 1.0f : 0.0f;
        case Axis1D::PrimaryHandTrigger: return key(Key::LeftCtrl) ? 1.0f : 0.0f;
        case Axis1D::SecondaryHandTrigger: return key(Key::LeftAlt) ? 1.0f : 0.0f;
    }
    return 0.0f;
}

Vector2 ZELMInput::Get(Axis2D a) {
    EnsureInitialized();
    if (IsXRHardwarePresent()) {
        switch (a) {
            case Axis2D::PrimaryThumbstick: return stick(control(Hand::Left, Stick));
            case Axis2D::SecondaryThumbstick: return stick(control(Hand::Right, Stick));
        }
        return {0, 0};
    }
    switch (a) {
        case Axis2D::PrimaryThumbstick: {
            // Opposite keys cancel out: A and D together give 0 on x.
            Vector2 v((key(Key::D) ? 1.0f : 0.0f) - (key(Key::A) ? 1.0f : 0.0f),
                      (key(Key::W) ? 1.0f : 0.0f) - (key(Key::S) ? 1.0f : 0.0f));
            // W and D together make (1, 1), which is longer than a single key's vector;
            // normalizing brings it to about (0.71, 0.71), so diagonals are not faster.
            return engine::Normalized(v);
        }
        case Axis2D::SecondaryThumbstick: {
            auto* m = engine::Mouse::current();
            // Mouse movement is scaled but not clamped, so this stick can go beyond 1: a delta of
            // 30 gives 3.
            return m ? m->delta() * 0.1f : Vector2(0, 0);
        }
    }
    return {0, 0};
}

// Tells only whether XR is in use; a single hand is never reported.
Controller ZELMInput::GetActiveController() {
    return IsXRHardwarePresent() ? Controller::Touch : Controller::None;
}

void ZELMInput::SetControllerVibration(float frequency, float amplitude, Controller) {
    engine::Debug::Log(engine::Format("ZELMInput: Vibration requested - freq: {0}, amp: {1}", frequency, amplitude));
}

InputDevice* ZELMInput::rightController() { return xr::Devices::rightController(); }
InputDevice* ZELMInput::leftController() { return xr::Devices::leftController(); }

// Runs its body once; later calls return at the flag, which also keeps the device listener from
// being added twice. The flag is set last, so nothing called in here may go through
// EnsureInitialized, or it would start over without end.
void ZELMInput::Initialize() {
    State& s = S();
    if (s.initialized) return;
    engine::Debug::Log(engine::Format("ZELMInput Initialize. ForcePC = {0}", s.forcePC));
    // Forgets all earlier readings and sets the frame numbers back to -1.
    s.buttons = {};
    s.raws = {};
    RefreshControlCache();
    xr::Devices::deviceChange().add([](InputDevice* d, xr::DeviceChange c) { OnDeviceChange(d, c); });
    s.initialized = true;
    engine::Debug::Log("ZELMInput initialized.");
}

void ZELMInput::EnsureInitialized() {
    if (!S().initialized) Initialize();
}

// Refills both hands together, whichever of them changed. A hand without a controller ends up
// cleared.
void ZELMInput::RefreshControlCache() {
    fillCache(S().right, xr::Devices::rightController());
    fillCache(S().left, xr::Devices::leftController());
}
void ZELMInput::ClearRightCache() { S().right.clear(); }
void ZELMInput::ClearLeftCache() { S().left.clear(); }
void ZELMInput::ClearAllControlCache() {
    ClearRightCache();
    ClearLeftCache();
}

// Keeps the caches in step with the controllers; events of other devices are ignored. Any event
// that can bring new controls refills both hands, and one that takes a controller away clears its
// entries.
void ZELMInput::OnDeviceChange(InputDevice* device, xr::DeviceChange change) {
    if (!device || !device->isController()) return;
    using C = xr::DeviceChange;
    switch (change) {
        case C::Added:
        case C::Reconnected:
        case C::Enabled:
        case C::ConfigurationChanged: RefreshControlCache(); break;
        case C::Removed:
        case C::Disconnected:
        case C::Disabled:
            // By the time of the event the device may no longer be registered for either hand.
            // Which cache holds it is then not known from here, so both are cleared; queries go on
            // through the look-up by name.
            if (device == xr::Devices::rightController()) ClearRightCache();
            else if (device == xr::Devices::leftController()) ClearLeftCache();
            else ClearAllControlCache();
            break;
        default: break;
    }
}

// Gives the reading stored by the latest GetDown or GetUp of this button without taking a new one.
// Once such a call has been made in a frame, this is that frame's reading.
bool ZELMInput::buttonPreviousState(Button b) {
    return validIndex<ButtonCount>(b) && S().buttons.stored[static_cast<int>(b)];
}
bool ZELMInput::rawButtonPreviousState(RawButton b) {
    return validIndex<RawButtonCount>(b) && S().raws.stored[static_cast<int>(b)];
}

// ------------------------------------------------------------------ initializer
void ZELMInputInitializer::AutoInitialize() {
    if (instance) return;
    auto* go = engine::GameObject::Create("ZELMInputSystem");
    instance = go->AddComponent<ZELMInputInitializer>();
    engine::DontDestroyOnLoad(go);
}

void ZELMInputInitializer::Awake() {
    // A second copy removes its whole object and returns before it can replace the instance or
    // initialize anything.
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    // Set here as well as in AutoInitialize, so a component placed in a scene by hand also becomes
    // the one instance.
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    ZELMInput::Initialize();
    engine::Debug::Log("ZELMInputInitializer: System initialized");
}

void ZELMInputInitializer::Update() { ZELMInput::Update(); }

void ZELMInputInitializer::OnDestroy() {
    // A discarded copy is destroyed too, and it must not clear the reference to the surviving one.
    if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------------ action keeper
void XRInputActionsKeeper::AutoBootstrap() {
    // Only creates the object; Awake registers the instance and does the rest.
    if (Instance) return;
    engine::GameObject::Create("XRInputActionsKeeper")->AddComponent<XRInputActionsKeeper>();
}

// Collects the assets without duplicates or nulls: first the one set on this component, then those
// of the action managers found. The list is rebuilt from nothing each time, so assets that went
// with an earlier scene drop out.
void XRInputActionsKeeper::ResolveAssets() {
    _assets.clear();
    auto add = [this](xr::InputActionAsset* a) {
        if (!a) return;
        for (auto* have : _assets)
            if (have == a) return;
        _assets.push_back(a);
    };
    add(asset);
    for (auto* manager : engine::FindObjectsOfType<xr::InputActionManager>(true))
        for (auto* a : manager->actionAssets) add(a);
    // Falls back to searching all assets by name, and only if neither source above gave any.
    if (_assets.empty())
        for (auto* a : xr::InputActionAsset::All())
            if (a->name().find("XRI") != std::string::npos) add(a);
}

// Enables each collected asset and logs their names. An empty list only leads to a warning, so a
// scene without an XR rig loads normally.
void XRInputActionsKeeper::EnableAll(const std::string& sceneName) {
    if (_assets.empty()) {
        engine::Debug::LogWarning("[XRInputKeeper] sceneLoaded:" + sceneName +
                                  " resolved 0 assets: no input action manager of the XR rig was found.");
        return;
    }
    std::string names;
    for (auto* a : _assets) {
        if (!a) continue;
        a->Enable();
        if (!names.empty()) names += ", ";
        names += a->name();
    }
    engine::Debug::Log("[XRInputKeeper] sceneLoaded:" + sceneName + " resolved " + std::to_string(_assets.size()) +
                       " assets: " + names);
}

// The scene name is taken by value because the routine outlives the call that starts it: after the
// wait, a reference to the caller's string could be dangling.
engine::Routine XRInputActionsKeeper::enableNextFrame(std::string sceneName) {
    // Waiting a frame gives the objects of the new scene time to set themselves up before their
    // managers are searched for.
    co_await engine::NextFrame();
    ResolveAssets();
    EnableAll(sceneName);
}

// Handles the scene already loaded at once, then registers for every later load. A duplicate
// returns before registering, so there is one listener at most.
void XRInputActionsKeeper::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    ResolveAssets();
    EnableAll(engine::SceneManager::GetActiveScene().name());
    // The listener captures `this`, so its id is kept and OnDestroy has to remove it before the
    // component is gone.
    sceneListener_ = engine::SceneManager::sceneLoaded().add(
        [this](engine::Scene& s, engine::LoadSceneMode) { StartRoutine(enableNextFrame(s.name())); });
}

void XRInputActionsKeeper::OnDestroy() {
    // A duplicate never registered a listener and is not the instance, so it has nothing to undo.
    if (Instance != this) return;
    engine::SceneManager::sceneLoaded().remove(sceneListener_);
    sceneListener_ = 0;
    Instance = nullptr;
}

}  // namespace ZELMInputSystem
