/*
 * Runs the narration player with sound rendered offline, so the tests can measure the samples
 * themselves besides the icon, button, bar and log. Each test installs the audio system, builds a
 * NarrationPanel in a scene whose name picks the clip, and steps the loop so the controller
 * starts. Sound advances through Render and the controller through loop steps, so a test that
 * follows playback has to drive both. Tests with their own files put a temporary folder ahead of
 * the resource roots and reset the roots at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/transform.hpp"
#include "services/manual/manual_audio_controller.hpp"
#include "support/hostile_audio.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using engine::ui::Button;
using engine::ui::Slider;
using ZelM::Manual::ManualAudioController;

namespace {

// Largest absolute sample, so swings below zero count as much as those above. An empty buffer
// gives 0, the same as silence.
float Peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// A mono 16-bit WAV of a steady tone.
void WriteTone(const std::string& file, float seconds, int rate = 48000) {
    // Half a second at 48000 gives 24000 frames, or 48000 bytes at two bytes each. The amplitude
    // of 8000 out of 32768 puts the peak near 0.24.
    auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::vector<std::int16_t> pcm(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(6.2831853 * 440.0 * i / rate));
    // Numbers go out in the machine's own byte order, which is the order WAV needs on a
    // little-endian host.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream o(file, std::ios::binary);
    // The RIFF size counts what follows it: 36 bytes of headers plus the samples, so 48036 for
    // 24000 frames.
    o.write("RIFF", 4); u32(o, 36 + frames * 2); o.write("WAVEfmt ", 8);
    u32(o, 16); u16(o, 1); u16(o, 1); u32(o, static_cast<std::uint32_t>(rate)); u32(o, static_cast<std::uint32_t>(rate) * 2);
    u16(o, 2); u16(o, 16); o.write("data", 4); u32(o, frames * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(frames * 2));
}

struct NarrationPanel {
    ManualAudioController* audio = nullptr;
    Button* button = nullptr;
    engine::ui::Image* icon = nullptr;
    Slider* bar = nullptr;
    // Two distinct sprites, so that comparing the icon's sprite tells play from pause.
    std::shared_ptr<Sprite> play = Sprite::Create(Texture2D::whiteTexture());
    std::shared_ptr<Sprite> pause = Sprite::Create(Texture2D::blackTexture());

    // The panel as a scene builds it; `configure` sets further fields.
    void build(const std::function<void(ManualAudioController&)>& configure = {}) {
        GameObject* panel = GameObject::Create("Panel");
        button = GameObject::Create("PlayPause", panel->transform())->AddComponent<Button>();
        icon = GameObject::Create("Icon", button->transform())->AddComponent<engine::ui::Image>();
        bar = GameObject::Create("Progress", panel->transform())->AddComponent<Slider>();
        audio = panel->AddComponent<ManualAudioController>();
        audio->playPauseButton = button;
        audio->playPauseIcon = icon;
        audio->progressBar = bar;
        audio->playSprite = play;
        audio->pauseSprite = pause;
        // Runs last, so it can replace any field set above, and still before the loop takes its
        // first step.
        if (configure) configure(*audio);
    }
};

}  // namespace

// The museum's own theater: its spoken manual plays, pauses, resumes and stops.
TEST(ManualAudio, TheScenesNarrationPlaysPausesResumesAndStops) {
    LogCapture cap;
    AudioSystem& sound = AudioSystem::Install(AudioOutput::Offline, 48000);
    TestLoop loop(1.0f / 60);
    NarrationPanel p;
    loop.start({{"6.Theater", [&](Scene&) { p.build(); }}});
    loop.step();
    ManualAudioController* a = p.audio;
    ASSERT_NE(a->Clip(), nullptr);
    // The text breaks off at the bracket: count accepts part of a message, which leaves the rest
    // of the line open.
    EXPECT_EQ(cap.count("[ManualAudio] loaded clip for scene 6: Level6.1_En ("), 1);
    EXPECT_GT(a->Clip()->length(), 30.0f);
    // The source sits at the scene root, so hiding the panel does not silence it.
    AudioSource* src = a->Source();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->gameObject()->name(), "[NarrationAudio]");
    EXPECT_EQ(src->transform()->parent(), nullptr);
    EXPECT_EQ(p.icon->sprite, p.play);
    EXPECT_TRUE(p.button->interactable());

    // Nothing may sound before the button is pressed. One block is rendered and dropped, and the
    // next is held to exact silence; the checks after the pause and the stop work the same way.
    sound.Render(4800);
    EXPECT_EQ(Peak(sound.Render(4800)), 0.0f);
    p.button->Press();  // play
    EXPECT_EQ(p.icon->sprite, p.pause);
    loop.step();
    float speech = 0;
    // Six steps of 1/60 s last 0.1 s, as long as 4800 frames at 48 kHz, so loop time keeps pace
    // with the sound. The search gives up after 30 rounds, about 3 s.
    for (int i = 0; i < 30 && speech < 0.05f; ++i) {  // the first words, past any opening quiet
        speech = std::max(speech, Peak(sound.Render(4800)));
        loop.step(6);
    }
    EXPECT_GT(speech, 0.05f);
    // The button's parent is the panel, so this hides the controller and the progress bar as well.
    p.button->transform()->parent()->gameObject()->SetActive(false);  // the panel is hidden
    loop.step();
    EXPECT_TRUE(src->isPlaying());
    p.button->transform()->parent()->gameObject()->SetActive(true);
    loop.step();
    EXPECT_GT(p.bar->value(), 0.0f);

    p.button->Press();  // pause
    EXPECT_EQ(p.icon->sprite, p.play);
    EXPECT_TRUE(a->IsPaused());
    float pausedAt = src->time();
    EXPECT_GT(pausedAt, 0.05f);
    sound.Render(4800);
    EXPECT_EQ(Peak(sound.Render(4800)), 0.0f);
    a->StopNarration();  // a paused narration stays paused
    EXPECT_NEAR(src->time(), pausedAt, 0.01f);
    EXPECT_EQ(cap.count("narration stopped"), 0);

    p.button->Press();  // resume where it stopped
    // Two, because the first press counts along with this resume.
    EXPECT_EQ(cap.count("[ManualAudio] play/resume"), 2);
    sound.Render(4800);
    loop.step();
    EXPECT_GT(src->time(), pausedAt);

    // The narration is playing now, so the call that left a paused one alone does stop it and
    // rewinds both time and bar to zero.
    a->StopNarration();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    EXPECT_EQ(p.bar->value(), 0.0f);
    EXPECT_EQ(p.icon->sprite, p.play);
    EXPECT_EQ(cap.count("[ManualAudio] narration stopped (song started)"), 1);
    sound.Render(4800);
    EXPECT_EQ(Peak(sound.Render(4800)), 0.0f);
    EXPECT_TRUE(cap.messages(LogType::Warning).empty());
}

TEST(ManualAudio, ANarrationThatEndsShowsPlayAndStartsAgainFromTheTop) {
    TempFolder dir;
    WriteTone(dir / "Audio/Help/Level3.1_En.wav", 0.5f);
    std::vector<std::string> roots = Resources::roots();
    // In front of the usual roots, so that this Level3.1_En is found before another of the same
    // name.
    roots.insert(roots.begin(), dir.path.string());
    Resources::setRoots(roots);
    LogCapture cap;
    AudioSystem& sound = AudioSystem::Install(AudioOutput::Offline, 48000);
    TestLoop loop(1.0f / 60);
    NarrationPanel p;
    GameObject* own = nullptr;
    loop.start({{"3ChordGraph", [&](Scene&) {
        p.build([&](ManualAudioController& a) {
            own = GameObject::Create("Speaker", a.transform());
            // The panel is not moved, turned or scaled, so this local position is also the world
            // position that must survive the change of parent.
            own->transform()->setLocalPosition({1, 2, 3});
            a.audioSource = own->AddComponent<AudioSource>();
        });
    }}});
    loop.step();
    // A source given on another object moves to the scene root, where it was in the world.
    EXPECT_EQ(own->transform()->parent(), nullptr);
    EXPECT_EQ(own->transform()->position(), Vector3(1, 2, 3));
    ASSERT_EQ(p.audio->Source(), own->GetComponent<AudioSource>());

    p.audio->TogglePlayPause();
    // Bounded, so a narration that never ends fails the check below instead of hanging the test.
    // Twenty blocks are 2 s of sound for a half-second tone.
    for (int i = 0; i < 20 && !p.audio->EndedNaturally(); ++i) {
        sound.Render(4800);
        loop.step();
    }
    ASSERT_TRUE(p.audio->EndedNaturally());
    EXPECT_EQ(p.icon->sprite, p.play);
    EXPECT_EQ(cap.count("[ManualAudio] playback ended naturally"), 1);
    loop.step(3);
    EXPECT_EQ(cap.count("[ManualAudio] playback ended naturally"), 1);  // once

    // After a natural end the same toggle starts over instead of resuming, and clears the ended
    // flag.
    p.audio->TogglePlayPause();
    EXPECT_FALSE(p.audio->EndedNaturally());
    EXPECT_EQ(cap.count("[ManualAudio] restarting from beginning"), 1);
    EXPECT_EQ(p.icon->sprite, p.pause);
    sound.Render(2400);
    EXPECT_GT(Peak(sound.Render(2400)), 0.1f);
    // The roots are shared by the whole process, so later tests would otherwise go on searching
    // the temporary folder.
    Resources::resetRoots();
}

TEST(ManualAudio, ARoomWithoutNarrationDisablesThePlayButton) {
    LogCapture cap;
    AudioSystem::Install(AudioOutput::Offline, 48000);
    TestLoop loop(1.0f / 60);
    NarrationPanel p;
    loop.start({{"18Later", [&](Scene&) { p.build(); }}});
    loop.step();
    EXPECT_EQ(cap.messages(LogType::Warning),
              (std::vector<std::string>{"[ManualAudio] no narration clip for scene 18 at Resources/Audio/Help/Level18.1_En"}));
    EXPECT_FALSE(p.button->interactable());
    // Besides being greyed, the button has no listener. The two direct calls below carry no
    // expectation of their own: without a clip they just have to return.
    EXPECT_EQ(p.button->onClick.runtimeListenerCount(), 0u);
    p.audio->TogglePlayPause();
    p.audio->StopNarration();
}

// A narration file that cannot be played (here a WAV at 1 Hz, which once threw out of the
// resampler and took the intro tab's start with it) leaves the panel standing: no
// progress, no button, and one warning that names the file and the reason.
TEST(ManualAudio, ANarrationFileThatCannotBePlayedIsSaidOnceAndDisablesThePlayButton) {
    TempFolder dir;
    const std::vector<std::uint8_t> wav = testsupport::Wav(1, 1, 44740);
    // Built from a pair of iterators because the WAV holds zero bytes, at which a C string would
    // end.
    WriteText(dir / "Audio/Help/Level3.1_En.wav", std::string(wav.begin(), wav.end()));
    std::vector<std::string> roots = Resources::roots();
    roots.insert(roots.begin(), dir.path.string());
    Resources::setRoots(roots);
    LogCapture cap;
    AudioSystem::Install(AudioOutput::Offline, 48000);
    TestLoop loop(1.0f / 60);
    NarrationPanel p;
    loop.start({{"3ChordGraph", [&](Scene&) { p.build(); }}});
    // Three steps, so that a warning repeated on later frames would show up in the count.
    loop.step(3);
    const auto warnings = cap.messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("Level3.1_En.wav"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("sample rate of 1 Hz"), std::string::npos) << warnings[0];
    EXPECT_TRUE(cap.messages(LogType::Exception).empty());
    EXPECT_FALSE(p.button->interactable());
    EXPECT_EQ(p.bar->value(), 0);
    p.audio->TogglePlayPause();
    Resources::resetRoots();
}
