// Pointer events through the event system: raycasts, dispatch up the hierarchy, and the
// standard input module driven by the mouse.
#include "ui_fixture.hpp"

#include "engine/physics/collider.hpp"

using namespace uitest;

namespace {
struct ButtonPanel {
    Panel panel;
    Button* button = nullptr;
    GameObject* label = nullptr;
};

ButtonPanel MakeButtonPanel() {
    ButtonPanel b;
    b.panel = MakeWorldPanel();
    GameObject* go = Child("Button", b.panel.canvas->transform(), {160, 40}, {50, 60});
    go->AddComponent<ui::Image>();
    b.button = go->AddComponent<Button>();
    b.label = Child("Label", go->transform(), {150, 30});
    b.label->AddComponent<Text>()->text = "Press";
    return b;
}
}  // namespace

TEST_F(UiTest, MouseClickOnWorldSpaceButtonFiresItsListener) {
    ButtonPanel b;
    Start([&](Scene&) { b = MakeButtonPanel(); });
    ASSERT_NE(EventSystem::current(), nullptr) << "a scene without one gets an event system";
    int clicks = 0;
    b.button->onClick.AddListener([&] { ++clicks; });

    // The press lands on the label (a graphic without handlers): the button above takes it.
    Vector2 at = ScreenCenter(b.button->gameObject());
    ClickAt(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b.button->gameObject());

    // Pressed over the button and released elsewhere: no click, and the button is left.
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    EXPECT_EQ(b.button->currentSelectionState(), Selectable::SelectionState::Pressed);
    ScriptedInput::MouseMove({5, 5});
    loop.step();
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());

    // A button that is not interactable, directly or through a canvas group, ignores clicks.
    b.button->setInteractable(false);
    ClickAt(at);
    EXPECT_EQ(b.button->currentSelectionState(), Selectable::SelectionState::Disabled);
    b.button->setInteractable(true);
    b.panel.canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    ClickAt(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.button->image()->tintColor(), b.button->colors.disabledColor) << "the group's state shows";
}

TEST_F(UiTest, ClickGoesUpTheHierarchyToTheFirstHandler) {
    std::vector<std::string> log;
    GameObject *leaf = nullptr, *middle = nullptr, *top = nullptr;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        top = Child("Top", p.canvas->transform(), {300, 200});
        middle = Child("Middle", top->transform(), {200, 100});
        leaf = Child("Leaf", middle->transform(), {100, 50});
        leaf->AddComponent<ui::Image>();
        top->AddComponent<Recorder>()->log = &log;
        middle->AddComponent<Recorder>()->log = &log;
    });
    // Direct dispatch: the first object up the chain with a handler, and only that one.
    PointerEventData data(EventSystem::current());
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, &IPointerClickHandler::OnPointerClick), middle);
    EXPECT_EQ(log, std::vector<std::string>{"Middle:click"});
    log.clear();

    // Through the mouse: enter runs up from the hit object, down, up and click go to the
    // first handler, and a second click within 0.3 s counts twice.
    ClickAt(ScreenCenter(leaf));
    EXPECT_EQ(log, (std::vector<std::string>{"Middle:enter", "Top:enter", "Middle:down", "Middle:up", "Middle:click"}));
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_EQ(middle->GetComponent<Recorder>()->clickCount, 2);
    loop.runFor(0.5);
    ClickAt(ScreenCenter(leaf));
    EXPECT_EQ(middle->GetComponent<Recorder>()->clickCount, 1);

    // Leaving the panel sends exit to every object entered.
    log.clear();
    ScriptedInput::MouseMove({1, 1});
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"Middle:exit", "Top:exit"}));
}

TEST_F(UiTest, RaycastsHonourGroupsRaycasterAndFacing) {
    ButtonPanel b;
    GameObject* front = nullptr;
    Start([&](Scene&) {
        b = MakeButtonPanel();
        // Drawn after the button (later sibling), overlapping it: in front.
        front = Child("Front", b.panel.canvas->transform(), {60, 20}, {50, 60});
        front->AddComponent<ui::Image>();
    });
    EventSystem* es = EventSystem::current();
    PointerEventData data(es);
    data.position = ScreenCenter(b.button->gameObject());
    std::vector<RaycastResult> hits;
    auto names = [&] {
        es->RaycastAll(data, hits);
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.gameObject->name());
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Label", "Button"}));
    EXPECT_NEAR(hits[0].worldPosition.z, 0.0f, 1e-4f);
    EXPECT_GT(hits[0].distance, 9.0f);

    // Not a raycast target: skipped.
    front->GetComponent<ui::Image>()->raycastTarget = false;
    EXPECT_EQ(names(), (std::vector<std::string>{"Label", "Button"}));

    // A canvas group that does not block rays hides its branch from them.
    auto* group = b.button->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_TRUE(names().empty());
    group->blocksRaycasts = true;

    // A disabled raycaster sees nothing.
    b.panel.raycaster->setEnabled(false);
    EXPECT_TRUE(names().empty());
    b.panel.raycaster->setEnabled(true);
    EXPECT_EQ(names().size(), 2u);

    // Seen from behind, the panel is ignored unless the raycaster is told otherwise.
    b.panel.canvas->transform()->setRotation(Euler(0, 180, 0));
    data.position = ScreenCenter(b.button->gameObject());
    EXPECT_TRUE(names().empty());
    b.panel.raycaster->ignoreReversedGraphics = false;
    EXPECT_EQ(names().size(), 2u);
}

