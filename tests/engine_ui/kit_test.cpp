// The panel kit: cards, tabs, the progress-bar animator, pagination, the keyboard, pointers.
#include "engine/ui/kit/kit_input.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "ui_fixture.hpp"

using namespace uitest;
using namespace engine::ui::kit;

// Cards go in by name and come back through cards() and items(), which share one index: items()[1]
// is the object showing cards()[1]. The middle card is the one used, so a list that fell back to
// its first or last entry would fail.
TEST_F(UiTest, CardListKeepsCardsInOrderAndSelectsTheClickedOne) {
    CardList* list = nullptr;
    std::vector<std::string> events;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        GameObject* content = Child("Content", p.canvas->transform(), {400, 300});
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        group->childForceExpandHeight = false;
        group->childControlHeight = false;
        list = content->AddComponent<CardList>();
    });
    // The listener reads selectedCard() while the event is running, so the list has to set its
    // selection before it raises the click; otherwise this would dereference null.
    list->onCardClicked.AddListener([&] { events.push_back("click:" + list->selectedCard()->title); });
    list->onCardEnter.AddListener([&] { events.push_back("enter"); });
    for (const char* t : {"Aurora", "Borealis", "Corona"}) list->AddCard(t, "", std::string(t) + " in 360", nullptr);
    // A frame has to pass before any card is pointed at, so that the layout group has placed them
    // and ScreenCenter gives their final positions.
    loop.step();
    ASSERT_EQ(list->cards().size(), 3u);
    std::vector<std::string> titles;
    for (auto& c : list->cards()) titles.push_back(c->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Aurora", "Borealis", "Corona"}));
    EXPECT_EQ(list->selectedCard(), nullptr);
    EXPECT_EQ(list->items()[1]->descriptionText->text, "Borealis in 360");

    ScriptedInput::MouseMove(ScreenCenter(list->items()[1]->gameObject()));
    loop.step();
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), list->items()[1]->gameObject())
        << "entering a card selects its object";
    // The pointer already rests on this card, so the click adds no second "enter" to the events
    // expected below.
    ClickAt(ScreenCenter(list->items()[1]->gameObject()));
    EXPECT_EQ(list->selectedCard(), list->cards()[1]);
    EXPECT_EQ(list->IndexOf(list->selectedCard()), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "click:Borealis"}));

    // Removing all leaves nothing selected; copies of a template carry its card item.
    list->RemoveAllCards();
    loop.step();
    EXPECT_TRUE(list->cards().empty());
    EXPECT_EQ(list->selectedCard(), nullptr);
    EXPECT_EQ(list->transform()->childCount(), 0);
    // The template is itself a child of the list, so it can only be made after the check that no
    // children are left.
    GameObject* tpl = Child("Movie Card", list->transform(), {300, 60});
    auto* tplItem = tpl->AddComponent<CardItem>();
    tplItem->titleText = Child("Name", tpl->transform(), {300, 30})->AddComponent<Text>();
    list->cardTemplate = tpl;
    CardItem* made = list->AddCard("Delta", "sub", "", nullptr);
    EXPECT_NE(made->gameObject(), tpl);
    EXPECT_FALSE(tpl->activeSelf()) << "the template is hidden";
    EXPECT_EQ(made->titleText->text, "Delta");
    EXPECT_NE(made->titleText.get(), tplItem->titleText.get()) << "the copy's own label";
}

// Runs on its own loop with a fixed step of 1/60 s, so that durations turn into known frame
// counts.
TEST(Kit, ProgressBarAnimatorRaisesEventsAtEachStep) {
    TestLoop loop(1.0f / 60);
    ProgressBarAnimator* bar = nullptr;
    loop.start({{"S", [&](Scene&) { bar = GameObject::Create("Bar")->AddComponent<ProgressBarAnimator>(); }}});
    std::vector<float> updates, stops;
    bar->onValueUpdating.AddListener([&](float v) { updates.push_back(v); });
    bar->onValueStopped.AddListener([&](float v) { stops.push_back(v); });
    bar->duration = 0.1f;
    // Setting the value directly must not raise an update: the first one recorded has to be above
    // 0.2, so it can only come from the animated step.
    bar->setValue(0.2f);
    bar->IncreaseValue(0.3f);
    // A run of 0.1 s takes about 6 frames at 1/60 s; 12 leave time for the stop event. The bounds
    // of 5 to 8 below allow for a frame more or less at either end.
    loop.step(12);
    // One update a frame, rising to the target, then one stop with it.
    ASSERT_GE(updates.size(), 5u);
    ASSERT_LE(updates.size(), 8u);
    EXPECT_TRUE(std::is_sorted(updates.begin(), updates.end()));
    EXPECT_GT(updates.front(), 0.2f);
    EXPECT_FLOAT_EQ(updates.back(), 0.5f);
    EXPECT_EQ(stops, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);

    // Steps stay in range; a step during a run starts from where the run is going.
    updates.clear();
    stops.clear();
    // The first step heads from 0.5 to 0.9; the second adds to 0.9, giving 1.3, held at 1. Counted
    // from the current value it would end at 0.9. The single stop shows that the replaced run does
    // not report an end of its own.
    bar->IncreaseValue(0.4f);
    bar->IncreaseValue(0.4f);
    loop.step(12);
    EXPECT_EQ(stops, std::vector<float>{1.0f});
    bar->DecreaseValue(5);
    loop.step(12);
    EXPECT_FLOAT_EQ(stops.back(), 0.0f);

    // On a slider, the slider gives the value and the range.
    auto* slider = GameObject::Create("Slider")->AddComponent<Slider>();
    slider->setMaxValue(10);
    slider->setValue(4);
    bar->slider = slider;
    stops.clear();
    // 4 + 10 = 14 is held at the slider's maximum of 10, not at the 1 that limited the bar alone.
    bar->IncreaseValue(10);
    loop.step(12);
    EXPECT_EQ(stops, std::vector<float>{10.0f});
}

