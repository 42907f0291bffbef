// What the phone editions need of the platform on the desktop: the left mouse button as one
// finger where asked, keep-awake against the desktop's screen saver, a minimised window as a
// pause, the share and address hand-offs, and quit requests that know where they came from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/share.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

// Plain borrowed pointers: the Engine owns both systems once they are added. A null window means
// the video driver could not open one, and the tests check for that before they touch input.
struct Desktop {
    platform::WindowSystem* window = nullptr;
    SdlInputBackend* input = nullptr;
};

// A window on SDL's off-screen driver (the tests' environment) with the SDL input backend.
Desktop OpenDesktop(TestLoop& loop, SceneBuilder build = nullptr, int width = 450, int height = 1000) {
    Desktop d;
    auto win = std::make_unique<platform::WindowSystem>(platform::WindowOptions{"test", width, height, false, false});
    // On failure nothing has been added to the Engine and the loop has not started, so the caller
    // must skip before its first step.
    if (!win->open()) return d;
    // The raw pointer has to be taken before the move below, which leaves win empty. The input
    // backend is handled the same way.
    d.window = win.get();
    Engine::instance().addSystem(std::move(win));
    // The backend is built on the window itself, so the window has to be open and stored in d
    // first.
    auto input = std::make_unique<SdlInputBackend>(*d.window);
    d.input = input.get();
    Engine::instance().addSystem(std::move(input));
    InputDevices::Install();
    loop.start({{"S", std::move(build)}});
    return d;
}

// SDL copies the event into its queue, so a caller's local event may go out of scope before the
// next loop step.
void Push(SDL_Event e) { SDL_PushEvent(&e); }
// x and y are window positions as SDL gives them, with y counted down from the top row. Tests that
// think in screen positions have to flip y themselves.
void PushButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}
// Only the absolute position is filled in. The relative motion stays zero, so a drag shows up here
// through the change of position alone.
void MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}
void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
}

// Keeps each pause callback in order, so a test can compare the whole sequence and a repeated or
// missing call shows up too.
struct PauseWatch : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

}  // namespace

