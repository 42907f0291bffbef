#pragma once
// The engine: the frame loop, its systems, destruction, instantiation and look-ups.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

namespace detail { struct Internals; }

// A platform or simulation service stepped by the frame loop (input, physics,
// audio, rendering...). Lower order runs first within each phase.
class System {
public:
    virtual ~System() = default;
    virtual const char* systemName() const = 0;
    virtual int order() const { return 0; }
    virtual void onFrameStart() {}              // before anything else of the frame (input, events)
    virtual void onFixedStep(float dt) {}       // after the components' fixed steps (physics)
    virtual void onAfterUpdate() {}             // after every per-frame step, before routines
    virtual void onAfterLateUpdate() {}         // after the late steps (audio commands, drawing)
    virtual void onEndOfFrame() {}              // after drawing, before destruction and loads
    virtual void onSceneLoaded() {}
    virtual void onShutdown() {}
};

enum class StartupHook { BeforeFirstScene, AfterFirstScene };

class Engine {
public:
    static Engine& instance();

    void addSystem(std::unique_ptr<System> s);
    template <class T> T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void addStartupHook(StartupHook when, std::function<void()> fn);
    // Work on threads of its own (the solver's tables and searches) is stopped and joined by
    // `stop` at shutdown, after the quit notices and before any object or system goes.
    void addWorkerStop(std::function<void()> stop);

    // Runs the hooks and loads the first scene (index into the build list).
    void start(int firstScene);
    bool started() const { return started_; }
    // One frame with the given unscaled delta.
    void step(float unscaledDelta);
    // Frames in real time until a quit is requested or `maxFrames` (0: no limit) have run.
    // `pace` is called after each frame (a window's wait for vsync, or a sleep).
    void run(int maxFrames, const std::function<void()>& pace);
    // Disables and destroys every object, persistent ones too, and stops the systems.
    void shutdown();
    bool isShutDown() const { return shutDown_; }

    // Real time comes from the wall clock unless the loop is deterministic (tests,
    // --headless), where it advances by the frame deltas.
    void setDeterministicClock(bool on) { deterministic_ = on; }
    bool deterministicClock() const { return deterministic_; }

    // Work posted from other threads, run on the main thread at the start of a frame.
    void postToMainThread(std::function<void()> fn);

    // Pause and focus notifications to every component.
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);

private:
    Engine();
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;
    friend struct detail::Internals;

    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::function<void()>> beforeFirst_, afterFirst_, workerStops_;
    bool started_ = false, shutDown_ = false, deterministic_ = false;
};

// Deep copy of an object tree with its components and their field values; handles
// inside the copied tree point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(component->gameObject(), parent, false);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Destruction at the end of the frame (after `delay` seconds of game time if given).
void Destroy(GameObject* go, float delay = 0.0f);
void Destroy(Component* c, float delay = 0.0f);
// Immediate removal, for the few callers that need the object gone now.
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);

// Every object of every loaded scene, the persistent one included, in hierarchy order.
std::vector<GameObject*> AllGameObjects(bool includeInactive);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto* go : AllGameObjects(includeInactive))
        for (auto& c : go->components())
            if (!c->isDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if (!includeInactive && !c->enabled()) continue;
                    return t;
                }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* go : AllGameObjects(includeInactive))
        for (auto& c : go->components())
            if (!c->isDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if (!includeInactive && !c->enabled()) continue;
                    out.push_back(t);
                }
    return out;
}

}  // namespace engine
