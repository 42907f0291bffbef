// Deep copies of object trees.
#include <unordered_map>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace detail {
// Both work on the current thread's recording context in object.cpp; each beginClone needs one
// endClone, which also frees the context.
CloneContext* beginClone();
void endClone(CloneContext* ctx, const std::unordered_map<const Object*, Object*>& map);

struct Cloner {
    // Pairs each copied object, transform and component with its copy, so endClone can look up
    // where a recorded handle should now point.
    std::unordered_map<const Object*, Object*> map;

    GameObject* copyTree(const GameObject* src, Transform* parent) {
        GameObject* dst = GameObject::Create(src->name(), parent);
        dst->setTag(src->tag());
        dst->setLayer(src->layer());
        dst->SetActive(src->activeSelf());
        Transform* st = src->transform();
        Transform* dt = dst->transform();
        dt->setLocalPosition(st->localPosition());
        dt->setLocalRotation(st->localRotation());
        dt->setLocalScale(st->localScale());
        map[src] = dst;
        map[st] = dt;
        for (auto& c : src->components()) {
            // The transform came with GameObject::Create and is mapped above, so it needs no
            // second copy.
            if (c.get() == st || c->isDestroying()) continue;
            if (!c->cloner_) {
                Debug::LogWarning("Instantiate: " + c->typeName() + " on '" + src->name() + "' cannot be copied; left out.");
                continue;
            }
            // Handles copied in here still point into the original tree, because later siblings
            // and children have no copy yet; endClone turns them once the map is complete.
            Component* copy = c->cloner_(*c, dst);
            map[c.get()] = copy;
        }
        for (auto* child : st->children())
            if (child->alive()) copyTree(child->gameObject(), dt);
        return dst;
    }
};
}  // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->alive()) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    detail::Internals::setDeferred(true);
    detail::Cloner cl;
    auto* ctx = detail::beginClone();
    GameObject* root = nullptr;
    // A throw must still clear the recording context and the deferred flag, or later handle copies
    // on this thread would go on being recorded.
    try {
        // Built without a parent, so that the world pose can be set below before attaching.
        root = cl.copyTree(original, nullptr);
    } catch (...) {
        detail::endClone(ctx, cl.map);
        detail::Internals::setDeferred(false);
        throw;
    }
    detail::endClone(ctx, cl.map);
    root->setName(original->name() + "(Clone)");
    if (parent) {
        if (worldPositionStays) {
            Transform* ot = original->transform();
            root->transform()->setPosition(ot->position());
            root->transform()->setRotation(ot->rotation());
            root->transform()->SetParent(parent, true);
        } else {
            root->transform()->SetParent(parent, false);
        }
    } else {
        // With no parent, local and world values coincide, so the world pose is taken: an original
        // at local x 1 under an unrotated, unscaled parent at x 10 gives a copy at x 11.
        Transform* ot = original->transform();
        root->transform()->setLocalPosition(ot->position());
        root->transform()->setLocalRotation(ot->rotation());
        root->transform()->setLocalScale(ot->lossyScale());
    }
    detail::Internals::setDeferred(false);
    return root;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    GameObject* go = Instantiate(original, parent, false);
    if (go) {
        // Set after parenting, so these values replace the pose the other overload chose.
        go->transform()->setPosition(position);
        go->transform()->setRotation(rotation);
    }
    return go;
}

}  // namespace engine
