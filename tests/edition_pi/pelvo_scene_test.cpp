// The pi edition's scene: the pi room through the phone camera, with the flat circle and the
// portrait panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "editions/analytics/apk_session_analytics.hpp"
#include "editions/pi/apk_pi_anchor_fly.hpp"
#include "editions/pi/apk_pi_flat_ostrel.hpp"
#include "editions/pi/apk_pi_help_tab_buttons.hpp"
#include "editions/pi/apk_pi_quit.hpp"
#include "editions/pi/apk_pi_sky_toggle.hpp"
#include "editions/pi/apk_pi_touch_input.hpp"
#include "editions/pi/pelvo_scene.hpp"
#include "editions/pi/pi_session_flush.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_room_stats.hpp"
#include "support/room_scenes.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

ui::Button* ButtonNamed(const char* name) {
    for (auto* b : FindObjectsOfType<ui::Button>())
        if (b->gameObject()->name() == name) return b;
    return nullptr;
}

}  // namespace

TEST(PelvoPiScene, TheRainIsCaughtAndDrawnOnTheFlatCircleAndTheButtonsFlyTheOrbitingCamera) {
    TempFolder folder;
    Application::setPersistentDataPath(folder / "data");
    Screen::setSize(450, 1000);
    roomtest::InstallRoom(18, "PELVOPi", BuildPelvoPiScene);
    TestLoop loop{1.0f / 60};
    loop.start(18);
    loop.step(2);
    auto* gm = FindObjectOfType<GameManagerPI>();
    ASSERT_NE(gm, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* orbit = cam->gameObject()->GetComponent<Apk_PiTouchInput>();
    auto* fly = cam->gameObject()->GetComponent<Apk_PiAnchorFly>();
    ASSERT_TRUE(orbit && fly);
    ASSERT_TRUE(orbit->orbitPivot);
    EXPECT_EQ(orbit->Pivot(), Vector3(0, 28, 0)) << "the catching sphere";
    EXPECT_EQ(fly->orbitController.get(), orbit);
    ASSERT_EQ(fly->anchors.size(), 4u);
    ASSERT_EQ(fly->anchorButtons.size(), 4u);
    auto* circle = FindObjectOfType<Apk_PiFlatOstrel>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(dynamic_cast<Apk_PiFlatOstrel*>(gm->flatOstrel.get()), circle);

    // The sky button flies up to the sky anchor; Down goes to the next anchor below.
    ButtonNamed("AnchorSky")->onClick.Invoke();
    loop.runFor(1.2);
    EXPECT_NEAR(cam->transform()->position().y, fly->anchors[3]->position().y, 1e-3f);
    EXPECT_NEAR(orbit->Pivot().y, fly->anchors[3]->position().y, 1e-3f);
    ButtonNamed("GoDown")->onClick.Invoke();
    loop.runFor(1.2);
    EXPECT_NEAR(cam->transform()->position().y, fly->anchors[2]->position().y, 1e-3f);
    ButtonNamed("GoUp")->onClick.Invoke();
    loop.runFor(1.2);
    EXPECT_NEAR(cam->transform()->position().y, fly->anchors[3]->position().y, 1e-3f);

    // The rain falls into the sphere and every caught note after the first draws a segment.
    ASSERT_TRUE(loop.runUntil([&] { return gm->RecordedNoteCount() >= 3; }, 60 * 60));
    EXPECT_GE(circle->_segCount, 2);

    // The sky button turns the sky; the help button opens the help tab with its text and buttons.
    auto* sky = FindObjectOfType<Apk_PiSkyToggle>();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(RenderSettings::skybox(), sky->jorvelsWorld);
    ButtonNamed("SkyToggle")->onClick.Invoke();
    EXPECT_EQ(RenderSettings::skybox(), sky->mySky);
    EXPECT_EQ(FindObjectOfType<Apk_PiHelpTabButtons>(), nullptr) << "hidden at start";
    ButtonNamed("HelpTab")->onClick.Invoke();
    auto* help = FindObjectOfType<Apk_PiHelpTabButtons>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->connectButton && help->zelmButton && help->shareButton && help->quitButton);
    EXPECT_TRUE(help->connectUrl.empty() && help->zelmUrl.empty());
    auto* helpText = FindObjectOfType<ui::RichText>();
    ASSERT_NE(helpText, nullptr);
    EXPECT_NE(helpText->text.find("<link=\"https://"), std::string::npos);

    // The goodbye holds the tower's structure and the note objects on show.
    Apk_PiQuit* quit = Apk_PiQuit::Instance();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->structureToDisable.size(), 3u);
    EXPECT_EQ(quit->ballsToRelease.size(), 12u);

    // The edition's recorder listens to the room and takes the goodbye's flush.
    ASSERT_NE(museum::Apk_PiAnalytics::Instance(), nullptr);
    EXPECT_NE(museum::PiRoomStats::recorder, nullptr);
    EXPECT_NE(museum::IPiSessionFlush::Current, nullptr);
}
