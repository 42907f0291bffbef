/*
 * Checks the order and timing of component callbacks, from Awake to OnDestroy, by having
 * components write each call into one shared list. A test builds a scene or adds objects at run
 * time, steps the loop by whole frames and compares the list with the expected sequence. The list
 * outlives a test, so those that read it clear it first, often after the setup so that only the
 * calls under test remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string label = "r";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Runs before a plain Recorder in each phase, even when its object was created later.
struct Early : Recorder {
    int executionOrder() const override { return -100; }
};

// Keeps the first instance to awake and destroys the object of a later one. The early return
// leaves Instance on the first.
struct Single : Component {
    static Single* Instance;
    void Awake() override {
        if (Instance && Instance != this) {
            Destroy(gameObject());
            return;
        }
        Instance = this;
    }
    void Start() override { g_calls.push_back(name() + ".Start"); }
};
Single* Single::Instance = nullptr;

// Searching backwards from position 0 can match only at the start, so this is a starts-with test
// that keeps the calls in order.
std::vector<std::string> withPrefix(const std::string& p) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.rfind(p, 0) == 0) out.push_back(c);
    return out;
}

}  // namespace

TEST(Lifecycle, SceneBuildRunsAwakesAfterTheBuildThenStartsThenUpdatesInOrder) {
    g_calls.clear();
    TestLoop loop;
    // Awake waits until this function returns, which is why labels set after AddComponent still
    // show in the Awake entries.
    loop.start({{"S", [](Scene&) {
                    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
                    a->label = "a";  // a field set by the scene, seen by Awake
                    auto* b = GameObject::Create("B")->AddComponent<Early>();
                    b->label = "b";
                    g_calls.push_back("built");
                }}});
    loop.step();
    // Awake and OnEnable run as a pair for each component, while Start, Update and LateUpdate each
    // finish for both components before the next phase begins. In each phase b leads, by its order
    // of -100.
    std::vector<std::string> expect{"built",    "b.Awake",  "b.OnEnable", "a.Awake",      "a.OnEnable",
                                    "b.Start",  "a.Start",  "b.Update",   "a.Update",     "b.LateUpdate",
                                    "a.LateUpdate"};
    EXPECT_EQ(g_calls, expect);
}

TEST(Lifecycle, AddComponentAtRunTimeAwakesInsideTheAdd) {
    g_calls.clear();
    TestLoop loop;
    loop.start({{"S", nullptr}});
    loop.step();
    // No scene is being built now, so Awake and OnEnable have run by the time the pointer comes
    // back; Start waits for the next step.
    auto* r = GameObject::Create("X")->AddComponent<Recorder>();
    EXPECT_EQ(withPrefix("r."), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    loop.step();
    EXPECT_EQ(g_calls.back(), "r.LateUpdate");
    (void)r;
}

TEST(Lifecycle, SecondSingleInstanceIsRemovedBeforeItStarts) {
    g_calls.clear();
    TestLoop loop;
    loop.start({{"S", [](Scene&) {
                    GameObject::Create("first")->AddComponent<Single>();
                    GameObject::Create("second")->AddComponent<Single>();
                }}});
    loop.step(2);
    // Both objects awake, but the second is marked for destruction in its Awake and so never
    // reaches Start.
    EXPECT_EQ(g_calls, std::vector<std::string>{"first.Start"});
    EXPECT_EQ(GameObject::Find("second"), nullptr);
}

TEST(Lifecycle, HandleToDestroyedObjectReadsNullFromTheNextFrame) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    GameObject* go = GameObject::Create("victim");
    Ref<GameObject> ref = go;
    Ref<Transform> tref = go->transform();
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> cref = r;
    // Drops the Awake and OnEnable entries of the add above, leaving the list to the destruction
    // alone.
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    loop.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ref == nullptr);
    // marked for destruction: no Update, only the closing calls
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST(Lifecycle, DelayedDestroyAndComponentDestroy) {
    TestLoop loop(0.1f);
    loop.start({{"S", nullptr}});
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> ref = go;
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> cref = r;
    // Destroying a component leaves its object alive, unlike destroying the object, which takes
    // its components along.
    Destroy(r);
    loop.step();
    EXPECT_FALSE(cref);
    EXPECT_TRUE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Destroy(go, 0.5f);
    // Frames last 0.1 s: after four, 0.4 s of the 0.5 s delay have passed and the object lives;
    // after six, 0.6 s have passed and it is gone. The fifth falls on the limit itself, where
    // rounding could decide, so it is not checked.
    loop.step(4);
    EXPECT_TRUE(ref);
    loop.step(2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DeactivationDisablesChildrenAndReactivationEnables) {
    g_calls.clear();
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>()->label = "c";
    g_calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true; only the state combined with its parents changes. That is
    // how it comes back without a call of its own.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    g_calls.clear();
    TestLoop loop;
    loop.start({{"S", [](Scene&) {
                    auto* g = GameObject::Create("I");
                    g->AddComponent<Recorder>()->label = "i";
                    // Still inside the build, so the component has not awoken yet and the
                    // deactivation holds back its Awake as well.
                    g->SetActive(false);
                }}});
    loop.step();
    EXPECT_TRUE(g_calls.empty());
    // The plain Find passes over inactive objects, so this lookup is needed to reach it.
    GameObject::FindIncludingInactive("I")->SetActive(true);
    loop.step();
    EXPECT_EQ(withPrefix("i."), (std::vector<std::string>{"i.Awake", "i.OnEnable", "i.Start", "i.Update", "i.LateUpdate"}));
}

TEST(Lifecycle, ComponentsThatThrowAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    TestLoop loop;
    // Made before the start, so the front entry being the exception also shows that nothing was
    // logged ahead of it.
    LogCapture cap;
    loop.start({{"S", [](Scene&) {
                    // Added ahead of the Recorder, so that an exception ending the whole update
                    // pass would show as a missing r.Update.
                    GameObject::Create("T")->AddComponent<Thrower>();
                    GameObject::Create("R")->AddComponent<Recorder>();
                }}});
    g_calls.clear();
    loop.step();
    EXPECT_TRUE(cap.contains("boom"));
    EXPECT_EQ(cap.entries().front().type, LogType::Exception);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
}
