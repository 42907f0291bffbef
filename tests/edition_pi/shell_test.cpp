// The pi edition's shell: the goodbye, the share, the help tab's buttons and the sky.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/pi/apk_pi_event_system_fix.hpp"
#include "editions/pi/apk_pi_help_link_opener.hpp"
#include "editions/pi/apk_pi_help_tab_buttons.hpp"
#include "editions/pi/apk_pi_quit.hpp"
#include "editions/pi/apk_pi_share.hpp"
#include "editions/pi/apk_pi_sky_toggle.hpp"
#include "editions/pi/apk_pi_text_zoom.hpp"
#include "editions/pi/pi_session_flush.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/share.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;
using namespace museum;

namespace {

// A flush that never ends, as a silent server would leave it.
struct HangingFlush : IPiSessionFlush {
    // Counts the flushes asked for, which is how the goodbye test proves that a second press does
    // not start another one.
    int started = 0;
    Routine FlushSessionRoutine() override {
        // The count goes up before the first wait, so it can be read straight after BeginQuit,
        // without a frame in between.
        ++started;
        co_await WaitUntil([] { return false; });
    }
};

// A small scene for the goodbye tests: one structure object, one held ball and the quit component,
// run by its own loop. The scene builder writes into the members through this, so the object has
// to stay where it was constructed.
struct Goodbye {
    TestLoop loop{1.0f / 60};
    Apk_PiQuit* quit = nullptr;
    GameObject* funnel = nullptr;
    Rigidbody* ball = nullptr;

    // The scene name matters because BeginQuit acts in the edition's scene and does nothing in one
    // named 13Pi. The cap is in seconds and replaces the component's own value before any quit
    // begins.
    explicit Goodbye(const std::string& sceneName = Apk_PiQuit::MOBILE_SCENE, float cap = 1) {
        loop.start({{sceneName, [this, cap](Scene&) {
                         funnel = GameObject::Create("Funnel");
                         GameObject* b = CreatePrimitive(PrimitiveType::Sphere);
                         ball = b->AddComponent<Rigidbody>();
                         // The ball starts held, kinematic and without gravity, so the test can
                         // see both switches flip when the goodbye releases it.
                         ball->setIsKinematic(true);
                         ball->setUseGravity(false);
                         quit = GameObject::Create("Quit")->AddComponent<Apk_PiQuit>();
                         // Both lists carry an empty slot, which the goodbye has to step over.
                         // Here it comes first, so a loop that stopped at the empty slot would
                         // leave the funnel active.
                         quit->structureToDisable = {nullptr, funnel};
                         quit->ballsToRelease = {ball, nullptr};
                         quit->hardQuitCapSeconds = cap;
                     }}});
        loop.step();
    }
    // Frames until the application is allowed to quit, at most `limit`.
    int FramesToQuit(int limit = 600) {
        // Counting starts at 1, so the result is the number of frames stepped up to and including
        // the one that allowed the quit.
        for (int i = 1; i <= limit; ++i) {
            loop.step();
            if (Application::quitRequested()) return i;
        }
        // The limit ran out without a quit. A negative count lies far from the expected 6 or 60,
        // so the caller's comparison fails instead of hanging.
        return -1;
    }
};

}  // namespace

TEST(PiGoodbye, SwitchesTheStructureOffDropsTheBallsAndEndsOneCapLaterWhateverTheFlushDoes) {
    // Declared before the fixture so that it is destroyed after it: the fixture's loop may still
    // hold this object's suspended routine.
    HangingFlush flush;
    IPiSessionFlush::Current = &flush;
    Goodbye g;
    // Read before BeginQuit, because the goodbye changes the global gravity to a fifth and the
    // checks below compare with the old value.
    const Vector3 gravity = Physics::gravity();
    g.quit->BeginQuit();
    g.quit->BeginQuit();   // a further press starts nothing
    EXPECT_EQ(flush.started, 1);
    EXPECT_FALSE(g.funnel->activeSelf());
    EXPECT_FALSE(g.ball->isKinematic());
    EXPECT_TRUE(g.ball->useGravity());
    EXPECT_NEAR(Physics::gravity().y, gravity.y * 0.2f, 1e-4f);
    // Taken before any frame has run, so a lower height later can only come from the fall during
    // the wait.
    const float startY = g.ball->transform()->position().y;
    const int frames = g.FramesToQuit();
    // The cap is 1 s and a frame is 1/60 s, which gives 60 frames. The flush never finishes, so
    // only the cap can have ended the wait.
    EXPECT_NEAR(frames, 60, 2) << "one real second";
    EXPECT_LT(g.ball->transform()->position().y, startY) << "the ball fell";
    EXPECT_NEAR(Physics::gravity().y, gravity.y * 0.2f, 1e-4f) << "not restored: the application ends";
    // The pointer is global and the flush is a local, so it has to be cleared before the test
    // returns, or a later goodbye would call a dead object.
    IPiSessionFlush::Current = nullptr;
}

