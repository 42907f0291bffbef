/*
 * Keeps the scroll target, the two buttons and the speed together with the handle of the running
 * routine, which is what IsScrolling reports on.
 */
#pragma once
// Up and down buttons that scroll the manual while they are held.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

namespace ZelM::Manual {

class ManualScrollController : public engine::Component {
public:
    engine::Ref<engine::ui::ScrollRect> targetScrollRect;
    // The buttons must be set before Start, which wires them once; targetScrollRect is read again
    // at each press and frame.
    engine::Ref<engine::ui::Button> scrollUpButton;
    engine::Ref<engine::ui::Button> scrollDownButton;
    // Speed in lines, so the pixel speed is this times lineHeightPx and does not depend on the
    // manual's length.
    float linesPerSecond = 3;
    float lineHeightPx = 30;

    void StopScroll();
    bool IsScrolling() const { return _activeRoutine.running(); }

    void Start() override;
    void OnDisable() override;

private:
    void Wire(engine::ui::Button* button, int direction, const char* label);
    void HoldStart(int direction, const char* label);
    engine::Routine ScrollWhileHeld(int direction);
    engine::RoutineHandle _activeRoutine;
};

}  // namespace ZelM::Manual
