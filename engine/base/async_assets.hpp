#pragma once
// Asynchronous asset loading by address (a resource path, or the name of a registered
// object template) or by a reference held in a scene. A load returns a handle at once;
// its operation completes on the main thread at the start of a later frame with a status
// (succeeded or failed). A routine waits for it with `co_await handle;`.
//
//   auto h = AsyncAssets::LoadAssetAsync<Sprite>("Sprites/Logo");
//   co_await h;
//   if (h.Status() == AsyncOperationStatus::Succeeded) use(h.Result());
//   AsyncAssets::Release(h);
//
// Object templates are builders registered by name; InstantiateAsync builds one under a
// parent (keeping the template's local placement) and ReleaseInstance destroys it again.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/base/resources.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;

enum class AsyncOperationStatus { None, Succeeded, Failed };

// A reference to a loadable asset, as a scene keeps it.
struct AssetReference {
    std::string address;
    AssetReference() = default;
    AssetReference(std::string a) : address(std::move(a)) {}  // NOLINT: a path reads as a reference
    AssetReference(const char* a) : address(a ? a : "") {}    // NOLINT
    bool RuntimeKeyIsValid() const { return !address.empty(); }
};

// A template of an object tree: builds a fresh copy under a parent.
struct Prefab {
    std::string name;
    std::function<GameObject*(Transform* parent)> build;
};

class AssetOperation : public AsyncOperation {
public:
    AsyncOperationStatus status() const { return status_; }
    // Why it failed (empty on success).
    const std::string& error() const { return error_; }
    bool released() const { return released_; }
    const std::string& address() const { return address_; }

    // Run on the main thread by the loader.
    void finish(AsyncOperationStatus s, std::string error = {}) {
        status_ = s;
        error_ = std::move(error);
        complete();
    }
    virtual void release() { released_ = true; }
    void setAddress(std::string a) { address_ = std::move(a); }

private:
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    std::string error_, address_;
    bool released_ = false;
};

template <class T>
class AssetLoadOperation : public AssetOperation {
public:
    T* result() const { return result_.get(); }
    std::shared_ptr<T> shared() const { return result_; }
    void setResult(std::shared_ptr<T> r) { result_ = std::move(r); }
    void release() override {
        AssetOperation::release();
        result_.reset();
    }

private:
    std::shared_ptr<T> result_;
};

class InstantiateOperation : public AssetOperation {
public:
    GameObject* result() const { return result_.get(); }
    void setResult(GameObject* go) { result_ = go; }
    void release() override;

private:
    Ref<GameObject> result_;
};

// What a caller keeps of a load; copies share the operation.
template <class Op>
class OperationHandle {
public:
    OperationHandle() = default;
    explicit OperationHandle(std::shared_ptr<Op> op) : op_(std::move(op)) {}

    bool IsValid() const { return op_ && !op_->released(); }
    bool IsDone() const { return op_ && op_->isDone(); }
    AsyncOperationStatus Status() const { return op_ ? op_->status() : AsyncOperationStatus::None; }
    auto Result() const -> decltype(std::declval<Op&>().result()) { return op_ ? op_->result() : nullptr; }
    std::string OperationError() const { return op_ ? op_->error() : std::string("invalid handle"); }
    // Called once the operation is done (at once when it already is).
    void Completed(std::function<void(const OperationHandle&)> fn) const {
        if (!op_) return;
        OperationHandle self = *this;
        op_->onCompleted([self, fn = std::move(fn)] { fn(self); });
    }
    const std::shared_ptr<Op>& operation() const { return op_; }
    void reset() { op_.reset(); }

private:
    std::shared_ptr<Op> op_;
};

template <class T>
using AsyncOperationHandle = OperationHandle<AssetLoadOperation<T>>;
using InstantiateHandle = OperationHandle<InstantiateOperation>;

template <class Op>
WaitForOperation operator co_await(const OperationHandle<Op>& h) {
    return WaitForOperation(h.operation());
}

namespace Prefabs {
// Registers an object template under an address ("Gadgets/Accessory").
void Register(const std::string& address, std::function<GameObject*(Transform* parent)> build);
// A template that copies an existing object (kept by the caller, often inactive).
void RegisterCopyOf(const std::string& address, GameObject* original);
std::shared_ptr<Prefab> Find(const std::string& address);
void Clear();
}  // namespace Prefabs

namespace AsyncAssets {

namespace detail {
// Queues `work` for the start of the next frame.
void post(std::function<void()> work);
std::shared_ptr<void> loadNow(std::type_index type, const std::string& address, std::string& error);
}  // namespace detail

template <class T>
AsyncOperationHandle<T> LoadAssetAsync(const AssetReference& ref) {
    auto op = std::make_shared<AssetLoadOperation<T>>();
    op->setAddress(ref.address);
    detail::post([op] {
        if (op->released()) return op->finish(AsyncOperationStatus::Failed, "released before it loaded");
        std::string err;
        auto made = detail::loadNow(std::type_index(typeid(T)), op->address(), err);
        if (!made) return op->finish(AsyncOperationStatus::Failed, err);
        op->setResult(std::static_pointer_cast<T>(made));
        op->finish(AsyncOperationStatus::Succeeded);
    });
    return AsyncOperationHandle<T>(op);
}

// Builds the template under `parent` (keeping its local placement, or its world placement
// when `inWorldSpace`). Fails when the template is unknown or the parent has gone.
InstantiateHandle InstantiateAsync(const AssetReference& ref, Transform* parent = nullptr, bool inWorldSpace = false);

// Lets go of a loaded asset; the handle turns invalid.
template <class Op>
void Release(OperationHandle<Op>& h) {
    if (h.operation()) h.operation()->release();
}
// Destroys an instance made by InstantiateAsync and invalidates its handle; false when
// the handle made none.
bool ReleaseInstance(InstantiateHandle& h);

}  // namespace AsyncAssets
}  // namespace engine
