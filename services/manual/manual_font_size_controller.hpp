#pragma once
// Larger and smaller buttons for the manual's text. The size is a stored preference
// shared by every scene's manual.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace ZelM::Manual {

class ManualFontSizeController : public engine::Component {
public:
    engine::Ref<engine::ui::TextBase> targetText;
    engine::Ref<engine::ui::Button> increaseButton;
    engine::Ref<engine::ui::Button> decreaseButton;
    float minFontSize = 10;
    float maxFontSize = 36;
    float fontSizeStep = 2;
    std::string preferenceKey = "ZelmManualFontSize";

    void Increase();
    void Decrease();
    // Sets the size, stores it at once and logs the action ("load", "increase", "decrease").
    void Apply(float size, const std::string& action);
    void RefreshButtonState();
    // Back to the top of the text once the new size is laid out (next frame).
    void ScrollToTop();

    void Start() override;

private:
    engine::Routine ScrollToTopNextFrame();
    engine::Ref<engine::ui::ScrollRect> _scrollRect;
};

}  // namespace ZelM::Manual
