/*
 * Drag and wheel input move the content at once, while LateUpdate adds what takes time: the spring
 * back to the edge, the glide after release and the change event. Both paths ask calculateOffset
 * how far the content has left the view, and it reads the cached viewBounds_ and contentBounds_.
 * So updateBounds has to run before an offset is asked for, and again once the content has moved.
 * Both boxes are held in the local space of the view rectangle, which lets them be subtracted
 * directly.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

RectTransform* ScrollRect::viewRect() const {
    if (auto* v = viewport.get()) return v;
    return RectTransform::Of(this);
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// Takes the content's world corners into view space and boxes them, so scale and rotation are
// included. A missing content or view gives an empty box at the origin.
ScrollRect::Bounds ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vector2 mn(Mathf::Infinity), mx(-Mathf::Infinity);
    for (const Vector3& w : c->GetWorldCorners()) {
        Vector3 p = v->transform()->InverseTransformPoint(w);
        mn = glm::min(mn, Vector2(p.x, p.y));
        mx = glm::max(mx, Vector2(p.x, p.y));
    }
    // Content smaller than the view counts as filling it, placed by its pivot.
    Bounds view = viewBounds();
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = view.size()[a] - size[a];
        if (excess > 0) {
            // Growing the box about its pivot keeps the pivot point in place. With a view from -50
            // to 50 and content from 10 to 50 with pivot 1, excess is 60 and the centre goes from
            // 30 to 0, so the box becomes -50 to 50 and the top stays at 50.
            centre[a] -= excess * (pivot[a] - 0.5f);
            size[a] = view.size()[a];
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

void ScrollRect::updateBounds() {
    viewBounds_ = viewBounds();
    contentBounds_ = contentBounds();
}

// Returns the correction to add to a move by delta so that the content covers the view again. Gaps
// up to 0.001 are ignored, so rounding does not keep the spring awake.
Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        float maxOffset = viewBounds_.max.x - mx.x;
        float minOffset = viewBounds_.min.x - mn.x;
        // View 0 to 100, content 0 to 300, delta 20: the left edge would sit at 20, so minOffset
        // is -20 and cancels the move.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = viewBounds_.max.y - mx.y;
        float minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::setContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // A locked axis keeps its present value whatever the caller computed for it.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) {
        c->setAnchoredPosition(p);
        updateBounds();
    }
}

// Measures afresh instead of reading the cached boxes, so the answer is right between two
// LateUpdate calls.
float ScrollRect::normalizedOnAxis(int axis) const {
    Bounds cb = contentBounds(), vb = viewBounds();
    float hidden = cb.size()[axis] - vb.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0) return vb.min[axis] > cb.min[axis] ? 1.0f : 0.0f;
    return (vb.min[axis] - cb.min[axis]) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return normalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return normalizedOnAxis(1); }

void ScrollRect::setNormalizedPosition(Vector2 p) {
    setNormalizedPositionOnAxis(p.x, 0);
    setNormalizedPositionOnAxis(p.y, 1);
}

void ScrollRect::setNormalizedPositionOnAxis(float v, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // With the view starting at 0, 200 units hidden and v 0.25, the content's lower edge belongs
    // at -50. v is not clamped, so values outside 0 to 1 place the content past its ends.
    float wantedMin = viewBounds_.min[axis] - v * hidden;
    Vector3 lp = c->transform()->localPosition();
    float next = lp[axis] + wantedMin - contentBounds_.min[axis];
    if (std::abs(lp[axis] - next) > 0.01f) {
        lp[axis] = next;
        c->transform()->setLocalPosition(lp);
        // Otherwise a glide in progress would carry the content away from the position just set.
        velocity[axis] = 0;
        updateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // Pressing stops a glide at once, before any drag has begun.
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    // The pointer and content positions saved here are the fixed origin of the whole drag. OnDrag
    // measures from them rather than adding up steps, so rounding does not build up.
    updateBounds();
    pointerStartLocal_ = {0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             pointerStartLocal_);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

namespace {
// Turns the overshoot into a resisted distance that nears viewSize without reaching it and keeps
// the sign of over. An overshoot of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::abs(over) * 0.55f / viewSize) + 1))) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local))
        return;
    updateBounds();
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    // The cached boxes describe the content where it is now, so the offset is asked for the step
    // from there, not from the start of the drag.
    Vector2 offset = calculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset has put the content exactly at its edge. An offset of -100 in a view
        // of 100 then leaves it about 35.5 past that edge.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= rubberDelta(offset[a], viewBounds_.size()[a]);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    updateBounds();
    Vector2 delta = e.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    // A view with one axis takes the stronger wheel direction for it, so sideways scrolling also
    // moves a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic movement is left past the end here, and LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += calculateOffset(position - content->anchoredPosition());
    setContentAnchoredPosition(position);
    scrolling_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = scrolling_ = false;
    velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    // Unscaled time keeps the view moving while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = calculateOffset({0, 0});
    if (dt > 0 && !dragging_ && (offset != Vector2(0) || velocity != Vector2(0))) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                // A wheel step in this frame triples the smoothing time, so the spring resists the
                // wheel less.
                float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
                position[a] = Mathf::SmoothDamp(c->anchoredPosition()[a], c->anchoredPosition()[a] + offset[a], speed,
                                                smooth, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity[a] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second. Raising it to dt
                // makes the slowdown independent of the frame rate.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += calculateOffset(position - c->anchoredPosition());
        setContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Tracks the speed of the drag for the glide after release. At dt 0.02 the newest sample
        // weighs 0.2, which smooths out uneven pointer steps.
        Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
        velocity = glm::mix(velocity, v, Mathf::Clamp01(dt * 10));
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        // The first pass just records a starting state. The previous values are stored after the
        // event, so a handler that calls setNormalizedPosition does not cause another event in the
        // next frame.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
    scrolling_ = false;
}

}  // namespace engine::ui
