/*
 * Implements the panels' tab, switch and slider widgets, which report to their owners through
 * events. For the progress bar, a step button sets a target on the animator, the animator raises
 * values over several frames, and the listeners added in SliderProgressBar::Start() write them to
 * the slider. The label is recalculated only when the animation stops. The animator never writes
 * the slider itself, so it needs such a listener to have a visible effect.
 */
#include "frame/panels/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace museum {

using namespace engine;

// ---- TabItem

void TabItem::Awake() {
    if (!button) button = GetComponent<ui::Button>();
    // `bound_` keeps a repeated Awake() from raising the event twice for one click.
    if (button && !bound_) {
        bound_ = true;
        button->onClick.AddListener([this] { onItemSelected.Invoke(this); });
    }
}

// A usable button raises the event through its click listener. Otherwise the event is raised
// directly, so code can select a tab whose button is hidden or disabled.
void TabItem::Press() {
    if (button && button->isActiveAndEnabled() && button->IsInteractable()) button->Press();
    else onItemSelected.Invoke(this);
}

// Leaves this page as the only active one under its parent. The tabs of the hidden pages are not
// told, so their highlights stay until DeactivateVisuals() is called on them.
void TabItem::ActivateVisuals() {
    visualsActive_ = true;
    if (highlight) highlight->SetActive(true);
    if (GameObject* c = content.get()) {
        if (Transform* parent = c->transform()->parent())
            for (int i = 0; i < parent->childCount(); ++i) {
                GameObject* sib = parent->GetChild(i)->gameObject();
                if (sib != c && sib->activeSelf()) sib->SetActive(false);
            }
        c->SetActive(true);
    }
}

void TabItem::DeactivateVisuals() {
    visualsActive_ = false;
    if (highlight) highlight->SetActive(false);
    if (content) content->SetActive(false);
}

std::string TabItem::printed() const { return gameObject()->name() + " (TabItem)"; }

// ---- MyToggle

void MyToggle::Start() { SetOn(startOn, false); }

// The visuals are refreshed before listeners run, so they see the finished state. Start() passes
// false for `notify`, so the initial state raises no event.
void MyToggle::SetOn(bool value, bool notify) {
    IsOn = value;
    Refresh();
    if (notify) onValueChanged.Invoke(IsOn);
    Debug::Log("[MyToggle:" + gameObject()->name() + "] → " + (IsOn ? "ON" : "OFF"), this);
}

void MyToggle::Refresh() {
    ApplyColor();
    if (ui::Image* img = targetImage.get()) {
        const auto& s = IsOn ? spriteOn : spriteOff;
        // A state without a sprite keeps the image's current one and differs by colour alone.
        if (s) img->sprite = s;
    }
    if (ui::TextBase* t = targetText.get()) t->text = IsOn ? textOn : textOff;
}

void MyToggle::ApplyColor() {
    // Hover wins over both state colours; the state's colour returns when the pointer leaves.
    if (ui::Image* img = targetImage.get()) img->color = _hovered ? colorHover : (IsOn ? colorOn : colorOff);
}

void MyToggle::OnPointerClick(ui::PointerEventData&) { Toggle(); }
void MyToggle::OnPointerEnter(ui::PointerEventData&) {
    _hovered = true;
    ApplyColor();
}
void MyToggle::OnPointerExit(ui::PointerEventData&) {
    _hovered = false;
    ApplyColor();
}

// ---- ProgressBarAnimator

void ProgressBarAnimator::AnimateTo(float target) {
    if (!slider) slider = GetComponent<ui::Slider>();
    if (!slider) return;
    // Starts from the slider's present value, so a new target during a run continues from where
    // the bar is.
    from_ = slider->value();
    to_ = std::clamp(target, slider->minValue(), slider->maxValue());
    t_ = 0;
    animating_ = true;
}

