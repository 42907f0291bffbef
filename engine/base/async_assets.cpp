/*
 * Keeps object templates in a map guarded by a mutex and carries out instantiations as work posted
 * to the main thread. InstantiateAsync returns its handle before anything is built; the posted
 * work then looks up the template, builds the object, stores the result and finishes the
 * operation. The work and the handle share that operation, so a release made in between is seen
 * when the work runs.
 */
#include "engine/base/async_assets.hpp"

#include <map>
#include <mutex>

#include "engine/core/engine.hpp"

namespace engine {

void InstantiateOperation::release() {
    AssetOperation::release();
    result_ = nullptr;
}

namespace Prefabs {
namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Prefab>> byAddress;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void Register(const std::string& address, std::function<GameObject*(Transform*)> build) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering an address again replaces its template; a caller that already holds the old one
    // from Find keeps it alive.
    r.byAddress[address] = std::make_shared<Prefab>(Prefab{address, std::move(build)});
}

void RegisterCopyOf(const std::string& address, GameObject* original) {
    // The reference reads as null once the original is destroyed, and the template then makes
    // nothing.
    Ref<GameObject> keep(original);
    Register(address, [keep](Transform* parent) -> GameObject* {
        GameObject* o = keep.get();
        if (!o) return nullptr;
        GameObject* copy = Instantiate(o, parent, false);
        if (copy && !copy->activeSelf()) copy->SetActive(true);
        return copy;
    });
}

std::shared_ptr<Prefab> Find(const std::string& address) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byAddress.find(address);
    return it == r.byAddress.end() ? nullptr : it->second;
}

void Clear() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.byAddress.clear();
}
}  // namespace Prefabs

namespace AsyncAssets {

namespace detail {
void post(std::function<void()> work) { Engine::instance().postToMainThread(std::move(work)); }

std::shared_ptr<void> loadNow(std::type_index type, const std::string& address, std::string& error) {
    if (address.empty()) {
        error = "empty address";
        return nullptr;
    }
    if (type == std::type_index(typeid(Prefab))) {
        if (auto p = Prefabs::Find(address)) return p;
        error = "no template at address \"" + address + "\"";
        return nullptr;
    }
    if (!Resources::HasLoader(type)) {
        error = "no loader for this kind of asset (\"" + address + "\")";
        return nullptr;
    }
    auto made = Resources::LoadAny(type, address);
    if (!made) error = "no asset at address \"" + address + "\"";
    return made;
}
}  // namespace detail

InstantiateHandle InstantiateAsync(const AssetReference& ref, Transform* parent, bool inWorldSpace) {
    auto op = std::make_shared<InstantiateOperation>();
    op->setAddress(ref.address);
    Ref<Transform> parentRef(parent);
    // Remembered apart from the reference, since a null reference later could mean either that no
    // parent was given or that it was destroyed in the meantime.
    bool hadParent = parent != nullptr;
    detail::post([op, parentRef, hadParent, inWorldSpace] {
        if (op->released()) return op->finish(AsyncOperationStatus::Failed, "released before it was made");
        auto prefab = Prefabs::Find(op->address());
        if (!prefab || !prefab->build)
            return op->finish(AsyncOperationStatus::Failed, "no template at address \"" + op->address() + "\"");
        Transform* p = parentRef.get();
        if (hadParent && !p) return op->finish(AsyncOperationStatus::Failed, "the parent was destroyed");
        GameObject* made = nullptr;
        if (inWorldSpace && p) {
            // Built at the root, then moved under the parent keeping its world placement.
            made = prefab->build(nullptr);
            if (made) made->transform()->SetParent(p, true);
        } else {
            made = prefab->build(p);
        }
        if (!made) return op->finish(AsyncOperationStatus::Failed, "the template made nothing");
        // The result goes in before finish, which completes the operation, so whoever waits on it
        // finds the object already set.
        op->setResult(made);
        op->finish(AsyncOperationStatus::Succeeded);
    });
    return InstantiateHandle(op);
}

bool ReleaseInstance(InstantiateHandle& h) {
    auto& op = h.operation();
    if (!op) return false;
    // Read before release, which clears the result. A second call, or one made before the build
    // has run, finds null and returns false; in the latter case the posted work sees the release
    // and builds nothing.
    GameObject* go = op->result();
    op->release();
    if (!go) return false;
    Destroy(go);
    return true;
}

}  // namespace AsyncAssets
}  // namespace engine
