/*
 * Input handlers record what the pointer and the selection are doing in flags, and
 * EvaluateAndTransition reduces those flags to one state and fades the target graphic to its
 * colour. Button, toggle and slider add their own action on top and check that the control is
 * active and interactable before acting. Toggle and slider funnel changes through one setter that
 * drops repeats, stores the value, updates the visuals and then notifies, so listeners find the
 * control already up to date.
 */
#include "engine/ui/selectable.hpp"

#include <cmath>

#include "engine/render/camera.hpp"

namespace engine::ui {

// ---- selectable ----

void Selectable::Awake() {
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    isPointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    // EvaluateAndTransition does nothing on an inactive control, so the tint is taken off here,
    // with no fade.
    if (transition == Transition::ColorTint)
        if (auto* g = targetGraphic.get()) g->CrossFadeColor(Color::white(), 0, true, true);
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        // A control that can no longer be used gives up the selection, unless the event system is
        // already in the middle of changing it.
        auto* es = EventSystem::current();
        if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(transform());
}

// The order of the tests is the priority: disabled wins over pressed, pressed over selected, and
// selected over highlighted. Hovering over a selected control therefore leaves it in the selected
// colour.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::LateUpdate() {
    // Comparing with shown_ starts a fade on a change of state, not in each frame.
    if (currentSelectionState() != shown_) EvaluateAndTransition();
}

void Selectable::EvaluateAndTransition() {
    if (!isActiveAndEnabled()) return;
    // Stored before the early return below, so LateUpdate sees the state as handled even when
    // there is no graphic to tint.
    shown_ = currentSelectionState();
    Graphic* g = targetGraphic.get();
    if (transition != Transition::ColorTint || !g) return;
    Color c;
    switch (shown_) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, colors.fadeDuration, true, true);
}

void Selectable::Select() {
    auto* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (IsInteractable() && e.eventSystem()) e.eventSystem()->SetSelectedGameObject(gameObject(), &e);
    // Set even while the control is not interactable. It shows as disabled then, and turns to
    // pressed if it becomes interactable with the button still held.
    isPointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

// ---- button ----

void Button::Press() {
    // Clicks and submits both end here, so neither can fire onClick on a control that is inactive
    // or not interactable.
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

// ---- toggle ----

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Brings the graphic's alpha in line with isOn_, without an event.
    showGraphic();
}

void Toggle::showGraphic() {
    if (auto* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::set(bool on, bool notify) {
    // Setting the present state again raises no event, which also ends the loop when a listener
    // sets the same value back.
    if (isOn_ == on) return;
    isOn_ = on;
    showGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

// ---- slider ----

float Slider::clampValue(float v) const {
    // The limits may be given in either order, and Clamp gets them sorted. In whole numbers 7.4
    // within 0 to 10 becomes 7, and 2.5 becomes 3.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float c = Mathf::Clamp(v, lo, hi);
    return whole_ ? std::round(c) : c;
}

float Slider::value() const { return whole_ ? std::round(value_) : value_; }

void Slider::Set(float input, bool notify) {
    float v = clampValue(input);
    // Compared after clamping: at value 1 in a range of 0 to 1, an input of 5 becomes 1 again and
    // raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::setMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
    // Needed although Set may have done it. With value 5 and the maximum going from 10 to 20, Set
    // returns early, yet the handle has to move from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    if (on == whole_) return;
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no position to divide out, so it counts as the start.
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value());
}

void Slider::setNormalizedValue(float v) { setValue(Mathf::Lerp(min_, max_, v)); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Clamps the stored value without an event, since enabling is not a change made by the user.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float nv = normalizedValue();
    int a = axis();
    if (auto* fill = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Anchors are fractions of the parent. At 0.25 the fill covers 0 to 0.25, or 0.75 to 1
        // when reversed.
        if (reversed()) mn[a] = 1 - nv;
        else mx[a] = nv;
        fill->setAnchors(mn, mx);
    }
    if (auto* handle = handleRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Equal anchors on the axis pin the handle to a line at the value, while across the axis
        // it spans the parent.
        mn[a] = mx[a] = reversed() ? 1 - nv : nv;
        handle->setAnchors(mn, mx);
    }
}

// The parent is used because the handle moves with the value, while the parent stays put and its
// length stands for the whole range.
RectTransform* Slider::clickRect() const {
    if (auto* h = handleRect.get()) return h->parentRect();
    if (auto* f = fillRect.get()) return f->parentRect();
    return nullptr;
}

bool Slider::mayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == InputButton::Left;
}

void Slider::updateDrag(const PointerEventData& e, const Camera* cam) {
    RectTransform* cr = clickRect();
    if (!cr) return;
    Rect r = cr->rect();
    int a = axis();
    if (r.size()[a] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(cr, e.position, cam, local)) return;
    local -= r.position();
    // In a rectangle 200 wide starting at -100, a pointer at -50 is 50 along, which gives 0.25.
    // Subtracting offset_ keeps the grabbed point of the handle under the pointer.
    float v = Mathf::Clamp01((local - offset_)[a] / r.size()[a]);
    setNormalizedValue(reversed() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!mayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Cleared first, so a press beside the handle does not use the offset of an earlier grab. A
    // press on the handle leaves the value alone until the drag moves, and a press elsewhere jumps
    // to the pointer.
    offset_ = {0, 0};
    RectTransform* handle = handleRect.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, e.position, e.enterEventCamera())) {
        Vector2 lp;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, e.pressEventCamera(), lp))
            offset_ = lp;
    } else {
        updateDrag(e, e.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!mayDrag(e)) return;
    updateDrag(e, e.pressEventCamera());
}

// Without the threshold the handle follows the pointer from its first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine::ui
