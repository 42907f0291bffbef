// The laser input module on a world-space panel: flat-mode mouse clicks through it, the
// double-click count, gaze clicks, the event system guard.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/kit/kit_input.hpp"
#include "frame/laser/laser_input_module.hpp"

using namespace engine;
using namespace engine::ui;
using museum::LaserInputModule;

namespace {
// Stores the click count of each click, so a test can check how many clicks came and how they were
// numbered. Ups are counted apart, because a press that is released elsewhere must give an up
// without a click. It has no handler for the press itself.
class ClickCounter : public Component, public IPointerClickHandler, public IPointerUpHandler {
public:
    std::vector<int> counts;
    int ups = 0;
    void OnPointerClick(PointerEventData& e) override { counts.push_back(e.clickCount); }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

struct Scene1 {
    Button* button = nullptr;
    GameObject* other = nullptr;
    ui::kit::VRPointer* pointer = nullptr;
};

// Makes a 120 × 60 element. The image is what gives the raycaster a graphic to hit; without it the
// pointer would pass through the element.
GameObject* Element(const std::string& name, Transform* parent, Vector2 pos) {
    GameObject* go = CreateUIObject(name, parent);
    RectTransform::Of(go)->setSizeDelta({120, 60});
    RectTransform::Of(go)->setAnchoredPosition(pos);
    go->AddComponent<ui::Image>();
    return go;
}

// A camera at z = -10 looking at a 400 × 300 world-space canvas; a button on the left, a
// plain clickable element on the right, and a hand pointer at the camera.
Scene1 Build(bool withPointer) {
    Scene1 s;
    GameObject* cam = GameObject::Create("Main Camera");
    // Camera::main() finds the camera by this tag, and the ScreenCenter helpers depend on it.
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* cv = CreateUIObject("Canvas");
    auto* canvas = cv->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    RectTransform::Of(cv)->setSizeDelta({400, 300});
    // At 0.01 the 400 × 300 canvas measures 4 × 3 world units. The elements at -100 and 100 are
    // then centred at x = -1 and x = 1 and are 1.2 wide, which leaves a gap of 0.8 between them.
    cv->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
    cv->AddComponent<GraphicRaycaster>();
    s.button = Element("GoButton", cv->transform(), {-100, 0})->AddComponent<Button>();
    s.other = Element("Other", cv->transform(), {100, 0});
    s.other->AddComponent<ClickCounter>();
    if (withPointer) {
        GameObject* hand = GameObject::Create("Right Controller");
        hand->transform()->setPosition({0, 0, -10});
        s.pointer = hand->AddComponent<ui::kit::VRPointer>();
    }
    return s;
}

// For objects without a rectangle, such as the collider box: projects the position itself.
Vector2 ScreenCenter(Transform* t) {
    Vector3 p = Camera::main()->WorldToScreenPoint(t->position());
    return {p.x, p.y};
}

// Takes the middle of two opposite corners, so the result is the visible centre whatever the pivot
// of the element is.
Vector2 ScreenCenter(GameObject* go) {
    auto c = RectTransform::Of(go)->GetWorldCorners();
    Vector3 p = Camera::main()->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    return {p.x, p.y};
}

class LaserTest : public ::testing::Test {
protected:
    // The screen size, the input devices, the interface and the laser module are all in place
    // before a test starts its loop, so the first scene already loads with them.
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        museum::InstallLaserInput();
    }
    // Build runs inside the scene callback, so s holds valid pointers only after this call. The
    // two steps let the new components start before a test uses them.
    void Start(bool withPointer = true) {
        loop.start({{"S", [this, withPointer](Scene&) { s = Build(withPointer); }}});
        loop.step(2);
    }
    // Move, press and release each get a frame of their own. The pointer is thus already on the
    // target when the button goes down, and press and release are seen as two separate changes.
    void Click(Vector2 at) {
        ScriptedInput::MouseMove(at);
        loop.step();
        ScriptedInput::MouseDown(MouseButton::Left);
        loop.step();
        ScriptedInput::MouseUp(MouseButton::Left);
        loop.step();
    }
    Scene1 s;
    TestLoop loop{1.0f / 60};
};
}  // namespace