TEST_F(UiTest, ClickThroughCanvasGroupWithoutRaysDoesNothing) {
    ButtonPanel b;
    Start([&](Scene&) { b = MakeButtonPanel(); });
    int clicks = 0;
    b.button->onClick.AddListener([&] { ++clicks; });
    auto* group = b.panel.canvas->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->alpha = 0.4f;
    ClickAt(ScreenCenter(b.button->gameObject()));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_FLOAT_EQ(b.button->GetComponent<ui::Image>()->drawnColor().a, 0.4f);
}

TEST_F(UiTest, SliderDragMovesValueAndEndsOnRelease) {
    Slider* slider = nullptr;
    ReleaseWatcher* watcher = nullptr;
    std::vector<float> changes;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        GameObject* s = Child("Slider", p.canvas->transform(), {200, 20});
        s->AddComponent<ui::Image>();
        GameObject* area = Child("Handle Slide Area", s->transform(), {0, 0});
        RectTransform::Of(area)->setAnchors({0, 0}, {1, 1});
        GameObject* handle = Child("Handle", area->transform(), {20, 20});
        handle->AddComponent<ui::Image>();
        slider = s->AddComponent<Slider>();
        slider->handleRect = RectTransform::Of(handle);
        slider->setMaxValue(10);
        slider->SetValueWithoutNotify(2);
        watcher = s->AddComponent<ReleaseWatcher>();
        watcher->slider = slider;
    });
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Vector2 handleAt = ScreenCenter(slider->handleRect->gameObject());
    Vector2 sliderAt = ScreenCenter(slider->gameObject());
    auto track = RectTransform::Of(slider)->GetWorldCorners();
    // The handle sits at 2/10 of the track.
    EXPECT_NEAR(slider->handleRect->position().x, track[0].x + 0.2f * (track[3].x - track[0].x), 1e-4f);

    ScriptedInput::MouseMove(handleAt);
    loop.step();
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    EXPECT_TRUE(changes.empty()) << "a press on the handle keeps the value";
    // Drag to the slider's centre: value 5 (the grab offset on the handle is kept).
    ScriptedInput::MouseMove(sliderAt);
    loop.step();
    EXPECT_NEAR(slider->value(), 5.0f, 0.05f);
    ASSERT_FALSE(changes.empty());
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    // Released at the end of a drag: pointer-up and end-drag, both with the final value.
    ASSERT_EQ(watcher->releases.size(), 2u);
    EXPECT_NEAR(watcher->releases[1], 5.0f, 0.05f);

    // A press on the track away from the handle jumps there at once; a drag past the end
    // stops at the maximum.
    Vector3 at80 = track[0] + (track[3] - track[0]) * 0.8f + (track[1] - track[0]) * 0.5f;
    Vector3 s80 = Camera::main()->WorldToScreenPoint(at80);
    ScriptedInput::MouseMove({s80.x, s80.y});
    loop.step();
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    EXPECT_NEAR(slider->value(), 8.0f, 0.05f);
    ScriptedInput::MouseMove({s80.x + 500, s80.y});
    loop.step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_EQ(watcher->releases.size(), 4u);
    EXPECT_FLOAT_EQ(changes.back(), 10.0f);
}

