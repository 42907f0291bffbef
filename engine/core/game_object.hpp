/*
 * Holds a scene object's state and the typed look-ups over its components, its children and its
 * ancestors. AddComponent() constructs the component, records which step methods it overrides and
 * how to copy it, then passes it to attach(), which takes ownership. Look-ups go by dynamic_cast,
 * so a base class or interface finds derived components, and they pass over components being
 * destroyed. The tree itself lives in the transforms, which the searches follow from object to
 * object.
 */
#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace detail { struct Internals; }

class Scene;

class GameObject final : public Object {
public:
    // A new object in the active scene (or the scene being built), under `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void setTag(const std::string& t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    // Returns null when the type is limited to one per object and a live one exists, so callers of
    // such types must check. The awake step may already have run by the time this returns.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (OnePerObjectComponent<T>) {
            // A component being destroyed does not count, so its replacement can be added before
            // it is gone.
            if (hasLiveComponent<T>()) {
                refuseSecond(ShortTypeName(typeid(T)));
                return nullptr;
            }
        }
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        // If T and its bases below Component declare no Update, &T::Update has the type void
        // (Component::*)() and the flag is false; an override anywhere in between changes the type
        // and sets it. This needs Update to be accessible and not overloaded. The flags are set
        // before attach() registers the component.
        raw->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        raw->hasFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        if constexpr (std::is_copy_constructible_v<T>) {
            // T is the exact type constructed here, which makes the static_cast valid. Component's
            // copy constructor carries the cloner and step flags along, so a copy can itself be
            // cloned. A type that cannot be copied gets no cloner here.
            raw->cloner_ = [](const Component& src, GameObject* dst) -> Component* {
                auto copy = std::make_unique<T>(static_cast<const T&>(src));
                return dst->attach(std::move(copy), &src);
            };
        }
        attach(std::move(c), nullptr);
        return raw;
    }

    // With several matches, the one attached first wins.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->isDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // On failure out is overwritten with null; it does not keep its earlier value.
    template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        appendComponents<T>(out);
        return out;
    }
    // The same into the caller's list (cleared first), whose storage is reused.
    template <class T> void GetComponents(std::vector<T*>& out) const {
        out.clear();
        appendComponents<T>(out);
    }
    // Depth first, starting with this object, then children in sibling order. An inactive object
    // ends the search of its whole branch, since nothing below it can be active.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Inactive objects are skipped, but the climb goes on, because an ancestor can be active above
    // an inactive one. With A active, its child B inactive and C under B, a search from C passes
    // over C and B and still looks at A.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (auto* c = g->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Results run from this object outwards to the root.
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Transform* t = transform_; t; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (!includeInactive && !g->activeInHierarchy()) continue;
            g->appendComponents<T>(out);
        }
        return out;
    }
    // The live list, including components being destroyed, so callers filter with isDestroying().
    // Adding a component while iterating over it invalidates the iterators.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Component by its class name ("Rigidbody"), for the few callers that only have a name.
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // Look-ups across every loaded scene, the persistent one included.
    static GameObject* Find(std::string_view name);                 // active objects; a slash path is a path
    static GameObject* FindIncludingInactive(std::string_view name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend struct detail::Internals;
    // Private, so that outside code goes through Create(), which also registers the object and
    // gives it the transform other methods use without a null check.
    GameObject(std::string name, Scene* scene);
    Component* attach(std::unique_ptr<Component> c, const Component* source);
    template <class T> bool hasLiveComponent() const {
        for (auto& c : components_)
            if (!c->isDestroying() && dynamic_cast<T*>(c.get())) return true;
        return false;
    }
    void refuseSecond(const std::string& typeName) const;
    // Appends without clearing, which lets the tree searches gather many objects into one list.
    template <class T> void appendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->isDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Visits in the same order as GetComponentInChildren() and prunes inactive branches the same
    // way.
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        appendComponents<T>(out);
        for (auto* child : transform_->children())
            child->gameObject()->collectInChildren<T>(out, includeInactive);
    }
    void propagateActive(bool wasActive);
    void setSceneRecursive(Scene* s);

    // Points into components_, which owns the transform; Create() attaches it first.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // This object's own switch only; activeInHierarchy() combines it with those of the ancestors.
    bool activeSelf_ = true;
    // Set while the object still exists but is due for destruction; read through
    // Internals::isMarked().
    bool destroyPending_ = false;
};

// Component look-ups, defined here where GameObject is complete.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const { return gameObject_->GetComponentsInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }

}  // namespace engine
