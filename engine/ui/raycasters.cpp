/*
 * Answers what lies under a pointer, for interface graphics and for physics colliders. The graphic
 * raycaster lists its canvas's graphics in drawing order, keeps those containing the pointer,
 * sorts them front to back, and drops those facing away or behind a blocking collider. The physics
 * raycaster queries along its camera's ray and reports the hits by distance. Both append to the
 * caller's results without clearing them, so several raycasters can fill one list.
 */
#include "engine/ui/raycasters.hpp"

#include <algorithm>

#include "engine/base/small_sort.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"

namespace engine::ui {

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

// Only an overlay canvas gives its sorting order here; the others return the lowest value and so
// do not rank by it.
int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return c->effectiveSortingOrder();
    return INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const { return INT_MIN; }

// Walks the tree with parents before children and siblings in child order. A graphic's place in
// the list serves as its depth in Raycast: a panel with a label and then an icon gives 0, 1 and 2.
void GraphicRaycaster::graphicsInOrder(std::vector<Graphic*>& out) const {
    out.clear();
    auto ownRaycaster = [](const GameObject* go) {
        if (auto* list = ComponentIndex<BaseRaycaster>::On(go))
            for (auto* r : *list)
                if (dynamic_cast<GraphicRaycaster*>(r)) return true;
        return false;
    };
    // The lambda receives itself as a parameter because it cannot name itself in its own body.
    auto visit = [&](auto&& self, const GameObject* go) -> void {
        if (auto* list = ComponentIndex<Graphic>::On(go)) out.insert(out.end(), list->begin(), list->end());
        for (Transform* t : go->transform()->children()) {
            GameObject* child = t->gameObject();
            // An inactive child hides its whole branch. Ancestors of the start are covered by the
            // activeInHierarchy test below, so activeSelf is enough here.
            if (!child->activeSelf()) continue;
            if (ComponentIndex<Canvas>::First(child) && ownRaycaster(child)) continue;
            self(self, child);
        }
    };
    if (gameObject()->activeInHierarchy()) visit(visit, gameObject());
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* cv = canvas();
    if (!cv || !cv->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    Camera* cam = eventCamera();
    Vector2 pos = eventData.position;
    if (cam) {
        Vector3 vp = cam->ScreenToViewportPoint(Vector3(pos, 0.0f));
        // A pointer outside this camera's viewport hits nothing; the borders 0 and 1 still count.
        if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) return;
    }
    Ray ray = RectTransformUtility::ScreenPointToRay(cam, pos);
    // Colliders in front of the canvas block it when asked to.
    float hitDistance = Mathf::Infinity;
    // Without a camera no collider is tested, and hitDistance stays infinite, so nothing is
    // blocked.
    if (cam && (blockingObjects == BlockingObjects::ThreeD || blockingObjects == BlockingObjects::All)) {
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, cam->farClipPlane - cam->nearClipPlane, blockingMask)) hitDistance = hit.distance;
    }

    struct Hit {
        Graphic* g;
        int depth;
    };
    // Kept between casts (raycasts run on the main thread, one at a time).
    static std::vector<Hit> hits;
    static std::vector<Graphic*> graphics;
    // graphicsInOrder clears its own list, but hits must be cleared here. Both lists are shared by
    // all graphic raycasters, so a graphic's Raycast, called in the loop below, must not start
    // another cast.
    hits.clear();
    graphicsInOrder(graphics);
    for (int i = 0; i < static_cast<int>(graphics.size()); ++i) {
        Graphic* g = graphics[i];
        // The cheap flags come first, then the rectangle test, then the graphic's own test, which
        // can still refuse a point inside the rectangle.
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), pos, cam)) continue;
        if (!g->Raycast(pos, cam)) continue;
        hits.push_back({g, i});
    }
    // The greatest depth, drawn last, comes first.
    StableSortSmall(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    // In an overlay all distances stay 0, and the order of the hits comes from depth alone.
    bool overlay = !cam || cv->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
    Vector3 viewDir = cam ? cam->transform()->forward() : Vector3(0, 0, 1);
    int count = 0;
    for (auto& h : hits) {
        Transform* t = h.g->transform();
        Vector3 fwd = t->forward();
        // An unrotated graphic looks along +z like the default view, giving 1. Turned half round
        // it gives -1 and is skipped; edge-on, at 0, it is skipped too.
        if (ignoreReversedGraphics && glm::dot(fwd, viewDir) <= 0) continue;
        float distance = 0;
        if (!overlay) {
            // Distance along the ray to the graphic's plane. From z = -10 looking along +z at a
            // plane at z = 0, it is 10 / 1 = 10. A denominator near zero means the ray runs
            // parallel to the plane, and a negative distance means the plane lies behind the
            // origin.
            float denom = glm::dot(fwd, ray.direction);
            if (std::abs(denom) < 1e-12f) continue;
            distance = glm::dot(fwd, t->position() - ray.origin) / denom;
            if (distance < 0) continue;
        }
        // A graphic at the same distance as the collider counts as blocked.
        if (distance >= hitDistance) continue;
        RaycastResult r;
        r.gameObject = h.g->gameObject();
        r.module = this;
        r.distance = distance;
        // Counts only accepted graphics and restarts at 0 for each cast, unlike the physics
        // raycaster, which numbers by the size of the shared list.
        r.index = static_cast<float>(count++);
        r.depth = h.depth;
        r.sortingLayer = cv->effectiveSortingLayerID();
        r.sortingOrder = cv->effectiveSortingOrder();
        r.worldPosition = ray.origin + ray.direction * distance;
        r.worldNormal = -fwd;
        r.screenPosition = pos;
        results.push_back(r);
    }
}

Camera* PhysicsRaycaster::eventCamera() const {
    if (auto* c = GetComponent<Camera>()) return c;
    return Camera::main();
}

// A layer must be in both masks. Without a camera the mask is 0, which Raycast takes as nothing to
// look for.
int PhysicsRaycaster::finalEventMask() const {
    Camera* cam = eventCamera();
    return cam ? (cam->cullingMask & eventMask) : 0;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* cam = eventCamera();
    if (!cam || !isActiveAndEnabled()) return;
    Vector2 pos = eventData.position;
    Vector3 vp = cam->ScreenToViewportPoint(Vector3(pos, 0.0f));
    if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) return;
    Ray ray = cam->ScreenPointToRay(pos);
    float far = cam->farClipPlane - cam->nearClipPlane;
    int mask = finalEventMask();
    if (mask == 0) return;
    auto hits = Physics::RaycastAll(ray, far, mask);
    // Sorting must come before the limit below, so that the nearest hits are the ones kept.
    StableSortSmall(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    int n = static_cast<int>(hits.size());
    if (maxRayIntersections > 0) n = std::min(n, maxRayIntersections);
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = hits[i];
        if (!h.collider) continue;
        RaycastResult r;
        r.gameObject = h.gameObject();
        r.module = this;
        r.distance = h.distance;
        r.worldPosition = h.point;
        r.worldNormal = h.normal;
        r.screenPosition = pos;
        r.index = static_cast<float>(results.size());
        results.push_back(r);
    }
}

}  // namespace engine::ui
