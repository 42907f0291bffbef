#pragma once
// Controls: the selectable base (interactable flag, colour states on a target graphic)
// and the button, toggle and slider.
#include "engine/base/math.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static ColorBlock defaultColorBlock() { return {}; }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    // How a keyboard or controller would move to and from this control. Kept and read, but
    // nothing navigates by it: keyboard navigation between controls is not built.
    struct Navigation {
        enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
        Mode mode = Mode::Automatic;
        bool wrapAround = false;
        Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    };

    Transition transition = Transition::ColorTint;
    Navigation navigation;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable, with every canvas group above letting controls be used.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    // The target graphic's image, when it is one.
    Image* image() const { return dynamic_cast<Image*>(targetGraphic.get()); }
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes that come from outside the control (a canvas group above it).
    void LateUpdate() override;

protected:
    // Puts the target graphic in the colour of the current state.
    void EvaluateAndTransition();
    bool isPointerInside_ = false, isPointerDown_ = false, hasSelection_ = false;

private:
    bool interactable_ = true;
    SelectionState shown_ = SelectionState::Normal;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    // A click: raises onClick when the button is active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<bool> onValueChanged;
    // The check mark, shown while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Notifies when the state changes.
    void setIsOn(bool on) { set(on, true); }
    void SetIsOnWithoutNotify(bool on) { set(on, false); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnEnable() override;

private:
    void set(bool on, bool notify);
    void showGraphic();
    bool isOn_ = true;
};

class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;
    // The part that fills up to the value, and the handle that sits at it; the slider is
    // dragged over the handle's parent (or the fill's when there is no handle).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // A new range or rounding clamps the value into it, and notifies when that moves it.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);

    float value() const;
    // Clamped into range (and rounded with whole numbers); notifies when it changes.
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

    // Lays fill and handle out for the value.
    void UpdateVisuals();

protected:
    void Set(float input, bool notify);

private:
    float clampValue(float v) const;
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool mayDrag(const PointerEventData& e) const;
    void updateDrag(const PointerEventData& e, const Camera* cam);
    RectTransform* clickRect() const;

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
    Vector2 offset_{0, 0};
};

}  // namespace engine::ui
