#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/platform/window.hpp"

using namespace engine;
namespace SI = engine::ScriptedInput;

namespace {
// Reads one key in its per-frame step, as a room component would.
struct KeyReader : Component {
    Key key = Key::W;
    std::vector<std::array<bool, 3>> seen;   // held, pressed, released per frame
    void Update() override {
        auto* kb = Keyboard::current();
        seen.push_back({kb->isPressed(key), kb->wasPressedThisFrame(key), kb->wasReleasedThisFrame(key)});
    }
};
}  // namespace

TEST(InputDevices, KeyEdgesAreSettledOncePerFrameForEveryReader) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    auto* a = GameObject::Create("a")->AddComponent<KeyReader>();
    auto* b = GameObject::Create("b")->AddComponent<KeyReader>();
    struct Row {
        std::vector<bool> events;   // true: down, false: up, queued before the frame
        bool held, pressed, released;
    };
    const Row rows[] = {
        {{true}, true, true, false},          // press
        {{}, true, false, false},             // still held: no new edge
        {{true}, true, false, false},         // a second down while held is no press
        {{false}, false, false, true},        // release
        {{}, false, false, false},
        {{true, false}, true, true, false},   // tapped within one frame: pressed and held...
        {{}, false, false, true},             // ...and released in the next
        {{true, false, true, false}, true, true, false},   // two taps in one frame: one frame each
        {{}, false, false, true},
        {{}, true, true, false},
        {{}, false, false, true},
        {{false}, false, false, false},       // up while up: nothing
    };
    for (const Row& r : rows) {
        for (bool down : r.events) down ? SI::KeyDown(Key::W) : SI::KeyUp(Key::W);
        loop.step();
        // Outside the frame, after both readers, the answer is still the frame's.
        EXPECT_EQ(Keyboard::current()->wasPressedThisFrame(Key::W), r.pressed);
    }
    ASSERT_EQ(a->seen.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::array<bool, 3> want{rows[i].held, rows[i].pressed, rows[i].released};
        EXPECT_EQ(a->seen[i], want) << "frame " << i + 1;
        EXPECT_EQ(b->seen[i], want) << "frame " << i + 1;
    }

    // Losing focus lets go of everything held, with a release edge.
    SI::KeyDown(Key::LeftShift);
    SI::MouseDown(MouseButton::Right);
    loop.step();
    SI::FocusLost();
    loop.step();
    EXPECT_FALSE(Keyboard::current()->isPressed(Key::LeftShift));
    EXPECT_TRUE(Keyboard::current()->wasReleasedThisFrame(Key::LeftShift));
    EXPECT_TRUE(Mouse::current()->wasReleasedThisFrame(MouseButton::Right));

    // Absent devices read as none.
    InputDevices::setKeyboardPresent(false);
    InputDevices::setMousePresent(false);
    EXPECT_EQ(Keyboard::current(), nullptr);
    EXPECT_EQ(Mouse::current(), nullptr);
    EXPECT_EQ(Pointer::current(), nullptr);
}

