#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "app/build_list.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "services/music/back_loop_manager.hpp"
#include "services/music/music_carrier.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/shepard_tone_player.hpp"
#include "support/temp_folder.hpp"

#include "support/measures.hpp"

using namespace engine;
using namespace museum;

namespace {

float Peak(const std::vector<float>& samples) { return testsupport::PeakOf(samples); }

}  // namespace

// The museum's own scenes and generated clips: the hub's loop plays on in a room.
TEST(HubMusic, TheHubsLoopPlaysOnInTheRoomsAndIsSilentWhereItMustBe) {
    TempFolder dir;
    Application::setPersistentDataPath(dir.path.string());
    LogCapture cap;
    AudioSystem& audio = AudioSystem::Install(AudioOutput::Offline, 48000);
    TestLoop loop(1.0f / 60);
    loop.start(BuildList(), 0);
    loop.step();
    EXPECT_EQ(cap.count("Missing loop clip"), 0);
    BackLoopManager* player = BackLoopManager::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_GE(player->backLoops.size(), 4u);  // entry 0 and at least three loops
    EXPECT_EQ(player->backLoops[0], nullptr);
    for (std::size_t i = 1; i < player->backLoops.size(); ++i) {
        ASSERT_NE(player->backLoops[i], nullptr) << i;
        EXPECT_FLOAT_EQ(player->backLoops[i]->length(), 4.0f) << i;  // 192 subdivisions at 120 bpm
    }
    ASSERT_NE(MusicClock::Instance(), nullptr);

    // The loop is off in the default settings; the visitor switches it on.
    ASSERT_NE(ZELMSettings::Instance, nullptr);
    EXPECT_EQ(Vodavi::backLoopVol, 0.0f);
    ZELMSettings::Instance->SetBackLoopEnabled(true);
    SceneManager::LoadScene("2Tonnetz");
    loop.step();
    EXPECT_EQ(MusicClock::Instance()->gameObject()->name(), "MusicClock");
    Vodavi::backLoopNr = 1;
    loop.step();
    audio.Render(4800);
    loop.step();
    EXPECT_GT(Peak(audio.Render(4800)), 0.01f);
    loop.step();
    EXPECT_TRUE(MusicClock::Instance()->isLoopPlaying);

    // The Moebius room's own planets sound; the back loop must not.
    SceneManager::LoadScene("8Moebius");
    loop.step();
    for (GameObject* planet : GameObject::FindGameObjectsWithTag("PlanetNote"))
        if (auto* source = planet->GetComponent<AudioSource>()) source->mute = true;
    audio.Render(4800);
    loop.step();
    EXPECT_EQ(Peak(audio.Render(4800)), 0.0f);
    // The warnings are the display mode's fall-back to flat mode on a desktop and the hub lift's
    // note that the rig has no rigid body, and the menus of rooms whose help texts and
    // manuals are not written yet.
    auto warnings = cap.messages(LogType::Warning);
    std::erase_if(warnings, [](const std::string& w) {
        return w.rfind("VRModeDetector: No XR hardware", 0) == 0 || w.rfind("LiftUp: No Rigidbody", 0) == 0 ||
               w.rfind("[GuiTextReader] Help file", 0) == 0 || w.rfind("[ManualReader] File not found", 0) == 0 ||
               w.rfind("[IntroTab] ManualReader could not load", 0) == 0 ||
               w.rfind("[ManualAudio] no narration clip", 0) == 0;
    });
    EXPECT_TRUE(warnings.empty());
}

TEST(HubMusic, ChordClipsComeFromTheGeneratedSet) {
    LogCapture cap;
    TestLoop loop;
    loop.start({{"Room", [](Scene&) { GameObject::Create("ChordEngine")->AddComponent<ShepardTonePlayer>(); }}});
    ShepardTonePlayer* player = ShepardTonePlayer::Instance.get();
    LoadChordClips(*player);
    for (int pc = 0; pc < 12; ++pc) {
        EXPECT_NE(player->pitchClassClips[pc], nullptr) << pc;
        EXPECT_NE(player->pianoClips[pc], nullptr) << pc;
    }
    EXPECT_TRUE(cap.messages(LogType::Warning).empty());
}

TEST(HubMusic, StartUpClearsTheGlobalListenerState) {
    AudioListener::pause = true;
    AudioListener::volume = 0.2f;
    Install();
    TestLoop loop;
    loop.start({{"Room", [](Scene&) {}}});
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(AudioListener::volume, 1.0f);
}
