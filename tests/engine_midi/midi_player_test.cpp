// The MIDI file player on the offline output: onsets at their times, silence around play,
// pause and resume, the SoundFont's lifecycle, and a song played by a scene headless.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/midi/midi_file_player.hpp"
#include "engine/midi/soundfont_synth.hpp"
#include "engine_base/temp_dir.hpp"
#include "songs.hpp"
#include "support/special_files.hpp"

using namespace engine;
using namespace miditest;

namespace {

constexpr int kRate = 48000;

int Frames(double ms) { return static_cast<int>(std::lround(ms * kRate / 1000.0)); }
// The output runs the limiter's look-ahead behind the mix: what a call starts or stops is heard
// this many frames into the next render.
int Latency() { return AudioSystem::Get().latencyFrames(); }

float Peak(const std::vector<float>& out, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0;
    for (std::size_t i = from * 2; i < std::min(out.size(), to * 2); ++i) p = std::max(p, std::abs(out[i]));
    return p;
}

// The first frame in [from, to) louder than the sound just before `from` by far.
long Onset(const std::vector<float>& out, long from, long to) {
    from = std::max(0L, from);
    float before = Peak(out, static_cast<std::size_t>(std::max(0L, from - Frames(20))), static_cast<std::size_t>(from));
    float threshold = std::max(0.01f, 4.0f * before);
    for (long i = from; i < to && static_cast<std::size_t>(2 * i + 1) < out.size(); ++i)
        if (std::abs(out[2 * i]) > threshold || std::abs(out[2 * i + 1]) > threshold) return i;
    return -1;
}

class MidiPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &AudioSystem::Install(AudioOutput::Offline, kRate);
        loop.start({{"S", [](Scene&) {}}});
    }

    MidiFilePlayer* MakePlayer() {
        auto* p = GameObject::Create("Player")->AddComponent<MidiFilePlayer>();
        return p;
    }
    // Frames go by (with real time for the loading worker) until the SoundFont is ready.
    bool WaitReady(MidiFilePlayer* p) {
        for (int i = 0; i < 2000 && !(p->soundFont() && (p->soundFont()->ready() || p->soundFont()->failed())); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
        return p->soundFontReady();
    }
    bool Start(MidiFilePlayer* p, const std::vector<std::uint8_t>& bytes) {
        auto song = p->Load(bytes);
        if (!song->ok) return false;
        p->SetSong(song);
        return p->Play();
    }

    TestLoop loop{1.0f / 60.0f};
    AudioSystem* audio = nullptr;
};

TEST_F(MidiPlayback, OnsetsOfAPercussiveSongFallWithinTwoMillisecondsOfTheirTimes) {
    auto* p = MakePlayer();
    ASSERT_TRUE(WaitReady(p));
    // 120 beats a minute, then 90 from tick 1440: strikes at 0, 500, 1000, 1500, 2166.7, 2833.3 ms.
    auto bytes = WoodBlocks({0, 480, 960, 1440, 1920, 2400}, {{0, 500000}, {1440, 666667}});
    audio->Render(Frames(100));  // whatever the output did before
    ASSERT_TRUE(Start(p, bytes));
    audio->Advance(Latency());   // the song is heard from the next frame on
    auto out = audio->Render(Frames(3500));
    const double expected[] = {0, 500, 1000, 1500, 1500 + 666.667, 1500 + 2 * 666.667};
    for (double t : expected) {
        SCOPED_TRACE(t);
        long at = Onset(out, Frames(t - 30), Frames(t + 30));
        ASSERT_GE(at, 0);
        EXPECT_LE(std::abs(at - Frames(t)), Frames(2.0)) << "onset at " << at * 1000.0 / kRate << " ms";
    }
}