TEST_F(UiTest, TabItemsRaiseTheirSelectionAndShowTheirState) {
    std::vector<TabItem*> tabs;
    Start([&](Scene&) {
        for (const char* n : {"IntroTab", "HelpTab"}) {
            GameObject* go = Child(n, nullptr, {100, 40});
            auto* img = go->AddComponent<Image>();
            go->AddComponent<Button>()->targetGraphic = img;
            auto* tab = go->AddComponent<TabItem>();
            tab->background = img;
            tab->activeVisual = Child("Underline", go->transform(), {100, 4});
            tabs.push_back(tab);
        }
    });
    std::vector<std::string> picked;
    for (auto* t : tabs) t->onItemSelected.AddListener([&](TabItem* item) { picked.push_back(item->gameObject()->name()); });
    // One tab is pressed through the item and the other through its button's click event; both
    // routes must raise onItemSelected exactly once, passing the tab concerned.
    tabs[1]->Press();
    tabs[0]->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(picked, (std::vector<std::string>{"HelpTab", "IntroTab"}));
    tabs[0]->ActivateItem();
    tabs[1]->DeactivateItem();
    EXPECT_TRUE(tabs[0]->isActivated());
    EXPECT_EQ(tabs[0]->GetComponent<Image>()->color, tabs[0]->activeColor);
    EXPECT_EQ(tabs[1]->GetComponent<Image>()->color, tabs[1]->inactiveColor);
    EXPECT_TRUE(tabs[0]->activeVisual->activeSelf());
    EXPECT_FALSE(tabs[1]->activeVisual->activeSelf());
}

