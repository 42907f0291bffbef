// Scroll views, text fields, dropdowns and event triggers, driven by the mouse and keys.
#include "ui_fixture.hpp"

#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_rect.hpp"

using namespace uitest;

namespace {
// A card that handles its own clicks and hands drags on to the view above it.
class ForwardingCard : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Set by the scene setup before a pointer event can arrive; the three handlers call through it
    // unchecked.
    Ref<ScrollRect> view;
    // Begin, drag and end are all forwarded, since the view needs the whole gesture; the event
    // goes on unchanged, with the pointer's own position in it.
    void OnBeginDrag(PointerEventData& e) override { view->OnBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { view->OnDrag(e); }
    void OnEndDrag(PointerEventData& e) override { view->OnEndDrag(e); }
};
}  // namespace

// The content is 400 high in a view of 100, so it has 300 units of travel. Position 1 is the top
// (content at y 0), 0 is the bottom (y 300) and 0.5 is halfway (y 150).
TEST_F(UiTest, ScrollViewMovesByPositionWheelAndDrag) {
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    GameObject* card = nullptr;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        GameObject* v = Child("Scroll View", p.canvas->transform(), {200, 100});
        v->AddComponent<ui::Image>();
        v->AddComponent<RectMask2D>();
        GameObject* c = Child("Content", v->transform(), {0, 400});
        content = RectTransform::Of(c);
        // Anchored along the view's top edge and stretched over its width, so the 0 in its size
        // adds nothing to the width and only the height of 400 counts.
        content->setAnchors({0, 1}, {1, 1});
        // With the pivot on its top edge the content's anchored y is the distance scrolled, which
        // the checks below read directly.
        content->setPivot({0.5f, 1});
        content->setAnchoredPosition({0, 0});
        view = v->AddComponent<ScrollRect>();
        view->content = content;
        view->horizontal = false;
        view->movementType = ScrollRect::MovementType::Clamped;
        // Without inertia the content stays where the mouse leaves it, so the distance can be
        // checked after the release.
        view->inertia = false;
        card = Child("Card", c->transform(), {180, 50}, {0, -30});
        // The card's position now counts from the content's top: 30 down, inside the view at the
        // start, and 270 above the view's top edge once the content has moved up by 300.
        RectTransform::Of(card)->setAnchors({0.5f, 1}, {0.5f, 1});
        card->AddComponent<ui::Image>();
        card->AddComponent<ForwardingCard>()->view = view;
    });
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1) << "starts at the top";
    view->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
    view->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
    // Back to the top, so that the wheel and the drag below both count from y 0.
    view->setVerticalNormalizedPosition(1);

    // The wheel: down shows what is below, and the view stops at the top.
    Vector2 at = ScreenCenter(view->gameObject());
    // The pointer is over the view for a frame before the wheel turns.
    ScriptedInput::MouseMove(at);
    loop.step();
    ScriptedInput::Scroll(-2);
    loop.step();
    // Two notches down move the content up by two sensitivities; this holds as long as that stays
    // within the 300 units of travel.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2 * view->scrollSensitivity);
    // Ten notches up from two down would leave the content eight sensitivities above its start;
    // the clamp holds it at 0.
    ScriptedInput::Scroll(10);
    loop.step();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    // A drag that starts on a card moves the content through the card's forwarding.
    std::vector<Vector2> values;
    // Added only now, so that the list holds the drag's positions and none from the moves above.
    view->onValueChanged.AddListener([&](Vector2 v) { values.push_back(v); });
    Vector2 onCard = ScreenCenter(card);
    ScriptedInput::MouseMove(onCard);
    loop.step();
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    // The drag begins once past the threshold, and moves the content from there: 60
    // canvas units (0.6 m on the world panel) up.
    Vector3 up = Camera::main()->WorldToScreenPoint(card->transform()->position() + Vector3(0, 0.6f, 0));
    // These 15 pixels only carry the pointer past the threshold; the content is not meant to move
    // for them.
    ScriptedInput::MouseMove(onCard + Vector2(0, 15));
    loop.step();
    // The same 15 pixels are added to the goal, so the way from the drag's beginning to here is
    // exactly the projected 0.6 m, or 60 units.
    ScriptedInput::MouseMove({up.x, up.y + 15});
    loop.step();
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_NEAR(content->anchoredPosition().y, 60, 0.5f);
    EXPECT_FALSE(view->dragging());
    ASSERT_FALSE(values.empty());
    // Moving 60 of the 300 units down from the top leaves 1 - 0.2 = 0.8.
    EXPECT_NEAR(values.back().y, 1 - 60.0f / 300.0f, 1e-3f);

    // Scrolled out of the view, the card takes no rays (the mask clips it).
    view->setVerticalNormalizedPosition(0);
    // The event is made by hand with only its position filled in, and the rays are cast directly,
    // without a step of the loop.
    PointerEventData data(EventSystem::current());
    data.position = ScreenCenter(card);
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(data, hits);
    // Other objects may be hit at that point; only the card must be missing from the list.
    for (auto& h : hits) EXPECT_NE(h.gameObject.get(), card);
}

