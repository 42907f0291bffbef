// Time, application, tags and layers, data assets, routine handles.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/application.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {

using detail::world;

// ---------------------------------------------------------------- Time
namespace Time {
// The clock is kept as a double. As a float it grows coarse: from 131072 seconds on, neighbouring
// values are 1/64 second apart, so long sessions should use timeAsDouble.
float time() { return static_cast<float>(world().time); }
double timeAsDouble() { return world().time; }
float deltaTime() { return world().delta; }
float unscaledTime() { return static_cast<float>(world().unscaledTime); }
float unscaledDeltaTime() { return world().unscaledDelta; }
float realtimeSinceStartup() { return static_cast<float>(world().realtime); }
double realtimeSinceStartupAsDouble() { return world().realtime; }
// Subtracted as doubles and narrowed afterwards, so a short time since the load stays exact even
// late in a session.
float timeSinceLevelLoad() { return static_cast<float>(world().time - world().levelLoadTime); }
int frameCount() { return world().frameCount; }
float timeScale() { return world().timeScale; }
// Negative scales become 0, so game time cannot be asked to run backwards.
void setTimeScale(float s) { world().timeScale = s < 0 ? 0 : s; }
float fixedDeltaTime() { return world().fixedDelta; }
void setFixedDeltaTime(float s) { world().fixedDelta = s; }
float fixedTime() { return static_cast<float>(world().fixedTime); }
float maximumDeltaTime() { return world().maxDelta; }
void setMaximumDeltaTime(float s) { world().maxDelta = s; }
bool inFixedTimeStep() { return world().inFixed; }
}  // namespace Time

// ---------------------------------------------------------------- Application
namespace Application {
namespace {
struct AppState {
    std::string product = "ZELM";
    std::string company = "ZELM";
    std::string version = ZELM_VERSION;
    std::string buildDate = [] {
        // __DATE__ is "Mmm dd yyyy"; give "yyyy-MM-dd HH:mm:ss".
        static const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
        std::string d = __DATE__;
        // Each month name takes three letters, so the offset divided by 3 is the month from zero:
        // "Mar" is found at 6, giving 2, plus 1 is 3.
        int m = static_cast<int>(std::string(months).find(d.substr(0, 3)) / 3) + 1;
        // Days below 10 are padded with a blank, which atoi skips: "Mar  5 2024" yields 5 and the
        // date becomes 2024-03-05.
        int day = std::atoi(d.substr(4, 2).c_str());
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s-%02d-%02d %s", d.substr(7, 4).c_str(), m, day, __TIME__);
        return std::string(buf);
    }();
    bool development = true;
    bool headless = false;
    bool editor = false;
    unsigned seed = 0;
    std::string persistent;
};
AppState& app() {
    static AppState a;
    return a;
}
}  // namespace

const std::string& productName() { return app().product; }
const std::string& companyName() { return app().company; }
const std::string& version() { return app().version; }
const std::string& buildDate() { return app().buildDate; }
bool isDevelopmentBuild() { return app().development; }
bool isPlaying() { return Engine::instance().started() && !Engine::instance().isShutDown(); }
bool isHeadless() { return app().headless; }
bool isEditor() { return app().editor; }
std::string platform() { return "Linux"; }
unsigned seed() { return app().seed; }
void setProductName(std::string n) { app().product = std::move(n); }
void setDevelopmentBuild(bool on) { app().development = on; }
void setHeadless(bool on) { app().headless = on; }
void setEditor(bool on) { app().editor = on; }
void setSeed(unsigned s) { app().seed = s; }

// Only records the request; nothing stops inside this call. A second call overwrites the exit code
// and origin of the first.
void Quit(int code, QuitOrigin origin) {
    world().quitRequested = true;
    world().exitCode = code;
    world().quitOrigin = origin;
}
QuitOrigin quitOrigin() { return world().quitOrigin; }
bool quitRequested() { return world().quitRequested; }
int exitCode() { return world().exitCode; }
void addWantsToQuit(std::function<bool()> h) { world().wantsToQuit.push_back(std::move(h)); }
Event<>& quitting() { return world().quitting; }

// Resolved on first use and then cached, so later changes to the environment have no effect.
// XDG_DATA_HOME wins over HOME, and the temporary directory is the last resort; variables that are
// set but empty are passed over. With only HOME=/home/u the result is /home/u/.local/share/zelm.
// The directory is not created here.
std::string persistentDataPath() {
    auto& a = app();
    if (a.persistent.empty()) {
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) a.persistent = std::string(x) + "/zelm";
        else if (const char* h = std::getenv("HOME"); h && *h) a.persistent = std::string(h) + "/.local/share/zelm";
        else a.persistent = std::filesystem::temp_directory_path().string() + "/zelm";
    }
    return a.persistent;
}
// Replaces the cached path; an empty string makes the next persistentDataPath call work it out
// from the environment again.
void setPersistentDataPath(std::string p) { app().persistent = std::move(p); }
}  // namespace Application

