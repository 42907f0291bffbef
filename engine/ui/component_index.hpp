#pragma once
// Enabled interface components by the object they sit on. Raycasts and layout look them
// up many times a frame; a hash look-up here spares a walk over every component with a
// type test. Components add themselves when enabled and leave when disabled or destroyed.
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

template <class T>
class ComponentIndex {
public:
    static void Add(const GameObject* go, T* c) {
        auto& v = map()[go];
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    static void Remove(const GameObject* go, T* c) {
        auto& m = map();
        auto it = m.find(go);
        if (it == m.end()) return;
        std::erase(it->second, c);
        if (it->second.empty()) m.erase(it);
    }
    // The enabled ones on the object, in the order they were enabled (none: null).
    static const std::vector<T*>* On(const GameObject* go) {
        auto& m = map();
        auto it = m.find(go);
        return it == m.end() ? nullptr : &it->second;
    }
    static T* First(const GameObject* go) {
        auto* v = On(go);
        return v ? v->front() : nullptr;
    }
    // Every object with an enabled one, in no particular order.
    static const std::unordered_map<const GameObject*, std::vector<T*>>& All() { return map(); }

private:
    static std::unordered_map<const GameObject*, std::vector<T*>>& map() {
        static std::unordered_map<const GameObject*, std::vector<T*>> m;
        return m;
    }
};

// The registration a component keeps: where it was added, so that it can leave even when
// its object is going away.
template <class T>
struct IndexEntry {
    const GameObject* key = nullptr;
    void enter(const GameObject* go, T* c) {
        if (key == go) return;
        leave(c);
        key = go;
        ComponentIndex<T>::Add(go, c);
    }
    void leave(T* c) {
        if (!key) return;
        ComponentIndex<T>::Remove(key, c);
        key = nullptr;
    }
    IndexEntry() = default;
    IndexEntry(const IndexEntry&) {}   // a copy registers itself when enabled
    IndexEntry& operator=(const IndexEntry&) { return *this; }
};

}  // namespace engine::ui
