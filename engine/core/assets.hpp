#pragma once
// Data assets: plain records that live once per process outside every scene and that
// several scenes refer to. Listed by type and name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class ScriptableObject : public Object {
public:
    using Object::Object;
    virtual void OnEnable() {}
};

namespace Assets {
namespace detail {
std::vector<std::unique_ptr<ScriptableObject>>& registry();
}
// The asset of this type and name, made on first request.
template <class T>
T* Get(const std::string& name) {
    for (auto& a : detail::registry())
        if (a->name() == name)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
    auto made = std::make_unique<T>();
    made->setName(name);
    T* raw = made.get();
    detail::registry().push_back(std::move(made));
    raw->OnEnable();
    return raw;
}
template <class T>
T* Find(const std::string& name) {
    for (auto& a : detail::registry())
        if (a->name() == name)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
    return nullptr;
}
template <class T>
std::vector<T*> FindAll() {
    std::vector<T*> out;
    for (auto& a : detail::registry())
        if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    return out;
}
}  // namespace Assets

}  // namespace engine
