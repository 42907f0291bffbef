/*
 * Runs a hub scene whose music carrier outlives it, then moves through other scenes and watches
 * the background loop start, stop and restart. Tests write the shared Vodavi record, the
 * MusicState flags or the settings, step the loop, and then read the player's state. The scene's
 * name, the suppression flags and the loop number together decide whether the loop is heard. Audio
 * goes to a stepped null output, so playback moves with the test's frames. The clock test checks
 * that musical counts follow the loop's position once it plays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio_fixture.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/application.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "services/music/back_loop_manager.hpp"
#include "services/music/music_carrier.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/music_director.hpp"
#include "frame/records/music_state.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

// The position in this list is the loop number, and the clip names let a test see which one was
// chosen. Number 0 means stop, so loop0 cannot be reached through the record.
std::vector<std::shared_ptr<AudioClip>> FourLoops() {
    return {LevelClip("loop0", 0.1f, 4), LevelClip("loop1", 0.1f, 4), LevelClip("loop2", 0.2f, 4),
            LevelClip("loop3", 0.3f, 4)};
}

// A room that starts the loop itself every frame (as some room players do).
struct LoopStarter : Component {
    void Update() override {
        // The player may not exist, as a room can run without the hub's carrier.
        if (auto* p = BackLoopManager::Instance()) p->PlayLoop();
    }
};

struct BackLoop : ::testing::Test {
    // One step is 1/60 s, so 30 steps play half a second.
    TestLoop loop{1.0f / 60};
    // The audio system has to be in place before start builds the carrier.
    void SetUp() override { AudioSystem::Install(AudioOutput::NullStepped, k_Rate); }
    void start() {
        // Only the hub builds a carrier. The other scenes rely on it surviving the change, and
        // each return to the hub builds another that has to remove itself.
        auto hub = [](Scene&) { CreateMusicCarrier(FourLoops()); };
        loop.start({{"0Main", hub},
                    {"1Orbifold", [](Scene&) {}},
                    {"8Moebius", [](Scene&) {}},
                    {"8moebius", [](Scene&) {}},
                    {"9Room", [](Scene&) { GameObject::Create("Starter")->AddComponent<LoopStarter>(); }},
                    {"6.Theater", [](Scene&) { GameObject::Create("Starter")->AddComponent<LoopStarter>(); }}});
        loop.step();
    }
    // The step lets the scene change take effect and gives the player and director a frame to
    // react.
    void go(const std::string& scene) {
        SceneManager::LoadScene(scene);
        loop.step();
    }
    BackLoopManager* player() { return BackLoopManager::Instance(); }
    // Needs a player that has a source, so it must not be used in the test with the bare player.
    AudioSource* source() { return player()->audioSourceLoops.get(); }
    MusicState* state() { return MusicState::Shared(); }
};

}  // namespace

TEST_F(BackLoop, LoopNumberChoosesTheClipAndZeroOrOutOfRangeStops) {
    Vodavi::backLoopNr = 2;  // set before the player starts: reset to 0
    start();
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(Vodavi::backLoopNr, 0);
    EXPECT_FALSE(player()->IsPlaying());
    // The hub is itself a silent scene, so the loop can only be heard after leaving it.
    go("1Orbifold");

    Vodavi::backLoopNr = 2;
    loop.step();
    EXPECT_TRUE(player()->IsPlaying());
    EXPECT_EQ(source()->clip->name(), "loop2");
    EXPECT_TRUE(source()->loop);
    // Brings the position to about 0.5 s, far enough that the later check for less than 0.1 s
    // proves a restart.
    loop.step(30);
    EXPECT_GT(player()->LoopTime(), 0.4f);

    Vodavi::backLoopNr = 3;  // restarts with the new clip
    loop.step();
    EXPECT_EQ(source()->clip->name(), "loop3");
    EXPECT_LT(player()->LoopTime(), 0.1f);
    EXPECT_TRUE(player()->IsPlaying());

    Vodavi::backLoopVol = 0.25f;  // the volume follows the record every frame
    loop.step();
    EXPECT_EQ(source()->volume, 0.25f);

    // With four clips, 4 is the first number past the end. Setting 2 at the top of each pass makes
    // sure there is a playing loop to stop.
    for (int n : {0, 4, -1}) {
        SCOPED_TRACE(n);
        Vodavi::backLoopNr = 2;
        loop.step();
        EXPECT_TRUE(player()->IsPlaying());
        Vodavi::backLoopNr = n;
        loop.step();
        EXPECT_FALSE(player()->IsPlaying());
        // The player remembers the requested number even when it has no clip to play for it.
        EXPECT_EQ(player()->onloopNr, n);
    }
    player()->OptionBackLoopChanged(1);
    loop.step();
    EXPECT_EQ(source()->clip->name(), "loop1");
}

TEST_F(BackLoop, SilentScenesKeepTheLoopStoppedAndOtherScenesResumeIt) {
    start();
    go("1Orbifold");
    Vodavi::backLoopNr = 2;
    loop.step(10);
    ASSERT_TRUE(player()->IsPlaying());

    for (const char* silent : {"8Moebius", "6.Theater", "0Main"}) {
        SCOPED_TRACE(silent);
        // The loop number stays 2 throughout, so the silence comes from the scene alone and the
        // same clip can resume afterwards.
        go(silent);
        EXPECT_FALSE(player()->IsPlaying());
        player()->PlayLoop();  // a room asking for it is cut again by the next check
        loop.step(5);
        EXPECT_FALSE(player()->IsPlaying());
        go("1Orbifold");
        EXPECT_TRUE(player()->IsPlaying());  // the last clip again, from its start
        EXPECT_LT(player()->LoopTime(), 0.1f);
        EXPECT_EQ(source()->clip->name(), "loop2");
    }
    // A room that starts the loop each frame is heard nowhere in a silent scene.
    go("6.Theater");
    // The starter asks for the loop in every frame, so the stop must come later in the frame than
    // its Update.
    loop.step(3);
    EXPECT_FALSE(player()->IsPlaying());
    go("9Room");
    EXPECT_TRUE(player()->IsPlaying());
    // Letter case counts.
    go("8moebius");
    EXPECT_TRUE(player()->IsPlaying());
    // Exactly one player and one director after the hub was built again.
    EXPECT_EQ(FindObjectsOfType<BackLoopManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<MusicDirector>().size(), 1u);
}

TEST_F(BackLoop, SongsAndVideosSuppressTheLoopUntilAllFlagsClear) {
    LogCapture cap;
    start();
    EXPECT_TRUE(cap.contains("[MusicDirector] Initialized \u2014 persistent singleton."));
    EXPECT_FALSE(cap.contains("_musicState is not assigned"));
    go("1Orbifold");
    Vodavi::backLoopNr = 1;
    loop.step();
    ASSERT_TRUE(player()->IsPlaying());

    state()->isMidiDrivingAnimation = true;
    // Three frames under suppression must log one stop, which shows that the director acts on the
    // change and not in each frame.
    loop.step(3);
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(cap.count("[MusicDirector] backLoopSuppressed \u2192 StopLoop (hard cut)."), 1);
    // The second flag is raised before the first is cleared, so no frame sees both clear and the
    // loop must stay off.
    state()->isWavSongPlaying = true;
    state()->isMidiDrivingAnimation = false;
    loop.step(3);
    EXPECT_FALSE(player()->IsPlaying());
    // A scene loaded while suppressed leaves the loop alone.
    go("9Room");
    loop.step();
    // The starter in this room calls PlayLoop itself without logging, so this count concerns the
    // director alone.
    EXPECT_EQ(cap.count("PlayLoop."), 0);
    state()->isWavSongPlaying = false;
    loop.step();
    EXPECT_TRUE(player()->IsPlaying());
    // The starter could also make the loop play here, so this line is the proof that the director
    // resumed it.
    EXPECT_EQ(cap.count("[MusicDirector] backLoopSuppressed cleared \u2192 PlayLoop."), 1);

    // Back in the hub: the second carrier leaves, the first one stays.
    go("0Main");
    EXPECT_EQ(cap.count("[MusicDirector] Duplicate instance destroyed."), 1);
    EXPECT_EQ(FindObjectsOfType<BackLoopManager>().size(), 1u);
}

TEST_F(BackLoop, PlayerWithoutSourceWarnsOnceAndStaysIdle) {
    LogCapture cap;
    // This player has clips but no audio source. Ten frames with a valid loop number must give one
    // warning in total, not one per frame.
    loop.start({{"1Orbifold", [](Scene&) {
        GameObject::Create("Bare")->AddComponent<BackLoopManager>()->backLoops = FourLoops();
    }}});
    Vodavi::backLoopNr = 2;
    loop.step(10);
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(player()->LoopTime(), 0.0f);
    EXPECT_EQ(cap.messages(LogType::Warning).size(), 1u);
    EXPECT_TRUE(cap.contains("[BackLoopManager] No AudioSource"));
    EXPECT_TRUE(cap.messages(LogType::Error).empty());
}

TEST_F(BackLoop, ClockFollowsTheLoopAndSeesItsRestarts) {
    start();
    go("1Orbifold");
    MusicClock* clock = MusicClock::Instance();
    loop.step(30);  // frame time first
    EXPECT_FALSE(clock->isLoopPlaying);
    int onFrameTime = clock->currentSubdivision;
    // At 48 subdivisions a second, 30 frames give about 24, and 20 leaves some margin.
    EXPECT_GE(onFrameTime, 20);

    Vodavi::backLoopNr = 2;
    loop.step(2);
    // Switching to the loop is no restart: its own (smaller) counts are announced.
    EXPECT_TRUE(clock->isLoopPlaying);
    // Two frames into the loop the count is about 1, well below the 24 or so reached on frame
    // time.
    EXPECT_LT(clock->currentSubdivision, onFrameTime);
    loop.step(60);
    float t = player()->LoopTime();
    // Allows a difference of one, as the position may lie right on the edge of a subdivision.
    EXPECT_LE(std::abs(clock->currentSubdivision - static_cast<int>(std::floor(t * 48))), 1);

    std::vector<std::string> heard;
    clock->OnSubdivision.add([&](int i) { heard.push_back("sub " + std::to_string(i)); });
    clock->OnBeat.add([&](int i) { heard.push_back("beat " + std::to_string(i)); });
    clock->OnBar.add([&](int i) { heard.push_back("bar " + std::to_string(i)); });
    // A seek back by 0.4 s inside one beat is no restart: only the subdivision changes.
    source()->setTime(1.45f);
    loop.step();
    // Drops the events of the first seek, so that only the seek backwards is judged. It takes the
    // count from about 69 to about 51.
    heard.clear();
    source()->setTime(1.05f);
    loop.step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("sub ", 0), 0u);

    // The wrap of the 4 s loop raises all three events, also the bar's, which stays 0 at
    // 30 bpm (a bar lasts 8 s).
    clock->bpm = 30;
    // At 30 bpm a beat lasts 2 s, so 3.9 s lies in beat 1 of bar 0. The two steps reach about 3.93
    // s, still short of the wrap.
    source()->setTime(3.9f);
    loop.step(2);
    EXPECT_EQ(clock->currentBar, 0);
    EXPECT_EQ(clock->currentBeat, 1);
    bool wrapped = false;
    // The wrap is only a few frames away, and the limit of 20 keeps a failure from looping
    // forever. Clearing in each pass leaves just the events of the frame that wrapped.
    for (int i = 0; i < 20 && !wrapped; ++i) {
        heard.clear();
        loop.step();
        wrapped = clock->currentBeat == 0;
    }
    ASSERT_TRUE(wrapped);
    ASSERT_EQ(heard.size(), 3u);
    // The subdivision event comes first, so the beat and the bar are at positions 1 and 2.
    EXPECT_EQ(heard[1], "beat 0");
    EXPECT_EQ(heard[2], "bar 0");
}

TEST_F(BackLoop, TheSettingsSwitchStopsAndResumesTheLoop) {
    TempFolder dir;
    // Set before the settings object is created, so that it works in the temporary folder.
    Application::setPersistentDataPath(dir.path.string());
    start();
    // Created in the hub but used after the scene change, so it has to outlive the hub.
    GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
    go("1Orbifold");
    Vodavi::backLoopNr = 2;
    loop.step();
    ASSERT_TRUE(player()->IsPlaying());
    ZELMSettings::Instance->SetBackLoopEnabled(false);
    loop.step();
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(source()->volume, 0.0f);
    // The volume is changed while the loop is off. It must be remembered and applied on enabling,
    // in place of the 0 that the switch had set.
    ZELMSettings::Instance->SetBackLoopVolume(0.7f);
    ZELMSettings::Instance->SetBackLoopEnabled(true);
    loop.step();
    EXPECT_TRUE(player()->IsPlaying());
    EXPECT_FLOAT_EQ(source()->volume, 0.7f);
}
