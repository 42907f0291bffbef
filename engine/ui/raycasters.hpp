#pragma once
// Raycasters: the graphic raycaster finds the graphics of its canvas under a pointer
// (by their rectangles; drawing plays no part); the physics raycaster finds colliders
// along its camera's ray.
#include "engine/core/tags.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

class GraphicRaycaster : public BaseRaycaster {
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    // Graphics seen from behind (facing away from the camera) are not hit.
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    int blockingMask = ~0;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    Canvas* canvas() const { return GetComponent<Canvas>(); }
    // The graphics of this raycaster's canvas in drawing order (later ones in front),
    // leaving out nested canvases that have a raycaster of their own.
    void graphicsInOrder(std::vector<Graphic*>& out) const;
};

// Colliders along the ray of the camera on the same object (the main camera without one),
// nearest first, on the layers both the camera renders and the event mask holds.
class PhysicsRaycaster : public BaseRaycaster {
public:
    int eventMask = LayerMask::Everything;
    // At most this many hits (0: no limit beyond the physics query's own).
    int maxRayIntersections = 0;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int finalEventMask() const;
};

}  // namespace engine::ui
