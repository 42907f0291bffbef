// The run-time bootstrap of the tiling edition's helpers: one object of each per load of the
// edition's scene, none in another scene, and a hand-placed one counting by each class's rule.
#include "edition_tiling/edition_tiling_fixture.hpp"

#include "editions/tiling/ombrix_close_cross.hpp"
#include "editions/tiling/ombrix_narration_guard.hpp"
#include "editions/tiling/ombrix_screen_awake.hpp"
#include "editions/tiling/ombrix_session_hooks.hpp"

using namespace tilingedition;

namespace {

// CountNamed compares whole names, so the "(runtime)" ending separates the objects the bootstrap
// makes from helpers that a scene places under names of its own.
const std::vector<std::string> kRuntime = {"OmbrixScreenAwake (runtime)", "OmbrixNarrationGuard (runtime)",
                                           "OmbrixSessionHooks (runtime)", "OmbrixCloseCross (runtime)"};

}  // namespace

TEST_F(EditionTest, EachRuntimeHelperIsMadeOncePerLoadOfTheEditionsSceneAndNeverInAnother) {
    // Index 1 is the edition's scene in StartSmall's list and 0 is "Other", so here the first
    // scene loaded already calls for the helpers.
    StartSmall(1);
    for (const auto& name : kRuntime) EXPECT_EQ(CountNamed(name), 1) << name;
    auto* awake = FindObjectOfType<OmbrixScreenAwake>(true);
    ASSERT_NE(awake, nullptr);
    EXPECT_EQ(awake->gameObject()->scene(), &SceneManager::GetActiveScene());
    EXPECT_TRUE(awake->enabled());

    // The handler is never registered twice, however often the hooks run.
    const std::size_t handlers = SceneManager::sceneLoaded().size();
    // A repeated call must neither add a sceneLoaded handler nor make a second object. The handler
    // count is compared with the one just taken, not with a fixed number, so other subscribers do
    // not disturb the check.
    OmbrixScreenAwake::Bootstrap();
    OmbrixNarrationGuard::Bootstrap();
    OmbrixSessionHooks::Init();
    OmbrixCloseCross::Bootstrap();
    EXPECT_EQ(SceneManager::sceneLoaded().size(), handlers);
    for (const auto& name : kRuntime) EXPECT_EQ(CountNamed(name), 1) << name;

    SceneManager::LoadScene("Other");
    loop.step(2);
    // CountNamed sees inactive objects too, so zero means the helpers went with their scene and
    // were not merely switched off.
    for (const auto& name : kRuntime) EXPECT_EQ(CountNamed(name), 0) << name;
    EXPECT_EQ(FindObjectOfType<OmbrixCloseCross>(true), nullptr);

    // No bootstrap is called by hand here: the handler registered at startup has to make the new
    // set on this second load.
    SceneManager::LoadScene(kEdition);
    loop.step(2);
    for (const auto& name : kRuntime) EXPECT_EQ(CountNamed(name), 1) << name;
}

TEST_F(EditionTest, StartingInAnotherSceneMakesNothingUntilTheEditionsSceneLoads) {
    StartSmall(0);
    for (const auto& name : kRuntime) EXPECT_EQ(CountNamed(name), 0) << name;
    SceneManager::LoadScene(kEdition);
    loop.step(2);
    for (const auto& name : kRuntime) EXPECT_EQ(CountNamed(name), 1) << name;
}

TEST_F(EditionTest, AHandPlacedHelperInAnyLoadedSceneStopsTheRuntimeOneButTheSessionHooksCountOnlyTheirScene) {
    // Kept across loads from the other scene: they test their own scene at creation and stay off.
    StartSmall(0, nullptr, [](Scene&) {
        GameObject* keep = GameObject::Create("Kept");
        keep->AddComponent<OmbrixScreenAwake>();
        keep->AddComponent<OmbrixNarrationGuard>();
        keep->AddComponent<OmbrixSessionHooks>();
        keep->AddComponent<OmbrixCloseCross>();
        // This carries the object into the edition's scene load below without making it part of
        // that scene, which is the case where the two counting rules differ.
        DontDestroyOnLoad(keep);
    });
    GameObject* kept = GameObject::Find("Kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->GetComponent<OmbrixScreenAwake>()->enabled());
    EXPECT_FALSE(kept->GetComponent<OmbrixSessionHooks>()->enabled());
    SceneManager::LoadScene(kEdition);
    loop.step(2);
    // These three kept helpers suppress their runtime twins from outside the edition's scene, and
    // the screen-awake does so although it is disabled. The session hooks look only in the
    // edition's scene, find none there and get a runtime object.
    EXPECT_EQ(CountNamed("OmbrixScreenAwake (runtime)"), 0);
    EXPECT_EQ(CountNamed("OmbrixNarrationGuard (runtime)"), 0);
    EXPECT_EQ(CountNamed("OmbrixCloseCross (runtime)"), 0);
    EXPECT_EQ(CountNamed("OmbrixSessionHooks (runtime)"), 1);

    // A second screen-awake on one object is refused.
    EXPECT_EQ(kept->AddComponent<OmbrixScreenAwake>(), nullptr);
}

TEST_F(EditionTest, AHandPlacedHelperInTheEditionsSceneIsTheOneThatRuns) {
    StartSmall(1, [](Scene&) {
        GameObject* placed = GameObject::Create("Placed");
        placed->AddComponent<OmbrixScreenAwake>();
        placed->AddComponent<OmbrixSessionHooks>();
    });
    EXPECT_EQ(CountNamed("OmbrixScreenAwake (runtime)"), 0);
    EXPECT_EQ(CountNamed("OmbrixSessionHooks (runtime)"), 0);
    EXPECT_TRUE(GameObject::Find("Placed")->GetComponent<OmbrixScreenAwake>()->enabled());
    // Each helper is decided on its own: no narration guard was placed, so the bootstrap still
    // makes that one.
    EXPECT_EQ(CountNamed("OmbrixNarrationGuard (runtime)"), 1);
}
