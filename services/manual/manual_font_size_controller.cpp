/*
 * Changes the manual's font size in steps and keeps it as a preference. Start takes the stored
 * size, or the text's own when there is none, and wires the buttons. Start, Increase and Decrease
 * all go through Apply, which sets the size, saves it and updates which buttons can be pressed.
 * The current size lives in the text component itself, so each step starts from what is on screen.
 */
#include "services/manual/manual_font_size_controller.hpp"

#include <algorithm>

#include "engine/base/data_folder.hpp"
#include "engine/base/format.hpp"
#include "engine/base/prefs.hpp"
#include "engine/core/log.hpp"

namespace ZelM::Manual {

namespace Debug = engine::Debug;

void ManualFontSizeController::Start() {
    _scrollRect = GetComponentInParent<engine::ui::ScrollRect>();
    if (engine::ui::TextBase* text = targetText.get()) {
        float stored = engine::Prefs::GetFloat(preferenceKey, -1.0f);
        // The default of -1 means that nothing is stored. A stored 40 is brought down to 36 with
        // the default limits, while the text's own size is taken unclamped.
        float size = stored > 0 ? std::clamp(stored, minFontSize, maxFontSize) : text->fontSize;
        // Apply also saves, so the first start stores the text's own size, and other manuals using
        // the same key then open with it.
        Apply(size, "load");
    } else {
        Debug::LogWarning("[ManualFontSize] targetText not assigned — font size control inactive.", this);
    }
    if (engine::ui::Button* b = increaseButton.get()) b->onClick.AddListener([this] { Increase(); });
    else Debug::LogWarning("[ManualFontSize] increaseButton not assigned.", this);
    if (engine::ui::Button* b = decreaseButton.get()) b->onClick.AddListener([this] { Decrease(); });
    else Debug::LogWarning("[ManualFontSize] decreaseButton not assigned.", this);
    RefreshButtonState();
}

void ManualFontSizeController::Increase() {
    engine::ui::TextBase* text = targetText.get();
    if (!text) return;
    // The last step may be shorter: from 35 a step of 2 stops at 36.
    Apply(std::min(text->fontSize + fontSizeStep, maxFontSize), "increase");
    ScrollToTop();
}

void ManualFontSizeController::Decrease() {
    engine::ui::TextBase* text = targetText.get();
    if (!text) return;
    Apply(std::max(text->fontSize - fontSizeStep, minFontSize), "decrease");
    ScrollToTop();
}

void ManualFontSizeController::Apply(float size, const std::string& action) {
    engine::ui::TextBase* text = targetText.get();
    if (!text) return;
    text->fontSize = size;
    engine::Prefs::SetFloat(preferenceKey, size);
    std::string error;
    // FirstFailure is asked only after a failed save, and both must hold for a warning. The new
    // size stays on the text either way.
    if (!engine::Prefs::Save(&error) && engine::DataFolder::FirstFailure(engine::Prefs::filePath()))
        Debug::LogWarning("[ManualFontSize] could not store the size: " + error, this);
    Debug::Log(engine::Format("[ManualFontSize] {0} → {1}", action, size), this);
    RefreshButtonState();
}

void ManualFontSizeController::RefreshButtonState() {
    engine::ui::TextBase* text = targetText.get();
    if (!text) return;
    // At a limit the matching button is disabled, so at 36 only the smaller one can be pressed.
    if (engine::ui::Button* b = increaseButton.get()) b->setInteractable(text->fontSize < maxFontSize);
    if (engine::ui::Button* b = decreaseButton.get()) b->setInteractable(text->fontSize > minFontSize);
}

void ManualFontSizeController::ScrollToTop() {
    if (_scrollRect) StartRoutine(ScrollToTopNextFrame());
}

engine::Routine ManualFontSizeController::ScrollToTopNextFrame() {
    co_await engine::NextFrame();
    // The reference is read again after the wait, as the scroll view may have been destroyed in
    // between.
    if (engine::ui::ScrollRect* s = _scrollRect.get()) s->setVerticalNormalizedPosition(1.0f);
}

}  // namespace ZelM::Manual