TEST(PiGoodbye, ACapBelowTheFloorStillWaitsTheFloor) {
    Goodbye g(Apk_PiQuit::MOBILE_SCENE, 0);
    g.quit->BeginQuit();
    // With a cap of 0 the floor decides: 0.1 s at 60 frames a second is 6 frames.
    EXPECT_NEAR(g.FramesToQuit(), 6, 1) << "0.1 s";
}

TEST(PiGoodbye, QuitRequestsAreRefusedAndAWindowCloseStartsTheGoodbye) {
    Goodbye g;
    Application::Quit();
    g.loop.step();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(g.quit->_quitting) << "a request of the application's own is only refused";
    // The same call with the window as its origin is refused as well, but it also starts the
    // goodbye. Only the origin tells the two cases apart.
    Application::Quit(0, Application::QuitOrigin::Window);
    g.loop.step();
    EXPECT_FALSE(Application::quitRequested()) << "the close itself is refused";
    EXPECT_TRUE(g.quit->_quitting);
    // The step above already used a frame of the goodbye, so about 59 remain, which the tolerance
    // of 2 covers. It also shows that the goodbye's own quit is not refused like the earlier ones.
    EXPECT_NEAR(g.FramesToQuit(), 60, 2);
}

TEST(PiGoodbye, TheHelpTabsQuitDoesNothingOutsideTheEditionsScene) {
    Goodbye g("13Pi");
    auto* help = GameObject::Create("Help")->AddComponent<Apk_PiHelpTabButtons>();
    help->OnQuit();
    // Calling BeginQuit directly as well shows that the scene check holds there too, and not just
    // on the way through the help tab.
    g.quit->BeginQuit();
    EXPECT_FALSE(g.quit->_quitting);
    EXPECT_TRUE(g.funnel->activeSelf());
}

TEST(PiShare, TheShareButtonHandsTheDefaultTextToTheSheetAndAFailureIsOnlyLogged) {
    TestLoop loop{1.0f / 60};
    std::vector<ShareRequest> shared;
    // The recorder takes the place of the platform's sheet: it keeps the request, and its return
    // value tells the caller whether sharing worked.
    Share::SetRecorder([&](const ShareRequest& r, std::string&) {
        shared.push_back(r);
        return true;
    });
    std::vector<std::string> opened;
    Url::SetRecorder([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Apk_PiHelpTabButtons* help = nullptr;
    loop.start({{"PELVOPi", [&](Scene&) {
                     help = GameObject::Create("Help")->AddComponent<Apk_PiHelpTabButtons>();
                     // The buttons are assigned after AddComponent, so the help tab can only hook
                     // up their clicks later. The clicks below therefore wait until the loop has
                     // started and stepped.
                     help->shareButton = GameObject::Create("Share")->AddComponent<ui::Button>();
                     help->connectButton = GameObject::Create("Connect")->AddComponent<ui::Button>();
                 }}});
    loop.step();
    help->shareButton->onClick.Invoke();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].mimeType, "text/plain");
    EXPECT_EQ(shared[0].chooserTitle, "Share Drizzon");
    EXPECT_EQ(shared[0].text, Apk_PiShare::DefaultShareText);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix. The next check keeps web addresses out of the default text.
    EXPECT_EQ(shared[0].text.rfind("Drizzon, create your Pi song.", 0), 0u);
    EXPECT_EQ(shared[0].text.find("http"), std::string::npos);
    Apk_PiShare::Share("");
    EXPECT_EQ(shared.back().text, Apk_PiShare::DefaultShareText) << "an empty text";
    Apk_PiShare::Share("my song");
    EXPECT_EQ(shared.back().text, "my song");

    // The addresses ship empty: nothing opens until one is set.
    help->connectButton->onClick.Invoke();
    EXPECT_TRUE(opened.empty());
    help->connectUrl = "https://example.org/pelvo";
    help->OnConnect();
    // Comparing the whole list also proves that the earlier click with an empty address added
    // nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/pelvo"});

    // Now the sheet fails: the recorder fills in the error and returns false, and the call must
    // still come back without throwing.
    Share::SetRecorder([](const ShareRequest&, std::string& error) {
        error = "no sheet";
        return false;
    });
    EXPECT_NO_THROW(Apk_PiShare::Share("x"));
    // Both recorders are global and the one for addresses refers to a local list, so they are
    // taken out before the test ends.
    Share::SetRecorder(nullptr);
    Url::SetRecorder(nullptr);
}

