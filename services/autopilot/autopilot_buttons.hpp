#pragma once
// Panel controls of the autopilot: the rate buttons and the rate label (the shared rate
// of AutopilotManager), and the redundancy buttons (the limit of a room's panel, through
// IRedundancyTarget). The button of the value in force is highlighted; the controls
// follow changes made elsewhere.
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/redundancy_target.hpp"

namespace museum {

class RateButtonGroup : public engine::Component {
public:
    using AutopilotRate = AutopilotManager::AutopilotRate;

    engine::Ref<engine::ui::Button> btnOncePerLoop;
    engine::Ref<engine::ui::Button> btnOncePerBar;
    engine::Ref<engine::ui::Button> btnThreePerLoop;
    engine::Ref<engine::ui::Button> btnTwicePerBar;
    engine::Color colorActive{0.2f, 0.6f, 1.0f, 1.0f};
    engine::Color colorInactive{0.7f, 0.7f, 0.7f, 1.0f};

    // Makes `r` the shared rate (stored in the settings file; every group hears of it).
    void Set(AutopilotRate r);
    // Highlights the button of `rate`; none for a value outside the four.
    void Refresh(AutopilotRate rate);
    // The button's image takes the active or inactive colour (nothing without one).
    void SetButtonColor(engine::ui::Button* button, bool active);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<AutopilotManager> _manager;
};

class RateDisplay : public engine::Component {
public:
    using AutopilotRate = AutopilotManager::AutopilotRate;

    engine::Ref<engine::ui::TextBase> txtRate;

    void UpdateDisplay(AutopilotRate r);
    // "1/loop", "1/bar", "2/bar", "3/loop"; "?" for any other value.
    static std::string ToLabel(AutopilotRate r);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<AutopilotManager> _manager;
};

class RedundancyFilterButtonGroup : public engine::Component {
public:
    // The limit used when none is set.
    static constexpr int k_NoLimit = 4;

    // Button i selects the limit i.
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    // The room's panel; must implement IRedundancyTarget.
    engine::Ref<engine::Component> target;
    engine::Color colorActive{0.2f, 0.6f, 1.0f, 1.0f};
    engine::Color colorInactive{0.4f, 0.4f, 0.4f, 1.0f};

    void SetValue(int value);
    void RefreshHighlight();
    IRedundancyTarget* Target() const { return _target.get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<IRedundancyTarget> _target;
};

}  // namespace museum