TEST_F(UiTest, ScreenOverlayTakesPixelsAndLiesInFront) {
    ButtonPanel world;
    Button* overlayButton = nullptr;
    Canvas* overlay = nullptr;
    Start([&](Scene&) {
        world = MakeButtonPanel();
        GameObject* cv = CreateUIObject("Overlay");
        overlay = cv->AddComponent<Canvas>();
        overlay->scaleFactor = 2;
        cv->AddComponent<GraphicRaycaster>();
        GameObject* b = Child("OverlayButton", cv->transform(), {80, 40}, {100, 50});
        b->AddComponent<ui::Image>();
        overlayButton = b->AddComponent<Button>();
    });
    EXPECT_EQ(RectTransform::Of(overlay)->rect().size(), Vector2(640, 360));
    int clicks = 0;
    overlayButton->onClick.AddListener([&] { ++clicks; });
    // Canvas units are two pixels: the button spans 760..920 by 420..500.
    ClickAt({910, 460});
    EXPECT_EQ(clicks, 1);
    ClickAt({930, 460});
    EXPECT_EQ(clicks, 1);

    // Over the world-space button, the overlay is hit first.
    RectTransform::Of(overlayButton)->setAnchoredPosition({0, 0});
    RectTransform::Of(overlayButton)->setSizeDelta({640, 360});
    PointerEventData data(EventSystem::current());
    data.position = ScreenCenter(world.button->gameObject());
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(data, hits);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), overlayButton->gameObject());
    EXPECT_EQ(hits.back().gameObject.get(), world.button->gameObject());

    // The overlay follows the screen's size.
    Screen::setSize(1000, 500);
    loop.step();
    EXPECT_EQ(RectTransform::Of(overlay)->rect().size(), Vector2(500, 250));

    // Put in front of the main camera, the same canvas keeps its pixels and stays in front.
    Screen::setSize(1280, 720);
    overlay->renderMode = RenderMode::ScreenSpaceCamera;
    overlay->worldCamera = Camera::main();
    overlay->planeDistance = 1;
    RectTransform::Of(overlayButton)->setSizeDelta({80, 40});
    RectTransform::Of(overlayButton)->setAnchoredPosition({100, 50});
    loop.step();
    EXPECT_LT(glm::length(overlay->transform()->position() - Vector3(0, 0, -9)), 1e-4f);
    ClickAt({910, 460});
    EXPECT_EQ(clicks, 2);
    RectTransform::Of(overlayButton)->setAnchoredPosition({0, 0});
    RectTransform::Of(overlayButton)->setSizeDelta({640, 360});
    EventSystem::current()->RaycastAll(data, hits);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), overlayButton->gameObject());
}

TEST_F(UiTest, PhysicsRaycasterOrdersCollidersAndPanelsByDistance) {
    ButtonPanel b;
    GameObject* box = nullptr;
    Start([&](Scene&) {
        b = MakeButtonPanel();
        b.panel.camera->gameObject()->AddComponent<PhysicsRaycaster>();
        box = GameObject::Create("Box");
        box->AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    });
    PointerEventData data(EventSystem::current());
    std::vector<RaycastResult> hits;
    auto first = [&](Vector3 boxAt) {
        box->transform()->setPosition(boxAt);
        loop.step();
        data.position = ScreenCenter(b.button->gameObject());
        EventSystem::current()->RaycastAll(data, hits);
        return hits.empty() ? std::string() : hits[0].gameObject->name();
    };
    Vector3 onRay = Camera::main()->ScreenPointToRay(ScreenCenter(b.button->gameObject())).GetPoint(5);
    EXPECT_EQ(first(onRay), "Box");
    EXPECT_NEAR(hits[0].distance, 4.9f, 0.05f);
    Vector3 behind = Camera::main()->ScreenPointToRay(ScreenCenter(b.button->gameObject())).GetPoint(15);
    EXPECT_EQ(first(behind), "Label");
    EXPECT_EQ(hits.back().gameObject.get(), box);

    // Only layers the camera renders (and the raycaster's mask holds) are hit.
    box->setLayer(LayerMask::IgnoreRaycast + 1);
    Camera::main()->cullingMask = ~(1 << (LayerMask::IgnoreRaycast + 1));
    first(onRay);
    for (auto& h : hits) EXPECT_NE(h.gameObject.get(), box);
}

TEST_F(UiTest, FingerTapClicksAndLiftingLeavesTheButton) {
    ButtonPanel b;
    Start([&](Scene&) { b = MakeButtonPanel(); });
    int clicks = 0;
    b.button->onClick.AddListener([&] { ++clicks; });
    Vector2 at = ScreenCenter(b.button->gameObject());
    ScriptedInput::TouchDown(3, at);
    loop.step();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(3));
    EXPECT_EQ(b.button->currentSelectionState(), Selectable::SelectionState::Pressed);
    ScriptedInput::TouchUp(3);
    loop.step();
    loop.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(3));

    // A finger that slides off before lifting does not click.
    ScriptedInput::TouchDown(4, at);
    loop.step();
    ScriptedInput::TouchMove(4, {5, 5});
    loop.step();
    ScriptedInput::TouchUp(4);
    loop.step();
    loop.step();
    EXPECT_EQ(clicks, 1);
}