TEST(PiSky, StartsOnJorvelsWorldLabelledMySkyAndOnlyMySkyTurns) {
    TestLoop loop{1.0f / 60};
    Apk_PiSkyToggle* sky = nullptr;
    ui::Text* label = nullptr;
    loop.start({{"PELVOPi", [&](Scene&) {
                     GameObject* go = ui::CreateUIObject("Sky");
                     sky = go->AddComponent<Apk_PiSkyToggle>();
                     sky->mySky = MakeStarSky(7);
                     sky->jorvelsWorld = MakeNightGradientSky();
                     sky->toggleButton = go->AddComponent<ui::Button>();
                     label = ui::CreateUIObject("Label", go->transform())->AddComponent<ui::Text>();
                     sky->toggleLabel = label;
                 }}});
    loop.step();
    EXPECT_EQ(RenderSettings::skybox(), sky->jorvelsWorld);
    // The label names the sky that the next press brings, not the one on show, so it reads the
    // opposite of the current skybox.
    EXPECT_EQ(label->text, "My sky");
    sky->toggleButton->onClick.Invoke();
    EXPECT_EQ(RenderSettings::skybox(), sky->mySky);
    EXPECT_EQ(label->text, "Jorvel's world");
    loop.runFor(1);
    // The sky turns 0.4 degrees a second, so after about one second it stands near 0.4. A single
    // frame adds only about 0.007, well inside the tolerance.
    EXPECT_NEAR(sky->mySky->GetFloat("_Rotation"), Time::time() * 0.4f, 0.05f);
    // The lower bound makes sure that the sky really turned, as the comparison above would also
    // pass with both values near zero.
    EXPECT_GT(sky->mySky->GetFloat("_Rotation"), 0.3f);
    sky->Toggle();
    EXPECT_EQ(RenderSettings::skybox(), sky->jorvelsWorld);
    EXPECT_EQ(sky->jorvelsWorld->GetFloat("_Rotation"), 0) << "the still sky";
    // A missing sky leaves the sky as it is.
    sky->mySky = nullptr;
    sky->Toggle();
    EXPECT_EQ(RenderSettings::skybox(), sky->jorvelsWorld);
    // The recorded choice has to stay in step with the skybox. Had it moved on to the missing sky,
    // the next press would go the wrong way.
    EXPECT_EQ(sky->_current, Apk_PiSkyToggle::SkyChoice::Jorvels);
}