TEST_F(LaserTest, FlatModeClickGoesThroughTheModuleAndLogsEachStep) {
    LogCapture cap;
    Start();
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    ASSERT_NE(LaserInputModule::instance(), nullptr);
    EXPECT_EQ(es->currentInputModule(), LaserInputModule::instance()) << "the plain mouse module is off";
    EXPECT_EQ(LaserInputModule::instance()->controller(), s.pointer);
    // The helper camera exists but must not draw: it is switched off, and a culling mask of 0
    // selects no layer.
    GameObject* helper = GameObject::Find("Helper Camera");
    ASSERT_NE(helper, nullptr);
    Camera* hc = helper->GetComponent<Camera>();
    EXPECT_FALSE(hc->enabled());
    EXPECT_EQ(hc->cullingMask, 0);
    EXPECT_TRUE(hc->orthographic);

    int clicks = 0;
    s.button->onClick.AddListener([&] { ++clicks; });
    Click(ScreenCenter(s.button->gameObject()));
    EXPECT_EQ(clicks, 1);
    // The index of the DOWN line is the starting point for the searches that follow, so they test
    // the order of the messages and not merely their presence. The UP line then takes over the
    // same role for the release.
    const int down = cap.indexOf("Trigger DOWN - currentOverGo: GoButton");
    ASSERT_GE(down, 0);
    EXPECT_GT(cap.indexOf("   After ExecuteHierarchy - newPressed: GoButton", down), down);
    EXPECT_GT(cap.indexOf("   PointerPress set to: GoButton", down), down);
    const int up = cap.indexOf("Trigger UP - currentOverGo: GoButton", down);
    ASSERT_GT(up, down);
    EXPECT_GT(cap.indexOf("   pointerPress: GoButton, eligibleForClick: True", up), up);
    EXPECT_GT(cap.indexOf("   pointerUpHandler: GoButton", up), up);
    EXPECT_GT(cap.indexOf("EXECUTING CLICK ON: GoButton", up), up);

    // Pressed on one element and released over another: no click, the pressed one gets up.
    auto* counter = s.other->GetComponent<ClickCounter>();
    // The earlier click left nothing on this counter, so whatever it shows afterwards comes from
    // this drag. The press lands here and the release over the button.
    ScriptedInput::MouseMove(ScreenCenter(s.other));
    loop.step();
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    ScriptedInput::MouseMove(ScreenCenter(s.button->gameObject()));
    loop.step();
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_TRUE(counter->counts.empty());
    EXPECT_EQ(counter->ups, 1);
    // The button under the release must not count a click either, so the total is still 1.
    EXPECT_EQ(clicks, 1);

    // The space key is a trigger too.
    ScriptedInput::KeyDown(Key::Space);
    loop.step();
    ScriptedInput::KeyUp(Key::Space);
    loop.step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(LaserTest, ThePointerIsOverTheInterfaceWhileItIsOnAnElement) {
    Start();
    EventSystem* es = EventSystem::current();
    // A point near the screen corner, outside the panel, gives the "not over" state first. The
    // test returns to it at the end, which shows that the flag is cleared again and not just set.
    ScriptedInput::MouseMove({5, 5});
    loop.step();
    EXPECT_FALSE(es->IsPointerOverGameObject());
    ScriptedInput::MouseMove(ScreenCenter(s.other));
    loop.step();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    // Asking by the id of the right button gives the same answer as asking without an id.
    EXPECT_TRUE(es->IsPointerOverGameObject(PointerInputModule::kMouseRightId));
    ScriptedInput::MouseMove({5, 5});
    loop.step();
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

// A Click takes three frames, 0.05 s at 60 frames a second, so the second one falls inside the
// window and counts as 2. The pause of 0.5 s is longer than the 0.3 s limit, so the third starts
// again at 1.
TEST_F(LaserTest, ClickCountRisesWithinAThirdOfASecondOnly) {
    Start();
    auto* counter = s.other->GetComponent<ClickCounter>();
    Vector2 at = ScreenCenter(s.other);
    Click(at);
    Click(at);   // two frames later: well within 0.3 s
    loop.runFor(0.5);
    Click(at);
    EXPECT_EQ(counter->counts, (std::vector<int>{1, 2, 1}));
}

// The scene and the mouse input are those of the normal click test; only the hand pointer is
// absent. No trigger line is logged, so the module stops before it handles the press at all.
TEST_F(LaserTest, WithoutAPointerTheModuleDoesNothing) {
    LogCapture cap;
    Start(false);
    int clicks = 0;
    s.button->onClick.AddListener([&] { ++clicks; });
    Click(ScreenCenter(s.button->gameObject()));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(cap.contains("Trigger DOWN"));
}

// In Eye mode no button is pressed: resting on an element is what clicks it, again and again while
// the pointer stays.
TEST_F(LaserTest, GazeClicksEveryOneAndAHalfSecondsWhileItStays) {
    Start();
    auto* module = LaserInputModule::instance();
    module->pointer = ui::kit::PointerSource::Eye;
    std::vector<std::pair<float, std::string>> changes;
    module->OnGazeChanged.add([&](GameObject* go) {
        changes.push_back({Time::realtimeSinceStartup(), go ? go->name() : "null"});
    });
    auto* counter = s.other->GetComponent<ClickCounter>();
    std::vector<float> clickTimes;
    ScriptedInput::MouseMove(ScreenCenter(s.other));
    loop.step();
    const float t0 = Time::realtimeSinceStartup();
    size_t seen = 0;
    // The limit of 4.7 s lies after the third click, due at 4.5 s, and well before a fourth at 6
    // s, so exactly three are expected.
    while (Time::realtimeSinceStartup() < t0 + 4.7f) {
        loop.step();
        // Compares the number of clicks with the last one seen, so each click is timed in the
        // frame in which it arrives.
        if (counter->counts.size() > seen) {
            seen = counter->counts.size();
            clickTimes.push_back(Time::realtimeSinceStartup() - t0);
        }
    }
    ASSERT_EQ(clickTimes.size(), 3u);
    // Three frames, 0.05 s. The allowance grows with each click because every wait starts from the
    // previous click, so small delays add up.
    const float tol = 3.0f / 60;
    EXPECT_NEAR(clickTimes[0], 1.5f, tol);
    EXPECT_NEAR(clickTimes[1], 3.0f, 2 * tol);
    EXPECT_NEAR(clickTimes[2], 4.5f, 3 * tol);
    // The mouse does not move, and still the target goes from Other to null and back to Other: the
    // gaze is let go and taken up anew between clicks.
    ASSERT_GE(changes.size(), 6u);
    EXPECT_EQ(changes[0].second, "Other");
    EXPECT_EQ(changes[1].second, "null");
    EXPECT_EQ(changes[2].second, "Other");
}

// Starts from an inactive event system with the plain mouse module. After one step the same object
// must be active, carry a single laser module and have the plain module switched off.
TEST_F(LaserTest, GuardPutsTheModuleOnAnExistingEventSystemOnce) {
    loop.start({{"S", [](Scene&) {
                     GameObject* go = GameObject::Create("Events");
                     go->AddComponent<EventSystem>();
                     go->AddComponent<StandaloneInputModule>();
                     go->SetActive(false);
                 }}});
    loop.step();
    GameObject* go = GameObject::Find("Events");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->GetComponents<LaserInputModule>().size(), 1u);
    EXPECT_FALSE(go->GetComponent<StandaloneInputModule>()->enabled());
    // A second call must change nothing: the guard finds what it already added. The search below
    // includes inactive objects, so a spare event system that was merely switched off would be
    // counted too.
    museum::EventSystemEnsurer::EnsureEventSystem();
    EXPECT_EQ(go->GetComponents<LaserInputModule>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<EventSystem>(true).size(), 1u);
    EXPECT_NE(go->GetComponent<ui::kit::VREventSystem>(), nullptr) << "the plain event system is replaced";
}

// The cases run from over to not over, so a flag that stuck at true would fail in the last two.
TEST_F(LaserTest, ThePointerIsOverAnInterfaceObjectOnlyOverAPanelsGraphicNotOverACollider) {
    Start();
    GameObject* box = GameObject::Create("Box");
    // The panel's top edge is at y = 1.5, so at this height the pointer meets the collider without
    // any graphic.
    box->transform()->setPosition({0, 2.5f, 0});
    box->AddComponent<BoxCollider>();
    EventSystem* es = EventSystem::current();
    const std::pair<Vector2, bool> cases[] = {{ScreenCenter(s.button->gameObject()), true},
                                              {ScreenCenter(s.other), true},
                                              {ScreenCenter(box->transform()), false},
                                              {{5, 5}, false}};
    for (auto [at, over] : cases) {
        ScriptedInput::MouseMove(at);
        loop.step();
        EXPECT_EQ(es->IsPointerOverGameObject(), over) << at.x << ", " << at.y;
    }
}