TEST(PhonePlatform, TheLeftButtonIsAlsoOneFingerWhereAskedAndThatFingerIsOverTheButtonUnderIt) {
    TestLoop loop;
    Screen::setSize(450, 1000);
    ui::Install();
    // Captured by reference in the predicate below, so changing it later in the test switches the
    // finger off without installing a new predicate.
    bool asTouch = true;
    GameObject* button = nullptr;
    Desktop d = OpenDesktop(loop, [&](Scene&) {
        GameObject* cv = ui::CreateUIObject("Canvas");
        cv->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
        cv->AddComponent<ui::GraphicRaycaster>();
        button = ui::CreateUIObject("Button", cv->transform());
        auto* r = ui::RectTransform::Of(button);
        // Anchors and pivot are all at the lower left, so the button covers the 200 by 200 corner
        // of the canvas that the press at (50, 50) falls in.
        r->setAnchors({0, 0}, {0, 0});
        r->setPivot({0, 0});
        r->setSizeDelta({200, 200});
        r->setAnchoredPosition({0, 0});
        button->AddComponent<ui::Image>();
        button->AddComponent<ui::Button>();
    });
    if (!d.window) GTEST_SKIP() << "no SDL video driver";
    d.input->setMouseAsTouch([&] { return asTouch; });
    loop.step();
    // The height is read back from the window instead of assuming the 1000 asked for, so the
    // flipped rows below hold for whatever size was opened.
    const int h = d.window->height();
    const float bottom = static_cast<float>(h - 1);   // window rows from the top

    // Press low on the left (over the button), drag, release.
    MouseMotion(50, h - 51);
    PushButton(true, 50, h - 51);
    // One step takes in both the motion and the press, so the finger begins at the pressed place.
    // With a height of 1000 the row is 949, and 999 - 949 gives y = 50.
    loop.step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, SdlInputBackend::kMouseFinger);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(50, bottom - (h - 51)));
    EXPECT_TRUE(Mouse::current()->wasPressedThisFrame(MouseButton::Left)) << "and it stays a mouse";
    ui::EventSystem* events = ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // The UI is asked about the finger's id, not the mouse's, so this shows that the made-up
    // finger is raycast against the canvas like a real one.
    EXPECT_TRUE(events->IsPointerOverGameObject(SdlInputBackend::kMouseFinger));
    MouseMotion(80, h - 71);
    loop.step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The start stays at the press while the position follows the drag: row h - 71 is 70 up from
    // the bottom, so the finger goes from (50, 50) to (80, 70).
    EXPECT_EQ(t.startPosition, Vector2(50, bottom - (h - 51)));
    EXPECT_EQ(t.position, Vector2(80, bottom - (h - 71)));
    PushButton(false, 80, h - 71);
    loop.step();
    // An ended touch can still be read in the frame of its release. It takes the next step for the
    // count to fall to 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Mouse::current()->wasReleasedThisFrame(MouseButton::Left));
    loop.step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Elsewhere (another edition's scene) the mouse is only a mouse.
    asTouch = false;
    // The predicate now answers false, so the press must reach the mouse without starting a
    // finger, and the release must not leave one behind either.
    PushButton(true, 60, h - 60);
    MouseMotion(90, h - 90);
    loop.step();
    EXPECT_TRUE(Mouse::current()->isPressed(MouseButton::Left));
    EXPECT_EQ(Input::touchCount(), 0);
    PushButton(false, 90, h - 90);
    loop.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A phone scene in a landscape window: the pointer's window positions are mapped into the
// portrait screen between the bars, so a click lands on the control drawn under it, and a
// press in a bar is outside every control.
TEST(PhonePlatform, InAPortraitScreenTheWindowsPointerIsMappedIntoIt) {
    TestLoop loop;
    ui::Install();
    int clicks = 0;
    Desktop d = OpenDesktop(
        loop,
        [&](Scene&) {
            GameObject::Create("Camera")->AddComponent<PortraitScreen>();
            GameObject* cv = ui::CreateUIObject("Canvas");
            cv->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
            cv->AddComponent<ui::GraphicRaycaster>();
            GameObject* button = ui::CreateUIObject("Button", cv->transform());
            auto* r = ui::RectTransform::Of(button);
            r->setAnchors({0, 0}, {0, 0});
            r->setPivot({0, 0});
            r->setSizeDelta({100, 100});
            r->setAnchoredPosition({0, 0});
            button->AddComponent<ui::Image>();
            button->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
        },
        1280, 720);
    // The scene's landscape size only matters with a real window, so without one the test is
    // skipped rather than failed.
    if (!d.window) GTEST_SKIP() << "no SDL video driver";
    d.input->setMouseAsTouch([] { return true; });
    loop.step();
    const int w = d.window->width(), h = d.window->height();
    // The bars exist only if the window is wider than the portrait screen. In a tall window the
    // mapping below would prove nothing.
    ASSERT_GT(w, h) << "a landscape window";
    const Rect vp = Screen::viewport();
    EXPECT_EQ(Screen::width(), static_cast<int>(std::lround(PortraitScreen::kPhoneAspect * h)));
    EXPECT_EQ(Screen::height(), h);
    // The bar's width is a whole number of pixels by integer division, so an odd remainder leaves
    // the right bar one pixel wider.
    EXPECT_EQ(vp.x, static_cast<float>((w - Screen::width()) / 2)) << "centred";
    const int left = static_cast<int>(vp.x);

    // 40 px right of the screen's left edge and 30 px above the window's bottom row.
    MouseMotion(left + 40, h - 31);
    PushButton(true, left + 40, h - 31);
    loop.step();
    // The left bar is taken off x, (left + 40) - left = 40, and y is flipped, (h - 1) - (h - 31) =
    // 30. That lies inside the 100 by 100 button.
    EXPECT_EQ(Mouse::current()->position(), Vector2(40, 30));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 30)) << "the mouse's finger too";
    PushButton(false, left + 40, h - 31);
    loop.step();
    loop.step();
    EXPECT_EQ(clicks, 1) << "the button at the screen's corner";

    // The same press in the bar left of the screen is left of every control.
    MouseMotion(left / 2, h - 31);
    PushButton(true, left / 2, h - 31);
    loop.step();
    // The press is at left / 2, so the mapped x is about -left / 2. It must not be clamped to 0,
    // or a press in the bar would hit the button at the edge.
    EXPECT_LT(Mouse::current()->position().x, 0.0f);
    PushButton(false, left / 2, h - 31);
    loop.step();
    loop.step();
    // Still the one click from before: the press in the bar added none.
    EXPECT_EQ(clicks, 1);
}

