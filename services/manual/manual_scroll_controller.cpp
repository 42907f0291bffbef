/*
 * Scrolls a scroll view at a steady speed for as long as a button is pressed. Start hooks
 * pointer-down and pointer-up on both buttons; a press starts a routine that moves the view a
 * little each frame, and a release stops it. Both buttons share one routine handle, so one scroll
 * runs at a time and the latest press wins. Disabling the component ends the scroll just as a
 * release does.
 */
#include "services/manual/manual_scroll_controller.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/controls.hpp"

namespace ZelM::Manual {

namespace Debug = engine::Debug;

void ManualScrollController::Start() {
    if (!targetScrollRect)
        Debug::LogWarning("[ManualScroll] targetScrollRect not assigned — scrolling inactive.", this);
    Wire(scrollUpButton.get(), +1, "UP");
    Wire(scrollDownButton.get(), -1, "DOWN");
}

void ManualScrollController::Wire(engine::ui::Button* button, int direction, const char* label) {
    if (!button) {
        Debug::LogWarning(std::string("[ManualScroll] scroll") + label + "Button not assigned.", this);
        return;
    }
    auto* trigger = button->GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = button->gameObject()->AddComponent<engine::ui::EventTrigger>();
    // The listener keeps label as a bare pointer, so the text passed in must outlive the button,
    // as the literals in Start do.
    trigger->Add(engine::ui::EventTriggerType::PointerDown)
        .callback.AddListener([this, direction, label](engine::ui::BaseEventData&) { HoldStart(direction, label); });
    trigger->Add(engine::ui::EventTriggerType::PointerUp)
        .callback.AddListener([this](engine::ui::BaseEventData&) { StopScroll(); });
}

void ManualScrollController::HoldStart(int direction, const char* label) {
    Debug::Log(std::string("[ManualScroll] hold start — scrolling ") + label, this);
    // Pressing one button while the other is held replaces the running routine; without this stop,
    // two routines would move the view at once.
    if (_activeRoutine.running()) StopRoutine(_activeRoutine);
    _activeRoutine.reset();
    if (targetScrollRect) _activeRoutine = StartRoutine(ScrollWhileHeld(direction));
}

engine::Routine ManualScrollController::ScrollWhileHeld(int direction) {
    for (;;) {
        engine::ui::ScrollRect* s = targetScrollRect.get();
        if (!s) co_return;
        engine::ui::RectTransform* content = s->content.get();
        engine::ui::RectTransform* view = s->viewRect();
        // Height of the content that does not fit the view. At zero or below there is nothing to
        // scroll, and the test that follows also keeps the division sound.
        float h = content && view ? content->rect().height - view->rect().height : 0.0f;
        if (h > 0) {
            // Converts pixels to the 0 to 1 scroll range: 3 lines of 30 px are 90 px per second,
            // which over h = 900 is 0.1 per second, or 0.002 in a 0.02 s frame.
            float step = linesPerSecond * lineHeightPx / h * static_cast<float>(direction) * engine::Time::deltaTime();
            s->setVerticalNormalizedPosition(std::clamp(s->verticalNormalizedPosition() + step, 0.0f, 1.0f));
        }
        co_await engine::NextFrame();
    }
}

void ManualScrollController::StopScroll() {
    // A release after OnDisable, or a press that had no target, ends here without a log line.
    if (!_activeRoutine.running()) return;
    StopRoutine(_activeRoutine);
    _activeRoutine.reset();
    engine::ui::ScrollRect* s = targetScrollRect.get();
    std::string pos = s ? engine::Format("{0:F3}", s->verticalNormalizedPosition()) : std::string();
    Debug::Log("[ManualScroll] hold end — position " + pos, this);
}

void ManualScrollController::OnDisable() { StopScroll(); }

}  // namespace ZelM::Manual