TEST(PiHelpLinks, OnlyWebAndMailLinksUnderTheFingerAreOpened) {
    std::vector<std::string> opened;
    Url::SetRecorder([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case { const char* id; bool opens; };
    // The match is on the start of the address and minds upper and lower case, so HTTPS in
    // capitals is refused, as are a bare host name, another scheme and an empty id.
    for (Case c : {Case{"https://example.org/pi", true}, Case{"http://example.org", true},
                   Case{"mailto:someone@example.org", true}, Case{"example.org", false},
                   Case{"HTTPS://example.org", false}, Case{"ftp://example.org", false}, Case{"", false}}) {
        // Cleared for each case, so the size below counts what this one link opened.
        opened.clear();
        EXPECT_EQ(Apk_PiHelpLinkOpener::OpenLink(c.id), c.opens) << c.id;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.id;
    }

    // A tap on a text that is one link from edge to edge finds it; a tap beside it finds none.
    TestLoop loop{1.0f / 60};
    Apk_PiHelpLinkOpener* opener = nullptr;
    loop.start({{"PELVOPi", [&](Scene&) {
                     GameObject* cv = ui::CreateUIObject("Canvas");
                     cv->AddComponent<ui::Canvas>();
                     GameObject* t = ui::CreateUIObject("HelpText", cv->transform());
                     ui::RectTransform::Of(t)->setSizeDelta({400, 100});
                     auto* text = t->AddComponent<ui::RichText>();
                     text->fontSize = 40;
                     text->text = "<link=\"https://example.org/pi\">WWWWWWWWWWWWWWWWWWWW</link>";
                     opener = t->AddComponent<Apk_PiHelpLinkOpener>();
                 }}});
    loop.step();
    ASSERT_TRUE(opener->_text);
    EXPECT_TRUE(opener->_text->raycastTarget);
    // The text box sits in the middle of the screen and is 100 high, so it reaches 50 either way.
    // The point 30 above the centre is inside it and the point 300 below is well outside.
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    EXPECT_EQ(opener->LinkAt(centre + Vector2(0, 30), nullptr), "https://example.org/pi");
    EXPECT_EQ(opener->LinkAt(centre + Vector2(0, -300), nullptr), "");
    Url::SetRecorder(nullptr);
}

TEST(PiTextZoom, EnlargingRaisingTheCapAndRestoringGivesBackLayoutAndSizingAndTheCapStays) {
    TestLoop loop{1.0f / 60};
    Apk_PiTextZoom *rich = nullptr, *plain = nullptr;
    GameObject* panel = nullptr;
    loop.start({{"PELVOPi", [&](Scene&) {
                     GameObject* cv = ui::CreateUIObject("Canvas");
                     cv->AddComponent<ui::Canvas>();
                     panel = ui::CreateUIObject("Panel", cv->transform());
                     // Siblings on both sides put the text at index 1, so restoring it as the
                     // first or last child would be noticed.
                     ui::CreateUIObject("Before", panel->transform());
                     GameObject* r = ui::CreateUIObject("Rich", panel->transform());
                     ui::CreateUIObject("After", panel->transform());
                     auto* rt = ui::RectTransform::Of(r);
                     // The anchors, pivot, position and size all differ from each other, so a
                     // value that was lost or swapped on the way back shows up.
                     rt->setAnchors({0.2f, 0.3f}, {0.4f, 0.5f});
                     rt->setPivot({0, 1});
                     rt->setAnchoredPosition({12, -7});
                     rt->setSizeDelta({30, 40});
                     auto* text = r->AddComponent<ui::RichText>();
                     text->enableWordWrapping = false;
                     text->fontSizeMin = 14;
                     text->fontSizeMax = 30;
                     rich = r->AddComponent<Apk_PiTextZoom>();
                     GameObject* p = ui::CreateUIObject("Plain", panel->transform());
                     auto* t = p->AddComponent<ui::Text>();
                     t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
                     t->verticalOverflow = ui::VerticalWrapMode::Overflow;
                     t->resizeTextMinSize = 12;
                     t->resizeTextMaxSize = 20;
                     plain = p->AddComponent<Apk_PiTextZoom>();
                 }}});
    loop.step();
    ASSERT_EQ(rich->transform()->GetSiblingIndex(), 1);
    auto* rt = ui::RectTransform::Of(rich);
    auto* text = rich->GetComponent<ui::RichText>();

    rich->Toggle();
    EXPECT_TRUE(rich->_maximized);
    EXPECT_EQ(rich->transform()->parent(), rich->_rootCanvas->transform());
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
    // With the anchors stretched over the whole canvas, the offsets are the margins: 24 in from
    // the lower left and 24 in from the upper right.
    EXPECT_EQ(rt->offsetMin(), Vector2(24, 24));
    EXPECT_EQ(rt->offsetMax(), Vector2(-24, -24));
    EXPECT_TRUE(text->enableAutoSizing && text->enableWordWrapping);
    EXPECT_EQ(text->fontSizeMax, 120);
    rich->IncreaseFont();
    rich->IncreaseFont();
    // Each increase adds 8 to the cap, so two presses take it from 120 to 136.
    EXPECT_EQ(text->fontSizeMax, 136);
    rich->Toggle();
    EXPECT_FALSE(rich->_maximized);
    EXPECT_EQ(rich->transform()->parent(), panel->transform());
    EXPECT_EQ(rich->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(rt->anchorMin(), Vector2(0.2f, 0.3f));
    EXPECT_EQ(rt->anchorMax(), Vector2(0.4f, 0.5f));
    EXPECT_EQ(rt->pivot(), Vector2(0, 1));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(12, -7));
    EXPECT_EQ(rt->sizeDelta(), Vector2(30, 40));
    EXPECT_FALSE(text->enableAutoSizing);
    EXPECT_EQ(text->fontSizeMin, 14);
    // The text gets its own 30 back, while the raised cap of 136 is kept by the zoom component for
    // the next enlarging.
    EXPECT_EQ(text->fontSizeMax, 30);
    EXPECT_TRUE(text->enableWordWrapping) << "wrapping stays on";
    rich->Maximize();
    EXPECT_EQ(text->fontSizeMax, 136) << "the raised cap stays";
    rich->SetMaxFont(3);
    // The minimum is 10 here, so a request for 3 is lifted to 11 and the size range never becomes
    // empty.
    EXPECT_EQ(text->fontSizeMax, 11) << "never below the minimum and one";

    // The plain kind: best fit between the rounded sizes, wrapped and truncated, then back.
    auto* t = plain->GetComponent<ui::Text>();
    // The two halves tell the rounding rules apart: rounding half up would turn 10.5 into 11, and
    // cutting off would turn 41.5 into 41.
    plain->maximizedFontMin = 10.5f;
    plain->maximizedFontMax = 41.5f;
    plain->Maximize();
    EXPECT_TRUE(t->resizeTextForBestFit);
    EXPECT_EQ(t->resizeTextMinSize, 10) << "half to even";
    EXPECT_EQ(t->resizeTextMaxSize, 42);
    EXPECT_EQ(t->horizontalOverflow, ui::HorizontalWrapMode::Wrap);
    EXPECT_EQ(t->verticalOverflow, ui::VerticalWrapMode::Truncate);
    plain->Restore();
    EXPECT_FALSE(t->resizeTextForBestFit);
    EXPECT_EQ(t->resizeTextMinSize, 12);
    EXPECT_EQ(t->resizeTextMaxSize, 20);
    EXPECT_EQ(t->horizontalOverflow, ui::HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->verticalOverflow, ui::VerticalWrapMode::Overflow);
}

namespace {
// A module of another type that does nothing. Only its enabled switch matters to the tests.
class LaserLikeModule : public ui::BaseInputModule {
public:
    void Process() override {}
};
}  // namespace

// Applies the fix in a scene of that name whose event system holds another module only;
// gives whether that module stayed on and whether the touch-and-mouse module is on.
std::pair<bool, bool> FixIn(const char* scene) {
    TestLoop loop{1.0f / 60};
    GameObject* es = nullptr;
    loop.start({{scene, [&](Scene&) {
                     es = GameObject::Create("EventSystem");
                     es->AddComponent<ui::EventSystem>();
                     es->AddComponent<LaserLikeModule>();
                 }}});
    loop.step();
    Apk_PiEventSystemFix::Apply();
    auto* module = es->GetComponent<ui::StandaloneInputModule>();
    // Both answers are copied out while the loop and its scene still live. The touch-and-mouse
    // module may be absent, so it is checked for null first. The other module is read unchecked,
    // which relies on the fix switching it off rather than removing it.
    return {es->GetComponent<LaserLikeModule>()->enabled(), module && module->enabled()};
}

TEST(PiEventSystemFix, TheEditionsSceneGetsTheTouchAndMouseModuleAlone) {
    EXPECT_EQ(FixIn("PELVOPi"), std::make_pair(false, true));
}

TEST(PiEventSystemFix, AnotherSceneIsLeftAsItIs) {
    // The second value is false because the fix adds no touch-and-mouse module here, and the first
    // shows that the scene's own module stays on.
    EXPECT_EQ(FixIn("13Pi"), std::make_pair(true, false));
}