TEST(PhonePlatform, KeepAwakeHoldsOffTheScreenSaverAndAMinimisedWindowIsAPause) {
    TestLoop loop;
    PauseWatch* watch = nullptr;
    Desktop d = OpenDesktop(loop, [&](Scene&) { watch = GameObject::Create("Watch")->AddComponent<PauseWatch>(); });
    if (!d.window) GTEST_SKIP() << "no SDL video driver";
    loop.step();
    // The machine's own setting may be on or off, so it is read first and used as the expected
    // value instead of a fixed one.
    const bool desktop = d.window->desktopScreenSaver();
    EXPECT_EQ(d.window->screenSaverAllowed(), desktop);
    Screen::setKeepAwake(true);
    // The request is only checked after a step, since the flag is set on Screen while the window
    // is what holds off the screen saver.
    loop.step();
    EXPECT_FALSE(d.window->screenSaverAllowed());
    Screen::setKeepAwake(false);
    loop.step();
    EXPECT_EQ(d.window->screenSaverAllowed(), desktop) << "the desktop's own setting back";

    // Minimise and restore are stepped apart, so that each is seen as a change of its own. The
    // list must then be exactly one pause and one resume.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    loop.step();
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    loop.step();
    EXPECT_EQ(watch->seen, (std::vector<bool>{true, false}));
}

TEST(PhonePlatform, SharesAndAddressesGoToTheirRecordersAndOnlyWebAndMailAddressesOpen) {
    std::vector<ShareRequest> shared;
    // The recorder takes the place of the real share sheet and its return value is what
    // Share::Text reports. It holds shared by reference, so it must be replaced before that vector
    // goes away.
    Share::SetRecorder([&](const ShareRequest& r, std::string&) {
        shared.push_back(r);
        return true;
    });
    EXPECT_TRUE(Share::Text({"text/plain", "My Pi song", "Share with"}));
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].mimeType, "text/plain");
    EXPECT_EQ(shared[0].text, "My Pi song");
    EXPECT_EQ(shared[0].chooserTitle, "Share with");
    EXPECT_TRUE(Share::Text({"text/plain", "", "Share with"})) << "an empty text is passed on as it is";
    // A failure comes back to the caller.
    Share::SetRecorder([](const ShareRequest&, std::string& error) {
        error = "no sheet";
        return false;
    });
    std::string error;
    // The recorder's message has to arrive in the caller's string along with the false result.
    EXPECT_FALSE(Share::Text({"text/plain", "x", "t"}, &error));
    EXPECT_EQ(error, "no sheet");
    // Recorders outlive the test unless they are taken out, and later tests must not meet this
    // one.
    Share::SetRecorder(nullptr);

    std::vector<std::string> opened;
    Url::SetRecorder([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LogCapture log;
    // Six refusals: a scheme that is not on the list, nothing at all, a web scheme with no host, a
    // script, a space inside the address, and a local file.
    for (const char* bad : {"ftp://x", "", "https://", "javascript:alert(1)", "https://a b", "file:///etc/passwd"})
        EXPECT_FALSE(Url::Open(bad)) << bad;
    // One log line for each of the six, so a refusal is neither silent nor logged twice.
    EXPECT_EQ(log.count("[Url] Not opened"), 6);
    // The capital scheme shows that the check ignores case.
    for (const char* good : {"https://example.org/pi?x=1", "HTTP://localhost", "mailto:someone@example.org"})
        EXPECT_TRUE(Url::Open(good)) << good;
    // The addresses arrive unchanged, capitals included. The recorder was also in place during the
    // refusals, so this list proves that none of them reached it.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/pi?x=1", "HTTP://localhost",
                                                "mailto:someone@example.org"}));
    Url::SetRecorder(nullptr);
}

TEST(PhonePlatform, ARefusingHandlerKeepsAClosedWindowRunningAndSeesItsOriginButAFrameLimitEndsTheRun) {
    TestLoop loop;
    Desktop d = OpenDesktop(loop);
    if (!d.window) GTEST_SKIP() << "no SDL video driver";
    std::vector<Application::QuitOrigin> asked;
    // The handler reads the origin while it is being asked, and refuses each time. It notes the
    // origins in order, one entry per request.
    Application::addWantsToQuit([&] {
        asked.push_back(Application::quitOrigin());
        return false;
    });
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    loop.step(2);
    // Two steps but one entry: a refused request is dropped, not put to the handlers again in the
    // next frame.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Application::QuitOrigin::Window);
    EXPECT_FALSE(Application::quitRequested()) << "refused: it runs on";
    Application::Quit(0);
    loop.step();
    ASSERT_EQ(asked.size(), 2u);
    // The same refusing handler can tell a quit asked for by code from the closed window before
    // it.
    EXPECT_EQ(asked[1], Application::QuitOrigin::Application);
    // A run with a frame limit ends there whatever the handlers say.
    const int before = Time::frameCount();
    Engine::instance().run(5, nullptr);
    // Exactly five more frames, counted from where the earlier steps left off, although the
    // handler is still refusing.
    EXPECT_EQ(Time::frameCount(), before + 5);
}
