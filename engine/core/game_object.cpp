/*
 * Builds scene objects, switches them on and off, finds them by name or tag, and gives components
 * their enabling, routines and timed calls. Create() hands each new object to the list in world(),
 * which owns it, while the object owns its components. Create() and AddComponent() both pass
 * through attach(), which runs the awake and enable step at once or queues it while
 * world().deferDepth is above zero. In that state SetActive() and setEnabled() hold back their
 * callbacks too. The code here decides when a callback is due; Internals carries it out.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/world.hpp"

namespace engine {

using detail::Internals;
using detail::world;

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {}
GameObject::~GameObject() = default;

// With a parent the object takes the parent's scene and becomes its last child; without one it is
// added as a root of the scene for new objects. The returned pointer does not own the object.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto& w = world();
    Scene* scene = parent ? parent->gameObject()->scene_ : &Internals::sceneForNewObjects();
    auto up = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* go = up.get();
    w.objects.push_back(std::move(up));
    auto t = std::make_unique<Transform>();
    // Must be set before attach(), which recognises the transform by comparing against this
    // pointer.
    go->transform_ = t.get();
    go->attach(std::move(t), nullptr);
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        parent->MarkBranchChanged();
        go->transform_->noteParented();
    } else {
        Internals::addRoot(go, scene);
    }
    return go;
}

// The back pointer and the registration come before any callback, so code run by the awake step
// can already reach its object and siblings.
Component* GameObject::attach(std::unique_ptr<Component> c, const Component* source) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Internals::registerComponent(raw);
    // The transform counts as awake, enabled and started from the outset: it gets no callbacks and
    // never enters the deferred queue.
    if (raw == transform_) {
        raw->awakened_ = true;
        raw->enableCalled_ = true;
        raw->started_ = true;
        return raw;
    }
    if (world().deferDepth > 0) world().deferredAwake.push_back(raw);
    else Internals::doAwakeAndEnable(raw);
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent_)
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, because propagateActive() acts only on a difference. Under an
    // inactive parent both values are false, so switching the child's own flag runs no callbacks.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    transform_->MarkBranchChanged();
    if (world().deferDepth > 0) return;  // creation steps run when the build ends
    propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now) {
        // Indexed, with the size read again each round: a callback may add a component, and the
        // growing vector would invalidate iterators.
        for (std::size_t i = 0; i < components_.size(); ++i) Internals::doAwakeAndEnable(components_[i].get());
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            Internals::doDisable(c);
            // Going inactive also ends the component's routines; setEnabled(false) makes no such
            // call itself.
            Internals::stopRoutinesOf(c);
        }
    }
    // Iterates over a copy, since callbacks may add or move children.
    auto children = transform_->children_;
    for (auto* child : children) {
        GameObject* g = child->gameObject();
        // A child whose own flag is on had the same hierarchy state as this object, so wasActive
        // holds for it as well. One whose own flag is off was inactive and stays so, along with
        // everything below it.
        if (g->activeSelf_) g->propagateActive(wasActive);
    }
}

// Keeps a whole branch in one scene, as Create() does for new children.
void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto* child : transform_->children_) child->gameObject()->setSceneRecursive(s);
}

// An undefined tag is logged and the old tag stays.
void GameObject::setTag(const std::string& t) {
    if (!Tags::Exists(t)) {
        Debug::LogError("Tag: " + t + " is not defined.");
        return;
    }
    tag_ = t;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->isDestroying() && c->typeName() == typeName) return c.get();
    return nullptr;
}

namespace {
// The first name must be a root and the rest is resolved below it. "/A/B/C" loses its leading
// slash, gives the root name "A" and passes "B/C" to Transform::Find. Several roots may share a
// name, so a miss under one moves on to the next. "/A" has no rest and matches roots only, whereas
// plain "A" in Find() matches at any depth.
GameObject* findByPath(std::string_view path, bool includeInactive) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    auto slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    for (auto* go : AllGameObjects(includeInactive)) {
        if (go->transform()->parent() || go->name() != rootName) continue;
        if (slash == std::string_view::npos) return go;
        // The list vouches only for the root being active; the object found below it needs its own
        // check.
        if (Transform* t = go->transform()->Find(p.substr(slash + 1)))
            if (includeInactive || t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return findByPath(name, false);
    for (auto* go : AllGameObjects(false))
        if (go->name() == name) return go;
    return nullptr;
}
GameObject* GameObject::FindIncludingInactive(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return findByPath(name, true);
    for (auto* go : AllGameObjects(true))
        if (go->name() == name) return go;
    return nullptr;
}
// The tag is not checked against the defined ones: an unknown tag simply finds nothing.
GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto* go : AllGameObjects(false))
        if (go->tag_ == tag) return go;
    return nullptr;
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto* go : AllGameObjects(false))
        if (go->tag_ == tag) out.push_back(go);
    return out;
}

bool detail::Internals::isMarked(const GameObject* g) { return g->destroyPending_; }

// ---------------------------------------------------------------- Component

Component::Component(const Component& o)
    : Object(o),
      enabled_(o.enabled_),
      hasUpdate_(o.hasUpdate_),
      hasLateUpdate_(o.hasLateUpdate_),
      hasFixedUpdate_(o.hasFixedUpdate_),
      cloner_(o.cloner_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Gives the returned reference something lasting to refer to when the component has no object.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}
void Component::setName(std::string n) {
    if (gameObject_) gameObject_->setName(std::move(n));
}
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

// Before attachment, or during a deferred build, only the flag changes.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!gameObject_ || world().deferDepth > 0) return;
    if (on) Internals::doAwakeAndEnable(this);
    else Internals::doDisable(this);
}

// The flag alone is not enough: the enable step must have been reached, and no ancestor may be
// inactive.
bool Component::isActiveAndEnabled() const {
    return enabled_ && enableCalled_ && !destroyPending_ && alive() && gameObject_->activeInHierarchy();
}

// An invalid routine gives an empty handle silently, an inactive or dying object gives one with an
// error. The component's own enabled flag is not consulted. On success the routine is released to
// the scheduler.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) {
        Debug::LogError("Routine couldn't be started because the object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineHandle(Internals::startRoutine(this, routine.release()));
}

// Resetting the caller's handle makes a second call with it do nothing.
void Component::StopRoutine(RoutineHandle& h) {
    if (h.id()) Internals::stopRoutine(h.id());
    h.reset();
}

void Component::StopAllRoutines() { Internals::stopRoutinesOf(this); }

// A negative delay counts as zero: at time 10, a delay of -2 is due at 10 and a delay of 1.5 at
// 11.5. The final 0 is the repeat interval, meaning one call.
std::uint64_t Component::Invoke(std::function<void()> fn, float delay) {
    auto& w = world();
    auto id = w.nextInvoke++;
    w.invokes.push_back(detail::InvokeEntry{id, this, std::move(fn), w.time + std::max(0.0f, delay), 0.0f});
    return id;
}
// A rate of zero or less is stored as 0, giving the same entry as Invoke().
std::uint64_t Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    auto& w = world();
    auto id = w.nextInvoke++;
    w.invokes.push_back(detail::InvokeEntry{id, this, std::move(fn), w.time + std::max(0.0f, delay), rate > 0 ? rate : 0.0f});
    return id;
}
// Entries are marked, not erased, so the list keeps its layout if this is called while it is being
// walked. The owner is not compared, and an unknown id has no effect.
void Component::CancelInvoke(std::uint64_t id) {
    for (auto& e : world().invokes)
        if (e.id == id) e.cancelled = true;
}
void Component::CancelInvoke() { Internals::cancelInvokesOf(this); }
bool Component::IsInvoking() const {
    for (auto& e : world().invokes)
        if (e.owner == this && !e.cancelled) return true;
    return false;
}

}  // namespace engine

namespace engine {

// Only reports; the null result comes from AddComponent().
void GameObject::refuseSecond(const std::string& typeName) const {
    Debug::LogWarning("[GameObject] '" + name() + "' already has a " + typeName +
                          ", of which an object carries only one: the second is not added.",
                      this);
}

}  // namespace engine
