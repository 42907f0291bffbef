#pragma once
// Small widgets of the room panels: the tab item of a menu's strip, the on/off switch,
// the slider shown as a progress bar (with its value animator) and the slider release event.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace museum {

// One tab of a menu's strip: a button that raises `onItemSelected` when clicked, a
// highlight shown while its visuals are active, and the tab content it shows.
class TabItem : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> highlight;   // shown while selected
    engine::Ref<engine::GameObject> content;     // the tab's page under "TabPanel/Contents"
    engine::ui::UIEvent<TabItem*> onItemSelected;

    // Presses the button as a click would (raises the item-selected event).
    void Press();
    // Shows the highlight and the content, hiding the content's siblings.
    void ActivateVisuals();
    void DeactivateVisuals();
    bool visualsActive() const { return visualsActive_; }
    // "name (TabItem)", the printed form in log lines.
    std::string printed() const;

    void Awake() override;

private:
    bool visualsActive_ = false;
    bool bound_ = false;
};

// The on/off switch of the room panels.
class MyToggle : public engine::Component,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler {
public:
    engine::Ref<engine::ui::Image> targetImage;
    std::shared_ptr<engine::Sprite> spriteOn, spriteOff;
    engine::Ref<engine::ui::TextBase> targetText;
    std::string textOn = "ON", textOff = "OFF";
    engine::Color colorOn{0.2f, 0.45f, 0.8f, 1};
    engine::Color colorOff{0.18f, 0.18f, 0.18f, 1};
    engine::Color colorHover{0.25f, 0.75f, 0.35f, 1};
    bool startOn = false;
    engine::ui::UIEvent<bool> onValueChanged;
    // Read freely; writing it directly changes no visuals.
    bool IsOn = false;

    void SetOn(bool value, bool notify);
    void Toggle() { SetOn(!IsOn, true); }
    void Refresh();
    void ApplyColor();
    bool hovered() const { return _hovered; }

    void Start() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

private:
    bool _hovered = false;
};

// Moves a slider's value towards a target over a short time, raising each intermediate
// value and then the final one.
class ProgressBarAnimator : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;
    float duration = 0.25f;
    engine::ui::UIEvent<float> onValueUpdating;
    engine::ui::UIEvent<float> onValueStopped;

    void AnimateTo(float target);
    bool animating() const { return animating_; }
    void Update() override;

private:
    bool animating_ = false;
    float from_ = 0, to_ = 0, t_ = 0;
};

class SliderProgressBar : public engine::Component {
public:
    enum class ValuePresentedAs { Percentage = 0, Number = 1 };

    engine::Ref<engine::ui::Slider> slider;
    float step = 0.1f;
    ValuePresentedAs valuePresentedAs = ValuePresentedAs::Percentage;
    engine::Ref<engine::GameObject> valueText;
    float roundedPercentage = 0, roundedValue = 0;
    engine::Ref<ProgressBarAnimator> progressBarManager;

    float Value() const;
    void SetValue(float v);
    engine::ui::TextBase* ValueText() const;
    void SetExternalValueText(const std::string& text);
    void IncreaseValue();
    void DecreaseValue();
    void CalculateValue(float v);
    void UpdateValueText(float v);
    void UpdateValue(float v);
    bool externalLabel() const { return _externalLabel; }

    void Start() override;

private:
    bool _externalLabel = false;
};

// Raises `onRelease` with the slider's value when the pointer that pressed it is released
// and when a drag of it ends (a release at the end of a drag raises it twice).
class SliderReleaseEvent : public engine::Component,
                           public engine::ui::IPointerUpHandler,
                           public engine::ui::IEndDragHandler {
public:
    engine::ui::UIEvent<float> onRelease;

    void Awake() override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

private:
    engine::Ref<engine::ui::Slider> _slider;
};

}  // namespace museum
