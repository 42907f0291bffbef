// Controls driven from code: slider values and ranges, toggles, button listeners.
#include "ui_fixture.hpp"

#include "engine/core/engine.hpp"

using namespace uitest;

namespace {
class Target : public Component {
public:
    int calls = 0;
    float last = 0;
    void OnClicked() { ++calls; }
    void OnValue(float v) {
        ++calls;
        last = v;
    }
};
}  // namespace

TEST_F(UiTest, SliderNotifiesOnChangesFromCodeAndRange) {
    Slider* s = nullptr;
    Start([&](Scene&) { s = CreateUIObject("Slider")->AddComponent<Slider>(); });
    std::vector<float> got;
    s->onValueChanged.AddListener([&](float v) { got.push_back(v); });
    s->setMinValue(0);
    s->setMaxValue(10);
    EXPECT_TRUE(got.empty()) << "a range that holds the value changes nothing";

    s->setValue(7);
    s->setValue(7);
    EXPECT_EQ(got, std::vector<float>{7}) << "once per change";
    s->SetValueWithoutNotify(3);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(s->value(), 3);

    // Out of range: clamped, and the clamped value is what listeners hear.
    s->setValue(12);
    EXPECT_FLOAT_EQ(got.back(), 10);
    // A smaller maximum that clamps the value notifies; one that does not, does not.
    s->setMaxValue(4);
    EXPECT_FLOAT_EQ(s->value(), 4);
    EXPECT_FLOAT_EQ(got.back(), 4);
    std::size_t n = got.size();
    s->setMaxValue(6);
    EXPECT_EQ(got.size(), n);
    s->setMinValue(5);
    EXPECT_FLOAT_EQ(got.back(), 5);

    // Whole numbers round values set later and the one held now.
    s->setMinValue(0);
    s->SetValueWithoutNotify(2.4f);
    s->setWholeNumbers(true);
    EXPECT_FLOAT_EQ(s->value(), 2);
    s->setValue(3.6f);
    EXPECT_FLOAT_EQ(got.back(), 4);
    EXPECT_NEAR(s->normalizedValue(), 4.0f / 6.0f, 1e-6f);
    s->setNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s->value(), 3);
}

TEST_F(UiTest, PersistentListenersSurviveRemoveAllAndCopies) {
    GameObject* root = nullptr;
    Button* button = nullptr;
    Target* target = nullptr;
    Start([&](Scene&) {
        root = CreateUIObject("Panel");
        target = root->AddComponent<Target>();
        button = Child("Button", root->transform(), {10, 10})->AddComponent<Button>();
        button->onClick.AddPersistentListener(target, "OnClicked", &Target::OnClicked);
    });
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });
    button->Press();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(runtime, 1);

    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(target->calls, 2) << "remove-all leaves the scene's listeners";
    EXPECT_EQ(runtime, 1);
    ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(button->onClick.GetPersistentTarget(0), target);
    EXPECT_EQ(button->onClick.GetPersistentMethodName(0), "OnClicked");

    // A copy of the panel calls its own copy of the target, and has no run-time listeners.
    button->onClick.AddListener([&] { ++runtime; });
    GameObject* copy = Instantiate(root);
    auto* copyButton = copy->transform()->Find("Button")->gameObject()->GetComponent<Button>();
    auto* copyTarget = copy->GetComponent<Target>();
    EXPECT_EQ(copyButton->onClick.GetPersistentTarget(0), copyTarget);
    EXPECT_EQ(copyButton->onClick.runtimeListenerCount(), 0u);
    copyButton->Press();
    EXPECT_EQ(copyTarget->calls, 3) << "fields are copied";
    EXPECT_EQ(target->calls, 2);
    EXPECT_EQ(runtime, 1);

    // An entry with no target set calls nothing, and a destroyed target reads as none.
    UIEvent<float> ev;
    ev.AddPersistentListener(nullptr, "", nullptr);
    ev.AddPersistentListener(target, "OnValue", &Target::OnValue);
    EXPECT_EQ(ev.GetPersistentEventCount(), 2);
    EXPECT_TRUE(ev.HasPersistentTarget());
    ev.Invoke(0.5f);
    EXPECT_FLOAT_EQ(target->last, 0.5f);
    DestroyImmediate(root);
    EXPECT_FALSE(ev.HasPersistentTarget());
    ev.Invoke(1.0f);   // nothing left to call
}

TEST_F(UiTest, ToggleSetsWithAndWithoutNotify) {
    Toggle* t = nullptr;
    ui::Image* check = nullptr;
    Start([&](Scene&) {
        GameObject* go = CreateUIObject("Toggle");
        check = Child("Checkmark", go->transform(), {10, 10})->AddComponent<ui::Image>();
        t = go->AddComponent<Toggle>();
        t->graphic = check;
    });
    std::vector<bool> got;
    t->onValueChanged.AddListener([&](bool on) { got.push_back(on); });
    EXPECT_TRUE(t->isOn());
    t->setIsOn(false);
    t->setIsOn(false);
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(check->drawnColor().a, 0.0f);
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(check->drawnColor().a, 1.0f);
    PointerEventData click(EventSystem::current());
    t->OnPointerClick(click);
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
}
