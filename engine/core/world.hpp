/*
 * Declares the one bundle of state that the engine's sources share and the static helpers that
 * work on it. world() hands it out by reference, so what one call writes another can read:
 * SceneManager::LoadScene sets pendingLoad and loadPending tests it. Internals is a friend of
 * Scene and Transform, which lets its helpers reach their private members. Game objects and scenes
 * are owned here through unique_ptr, while the call lists hold plain pointers, so an entry must
 * not be used once its component is freed.
 */
#pragma once
// Internal state of the engine shared by its source files.
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"

namespace engine::detail {

struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle h;
    Component* owner = nullptr;
    // Shared, so the token itself stays readable after the owner is freed, when the plain pointer
    // above no longer is.
    std::shared_ptr<LifeToken> ownerToken;
    int waitFrame = 0;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

struct InvokeEntry {
    std::uint64_t id;
    Component* owner;
    std::function<void()> fn;
    double at;
    float repeat;  // <= 0: once
    bool cancelled = false;
};

struct TimedDestroy {
    GameObject* go = nullptr;
    Component* comp = nullptr;
    std::shared_ptr<LifeToken> token;
    double at;
};

struct World {
    // Objects: owned here, freed at the end of the frame they die in.
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects;
    std::vector<std::unique_ptr<Component>> graveyardComponents;
    std::uint64_t nextCreation = 1;
    bool objectsDirty = false;

    // Per-frame call lists, sorted by (execution order, creation).
    std::vector<Component*> updates, lates, fixeds, startQueue;
    // Each flag belongs to the list of the matching name; runFrameList takes a list and its flag
    // together by reference.
    bool updatesDirty = false, latesDirty = false, fixedsDirty = false;
    bool listsHaveDead = false;

    // Deferred creation steps while a scene is built or a tree copied.
    int deferDepth = 0;
    // Transform::SetParent checks deferDepth as well and does not propagate the active state while
    // it is above 0.
    std::vector<Component*> deferredAwake;

    // Scenes.
    std::vector<SceneEntry> buildList;
    std::unique_ptr<Scene> active;
    // Null at start; persistentScene() makes it on demand.
    std::unique_ptr<Scene> persistent;
    // Starts at 1 because handle 0 marks a Scene as not valid.
    int nextSceneHandle = 1;
    // A build index, or negative when no load is asked for; 0 is a real request for the first
    // scene.
    int pendingLoad = -1;
    // Measured in scaled game time, since timeSinceLevelLoad subtracts it from time.
    double levelLoadTime = 0.0;

    // Destruction.
    std::vector<GameObject*> pendingDestroyObjects;
    std::vector<Component*> pendingDestroyComponents;
    std::vector<TimedDestroy> timedDestroys;

    // Routines and invokes.
    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineState>> routines;
    // An unordered_map promises no order, so the ids are also listed here in a definite one.
    std::vector<std::uint64_t> routineOrder;
    std::uint64_t nextRoutine = 1;
    RoutineState* currentRoutine = nullptr;
    std::vector<InvokeEntry> invokes;
    std::uint64_t nextInvoke = 1;

    // Time.
    double time = 0.0, unscaledTime = 0.0, realtime = 0.0, fixedTime = 0.0;
    float delta = 0.0f, unscaledDelta = 0.0f, timeScale = 1.0f, fixedDelta = 0.02f, maxDelta = 1.0f / 3.0f;
    float savedDelta = 0.0f;
    bool inFixed = false;
    int frameCount = 0;
    // A steady clock, so a change of the system's date does not disturb times measured from it.
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();

    // Cross-thread work.
    std::mutex mainQueueMutex;
    // Touch only with mainQueueMutex held, as a vector cannot take calls from several threads at
    // once.
    std::vector<std::function<void()>> mainQueue;

    // Application.
    bool quitRequested = false;
    int exitCode = 0;
    Application::QuitOrigin quitOrigin = Application::QuitOrigin::Application;
    std::vector<std::function<bool()>> wantsToQuit;
    Event<> quitting;
};

World& world();

// Everything that reaches into the private state of objects and components.
struct Internals {
    static void callSafely(Component* c, void (Component::*fn)(), const char* step);
    static void doAwakeAndEnable(Component* c);
    static void doEnable(Component* c);
    static void doDisable(Component* c);
    static void doStart(Component* c);
    static void registerComponent(Component* c);
    static void stopRoutinesOf(Component* c);
    static void cancelInvokesOf(Component* c);
    static void markDestroyPending(GameObject* go);
    static void destroyObjectNow(GameObject* go);
    static void destroyComponentNow(Component* c);
    static void flushDeferredAwakes();
    static Scene& sceneForNewObjects();
    // SetParent calls this when a root gains a parent and addRoot when a child loses its own, so
    // that a root list holds parentless objects.
    static void removeRoot(GameObject* go);
    static void addRoot(GameObject* go, Scene* s);
    static void runFrameList(std::vector<Component*>& list, bool& dirty, void (Component::*fn)(), const char* step);
    static void compactLists();
    static void processDestruction();
    static void performSceneLoad(int index, bool first);
    static void destroyScene(Scene& s);
    static std::unique_ptr<Scene> makeScene(const std::string& name, int index);
    static void collect(GameObject* go, std::vector<GameObject*>& out, bool includeInactive);
    static bool isMarked(const Component* c) { return c->destroyPending_; }
    static bool isMarked(const GameObject* g);
    static void collectScene(Scene& s, std::vector<GameObject*>& out, bool includeInactive);
    static void markComponent(Component* c) { c->destroyPending_ = true; }
    static void setDeferred(bool on);

    // Routines.
    static std::uint64_t startRoutine(Component* owner, Routine::Handle h);
    static void resume(RoutineState& st);
    static void resumeRoutines(WaitKind phase);
    static void resumeWaitersOf(RoutineState& finished);
    static void runInvokes();
    static void stopRoutine(std::uint64_t id);
    static void finishRoutine(RoutineState& st);
};

}  // namespace engine::detail
