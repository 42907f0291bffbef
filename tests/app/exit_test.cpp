/*
 * Drives the long press on X, Q and Escape through scripted input and checks its text, its flags
 * and the scene loads it causes. The fixture records the build index of each loaded scene in
 * `loads`, so a reload, a trip home or no load at all can be told apart. Headset tests go through
 * startWithHeadset, flat-mode tests call start directly. The statics in ExitOnXButton, Vodavi and
 * VodaviPersistent hold the results the tests read back.
 */
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "frame/rig/exit_on_x_button.hpp"
#include "frame/records/vodavi.hpp"
#include "hub_fixture.hpp"

using namespace engine;
using namespace museum;

// One second and three seconds are the two thresholds. At exactly 1.0 the text already counts to
// the second one: 3.0 - 1.0 gives 2.0. The seconds are rounded to one decimal, so 0.25 leaves
// 0.75, shown as 0.8, and 2.96 leaves 0.04, shown as 0.0.
TEST(LongPressFeedback, SaysWhatAReleaseWouldDoAndHowLongIsLeft) {
    struct Case { float elapsed; bool hub; const char* text; };
    for (auto c : {Case{0.0f, false, "Hold 1.0s → Reload"}, Case{0.5f, false, "Hold 0.5s → Reload"},
                   Case{0.25f, true, "Hold 0.8s → Recenter"}, Case{1.0f, false, "Keep holding 2.0s → Home"},
                   Case{2.96f, true, "Keep holding 0.0s → Restart"}})
        EXPECT_EQ(ExitOnXButton::FeedbackText(c.elapsed, c.hub), c.text) << c.elapsed;
}

namespace {

// The museum with a scripted headset running and its two controllers.
class LongPress : public hubtest::HubFixture {
protected:
    void startWithHeadset(int scene) {
        // The loader and controllers are set up before start, so the first scene already begins
        // with a headset.
        loader = xr::ScriptedXR::Install(1, true);
        xr::GeneralSettings::Manager()->InitializeLoaderSync();
        xr::GeneralSettings::Manager()->StartSubsystems();
        hands = xr::ScriptedXR::AddControllers();
        start(scene);
    }
    void start(int scene) {
        InputDevices::Install();
        // Hooked up before the museum starts, hence loads.clear() below: the opening scene must
        // not count as a result of a press.
        SceneManager::sceneLoaded().add([this](Scene& s, LoadSceneMode) {
            loads.push_back(s.buildIndex());
        });
        startMuseum(scene);
        loop.step(2);
        loads.clear();
    }
    void pressX(bool on) { xr::ScriptedXR::SetButton(hands.left, "primaryButton", on); }
    // Holds for `seconds` of game time (whole frames).
    void holdFor(float seconds) { loop.step(static_cast<int>(std::lround(seconds * 60))); }
    // Stays null unless startWithHeadset ran.
    xr::ScriptedLoader* loader = nullptr;
    xr::ScriptedXR::Controllers hands{};
    std::vector<int> loads;
};

}  // namespace

TEST_F(LongPress, HeadsetReleaseReloadsARoomOnlyAfterTheFirstThreshold) {
    startWithHeadset(2);
    ExitOnXButton* exit = ExitOnXButton::_instance;
    ASSERT_NE(exit, nullptr);
    pressX(true);
    holdFor(0.5f);
    EXPECT_EQ(Vodavi::debAddTxt[1], "Hold 0.5s → Reload");
    EXPECT_TRUE(exit->exitText->gameObject()->activeSelf());
    EXPECT_FALSE(ExitOnXButton::IsLongHolding());
    // Let go at 0.5 s, short of the first threshold: no load, and the text is hidden again.
    pressX(false);
    loop.step(2);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(exit->exitText->gameObject()->activeSelf());

    pressX(true);
    holdFor(1.2f);
    EXPECT_TRUE(ExitOnXButton::IsLongHolding());
    // Only the start of the text is compared. 1.2 s is 72 frames, which leaves 3.0 - 1.2 = 1.8.
    EXPECT_EQ(Vodavi::debAddTxt[1].rfind("Keep holding 1.8s → Home", 0), 0u) << Vodavi::debAddTxt[1];
    pressX(false);
    loop.step(2);
    EXPECT_EQ(loads, std::vector<int>{2});
    EXPECT_FALSE(ExitOnXButton::IsLongHolding());
    EXPECT_EQ(ExitOnXButton::_instance, exit) << "the long press lives across loads";
}

