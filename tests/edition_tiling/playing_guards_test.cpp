// What follows the room's playing in the tiling edition: the screen kept awake while anything
// plays, and the narration stopped when the Info tab closes, a demo starts or quitting begins.
#include "edition_tiling/edition_tiling_fixture.hpp"

#include "editions/tiling/ombrix_narration_guard.hpp"
#include "editions/tiling/ombrix_screen_awake.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "services/manual/manual_audio_controller.hpp"

using namespace tilingedition;
using museum::RizezOvorido::HatWorkPlayer;
using museum::RizezOvorido::RizezOvoridoTilingSelector;
using museum::RizezOvorido::RizezOvoridoWorkPlayer;
using ZelM::Manual::ManualAudioController;

namespace {

constexpr const char* kKeptOn = "[OmbrixScreenAwake] playing: screen kept on.";
constexpr const char* kRestored = "[OmbrixScreenAwake] stopped: device screen timeout restored.";
constexpr const char* kStop = "[OmbrixNarrationGuard] narration stop requested: ";

class PlayingTest : public EditionTest {
protected:
    // The tiling room's content with a camera, and an Info tab holding two narration controllers.
    void StartRoom() {
        StartSmall(1, [this](Scene&) {
            room = BuildRizezOvoridoRoomContent();
            GameObject* cam = GameObject::Create("Main Camera");
            cam->setTag("MainCamera");
            cam->AddComponent<Camera>();
            info = GameObject::Create("InfoTab");
            for (int i = 0; i < 2; ++i)
                GameObject::Create("Narration" + std::to_string(i), info->transform())->AddComponent<ManualAudioController>();
        });
        loop.step(2);
    }
    RizezOvoridoRoomContent room;
    GameObject* info = nullptr;
};

}  // namespace

TEST_F(PlayingTest, TheScreenIsKeptOnWhileTheWorkPlaysOrAChainRunsWithinTheCheckIntervalAndLetGoOnPause) {
    StartRoom();
    EXPECT_FALSE(Screen::keepAwake());
    EXPECT_FALSE(log.contains(kKeptOn));

    room.work->PlayWork();
    ASSERT_TRUE(room.work->IsPlaying());
    loop.runFor(OmbrixScreenAwake::CheckInterval + 0.02);
    EXPECT_TRUE(Screen::keepAwake());
    EXPECT_EQ(log.count(kKeptOn), 1);

    // Stopped, it lets the screen sleep at the next check.
    ASSERT_TRUE(loop.runUntil([&] { return room.work->CurrentState() == RizezOvoridoWorkPlayer::State::Playing; }, 600));
    room.work->StopWork();
    loop.runFor(OmbrixScreenAwake::CheckInterval + 0.02);
    EXPECT_FALSE(Screen::keepAwake());
    EXPECT_EQ(log.count(kRestored), 1);

    // A random chain keeps it on again; the application's pause lets go without a line, and the
    // first frame after resuming checks again.
    ASSERT_TRUE(room.instruments->AddRandomChain());
    ASSERT_TRUE(loop.runUntil([&] { return Screen::keepAwake(); }, 120));
    EXPECT_EQ(log.count(kKeptOn), 2);
    Engine::instance().sendApplicationPause(true);
    EXPECT_FALSE(Screen::keepAwake());
    loop.step();
    Engine::instance().sendApplicationPause(false);
    loop.step();
    EXPECT_TRUE(Screen::keepAwake());
    EXPECT_EQ(log.count(kRestored), 1);
    EXPECT_EQ(log.count(kKeptOn), 3) << "kept on again after the pause";
}

TEST_F(PlayingTest, NarrationStopsOnceAFrameWithTheLastReasonThatApplied) {
    StartRoom();
    EXPECT_FALSE(log.contains(kStop));

    // Closing the Info tab stops it even when nothing plays.
    info->SetActive(false);
    loop.step();
    EXPECT_EQ(log.count(std::string(kStop) + "Info tab closed"), 1);

    // The tab opened again, then closed in the frame the work starts: one line, the demo's.
    info->SetActive(true);
    loop.step();
    info->SetActive(false);
    room.work->PlayWork();
    loop.step();
    EXPECT_EQ(log.count(std::string(kStop) + "Info tab closed"), 1);
    EXPECT_EQ(log.count(std::string(kStop) + "Penrose demo started"), 1);
    loop.step(5);
    EXPECT_EQ(log.count(kStop), 2) << "a work that goes on playing stops nothing more";

    // With the hat shown, the Info tab closed in the frame its demo is armed: the demo's line.
    room.work->StopWork();
    RizezOvoridoTilingSelector::Instance()->SelectHat();
    loop.step(2);
    info->SetActive(true);
    loop.step();
    HatWorkPlayer* hat = FindObjectOfType<HatWorkPlayer>();
    ASSERT_NE(hat, nullptr);
    info->SetActive(false);
    hat->StartDemo(1);
    ASSERT_TRUE(hat->IsPlaying()) << "armed";
    loop.step();
    EXPECT_EQ(log.count(std::string(kStop) + "Hat demo started"), 1);
    EXPECT_EQ(log.count(kStop), 3);
    hat->StopDemo();

    // Yes on the quit dialog begins quitting.
    OmbrixQuitDialog::Show(nullptr);
    loop.step();
    EXPECT_EQ(log.count(std::string(kStop) + "quit"), 0);
    ButtonNamed("Yes")->onClick.Invoke();
    loop.step();
    EXPECT_EQ(log.count(std::string(kStop) + "quit"), 1);
    loop.shutdown();
    EXPECT_EQ(log.count(std::string(kStop) + "application quit"), 1);
}

TEST_F(EditionTest, WithoutNarrationControllersTheGuardWarnsOnceAndStopsNothing) {
    StartSmall(1);
    loop.step(3);
    EXPECT_EQ(log.count("[OmbrixNarrationGuard] No ManualAudioController in the scene: nothing to stop."), 1);
    OmbrixQuitDialog::Show(nullptr);
    ButtonNamed("Yes")->onClick.Invoke();
    loop.step();
    EXPECT_FALSE(log.contains(kStop));
}
