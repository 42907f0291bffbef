#pragma once
// Multicast events: listeners are added and removed by identity, and the list may
// change while it is being dispatched (a listener removed during a dispatch is not
// called afterwards; one added during a dispatch is first called on the next one).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) : Event() {}               // copies of an owner start with no listeners
    Event& operator=(const Event&) { return *this; }

    ListenerId add(Fn fn) { return addEntry(std::move(fn), nullptr, {}); }

    // A member function bound to its object; removed again with the same pair.
    template <class T, class R>
    ListenerId add(T* target, R (T::*method)(Args...)) {
        return addEntry([target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); },
                        target, methodKey(method));
    }
    template <class T, class R>
    bool remove(T* target, R (T::*method)(Args...)) {
        auto key = methodKey(method);
        for (auto& e : entries_)
            if (!e->removed && e->target == target && e->method == key) { e->removed = true; compact(); return true; }
        return false;
    }
    bool remove(ListenerId id) {
        for (auto& e : entries_)
            if (!e->removed && e->id == id) { e->removed = true; compact(); return true; }
        return false;
    }
    // Removes every listener bound to this target.
    void removeTarget(const void* target) {
        for (auto& e : entries_) if (e->target == target) e->removed = true;
        compact();
    }
    void clear() { for (auto& e : entries_) e->removed = true; entries_.clear(); }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_) if (!e->removed) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }
    explicit operator bool() const { return !empty(); }

    void invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }
    void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        ListenerId id;
        Fn fn;
        const void* target;
        Key method;
        bool removed = false;
    };
    template <class M>
    static Key methodKey(M m) {
        Key k{};
        static_assert(sizeof(M) <= sizeof(Key));
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    ListenerId addEntry(Fn fn, const void* target, Key key) {
        auto e = std::make_shared<Entry>(Entry{++nextId_, std::move(fn), target, key});
        entries_.push_back(e);
        return e->id;
    }
    void compact() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