TEST(InputDevices, MouseMotionScrollAndButtonsPerFrame) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    Mouse* m = Mouse::current();
    SI::MouseMove({100, 50});
    loop.step();
    SI::MouseMove({110, 40});
    SI::MouseMove({130, 45});
    SI::Scroll(1);
    SI::Scroll(1);
    SI::MouseDown(MouseButton::Left);
    loop.step();
    EXPECT_EQ(m->position(), Vector2(130, 45));
    EXPECT_EQ(m->delta(), Vector2(30, -5));   // both moves of the frame
    EXPECT_EQ(m->scroll().y, 2.0f);
    EXPECT_TRUE(m->wasPressedThisFrame(MouseButton::Left));
    EXPECT_FALSE(m->wasPressedThisFrame(MouseButton::Right));
    Pointer* p = Pointer::current();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind(), Pointer::Kind::Mouse);
    EXPECT_TRUE(p->wasPressedThisFrame());
    EXPECT_EQ(p->position(), Vector2(130, 45));
    SI::MouseDelta({5, 5});   // locked cursor: motion without moving
    loop.step();
    EXPECT_EQ(m->delta(), Vector2(5, 5));
    EXPECT_EQ(m->position(), Vector2(130, 45));
    EXPECT_EQ(m->scroll().y, 0.0f);
    EXPECT_TRUE(m->isPressed(MouseButton::Left));
    EXPECT_FALSE(m->wasPressedThisFrame(MouseButton::Left));

    // A click shorter than a frame (a touchpad tap): pressed and held in one frame,
    // released in the next, for the button and the pointer alike.
    SI::MouseUp(MouseButton::Left);
    loop.step();
    SI::MouseDown(MouseButton::Left);
    SI::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_TRUE(m->wasPressedThisFrame(MouseButton::Left));
    EXPECT_TRUE(m->isPressed(MouseButton::Left));
    EXPECT_FALSE(m->wasReleasedThisFrame(MouseButton::Left));
    EXPECT_TRUE(p->wasPressedThisFrame() && p->isPressed());
    loop.step();
    EXPECT_TRUE(m->wasReleasedThisFrame(MouseButton::Left));
    EXPECT_FALSE(m->isPressed(MouseButton::Left));
    EXPECT_TRUE(p->wasReleasedThisFrame() && !p->isPressed());
}

TEST(InputDevices, TouchBeginsMovesAndEndsOverThreeFrames) {
    TestLoop loop;
    InputDevices::Install();
    InputDevices::setMousePresent(false);
    loop.start({{"S", nullptr}});
    EXPECT_EQ(Touchscreen::current(), nullptr);   // none until set present or touched
    SI::TouchDown(3, {100, 200});
    loop.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Pointer* p = Pointer::current();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind(), Pointer::Kind::Touch);
    EXPECT_TRUE(p->wasPressedThisFrame());
    SI::TouchMove(3, {130, 190});
    SI::TouchDown(4, {500, 500});   // a second finger does not take the pointer
    loop.step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_EQ(p->position(), Vector2(130, 190));
    EXPECT_EQ(p->delta(), Vector2(30, -10));
    SI::TouchUp(3);
    loop.step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(p->wasReleasedThisFrame());
    loop.step();
    ASSERT_EQ(Input::touchCount(), 1);   // the ended touch showed once
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);

    // A tap inside one frame still shows its begin, and ends in the next frame.
    SI::TouchDown(7, {10, 10});
    SI::TouchUp(7);
    loop.step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    loop.step();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    SI::TouchCancel(4);
    loop.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputDevices, ScriptFilesParseAndReplayAtTheirFrames) {
    std::string err;
    auto s = InputScript::Parse(
        "# walk forward\n"
        "frame 3 key up Up\n"
        "frame 1 key down up   # names are case-insensitive\n"
        "\n"
        "frame 2 mouse move 640 360\n"
        "frame 2 mouse down left\n"
        "frame 2 scroll -1\n"
        "frame 2 touch down 1 10.5 20\n"
        "frame 3 touch up 1\n"
        "frame 3 text hello  world\n",
        err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->entries.size(), 8u);
    EXPECT_EQ(s->entries[0].description, "key down Up");
    EXPECT_EQ(s->entries[0].frame, 1);
    EXPECT_EQ(s->entries[1].description, "mouse move 640 360");
    EXPECT_EQ(s->entries[7].event.text, "hello  world");

    const std::pair<const char*, const char*> bad[] = {
        {"key down W", "line 1: expected 'frame N' at the start"},
        {"frame 0 key down W", "line 1: bad frame number '0'"},
        {"frame x key down W", "line 1: bad frame number 'x'"},
        {"\nframe 5 key down Hyper", "line 2: unknown key 'Hyper'"},
        {"frame 5 key sideways W", "line 1: expected down or up, not 'sideways'"},
        {"frame 5 mouse move 1", "line 1: expected: mouse move X Y"},
        {"frame 5 mouse move nan 1", "line 1: expected: mouse move X Y"},
        {"frame 5 mouse down thumb", "line 1: unknown mouse button 'thumb'"},
        {"frame 5 touch down 1 5", "line 1: expected: touch down ID X Y"},
        {"frame 5 jump", "line 1: unknown event 'jump'"},
        {"frame 5", "line 1: an event is missing after the frame number"},
    };
    for (auto [text, want] : bad) {
        std::string e;
        EXPECT_FALSE(InputScript::Parse(text, e)) << text;
        EXPECT_EQ(e, want) << text;
    }

    TestLoop loop;
    InputDevices::Install();
    Engine::instance().addSystem(std::make_unique<InputScriptPlayer>(std::move(*s)));
    loop.start({{"S", nullptr}});
    loop.step();
    EXPECT_TRUE(Keyboard::current()->wasPressedThisFrame(Key::UpArrow));
    loop.step();
    EXPECT_TRUE(Keyboard::current()->isPressed(Key::UpArrow));
    EXPECT_TRUE(Mouse::current()->wasPressedThisFrame(MouseButton::Left));
    EXPECT_EQ(Mouse::current()->scroll().y, -1.0f);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10.5f, 20));
    loop.step();
    EXPECT_TRUE(Keyboard::current()->wasReleasedThisFrame(Key::UpArrow));
    EXPECT_EQ(Keyboard::current()->textThisFrame(), "hello  world");
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

