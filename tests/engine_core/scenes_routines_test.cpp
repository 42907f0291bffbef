/*
 * Checks routines, timed calls, scene loading, startup hooks, quitting and data assets by stepping
 * a loop with a fixed frame time. Components write their callbacks into one shared log, which the
 * tests that read it clear first. Much of what is asked for takes effect only during a later step,
 * so the tests look at the state both before and after stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// A value of -1 means that the wait has not ended yet.
struct Waiter : Component {
    int resumedFrame = -1;
    float resumedAt = -1;
    Routine WaitOneSecond() {
        co_await WaitForSeconds(1.0);
        resumedFrame = Time::frameCount();
        resumedAt = Time::time();
    }
};

// Logs its callbacks and its routine's progress into the same list, so the place of a resume
// within the frame can be read from the order.
struct PhaseProbe : Component {
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    Routine NextFrames() {
        g_log.push_back("started");
        co_await NextFrame();
        g_log.push_back("resumed");
        co_await NextFrame();
        g_log.push_back("resumed");
    }
};

// Awake moves the object into a scene of its own, named DontDestroyOnLoad, which scene loads leave
// alone.
struct Persistent : Component {
    void Awake() override { DontDestroyOnLoad(gameObject()); }
    void OnDisable() override { g_log.push_back("persistent.OnDisable"); }
    void OnDestroy() override { g_log.push_back("persistent.OnDestroy"); }
};

// The label is set after the add, which is in time for Awake only because scene builds hold Awake
// back until they end.
struct SceneObj : Component {
    std::string label;
    void Awake() override { g_log.push_back(label + ".Awake"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};

// The position in the list is the build index: A is 0 and B is 1.
std::vector<SceneEntry> twoScenes() {
    return {{"A", [](Scene&) { GameObject::Create("a")->AddComponent<SceneObj>()->label = "a"; }},
            {"B", [](Scene&) { GameObject::Create("b")->AddComponent<SceneObj>()->label = "b"; }}};
}
}  // namespace

TEST(Routines, OneSecondOfGameTimeResumesInTheFirstFrameWhereItHasPassed) {
    // With frames of 0.3 s the wait cannot end exactly on 1.0 s: three frames give 0.9 s, too
    // little, and the fourth gives 1.2 s.
    TestLoop loop(0.3f);
    loop.start({{"S", nullptr}});
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->WaitOneSecond());
    loop.step(3);  // 0.9 s
    EXPECT_EQ(w->resumedFrame, -1);
    loop.step();  // 1.2 s
    EXPECT_EQ(w->resumedFrame, 4);
    EXPECT_NEAR(w->resumedAt, 1.2f, 1e-4);
}

TEST(Routines, NextFrameResumesAfterEveryUpdateAndBeforeTheLateStep) {
    g_log.clear();
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* p = GameObject::Create("p")->AddComponent<PhaseProbe>();
    p->StartRoutine(p->NextFrames());  // runs at once to its first wait
    EXPECT_EQ(g_log, std::vector<std::string>{"started"});
    loop.step(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"started", "Update", "resumed", "LateUpdate", "Update", "resumed",
                                               "LateUpdate"}));
}

TEST(Routines, WaitUntilNestedRoutinesStopAndOwnerDeactivation) {
    struct R : Component {
        bool flag = false;
        int stage = 0;
        Routine Inner() {
            // The condition reads the flag anew while waiting, so setting it from outside is
            // enough to let the routine go on.
            co_await WaitUntil([this] { return flag; });
            stage = 2;
        }
        Routine Outer() {
            stage = 1;
            // The outer routine is held here until the inner one has ended; stage 1 therefore
            // stays as long as the flag is false.
            co_await Inner();
            stage = 3;
        }
        Routine Forever() {
            for (;;) {
                ++stage;
                co_await NextFrame();
            }
        }
    };
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* r = GameObject::Create("r")->AddComponent<R>();
    auto h = r->StartRoutine(r->Outer());
    loop.step(3);
    EXPECT_EQ(r->stage, 1);
    EXPECT_TRUE(h.running());
    r->flag = true;
    loop.step();
    EXPECT_EQ(r->stage, 3);  // the outer resumes in the same pass as the inner ends
    loop.step();
    EXPECT_FALSE(h.running());

    r->stage = 0;
    auto f = r->StartRoutine(r->Forever());
    // Starting the routine already ran it to its first wait, making stage 1; two frames add two
    // more.
    loop.step(2);
    EXPECT_EQ(r->stage, 3);
    r->StopRoutine(f);
    loop.step(2);
    EXPECT_EQ(r->stage, 3);

    auto g = r->StartRoutine(r->Forever());
    // Deactivating the owner ends its routines at once: the handle reads as not running without
    // another step.
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(g.running());
}

TEST(Routines, InvokeAndRepeatingInvokeWithCancel) {
    TestLoop loop(0.1f);
    loop.start({{"S", nullptr}});
    auto* c = GameObject::Create("c")->AddComponent<Component>();
    int once = 0, rep = 0;
    // With frames of 0.1 s, 0.25 s have not passed after two frames but have after the third, at
    // 0.3 s.
    c->Invoke([&] { ++once; }, 0.25f);
    auto id = c->InvokeRepeating([&] { ++rep; }, 0.0f, 0.2f);
    loop.step(2);
    EXPECT_EQ(once, 0);
    loop.step(1);
    EXPECT_EQ(once, 1);
    loop.step(3);  // 0.6 s: due at 0, 0.2, 0.4, 0.6 (the first runs in the first frame)
    EXPECT_EQ(rep, 4);
    c->CancelInvoke(id);
    // Five more frames reach 1.1 s, past the next due times of 0.8 and 1.0 s, so an unchanged
    // count shows that the cancel worked.
    loop.step(5);
    EXPECT_EQ(rep, 4);
}

TEST(Scenes, LoadOrderAndAPersistentObjectSurvivesTwoLoads) {
    g_log.clear();
    TestLoop loop;
    std::vector<std::string> events;
    SceneManager::activeSceneChanged().add([&](Scene& o, Scene& n) { events.push_back("changed " + o.name() + ">" + n.name()); });
    SceneManager::sceneLoaded().add([&](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    loop.start(twoScenes(), 0);
    // Added after the start, so Awake runs inside the add and the object is already persistent
    // before the first load is asked for.
    auto* keeper = GameObject::Create("keeper")->AddComponent<Persistent>();
    Ref<Persistent> kref = keeper;
    loop.step();
    g_log.clear();
    events.clear();
    // A load is only noted here and carried out during the next step, so the active scene is still
    // A right after the three requests.
    SceneManager::LoadScene(1);
    SceneManager::LoadScene(0);  // the last request of a frame wins
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    // The old scene is torn down before the new one awakes. The keeper's callbacks are absent
    // because it was neither disabled nor destroyed, and b.Start comes only with the following
    // frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDestroy", "b.Awake"}));
    EXPECT_EQ(events, (std::vector<std::string>{"changed A>B", "loaded B"}));
    loop.step();
    EXPECT_EQ(g_log.back(), "b.Start");
    // The second load, back to A, builds a new object a; the handle to the keeper must still hold
    // after it.
    SceneManager::LoadScene(0);
    loop.step(2);
    EXPECT_TRUE(kref);
    EXPECT_EQ(GameObject::Find("keeper"), keeper->gameObject());
    EXPECT_EQ(keeper->gameObject()->scene()->name(), "DontDestroyOnLoad");
    // An index past the end of the list gives a fixed text instead of failing.
    EXPECT_EQ(SceneManager::SceneNameAtBuildIndex(5), "no scene");
    g_log.clear();
    loop.shutdown();
    // At shutdown the loaded scene's objects go first and the persistent ones last, so the latter
    // can still be reached while a scene is being torn down.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDestroy", "persistent.OnDisable", "persistent.OnDestroy"}));
}

TEST(Scenes, HooksRunBeforeAndAfterTheFirstScene) {
    std::vector<std::string> order;
    // Both hooks are added before the loop starts, since the start is what runs them around the
    // build of the first scene.
    Engine::instance().addStartupHook(StartupHook::BeforeFirstScene, [&] { order.push_back("before"); });
    Engine::instance().addStartupHook(StartupHook::AfterFirstScene, [&] { order.push_back("after"); });
    TestLoop loop;
    loop.start({{"S", [&](Scene&) { order.push_back("build"); }}});
    EXPECT_EQ(order, (std::vector<std::string>{"before", "build", "after"}));
}

TEST(Scenes, QuitHandlersMayRefuse) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    bool allow = false;
    // The handler captures the flag by reference, so changing it later changes the answer to the
    // next request.
    Application::addWantsToQuit([&] { return allow; });
    // The request is settled by the following step; a refusal drops it, and quitting needs a new
    // call.
    Application::Quit();
    loop.step();
    EXPECT_FALSE(Application::quitRequested());
    allow = true;
    Application::Quit();
    loop.step();
    EXPECT_TRUE(Application::quitRequested());
}

TEST(Assets, DataAssetsLiveOncePerProcess) {
    struct MusicLike : ScriptableObject {
        int bpm = 120;
    };
    auto* a = Assets::Get<MusicLike>("MusicState");
    a->bpm = 90;
    // A second Get by the same name returns the existing asset, so the changed 90 is read and not
    // the default 120.
    EXPECT_EQ(Assets::Get<MusicLike>("MusicState")->bpm, 90);
    EXPECT_EQ(Assets::FindAll<MusicLike>().size(), 1u);
    // Find, unlike Get, creates nothing for a name it does not know.
    EXPECT_EQ(Assets::Find<MusicLike>("Other"), nullptr);
}