TEST_F(UiTest, PaginationShowsOnePageAndGuardsItsEnds) {
    Pagination* pages = nullptr;
    Button *prev = nullptr, *next = nullptr;
    Start([&](Scene&) {
        GameObject* panel = Child("Panel", nullptr, {300, 200});
        GameObject* contents = Child("Contents", panel->transform(), {300, 200});
        for (int i = 0; i < 3; ++i) Child("Page" + std::to_string(i), contents->transform(), {300, 200});
        prev = Child("Prev", panel->transform(), {40, 40})->AddComponent<Button>();
        next = Child("Next", panel->transform(), {40, 40})->AddComponent<Button>();
        pages = panel->AddComponent<Pagination>();
        // Each direct child of the target is one page, so the buttons and the label sit beside it
        // under the panel and are not counted.
        pages->target = contents->transform();
        pages->previousButton = prev;
        pages->nextButton = next;
        pages->pageLabel = Child("Label", panel->transform(), {80, 30})->AddComponent<Text>();
    });
    auto shown = [&] {
        // One digit per page in child order, so "001" means that only the third is shown.
        std::string s;
        for (Transform* t : pages->target->children()) s += t->gameObject()->activeSelf() ? "1" : "0";
        return s;
    };
    std::vector<int> changes;
    pages->onPageChanged.AddListener([&](int p) { changes.push_back(p); });
    EXPECT_EQ(shown(), "100");
    EXPECT_FALSE(prev->interactable()) << "no page before the first";
    next->Press();
    next->Press();
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(pages->pageLabel->text, "3 / 3");
    EXPECT_FALSE(next->interactable());
    // Three requests that must all be refused; the list of changes checked below stays at {1, 2},
    // so none of them raises an event either.
    next->Press();  // not interactable: no click
    pages->Next();  // at the end without wrapping
    pages->SetCurrentPage(7);   // past the last page: ignored, it stays where it was
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    prev->Press();
    EXPECT_EQ(pages->currentPage(), 1);

    // Wrapping goes round; hidden-style buttons are shown only where they lead somewhere.
    pages->wrap = true;
    pages->SetCurrentPage(2);
    pages->Next();
    EXPECT_EQ(shown(), "100");
    pages->wrap = false;
    pages->hideUnavailableButtons = true;
    // The page is already 0 and -4 names no page, yet this call must still bring the buttons in
    // line with the new setting, as no frame runs before the checks.
    pages->SetCurrentPage(-4);
    EXPECT_FALSE(prev->gameObject()->activeSelf());
    EXPECT_TRUE(next->gameObject()->activeSelf());

    // Its own actions can be taken off the buttons; a disabled pagination changes nothing.
    next->onClick.RemoveListener(pages->nextAction());
    next->Press();
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setEnabled(false);
    pages->Next();
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(UiTest, KeyboardTypesIntoItsField) {
    VRKeyboard* kb = nullptr;
    InputField* field = nullptr;
    Start([&](Scene&) {
        GameObject* f = Child("Field", nullptr, {300, 40});
        field = f->AddComponent<InputField>();
        field->textComponent = Child("Text", f->transform(), {300, 40})->AddComponent<Text>();
        kb = Child("Keyboard", nullptr, {10, 10})->AddComponent<VRKeyboard>();
        kb->target = field;
    });
    std::string submitted;
    kb->onSubmit.AddListener([&](std::string s) { submitted = s; });
    // Shift makes the h a capital and is then used up, so i stays small. Back takes away only the
    // x, leaving "Hi " with its trailing space, and Enter submits without adding a character.
    for (const char* k : {"Shift", "h", "i", "Space", "x", "Back", "Enter"}) {
        ASSERT_NE(kb->keyButton(k), nullptr) << k;
        kb->keyButton(k)->Press();
    }
    EXPECT_EQ(field->text(), "Hi ");
    EXPECT_EQ(submitted, "Hi ");
    EXPECT_FALSE(kb->shift()) << "shift holds for one letter";
    // Keys are laid out in rows inside the keyboard's rectangle.
    auto* q = RectTransform::Of(kb->keyButton("q")->gameObject());
    auto* a = RectTransform::Of(kb->keyButton("a")->gameObject());
    // Anchored y grows upwards, so the row holding "a" lies below the one holding "q".
    EXPECT_LT(a->anchoredPosition().y, q->anchoredPosition().y);
}

TEST_F(UiTest, KitEventSystemReplacesAnotherAndPointersRegister) {
    GameObject* es = nullptr;
    VRPointer* hand = nullptr;
    VRInputModuleBase* module = nullptr;
    // Process is left empty so that just the base class's handling of pointers is at work.
    struct Module : VRInputModuleBase {
        void Process() override {}
    };
    Start([&](Scene&) {
        es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
    });
    VREventSystem* vr = VREventSystem::Ensure(es);
    ASSERT_NE(vr, nullptr);
    // Checked with no frame in between: the swap has to be complete when Ensure returns. A second
    // call finds the right kind in place and hands back the same component.
    EXPECT_EQ(es->GetComponents<EventSystem>().size(), 1u) << "the other kind is gone";
    EXPECT_EQ(VREventSystem::Ensure(es), vr);
    module = es->AddComponent<Module>();

    GameObject* h = GameObject::Create("Right Hand");
    hand = h->AddComponent<VRPointer>();
    hand->laserObject = GameObject::Create("Laser", h->transform());
    hand->gazeObject = GameObject::Create("Gaze Dot", h->transform());
    loop.step(2);
    EXPECT_EQ(module->controllerPointer(), hand);
    EXPECT_TRUE(hand->laserObject->activeSelf());
    EXPECT_FALSE(hand->gazeObject->activeSelf());
    // The source is read as frames run, so the laser and the gaze dot change places only after the
    // next step.
    module->pointer = PointerSource::Eye;
    loop.step();
    EXPECT_FALSE(hand->laserObject->activeSelf());
    EXPECT_TRUE(hand->gazeObject->activeSelf());
    // Disabling and enabling take effect on the module at once, without a step.
    hand->setEnabled(false);
    EXPECT_EQ(module->controllerPointer(), nullptr);
    hand->setEnabled(true);
    EXPECT_EQ(module->controllerPointer(), hand);
    // Destruction is completed by the next step, after which h and hand dangle. The module must
    // have dropped its pointer by then, and the test compares only with null.
    Destroy(h);
    loop.step();
    EXPECT_EQ(module->controllerPointer(), nullptr);
}