TEST_F(UiTest, InputFieldTakesTypedTextAndSubmits) {
    InputField* field = nullptr;
    RichText* shown = nullptr;
    ui::Image* hint = nullptr;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        GameObject* f = Child("URL Bar", p.canvas->transform(), {300, 30});
        f->AddComponent<ui::Image>();
        shown = Child("Text", f->transform(), {280, 30})->AddComponent<RichText>();
        hint = Child("Placeholder", f->transform(), {280, 30})->AddComponent<ui::Image>();
        // The hint and the text lie over the field's own image, so neither may take the click
        // meant for the field.
        hint->raycastTarget = false;
        shown->raycastTarget = false;
        field = f->AddComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = hint;
        // The typed text is longer than this. Its first eight characters take ten bytes in UTF-8,
        // and a cut at eight bytes would already end after the "w".
        field->characterLimit = 8;
    });
    std::vector<std::string> submitted, ended;
    field->onSubmit.AddListener([&](std::string s) { submitted.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    EXPECT_TRUE(hint->enabled());

    ClickAt(ScreenCenter(field->gameObject()));
    ASSERT_TRUE(field->isFocused());
    ScriptedInput::TypeText("héllo wörld");
    loop.step();
    EXPECT_EQ(field->text(), "héllo wö") << "eight characters, not bytes";
    EXPECT_EQ(shown->text, field->text());
    EXPECT_FALSE(hint->enabled());
    // One press takes away the whole "ö", both of its bytes, and leaves "héllo w".
    ScriptedInput::KeyDown(Key::Backspace);
    loop.step();
    ScriptedInput::KeyUp(Key::Backspace);
    ScriptedInput::KeyDown(Key::Enter);
    loop.step();
    ScriptedInput::KeyUp(Key::Enter);
    loop.step();
    // Whole lists are compared, so a second submit or a second end of the same edit would fail
    // here too.
    EXPECT_EQ(submitted, std::vector<std::string>{"héllo w"});
    EXPECT_EQ(ended, std::vector<std::string>{"héllo w"});
    EXPECT_FALSE(field->isFocused());

    // Escape gives the edit up.
    ClickAt(ScreenCenter(field->gameObject()));
    // The field holds seven characters, so the limit leaves room for this one; it is Escape, not
    // the limit, that keeps it out.
    ScriptedInput::TypeText("!");
    loop.step();
    ScriptedInput::KeyDown(Key::Escape);
    loop.step();
    EXPECT_EQ(field->text(), "héllo w");
    // Still the one submit from Enter: giving up restores the text without submitting it.
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(UiTest, DropdownListChoosesAnOption) {
    Dropdown* dd = nullptr;
    Text* caption = nullptr;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        GameObject* d = Child("Dropdown", p.canvas->transform(), {160, 30}, {0, 100});
        d->AddComponent<ui::Image>();
        caption = Child("Label", d->transform(), {150, 30})->AddComponent<Text>();
        dd = d->AddComponent<Dropdown>();
        // Set before the options are added; the caption then shows the first of them without a
        // choice being made.
        dd->captionText = caption;
        dd->AddOptions({"Cube", "Ring", "Spiral"});
    });
    EXPECT_EQ(caption->text, "Cube");
    std::vector<int> got;
    dd->onValueChanged.AddListener([&](int v) { got.push_back(v); });
    ClickAt(ScreenCenter(dd->gameObject()));
    ASSERT_TRUE(dd->IsExpanded());
    // An item's name is built from its index and its text. The list is asked for only after the
    // check that it is open.
    GameObject* ring = dd->list()->transform()->Find("Item 1: Ring")->gameObject();
    ClickAt(ScreenCenter(ring));
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_EQ(caption->text, "Ring");
    EXPECT_FALSE(dd->IsExpanded());
    // With three options the highest index is 2, so 7 becomes 2, and the listener's list stays at
    // the one choice made by the click.
    dd->SetValueWithoutNotify(7);
    EXPECT_EQ(dd->value(), 2) << "held within the options";
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(UiTest, EventTriggerEntriesRunOnPressAndRelease) {
    EventTrigger* trigger = nullptr;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        GameObject* b = Child("ScrollUp", p.canvas->transform(), {40, 40});
        b->AddComponent<ui::Image>();
        trigger = b->AddComponent<EventTrigger>();
    });
    std::vector<std::string> log;
    // Each Add gives back its entry, and the listener goes on that entry's callback.
    trigger->Add(EventTriggerType::PointerDown).callback.AddListener([&](BaseEventData&) { log.push_back("down"); });
    trigger->Add(EventTriggerType::PointerUp).callback.AddListener([&](BaseEventData&) { log.push_back("up"); });
    ClickAt(ScreenCenter(trigger->gameObject()));
    // One click gives exactly one press and one release, in this order.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}
