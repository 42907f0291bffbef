// The panel widgets: the on/off switch, the progress-bar slider, and tooltips.
#include "support/menu_fixture.hpp"

#include "engine/base/format.hpp"

namespace paneltest {
namespace {

// SetOn takes the new state and whether to tell the listeners. Label, colour and log line follow
// the state either way; the second argument decides about the listeners alone.
TEST_F(MenuTest, MyToggleNotifiesOnlyWhenAskedAndShowsHover) {
    MyToggle* t = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* go = ui::CreateUIObject("Loop");
                     t = go->AddComponent<MyToggle>();
                     t->targetImage = go->AddComponent<ui::Image>();
                     t->targetText = ui::CreateUIObject("Label", go->transform())->AddComponent<ui::Text>();
                 }}});
    loop.step();
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    LogCapture log;
    t->SetOn(true, false);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(t->targetText->text, "ON");
    EXPECT_EQ(t->targetImage->color, t->colorOn);
    EXPECT_TRUE(log.contains("[MyToggle:Loop] → ON"));
    // The switch is already on, yet the listener hears true again: notifying depends on the
    // argument and not on a change of state.
    t->SetOn(true, true);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the same state still notifies";
    t->Toggle();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(t->targetText->text, "OFF");

    ui::PointerEventData e(nullptr);
    t->OnPointerEnter(e);
    EXPECT_EQ(t->targetImage->color, t->colorHover);
    // The state changes under the pointer, so the image keeps the hover colour. The colour for the
    // new state appears when the pointer leaves.
    t->SetOn(true, false);
    EXPECT_EQ(t->targetImage->color, t->colorHover) << "hover wins over the state";
    t->OnPointerExit(e);
    EXPECT_EQ(t->targetImage->color, t->colorOn);
}

TEST_F(MenuTest, SliderProgressBarRoundsAndKeepsAnExternalLabel) {
    SliderProgressBar* bar = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* go = ui::CreateUIObject("Bar");
                     // The object stays inactive while its parts are put together, so the bar
                     // becomes active with its slider and label already set.
                     go->SetActive(false);
                     auto* s = go->AddComponent<ui::Slider>();
                     s->setMaxValue(2);
                     // With a maximum of 2, the value 0.5 is a quarter of the range, hence the 25%
                     // below.
                     s->SetValueWithoutNotify(0.5f);
                     go->AddComponent<ProgressBarAnimator>();
                     bar = go->AddComponent<SliderProgressBar>();
                     bar->slider = s;
                     GameObject* label = ui::CreateUIObject("Value", go->transform());
                     label->AddComponent<ui::Text>();
                     bar->valueText = label;
                     go->SetActive(true);
                 }}});
    loop.step();
    EXPECT_EQ(bar->ValueText()->text, "25%");
    bar->CalculateValue(0.125f);
    // 0.125 is exact in binary and goes to the even 0.12, which is 6 percent of the maximum 2.
    EXPECT_FLOAT_EQ(bar->roundedValue, 0.12f) << "half to even";
    EXPECT_FLOAT_EQ(bar->roundedPercentage, 6);

    // The change is animated, so the value is read after half a second of frames. It goes from 0.5
    // to 0.6, which shows that CalculateValue left the slider alone.
    bar->IncreaseValue();
    loop.runFor(0.5);
    EXPECT_FLOAT_EQ(bar->Value(), 0.6f);
    EXPECT_EQ(bar->ValueText()->text, "30%");

    bar->valuePresentedAs = SliderProgressBar::ValuePresentedAs::Number;
    // In Number mode a text set from outside stays: the value drops to 0.5 and the label is not
    // rewritten.
    bar->SetExternalValueText("six tenths");
    bar->DecreaseValue();
    loop.runFor(0.5);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(bar->ValueText()->text, "six tenths");
}

TEST_F(MenuTest, TooltipFollowsItsTriggerAndKeepsItsPlaceWithoutOne) {
    Start(0, {"0Main"}, false);
    TooltipDisplay* tip = TooltipDisplay::Instance;
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->tooltipBalloon->activeSelf());
    GameObject* close = menu.titleBar->btnClose->gameObject();
    ScriptedInput::MouseMove(ScreenCenter(close));
    loop.step(2);
    EXPECT_TRUE(tip->tooltipBalloon->activeSelf());
    EXPECT_EQ(tip->tooltipText->text, "Close the menu");
    EXPECT_LT(glm::length(tip->tooltipBalloon->transform()->position() - close->transform()->position()), 1e-4f);
    // One above the menu's canvas, so the tooltip's text is drawn over the menu.
    EXPECT_EQ(tip->textSortingOrder(), menu.canvas->sortingOrder + 1);
    const Vector3 at = tip->tooltipBalloon->transform()->position();
    // With no trigger there is nothing to move to, so the text changes and the balloon stays
    // exactly where it was.
    TooltipDisplay::Show("Elsewhere", nullptr);
    EXPECT_EQ(tip->tooltipText->text, "Elsewhere");
    EXPECT_EQ(tip->tooltipBalloon->transform()->position(), at);
    // Leaving the button hides the balloon, even though its last text came from code.
    ScriptedInput::MouseMove({640, 700});
    loop.step(2);
    EXPECT_FALSE(tip->tooltipBalloon->activeSelf());
}

}  // namespace
}  // namespace paneltest
