/*
 * Lays out the rate controls on the page and wires them into two components on the host, one for
 * choosing the rate and one for showing it.
 */
#include "services/autopilot/rate_row.hpp"

#include "frame/panels/panel_kit.hpp"

namespace museum {

RateButtonGroup* PlaceRateRow(engine::GameObject* host, engine::Transform* page, float x, float y) {
    using panelkit::Label;
    using panelkit::MakeButton;
    Label("Rate Caption", page, x, y, 100, 40, "Rate", 20);
    auto* rate = host->AddComponent<RateButtonGroup>();
    rate->colorInactive = engine::Color(0.4f, 0.4f, 0.4f, 1);
    // Each button is 110 wide and starts 120 after the last, leaving gaps of 10. A height of 34
    // offset by 3 centres it in the 40-unit row.
    rate->btnOncePerLoop = MakeButton("RateOncePerLoop", page, x + 100, y + 3, 110, 34, "1/loop", 18);
    rate->btnOncePerBar = MakeButton("RateOncePerBar", page, x + 220, y + 3, 110, 34, "1/bar", 18);
    rate->btnTwicePerBar = MakeButton("RateTwicePerBar", page, x + 340, y + 3, 110, 34, "2/bar", 18);
    rate->btnThreePerLoop = MakeButton("RateThreePerLoop", page, x + 460, y + 3, 110, 34, "3/loop", 18);
    Label("RateNow Caption", page, x + 590, y, 80, 40, "now", 18);
    // The text starts empty because RateDisplay writes the rate into it through txtRate.
    host->AddComponent<RateDisplay>()->txtRate = Label("RateNow", page, x + 670, y, 120, 40, "", 20);
    return rate;
}

}  // namespace museum