TEST_F(MidiPlayback, SilenceBeforePlayAndAfterStopAndElapsedReadsZeroOutsidePlay) {
    auto* p = MakePlayer();
    ASSERT_TRUE(WaitReady(p));
    EXPECT_EQ(p->elapsedMs(), 0.0);
    EXPECT_EQ(Peak(audio->Render(Frames(500))), 0.0f);

    ASSERT_TRUE(Start(p, WoodBlocks({0, 240, 480, 720, 960, 1200, 1440, 1680}, {})));
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->elapsedMs(), 0.0);  // nothing rendered of it yet
    EXPECT_GT(Peak(audio->Render(Frames(400))), 0.05f);
    EXPECT_DOUBLE_EQ(p->elapsedMs(), 400.0);

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->elapsedMs(), 0.0);
    audio->Advance(Latency());   // what was mixed before the stop
    EXPECT_EQ(Peak(audio->Render(Frames(1000))), 0.0f);
    EXPECT_EQ(p->elapsedMs(), 0.0);
}

TEST_F(MidiPlayback, PauseHoldsTheElapsedTimeAndResumeGoesOnFromIt) {
    auto* p = MakePlayer();
    ASSERT_TRUE(WaitReady(p));
    ASSERT_TRUE(Start(p, WoodBlocks({0, 960}, {}, 1920)));  // strikes at 0 and 1000 ms, ends at 2 s
    audio->Render(Frames(500));
    EXPECT_DOUBLE_EQ(p->elapsedMs(), 500.0);

    p->Pause();
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(p->isPlaying());
    audio->Advance(Latency());   // what was mixed before the pause
    EXPECT_EQ(Peak(audio->Render(Frames(2000))), 0.0f);  // held still: no sound at all
    EXPECT_DOUBLE_EQ(p->elapsedMs(), 500.0);

    p->Resume();
    EXPECT_TRUE(p->isPlaying());
    auto out = audio->Render(Frames(1000));
    EXPECT_DOUBLE_EQ(p->elapsedMs(), 1500.0);
    // The second strike is 500 ms of song after the resume is heard.
    long at = Onset(out, Frames(470) + Latency(), Frames(530) + Latency());
    ASSERT_GE(at, 0);
    EXPECT_LE(std::abs(at - Latency() - Frames(500)), Frames(2.0));

    // At its duration the song ends by itself and its notes release.
    out = audio->Render(Frames(3000));
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isPaused());
    EXPECT_EQ(p->elapsedMs(), 0.0);
    EXPECT_LT(Peak(out, static_cast<std::size_t>(Frames(2500))), 1e-4f);
}

