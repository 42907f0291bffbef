#pragma once
// Events of interface controls (a button's click, a slider's value change). They hold two
// kinds of listeners:
// - persistent ones, set up with the scene: a target object and the name of the method
//   they call, readable back (count, target, method name); copies of the owner keep them,
//   turned to the copied target when the target was copied with it;
// - run-time ones, added by code; RemoveAllListeners removes only these, and a copy of
//   the owner starts without them.
// Persistent listeners run first, in the order they were set, then the run-time ones.
// A persistent entry whose target is empty (none set in the scene, or destroyed) calls
// nothing.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& o) : persistent_(o.persistent_) {}
    UIEvent& operator=(const UIEvent& o) {
        if (this != &o) {
            persistent_ = o.persistent_;
            runtime_.reset();
        }
        return *this;
    }
    // A move (a list of events growing) keeps both kinds.
    UIEvent(UIEvent&& o) noexcept = default;
    UIEvent& operator=(UIEvent&& o) noexcept = default;

    // Run-time listeners.
    ListenerId AddListener(Fn fn) {
        if (!runtime_) runtime_ = std::make_unique<Event<Args...>>();
        return runtime_->add(std::move(fn));
    }
    bool RemoveListener(ListenerId id) { return runtime_ && runtime_->remove(id); }
    void RemoveAllListeners() {
        if (runtime_) runtime_->clear();
    }
    std::size_t runtimeListenerCount() const { return runtime_ ? runtime_->size() : 0; }

    // A persistent listener calling `method` of `target`, named `methodName`.
    template <class T, class R, class... P>
    void AddPersistentListener(T* target, std::string methodName, R (T::*method)(P...)) {
        static_assert(sizeof...(P) == sizeof...(Args), "the method takes the event's arguments");
        persistent_.push_back({Ref<Object>(target), std::move(methodName),
                               [method](Object* o, Args... a) {
                                   if (auto* t = dynamic_cast<T*>(o)) (t->*method)(a...);
                               }});
    }
    // A persistent listener with fixed arguments (a scene call with a constant), or none
    // at all: an entry with no target calls nothing.
    void AddPersistentListener(Object* target, std::string methodName, std::function<void(Object*)> call) {
        persistent_.push_back({Ref<Object>(target), std::move(methodName),
                               [call = std::move(call)](Object* o, Args...) {
                                   if (call) call(o);
                               }});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    Object* GetPersistentTarget(int index) const {
        return index >= 0 && index < GetPersistentEventCount() ? persistent_[index].target.get() : nullptr;
    }
    std::string GetPersistentMethodName(int index) const {
        return index >= 0 && index < GetPersistentEventCount() ? persistent_[index].methodName : std::string();
    }
    void RemovePersistentListeners() { persistent_.clear(); }
    // Whether any persistent entry has a live target.
    bool HasPersistentTarget() const {
        for (auto& p : persistent_)
            if (p.target) return true;
        return false;
    }

    void Invoke(Args... args) const {
        auto calls = persistent_;
        for (auto& p : calls)
            if (Object* t = p.target.get()) p.call(t, args...);
        if (runtime_) runtime_->invoke(args...);
    }

private:
    struct Persistent {
        Ref<Object> target;
        std::string methodName;
        std::function<void(Object*, Args...)> call;
    };
    std::vector<Persistent> persistent_;
    std::unique_ptr<Event<Args...>> runtime_;
};

}  // namespace engine::ui
