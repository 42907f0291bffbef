#pragma once
// A scrolling view: a content rectangle moved inside a viewport by drags and the wheel.
// Positions are normalised over the hidden part of the content: vertical 1 shows the top,
// 0 the bottom. Elastic movement lets the content be pulled past its ends and springs it
// back; clamped movement stops it there. Items inside the content that handle drags
// themselves can hand them on to the view (OnBeginDrag, OnDrag, OnEndDrag are public).
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;   // empty: the view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20.0f;   // canvas units a wheel notch
    UIEvent<Vector2> onValueChanged;
    Vector2 velocity{0, 0};

    RectTransform* viewRect() const;
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v) { setNormalizedPositionOnAxis(v, 0); }
    void setVerticalNormalizedPosition(float v) { setNormalizedPositionOnAxis(v, 1); }
    void StopMovement() { velocity = {0, 0}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void updateBounds();
    Bounds contentBounds() const;
    Bounds viewBounds() const;
    Vector2 calculateOffset(Vector2 delta) const;
    void setContentAnchoredPosition(Vector2 p);
    void setNormalizedPositionOnAxis(float v, int axis);
    float normalizedOnAxis(int axis) const;

    Bounds contentBounds_, viewBounds_, prevContentBounds_, prevViewBounds_;
    Vector2 pointerStartLocal_{0, 0}, contentStart_{0, 0}, prevPosition_{0, 0};
    bool dragging_ = false, scrolling_ = false, hasPrev_ = false;
};

}  // namespace engine::ui