TEST_F(MidiPlayback, APlayerNeverActiveHasNoSoundFontAndOnceReadyPlays) {
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    auto* p = go->AddComponent<MidiFilePlayer>();
    auto song = p->Load(WoodBlocks({0, 480}, {}));
    ASSERT_TRUE(song->ok);
    p->SetSong(song);
    EXPECT_EQ(p->soundFont(), nullptr);
    EXPECT_FALSE(p->soundFontReady());
    EXPECT_FALSE(p->Play());
    EXPECT_FALSE(p->isPlaying());

    go->SetActive(true);
    ASSERT_NE(p->soundFont(), nullptr);
    EXPECT_EQ(p->soundFont()->path(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
    if (!p->soundFontReady()) {
        EXPECT_FALSE(p->Play());
    }
    ASSERT_TRUE(WaitReady(p));
    EXPECT_TRUE(p->Play());
    EXPECT_GT(Peak(audio->Render(Frames(300))), 0.05f);

    // A song that does not read is no song to play.
    LogCapture logs;
    auto bad = p->Load(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'});
    EXPECT_FALSE(bad->ok);
    EXPECT_TRUE(logs.contains("[MidiFilePlayer] The MIDI file could not be read: Not a standard MIDI file"));
    p->SetSong(bad);
    EXPECT_FALSE(p->Play());
}

TEST_F(MidiPlayback, ASoundFontThatDoesNotLoadFailsWithFluidSynthsWordsInTheLog) {
    TempDir dir;
    std::string path = dir.put("broken.sf2", "this is not a SoundFont");
    ::setenv("ZELM_SOUNDFONT", path.c_str(), 1);
    LogCapture logs;
    auto* p = MakePlayer();
    ::unsetenv("ZELM_SOUNDFONT");
    EXPECT_FALSE(WaitReady(p));
    ASSERT_TRUE(p->soundFont()->failed());
    EXPECT_NE(p->soundFont()->error().find("The SoundFont could not be loaded: " + path), std::string::npos);
    EXPECT_TRUE(logs.contains("[FluidSynth] "));
    EXPECT_TRUE(logs.contains("[MidiFilePlayer] The SoundFont could not be loaded"));
    EXPECT_FALSE(Start(p, WoodBlocks({0}, {})));
}

// A named pipe given as the SoundFont: FluidSynth would wait in its open for a writer (and
// the exit for FluidSynth); it is refused before FluidSynth sees it.
TEST_F(MidiPlayback, ASoundFontThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const testsupport::Fifo fifo(dir / "pipe.sf2");
    ::setenv("ZELM_SOUNDFONT", fifo.path.c_str(), 1);
    const std::string path = midi_detail::SoundFontSynth::DefaultSoundFontPath();
    ::unsetenv("ZELM_SOUNDFONT");
    std::string error;
    const bool made = testsupport::ReturnsWithin(20, "the load of a SoundFont that is a pipe", [&] {
        return midi_detail::SoundFontSynth::Create(path, kRate, error) != nullptr;
    });
    EXPECT_FALSE(made);
    EXPECT_EQ(error, "The SoundFont is not a regular file: " + fifo.path);
}

TEST_F(MidiPlayback, VolumeAndMixerGroupApplyToTheSong) {
    auto* loud = MakePlayer();
    ASSERT_TRUE(WaitReady(loud));
    auto bytes = WoodBlocks({0}, {});
    ASSERT_TRUE(Start(loud, bytes));
    float full = Peak(audio->Render(Frames(300)));
    loud->Stop();

    loud->volume = 0.5f;
    auto group = AudioMixer::Main()->AddGroup("Songs");
    group->setVolumeDb(-6.0206f);
    loud->outputAudioMixerGroup = group;
    loop.step();                 // the late step hands the fields to the source,
    audio->Render(Frames(50));   // whose gain ramps there while the synthesiser rests
    ASSERT_TRUE(loud->Play());
    float quarter = Peak(audio->Render(Frames(300)));
    EXPECT_NEAR(quarter, full * 0.25f, full * 0.01f);
}

// A scene that is not in the build list: a player and a starter that plays a written song
// once the SoundFont is ready, headless on the null device stepped by the frame.
struct SongStarter : Component {
    std::vector<std::uint8_t> bytes;
    bool started = false;
    void Update() override {
        auto* p = GetComponent<MidiFilePlayer>();
        if (started || !p->soundFontReady()) return;
        p->SetSong(p->Load(bytes));
        started = p->Play();
    }
};

TEST(MidiPlayerScene, AWrittenSongPlaysHeadlessOnTheNullDevice) {
    TestLoop loop(1.0f / 60.0f);
    AudioSystem& audio = AudioSystem::Get();
    ASSERT_EQ(audio.output(), AudioOutput::NullStepped);
    loop.start({{"MidiSongTest", [](Scene&) {
                     GameObject* go = GameObject::Create("Song");
                     go->AddComponent<MidiFilePlayer>();
                     go->AddComponent<SongStarter>()->bytes = WoodBlocks({0, 480, 960}, {});
                 }}});
    auto* starter = FindObjectOfType<SongStarter>();
    audio.StartCapture();
    ASSERT_TRUE(loop.runUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return starter->started;
    }, 3000));
    auto* player = FindObjectOfType<MidiFilePlayer>();
    ASSERT_TRUE(loop.runUntil([&] { return !player->isPlaying(); }, 600));
    auto capture = audio.TakeCapture();
    EXPECT_GT(Peak(capture), 0.05f);
    EXPECT_NE(player->audioSource(), nullptr);
    EXPECT_EQ(player->audioSource()->gameObject()->name(), "MidiFilePlayerAudio (runtime)");
}

}  // namespace