void ProgressBarAnimator::Update() {
    if (!animating_) return;
    t_ += Time::deltaTime();
    // A duration of zero or less finishes on the first Update(). With 0.25 s, going from 0.4 to
    // 0.5, after 0.1 s k is 0.4 and the value 0.44.
    const float k = duration > 0 ? std::clamp(t_ / duration, 0.0f, 1.0f) : 1.0f;
    const float v = from_ + (to_ - from_) * k;
    if (k < 1) {
        onValueUpdating.Invoke(v);
    } else {
        // Cleared before the events, so that a listener can start the next animation without
        // having it cancelled here.
        animating_ = false;
        onValueUpdating.Invoke(to_);
        onValueStopped.Invoke(to_);
    }
}

// ---- SliderProgressBar

float SliderProgressBar::Value() const { return slider ? slider->value() : 0.0f; }
void SliderProgressBar::SetValue(float v) {
    if (slider) slider->setValue(v);
}

ui::TextBase* SliderProgressBar::ValueText() const {
    return valueText ? valueText->GetComponent<ui::TextBase>() : nullptr;
}

// From here on the caller owns the label: the flag is not cleared again, and UpdateValueText()
// leaves the text alone.
void SliderProgressBar::SetExternalValueText(const std::string& text) {
    _externalLabel = true;
    if (ui::TextBase* t = ValueText()) t->text = text;
}

// Steps from the slider's current value and stops at its end: 0.95 plus 0.1 animates to 1.0 on a
// slider that ends at 1.
void SliderProgressBar::IncreaseValue() {
    if (slider && progressBarManager)
        progressBarManager->AnimateTo(std::min(slider->value() + step, slider->maxValue()));
}
void SliderProgressBar::DecreaseValue() {
    if (slider && progressBarManager)
        progressBarManager->AnimateTo(std::max(slider->value() - step, slider->minValue()));
}

// The percentage is the position within the slider's range, the value is `v` itself to two
// decimals. On a range of 0 to 2, 0.456 gives 23 and 0.46. An empty range gives 0 % instead of
// dividing by zero.
void SliderProgressBar::CalculateValue(float v) {
    float fraction = 0;
    if (slider && slider->maxValue() != slider->minValue())
        fraction = std::clamp((v - slider->minValue()) / (slider->maxValue() - slider->minValue()), 0.0f, 1.0f);
    roundedPercentage = static_cast<float>(RoundHalfEven(static_cast<double>(fraction * 100.0f)));
    roundedValue = static_cast<float>(RoundHalfEven(static_cast<double>(v * 100.0f)) / 100.0);
}

// Prints the rounded fields and not its argument, so CalculateValue() must run first.
void SliderProgressBar::UpdateValueText(float) {
    if (_externalLabel) return;
    ui::TextBase* t = ValueText();
    if (!t) return;
    t->text = valuePresentedAs == ValuePresentedAs::Number ? ToString(roundedValue)
                                                           : ToString(roundedPercentage) + "%";
}

void SliderProgressBar::UpdateValue(float v) {
    if (slider) slider->setValue(v);
}

void SliderProgressBar::Start() {
    if (!slider) slider = GetComponent<ui::Slider>();
    if (!progressBarManager) progressBarManager = GetComponent<ProgressBarAnimator>();
    CalculateValue(Value());
    UpdateValueText(Value());
    if (ProgressBarAnimator* a = progressBarManager.get()) {
        // The animator reads its start value and limits from the slider, so both must use the same
        // one.
        if (!a->slider) a->slider = slider;
        a->onValueUpdating.AddListener([this](float v) { UpdateValue(v); });
        // Only the final value reaches the label, so the number does not flicker while the bar
        // moves.
        a->onValueStopped.AddListener([this](float v) {
            CalculateValue(v);
            UpdateValueText(v);
        });
    }
}

// ---- SliderReleaseEvent

void SliderReleaseEvent::Awake() { _slider = GetComponent<ui::Slider>(); }

void SliderReleaseEvent::OnPointerUp(ui::PointerEventData&) {
    if (_slider) onRelease.Invoke(_slider->value());
}
void SliderReleaseEvent::OnEndDrag(ui::PointerEventData&) {
    if (_slider) onRelease.Invoke(_slider->value());
}

}  // namespace museum