namespace {

// A window of the SDL video driver (the tests' off-screen one) with the input backend on it;
// null when there is no driver.
platform::WindowSystem* OpenWindowWithInput(TestLoop& loop) {
    auto win = std::make_unique<platform::WindowSystem>(platform::WindowOptions{"test", 640, 360, false, false});
    if (!win->open()) return nullptr;
    auto* w = win.get();
    Engine::instance().addSystem(std::move(win));
    Engine::instance().addSystem(std::make_unique<SdlInputBackend>(*w));
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    return w;
}

}  // namespace

TEST(InputDevices, SdlEventsReachTheDevicesWithTheOriginAtTheBottomLeft) {
    TestLoop loop;
    platform::WindowSystem* w = OpenWindowWithInput(loop);
    if (!w) GTEST_SKIP() << "no SDL video driver";
    int h = w->height();
    ASSERT_GT(h, 0);

    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 0;   // the top row of the window
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    push(e);
    e.key.repeat = 1;   // auto-repeat is not a new press
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    push(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1;
    e.wheel.y = 1;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 2;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 1.0f;   // the bottom edge
    push(e);
    loop.step();
    EXPECT_EQ(Mouse::current()->position(), Vector2(10, float(h - 1)));
    EXPECT_TRUE(Keyboard::current()->wasPressedThisFrame(Key::W));
    EXPECT_TRUE(Mouse::current()->wasPressedThisFrame(MouseButton::Right));
    EXPECT_EQ(Mouse::current()->scroll().y, 1.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 0.0f, 1e-3f);

    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    push(e);
    loop.step();
    EXPECT_TRUE(Keyboard::current()->wasReleasedThisFrame(Key::W));
}

// Where the pointer first stands in a new window, or stands again after it left the window or
// the focus changed, is no motion of the visitor's hand: only the moves after it are.
TEST(InputDevices, ThePointersFirstPlaceInTheWindowAndItsPlaceAfterAFocusChangeAreNoMotion) {
    TestLoop loop;
    platform::WindowSystem* w = OpenWindowWithInput(loop);
    if (!w) GTEST_SKIP() << "no SDL video driver";
    const float top = static_cast<float>(w->height() - 1);
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };
    auto windowEvent = [](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        SDL_PushEvent(&e);
    };
    motion(320, 180);
    loop.step();
    EXPECT_EQ(Mouse::current()->position(), Vector2(320, top - 180));
    EXPECT_EQ(Mouse::current()->delta(), Vector2(0, 0)) << "the first place";
    motion(330, 170);
    loop.step();
    EXPECT_EQ(Mouse::current()->delta(), Vector2(10, 10));
    for (SDL_WindowEventID id : {SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        windowEvent(id);
        motion(20, 300);
        loop.step();
        EXPECT_EQ(Mouse::current()->position(), Vector2(20, top - 300));
        EXPECT_EQ(Mouse::current()->delta(), Vector2(0, 0)) << "after window event " << id;
        motion(25, 300);
        loop.step();
        EXPECT_EQ(Mouse::current()->delta(), Vector2(5, 0));
    }
}
