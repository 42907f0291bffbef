#include "engine/ui/raycasters.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"

namespace engine::ui {

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return c->effectiveSortingOrder();
    return INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const { return INT_MIN; }

std::vector<Graphic*> GraphicRaycaster::graphicsInOrder() const {
    std::vector<Graphic*> out;
    auto visit = [&](auto&& self, const GameObject* go) -> void {
        for (auto* g : go->GetComponents<Graphic>())
            if (g->enabled()) out.push_back(g);
        for (Transform* t : go->transform()->children()) {
            GameObject* child = t->gameObject();
            if (!child->activeSelf()) continue;
            auto* nested = child->GetComponent<Canvas>();
            auto* own = child->GetComponent<GraphicRaycaster>();
            if (nested && nested->enabled() && own && own->enabled()) continue;
            self(self, child);
        }
    };
    if (gameObject()->activeInHierarchy()) visit(visit, gameObject());
    return out;
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* cv = canvas();
    if (!cv || !cv->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    Camera* cam = eventCamera();
    Vector2 pos = eventData.position;
    if (cam) {
        Vector3 vp = cam->ScreenToViewportPoint(Vector3(pos, 0.0f));
        if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) return;
    }
    Ray ray = RectTransformUtility::ScreenPointToRay(cam, pos);

    struct Hit {
        Graphic* g;
        int depth;
    };
    std::vector<Hit> hits;
    auto graphics = graphicsInOrder();
    for (int i = 0; i < static_cast<int>(graphics.size()); ++i) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), pos, cam)) continue;
        if (!g->Raycast(pos, cam)) continue;
        hits.push_back({g, i});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    bool overlay = !cam || cv->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
    Vector3 viewDir = cam ? cam->transform()->forward() : Vector3(0, 0, 1);
    int count = 0;
    for (auto& h : hits) {
        Transform* t = h.g->transform();
        Vector3 fwd = t->forward();
        if (ignoreReversedGraphics && glm::dot(fwd, viewDir) <= 0) continue;
        float distance = 0;
        if (!overlay) {
            float denom = glm::dot(fwd, ray.direction);
            if (std::abs(denom) < 1e-12f) continue;
            distance = glm::dot(fwd, t->position() - ray.origin) / denom;
            if (distance < 0) continue;
        }
        RaycastResult r;
        r.gameObject = h.g->gameObject();
        r.module = this;
        r.distance = distance;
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

}  // namespace engine::ui
