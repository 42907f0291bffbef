#pragma once
// Objects of the engine and the handles that others keep to them. A handle reads as
// null once its object has been destroyed.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object& other);   // a copy is a new object: new id, new life
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    int GetInstanceID() const { return id_; }
    bool alive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

    // Class name without namespaces ("Transform", "ZELMInput").
    std::string typeName() const;

protected:
    void markDestroyed() { token_->alive = false; }

private:
    std::string name_;
    int id_;
    std::shared_ptr<LifeToken> token_;
};

// Demangled class name of a type id, namespaces dropped.
std::string ShortTypeName(const std::type_info& t);

namespace detail {
// While a tree is being copied, handles copied inside it are recorded so that the
// ones pointing into the original tree can be turned to the copy afterwards.
struct CloneContext;
CloneContext* currentCloneContext();
void registerClonedRef(CloneContext*, void* ref, const Object* target, std::function<void(Object*)> retarget);
void unregisterClonedRef(CloneContext*, void* ref);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { reset(o.get()); }

    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_), tracked_(o.tracked_) { onCopied(); }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        token_ = o.token_;
        tracked_ = o.tracked_;
        return *this;
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    ~Ref() {
        if (auto* ctx = detail::currentCloneContext()) detail::unregisterClonedRef(ctx, this);
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_.reset();
        tracked_ = false;
        if (!p) return;
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) o = p;
        else if constexpr (std::is_polymorphic_v<T>) o = dynamic_cast<const Object*>(p);
        if (o) {
            token_ = o->token();
            tracked_ = true;
        }
    }

    T* get() const {
        if (!ptr_) return nullptr;
        if (tracked_ && !token_->alive) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void onCopied() {
        auto* ctx = detail::currentCloneContext();
        if (!ctx || !ptr_ || !tracked_) return;
        const Object* target = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) target = ptr_;
        else target = dynamic_cast<const Object*>(ptr_);
        detail::registerClonedRef(ctx, this, target, [this](Object* copy) {
            if (auto* t = dynamic_cast<T*>(copy)) reset(t);
        });
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
    bool tracked_ = false;
};

}  // namespace engine