// ---------------------------------------------------------------- tags and layers
namespace {
// A function-local static, so it is ready even when another file's static initialiser asks for a
// tag.
std::vector<std::string>& tagList() {
    static std::vector<std::string> t{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    return t;
}
// There are 32 slots because each layer is one bit of an int mask. An empty string marks a slot
// without a name, as 3, 6, 7 and those from 8 up are at first.
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> l = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return l;
}
}  // namespace

namespace Tags {
bool Exists(const std::string& t) { return std::find(tagList().begin(), tagList().end(), t) != tagList().end(); }
// Growing the list may move its strings, so references to elements obtained through All must not
// be kept across this call.
void Add(const std::string& t) {
    if (!Exists(t)) tagList().push_back(t);
}
const std::vector<std::string>& All() { return tagList(); }
}  // namespace Tags

namespace LayerMask {
int NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames()[i] == name) return i;
    return -1;
}
std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? layerNames()[layer] : std::string(); }
// Indexes outside 0 to 31 are ignored. Names are not checked for duplicates; NameToLayer then
// finds the lowest slot.
void SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) layerNames()[layer] = name;
}
// Gives back the existing index when the name is known, so repeated calls agree. New names take
// the lowest free slot from 8 up; gaps below 8 are never filled here. Returns -1 once slots 8 to
// 31 are all named.
int Register(const std::string& name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    for (int i = 8; i < 32; ++i)
        if (layerNames()[i].empty()) {
            layerNames()[i] = name;
            return i;
        }
    Debug::LogError("No free layer for '" + name + "'.");
    return -1;
}
// Sets one bit per known name and skips unknown ones: with the initial names, "Default" and "UI"
// give 1 | 32 = 33. No match gives 0.
int GetMask(std::initializer_list<std::string> names) {
    int m = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1 << l;
    }
    return m;
}
}  // namespace LayerMask

// ---------------------------------------------------------------- assets
namespace Assets::detail {
// Owns the data assets. Growing the vector moves only the owning pointers, so raw pointers to the
// assets stay valid.
std::vector<std::unique_ptr<ScriptableObject>>& registry() {
    static std::vector<std::unique_ptr<ScriptableObject>> r;
    return r;
}
}  // namespace Assets::detail

// ---------------------------------------------------------------- routines
namespace detail {
double routineGameTime() { return world().time; }
double routineRealTime() { return world().realtime; }
}  // namespace detail

// Id 0 stands for no routine. An id absent from the table counts as ended, as does an entry still
// in the table but marked done.
bool RoutineHandle::running() const {
    if (!id_) return false;
    auto& r = world().routines;
    auto it = r.find(id_);
    return it != r.end() && !it->second->done;
}

// A routine that has already ended is not waited for; the awaiting one goes on without suspending.
bool RoutineHandle::Awaiter::await_ready() const noexcept { return !RoutineHandle(id).running(); }
void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const noexcept {
    WaitState w{WaitKind::Routine};
    w.routine = id;
    h.promise().wait = std::move(w);
}

// Releasing the handle passes the coroutine frame on to startRoutine, leaving the temporary
// Routine empty so that its destructor does not destroy the running child. The child gets the
// current routine's owner, or null when none is running. The parent's wait is filled in only if
// the child is still unfinished after starting.
bool Routine::Awaiter::await_suspend(Handle parent) {
    auto& w = world();
    Component* owner = w.currentRoutine ? w.currentRoutine->owner : nullptr;
    child = detail::Internals::startRoutine(owner, self->release());
    if (child == 0) return false;  // finished at once: go on without waiting
    WaitState ws{WaitKind::Routine};
    ws.routine = child;
    parent.promise().wait = std::move(ws);
    return true;
}

void AsyncOperation::complete() {
    // A repeated call does nothing, so the listeners are not called twice.
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    // The list is moved out before the loop. done_ is already true, so a listener that adds
    // another has it run at once by onCompleted, without touching the vector being walked.
    auto fns = std::move(completed_);
    completed_.clear();
    for (auto& f : fns) f();
}
// Late listeners run immediately, inside this call, so callers need not check isDone first.
void AsyncOperation::onCompleted(std::function<void()> fn) {
    if (done_) fn();
    else completed_.push_back(std::move(fn));
}

}  // namespace engine
