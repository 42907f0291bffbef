#pragma once
// Components: the behaviours attached to scene objects, with the usual lifecycle.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

namespace detail { struct Internals; struct Cloner; }

class GameObject;
class Transform;
class Scene;

// A component class of which an object may carry only one declares
//     static constexpr bool kOnePerObject = true;
// and a second AddComponent of it on the same object is refused with a warning.
template <class T>
concept OnePerObjectComponent = requires { requires T::kOnePerObject; };

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // A component's name is its object's name.
    const std::string& name() const override;
    void setName(std::string n) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // Behaviour flag: a disabled component gets no per-frame calls.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return destroyPending_ || !alive(); }

    // The component whose lifecycle call (Awake, Update, ...) runs at this moment, the
    // innermost one when calls nest; null outside them.
    static Component* Running();

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Per-class order among components of all classes (lower runs first); ties go by creation.
    virtual int executionOrder() const { return 0; }

    // Component look-ups on the same object and around it.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Routines owned by this component; they end when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed and repeating calls; cancelled with the returned id, or all at once.
    std::uint64_t Invoke(std::function<void()> fn, float delaySeconds);
    std::uint64_t InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatRate);
    void CancelInvoke(std::uint64_t id);
    void CancelInvoke();
    bool IsInvoking() const;

private:
    friend class GameObject;
    friend class Engine;
    friend struct detail::Internals;
    friend struct detail::Cloner;
    int order_ = 0;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyPending_ = false;
    bool hasUpdate_ = false, hasLateUpdate_ = false, hasFixedUpdate_ = false;
    std::uint64_t creationIndex_ = 0;
    std::function<Component*(const Component&, GameObject*)> cloner_;
};

}  // namespace engine
