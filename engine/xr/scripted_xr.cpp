/*
 * Imitates a headset runtime through the same registries a real loader fills. Install puts a
 * ScriptedLoader into the settings, and the manager's attempts then run its Initialize, which
 * registers subsystems on the chosen attempt. The other helpers add devices and set their controls
 * directly, with no loader needed.
 */
#include "engine/xr/scripted_xr.hpp"

namespace engine::xr {

bool ScriptedLoader::Initialize() {
    ++attempts_;
    // With succeedOn_ 3, attempts 1 and 2 fail and 3 onwards succeed. Failed attempts count too.
    if (succeedOn_ <= 0 || attempts_ < succeedOn_) return false;
    display_ = Subsystems::AddDisplay(std::make_unique<DisplaySubsystem>("Scripted Display"));
    input_ = Subsystems::AddInput(std::make_unique<InputSubsystem>("Scripted Input"));
    return true;
}

void ScriptedLoader::Start() {
    Loader::Start();
    // The base Start has just started every display, so stopping must come after it; input keeps
    // running.
    if (!displayRuns_ && display_) display_->Stop();
}

void ScriptedLoader::Deinitialize() {
    Loader::Deinitialize();
    // The base call freed both subsystems, so these pointers would dangle. attempts_ is kept, so a
    // later Initialize can succeed at once.
    display_ = nullptr;
    input_ = nullptr;
}

namespace ScriptedXR {
namespace {
// Without counting as a look-up of the reader's.
InputControl* find(InputDevice* d, std::string_view name) {
    if (!d) return nullptr;
    for (auto& c : d->controls())
        if (c->name() == name) return c.get();
    return nullptr;
}
}  // namespace

ScriptedLoader* Install(int succeedOnAttempt, bool displayRunsOnStart) {
    auto m = std::make_unique<LoaderManager>();
    auto l = std::make_unique<ScriptedLoader>(succeedOnAttempt, displayRunsOnStart);
    // Taken before the move; the manager owns the loader, so the pointer lasts only as long as
    // that manager.
    ScriptedLoader* raw = l.get();
    m->AddLoader(std::move(l));
    GeneralSettings::SetManager(std::move(m));
    return raw;
}

DisplaySubsystem* SetDisplayRunning(bool on) {
    std::vector<DisplaySubsystem*> ds;
    Subsystems::GetDisplaySubsystems(ds);
    // Steers the first registered display, even one a loader made.
    DisplaySubsystem* d = ds.empty() ? Subsystems::AddDisplay(std::make_unique<DisplaySubsystem>("Scripted Display"))
                                     : ds.front();
    on ? d->Start() : d->Stop();
    return d;
}

InputDevice* AddController(bool right) {
    using namespace Characteristics;
    auto d = std::make_unique<InputDevice>(right ? "Scripted Right Controller" : "Scripted Left Controller",
                                           HeldInHand | TrackedDevice | Controller | (right ? Right : Left));
    for (const char* b : kButtons) d->AddControl(b, ControlKind::Button);
    for (const char* a : kAxes) d->AddControl(a, ControlKind::Axis);
    d->AddControl(kStick, ControlKind::Stick);
    d->setPose(Vector3(right ? 0.2f : -0.2f, 1.2f, 0.3f), QuaternionIdentity());
    return Devices::Add(std::move(d));
}

Controllers AddControllers() {
    InputDevice* l = AddController(false);
    InputDevice* r = AddController(true);
    return {l, r};
}

InputDevice* AddHeadset() {
    using namespace Characteristics;
    auto d = std::make_unique<InputDevice>("Scripted Headset", HeadMounted | TrackedDevice);
    d->setPose(Vector3(0, 1.6f, 0), QuaternionIdentity());
    return Devices::Add(std::move(d));
}

bool SetButton(InputDevice* d, std::string_view name, bool pressed) {
    // The control's kind is not checked here or in the two setters below; only a missing device or
    // name gives false.
    InputControl* c = find(d, name);
    if (c) c->setPressed(pressed);
    return c != nullptr;
}
bool SetAxis(InputDevice* d, std::string_view name, float v) {
    InputControl* c = find(d, name);
    if (c) c->setValue(v);
    return c != nullptr;
}
bool SetStick(InputDevice* d, std::string_view name, Vector2 v) {
    InputControl* c = find(d, name);
    if (c) c->setStick(v);
    return c != nullptr;
}
}  // namespace ScriptedXR

}  // namespace engine::xr