TEST_F(LongPress, HeadsetHeldThreeSecondsGoesHomeToTheSafeSpawnWithoutRelease) {
    startWithHeadset(2);
    VodaviPersistent::LocoMainX = 1;   // a door's marker
    VodaviPersistent::LocoMainY = 2;
    VodaviPersistent::LocoMainZ = 3;
    pressX(true);
    std::vector<bool> longHolding;
    float firedAt = -1, start = Time::time();
    // Stops at the first load, or after 240 frames (4 s), when firedAt is still -1.
    for (int f = 0; f < 240 && firedAt < 0; ++f) {
        loop.step();
        longHolding.push_back(ExitOnXButton::IsLongHolding());
        if (!loads.empty()) firedAt = Time::time() - start;
    }
    ASSERT_EQ(loads, std::vector<int>{0});
    EXPECT_NEAR(firedAt, 3.0f, 0.05f);
    // IsLongHolding from 1 s until the moment it fired.
    for (std::size_t f = 0; f + 1 < longHolding.size(); ++f)
        EXPECT_EQ(longHolding[f], f >= 60) << "frame " << f;
    EXPECT_FALSE(ExitOnXButton::IsLongHolding());
    EXPECT_EQ(VodaviPersistent::LocoMainX, 10);
    EXPECT_EQ(VodaviPersistent::LocoMainY, 5);
    EXPECT_EQ(VodaviPersistent::LocoMainZ, -7);
    // Still held in the hub: nothing more until it is released and pressed again.
    loop.step(200);
    // 200 frames are about 3.3 s, long enough for a second trip home if the held button were
    // counted afresh.
    EXPECT_EQ(loads, std::vector<int>{0});
    // One for the run: the hub made none of its own, and a copy added later steps aside.
    ExitOnXButton* first = ExitOnXButton::_instance;
    EXPECT_EQ(FindObjectsOfType<ExitOnXButton>(true).size(), 1u);
    GameObject* extra = GameObject::Create("Another");
    extra->AddComponent<ExitOnXButton>();
    loop.step();
    // Only the component goes; its GameObject stays and can still be asked.
    EXPECT_EQ(extra->GetComponent<ExitOnXButton>(), nullptr);
    EXPECT_EQ(ExitOnXButton::_instance, first);
}

TEST_F(LongPress, HeadsetReleaseInTheHubRecentresTheView) {
    LogCapture cap;
    startWithHeadset(0);
    pressX(true);
    holdFor(1.2f);
    pressX(false);
    loop.step(2);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(loader->input()->recenterRequests(), 1);
    EXPECT_TRUE(cap.contains("[ExitOnXButton] Recentered VR view"));
    EXPECT_EQ(Vodavi::debAddTxt[1], "View recentered");
}

TEST_F(LongPress, FlatModeQActsAtOnceAndEscapeGoesHomeAtThreeSeconds) {
    LogCapture cap;
    start(0);
    ScriptedInput::KeyDown(Key::Q);
    loop.step();
    ScriptedInput::KeyUp(Key::Q);
    loop.step();
    EXPECT_TRUE(cap.contains("[ExitOnXButton] Recentered VR view"));
    EXPECT_EQ(Vodavi::debAddTxt[1], "View recentered");
    EXPECT_TRUE(loads.empty());

    // The hub's Q recentres, a room's Q reloads, so the second half needs a room.
    SceneManager::LoadScene(3);
    loop.step(2);
    loads.clear();
    ScriptedInput::KeyDown(Key::Q);
    loop.step(2);
    // No frame runs between this release and the check, so the reload came while Q was still down.
    ScriptedInput::KeyUp(Key::Q);
    EXPECT_EQ(loads, std::vector<int>{3});

    VodaviPersistent::LocoMainX = 1;
    loads.clear();
    ScriptedInput::KeyDown(Key::Escape);
    loop.step(91);
    EXPECT_EQ(Vodavi::debAddTxt[1], "Keep holding 1.5s → Home");
    EXPECT_FALSE(ExitOnXButton::IsLongHolding()) << "flat mode never reports a long hold";
    // Letting go never reloads; holding again starts over.
    ScriptedInput::KeyUp(Key::Escape);
    loop.step(2);
    EXPECT_TRUE(loads.empty());
    ScriptedInput::KeyDown(Key::Escape);
    // 182 frames are just over 3 s, enough to pass both the 2 s and the 3 s mark.
    loop.step(182);
    // The room's locomotion took the same press for its 2-second return: home at 2 s, and
    // once more at 3 s with Escape still held.
    EXPECT_EQ(loads, (std::vector<int>{0, 0}));
    EXPECT_EQ(VodaviPersistent::LocoMainX, 10);
}
