// The recording of caught notes, the recap texts, the replay with its timing, its hold on the
// rain and its capture, the saved WAV files and the scale recap, on the small stage.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include <sndfile.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "pi_fixture.hpp"
#include "rooms/others/pi/replay_wav_recorder.hpp"
#include "services/music/shepard_tone_player.hpp"

using namespace engine;
using namespace museum;
using pitest::StageRoom;

namespace {

namespace fs = std::filesystem;

// A piano whose note of pitch class pc is a tenth of a second of the constant level (pc + 1) / 64.
std::shared_ptr<AudioClip> LevelClip(int pc) {
    const int rate = 48000, frames = rate / 10;
    auto clip = AudioClip::Create("level" + std::to_string(pc), frames, 1, rate);
    std::vector<float> data(static_cast<std::size_t>(frames), (pc + 1) / 64.0f);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

struct Options {
    bool ears = true;    // an audio listener (where the capture listens)
    bool piano = true;
};

pitest::StageOptions Recap(Options opt = {}) {
    pitest::StageOptions o;
    o.extra = [opt](GameManagerPI& gm, pitest::Stage&) {
        gm.panelRecap = GameObject::Create("PanelRecap");
        gm.recapCounterText = GameObject::Create("Counter")->AddComponent<ui::Text>();
        gm.recapNoteNameText = GameObject::Create("NoteName")->AddComponent<ui::Text>();
        gm.recapPiNumberText = GameObject::Create("PiNumber")->AddComponent<ui::Text>();
        gm.saveStatusText = GameObject::Create("SaveStatus")->AddComponent<ui::Text>();
        if (opt.ears) GameObject::Create("Ears")->AddComponent<AudioListener>();
        if (opt.piano) {
            auto* piano = GameObject::Create("ShepardTonePlayer")->AddComponent<ShepardTonePlayer>();
            for (int pc = 0; pc < 12; ++pc) piano->pianoClips[pc] = LevelClip(pc);
        }
    };
    return o;
}

// Records notes as the sphere would, `gaps` seconds apart (the first at once).
void Record(StageRoom& room, const std::vector<std::pair<int, float>>& notesAndGaps) {
    for (const auto& [pc, gap] : notesAndGaps) {
        if (gap > 0) room.loop.runFor(gap);
        room.gm->RegisterLiveNote(pc, std::to_string(pc % 7));
    }
}

std::string Text(const Ref<ui::TextBase>& t) { return t ? t->text : ""; }

// The times at which the counter text takes each new value while `frames` frames run.
std::vector<float> CounterTimes(StageRoom& room, int frames) {
    std::vector<float> times;
    std::string last = Text(room.gm->recapCounterText);
    for (int f = 0; f < frames; ++f) {
        room.loop.step();
        const std::string now = Text(room.gm->recapCounterText);
        if (now != last) times.push_back(Time::time());
        last = now;
    }
    return times;
}

}  // namespace

TEST(PiRecap, ACaughtNoteIsRecordedWithItsGapColourAndDigitAndTheTextsFollow) {
    StageRoom room("record", true, Recap());
    GameManagerPI& gm = *room.gm;
    gm.piMode = 1;
    gm.ReStart();
    for (int i = 0; i < 3; ++i) gm.NewChar();
    gm.dtSpawn = 1000;   // no digit falls by itself
    ASSERT_EQ(gm._waitingCount, 3);
    Record(room, {{2, 0}, {7, 2.5f}});
    gm.ModeClicked(3);
    Record(room, {{11, 0.2f}});
    EXPECT_EQ(gm._noteSequence, (std::vector<int>{2, 7, 11}));
    EXPECT_EQ(gm._digitSequence, (std::vector<std::string>{"2", "0", "4"}));
    ASSERT_EQ(gm._noteDeltas.size(), 3u);
    EXPECT_EQ(gm._noteDeltas[0], 0);
    EXPECT_NEAR(gm._noteDeltas[1], 2500, 17);
    EXPECT_NEAR(gm._noteDeltas[2], 200, 17);
    EXPECT_EQ(gm._digitColors, (std::vector<Color>{gm.modeColors[1], gm.modeColors[1], gm.modeColors[3]}));
    EXPECT_EQ(Text(gm.recapCounterText), "3 / 3 / 314");
    EXPECT_EQ(Text(gm.recapNoteNameText), "b");
    EXPECT_EQ(gm.PlayedDigitsSoFar(), "204");
    // The edition colours each digit with its mode.
    EXPECT_EQ(Text(gm.recapPiNumberText), "3.<color=#00FF00>2</color><color=#00FF00>0</color><color=#FFFF00>4</color>");
    EXPECT_EQ(gm._waitingCount, 0) << "each recorded note leaves the waiting ones";
    gm.RegisterLiveNote(5, "3");
    EXPECT_EQ(gm._waitingCount, 0) << "not below 0";
    // A new run clears the recording and the texts.
    gm.ReStart();
    EXPECT_TRUE(gm._noteSequence.empty() && gm._digitSequence.empty() && gm._noteDeltas.empty() && gm._digitColors.empty());
    EXPECT_EQ(gm._lastCaptureTime, 0);
    EXPECT_EQ(Text(gm.recapCounterText), "0 / 0 / 314");
    EXPECT_EQ(Text(gm.recapPiNumberText), "3.");
    EXPECT_EQ(Text(gm.recapNoteNameText), "");
}

TEST(PiRecap, ThePiNumberKeepsItsPrefixTheEllipsisAndTheLatestDigitsWithoutMarkupInTheMuseum) {
    StageRoom room("number", false, Recap());
    GameManagerPI& gm = *room.gm;
    std::string all;
    for (int i = 0; i < 450; ++i) {
        const std::string d(1, "0123456"[i % 7]);
        gm.RegisterLiveNote(i % 12, d);
        all += d;
    }
    const std::string text = Text(gm.recapPiNumberText);
    EXPECT_EQ(text, "3.\u2026" + all.substr(50));
    EXPECT_EQ(gm.BuildPiNumberDisplay(400), "3." + all.substr(0, 400));
    EXPECT_EQ(gm.BuildPiNumberDisplay(9999), text);
    EXPECT_EQ(gm.BuildPiNumberDisplay(-3), "3.");
    gm.piNumberDisplayDigits = 0;   // at least one digit
    EXPECT_EQ(gm.BuildPiNumberDisplay(450), "3.\u2026" + all.substr(449));
    EXPECT_EQ(gm.DigitMarkup("7", Color(1, 0, 0, 1)), "7");
    EXPECT_EQ(Text(gm.recapCounterText), "450 / 450 / 314");
}

TEST(PiRecap, TheEditionsDigitMarkupClampsEachChannelToTwoHexDigits) {
    StageRoom room("markup", true, Recap());
    GameManagerPI& gm = *room.gm;
    EXPECT_EQ(gm.DigitMarkup("a", Color(1, 0.5f, 0, 1)), "<color=#FF8000>a</color>");
    EXPECT_EQ(gm.DigitMarkup("3", Color(2, -1, 0.2f, 0.3f)), "<color=#FF0033>3</color>");
    EXPECT_EQ(gm.DigitMarkup("", Color(1, 1, 1, 1)), "");
}

TEST(PiRecap, ReplaysCapLongGapsKeepShortOnesAndDivideByTheSpeedWhileTheRainWaits) {
    StageRoom room("timing", false, Recap({false, true}));
    GameManagerPI& gm = *room.gm;
    Record(room, {{0, 0}, {4, 2.5f}, {7, 0.2f}, {11, 0.9f}});
    struct Speed {
        void (GameManagerPI::*start)();
        std::vector<float> gaps;
    };
    const Speed speeds[] = {{&GameManagerPI::StartReplay, {1.0f, 0.2f, 0.9f}},
                            {&GameManagerPI::StartReplayFast, {1.0f / 3, 0.2f / 3, 0.3f}}};
    for (const Speed& s : speeds) {
        gm.panelRecap->SetActive(false);
        const float start = Time::time();
        (gm.*s.start)();
        EXPECT_TRUE(gm.panelRecap->activeSelf());
        EXPECT_TRUE(gm.IsReplaying());
        EXPECT_TRUE(gm._piFinished) << "the rain waits";
        // The first note at once.
        EXPECT_EQ(Text(gm.recapCounterText), "1 / 4 / 314");
        EXPECT_EQ(Text(gm.recapNoteNameText), "c");
        const std::vector<float> times = CounterTimes(room, 300);
        ASSERT_EQ(times.size(), 3u);
        float previous = start;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(times[i] - previous, s.gaps[i], 1.5f / 60) << i;
            previous = times[i];
        }
        EXPECT_EQ(Text(gm.recapCounterText), "4 / 4 / 314");
        EXPECT_EQ(Text(gm.recapPiNumberText), "3.0404");
        EXPECT_FALSE(gm.IsReplaying());
        EXPECT_FALSE(gm._piFinished) << "the rain goes on";
    }
    // Without an audio listener there is nothing to save.
    gm.SaveReplayWav();
    EXPECT_EQ(Text(gm.saveStatusText), "Play the replay first");
}

TEST(PiRecap, AReplayWithNothingRecordedOnlyOpensThePanel) {
    StageRoom room("empty-replay", false, Recap());
    GameManagerPI& gm = *room.gm;
    gm.StartRecapPlayback();
    EXPECT_TRUE(gm.panelRecap->activeSelf());
    EXPECT_FALSE(gm.IsReplaying());
    EXPECT_FALSE(gm._piFinished);
    EXPECT_EQ(gm._wavRecorder.get(), nullptr);
    gm.OpenRecapPanel();
    EXPECT_FALSE(gm.panelRecap->activeSelf());
    gm.OpenRecapPanel();
    EXPECT_TRUE(gm.panelRecap->activeSelf());
}

TEST(PiRecap, AFinishedReplayLeavesAWavOfTheCapturedMixAndACutReplayRestoresTheRainAndLeavesNone) {
    StageRoom room("capture", false, Recap());
    GameManagerPI& gm = *room.gm;
    Record(room, {{0, 0}, {4, 0.5f}, {7, 0.5f}});
    gm.StartReplay();
    ASSERT_NE(gm._wavRecorder.get(), nullptr);
    EXPECT_EQ(gm._wavRecorder->gameObject()->name(), "Ears") << "on the listener's object";
    EXPECT_TRUE(gm._wavRecorder->Capturing());
    int frames = 0;
    while (gm.IsReplaying() && frames < 400) {
        room.loop.step();
        ++frames;
    }
    ASSERT_TRUE(gm._hasReplayRecording);
    EXPECT_EQ(gm._tempWavPath, Paths::Combine(Paths::temporaryCachePath(), "pi_replay_temp.wav"));
    EXPECT_FALSE(gm._wavRecorder->Capturing());
    // Every frame of the mix from the start to the end, at the engine's rate, in stereo.
    SF_INFO info{};
    SNDFILE* f = sf_open(gm._tempWavPath.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, AudioSettings::outputSampleRate());
    EXPECT_EQ(info.channels, 2);
    EXPECT_NEAR(static_cast<double>(info.frames), 800.0 * frames, 800);
    std::vector<float> wav(static_cast<std::size_t>(info.frames) * 2);
    sf_read_float(f, wav.data(), static_cast<sf_count_t>(wav.size()));
    sf_close(f);
    // The three notes, half a second apart, at the levels of c, e and g.
    std::vector<std::size_t> onsets;
    for (std::size_t i = 0; i + 400 < wav.size(); i += 2)
        if (wav[i] > 1e-3f && (i == 0 || wav[i - 2] <= 1e-3f)) onsets.push_back(i / 2);
    ASSERT_EQ(onsets.size(), 3u);
    EXPECT_NEAR(static_cast<double>(onsets[1] - onsets[0]) / 48000, 0.5, 0.02);
    EXPECT_NEAR(wav[2 * onsets[2] + 200] / wav[2 * onsets[0] + 200], 8, 0.1);

    // Cut short, twice: once with the song running and once after its end.
    for (bool ended : {false, true}) {
        gm._piFinished = ended;
        gm.StartReplayFast();
        EXPECT_TRUE(gm._piFinished);
        room.loop.runFor(0.2);
        gm.HideRecap();
        EXPECT_FALSE(gm.IsReplaying());
        EXPECT_EQ(gm._piFinished, ended);
        EXPECT_FALSE(gm._recapPausedRain);
        EXPECT_FALSE(gm.panelRecap->activeSelf());
        EXPECT_FALSE(gm._wavRecorder->Capturing());
        EXPECT_FALSE(gm._hasReplayRecording);
        gm.SaveReplayWav();
        EXPECT_EQ(Text(gm.saveStatusText), "Play the replay first");
    }
    // A restart or a mode switch during a replay ends it the same way.
    gm._piFinished = false;
    gm.StartReplay();
    gm.ModeClicked(2);
    EXPECT_FALSE(gm.IsReplaying());
    EXPECT_FALSE(gm._piFinished);
    gm.StartReplay();
    gm.ToggleNoteNames();
    EXPECT_FALSE(gm.IsReplaying());
    EXPECT_TRUE(gm._noteSequence.empty());
}

TEST(PiRecap, TwoSavesInOneSecondGiveTwoFilesAndAFailedSaveKeepsTheEarlierOnesWhole) {
    StageRoom room("save", false, Recap());
    GameManagerPI& gm = *room.gm;
    LogCapture log;
    gm.SaveReplayWav();
    EXPECT_EQ(Text(gm.saveStatusText), "Play the replay first");
    Record(room, {{0, 0}, {4, 0.3f}});
    gm.StartReplay();
    room.loop.runFor(2.0);
    ASSERT_TRUE(gm._hasReplayRecording);
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 14;
    when.tm_hour = 15;
    when.tm_min = 9;
    when.tm_sec = 26;
    when.tm_isdst = -1;
    const auto t = std::chrono::system_clock::from_time_t(std::mktime(&when));
    gm.saveClock = [t] { return t; };
    const fs::path folder = fs::path(Paths::documentsPath()) / "ZelM_PiReplays";
    gm.SaveReplayWav();
    gm.SaveReplayWav();
    const fs::path first = folder / "PiReplay_20240314_150926.wav", second = folder / "PiReplay_20240314_150926_2.wav";
    ASSERT_TRUE(fs::exists(first));
    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::file_size(first), fs::file_size(gm._tempWavPath));
    EXPECT_EQ(Text(gm.saveStatusText), "Saved: " + Paths::FullPath(second.string()));
    EXPECT_TRUE(log.contains("Pi replay WAV saved: " + Paths::FullPath(first.string())));

    // The documents folder is a file now: the save fails and says why.
    const auto size = fs::file_size(first);
    const fs::path blocked = fs::path(Paths::documentsPath()).parent_path() / "blocked";
    std::ofstream(blocked) << "x";
    Paths::setDocumentsPath(blocked.string());
    gm.SaveReplayWav();
    EXPECT_EQ(Text(gm.saveStatusText).rfind("Save failed: ", 0), 0u) << Text(gm.saveStatusText);
    EXPECT_TRUE(log.contains("Pi replay WAV save failed: "));
    EXPECT_EQ(fs::file_size(first), size);

    // The cache folder is a file too: the replay's WAV cannot be written, so there is nothing
    // to save, and the last good temporary file is left as it was.
    const auto tempSize = fs::file_size(gm._tempWavPath);
    const std::string goodTemp = gm._tempWavPath;
    Paths::setTemporaryCachePath(blocked.string());
    gm.StartReplay();
    room.loop.runFor(2.0);
    EXPECT_FALSE(gm.IsReplaying());
    EXPECT_FALSE(gm._hasReplayRecording);
    EXPECT_TRUE(log.contains("Pi replay WAV temp write failed: "));
    gm.SaveReplayWav();
    EXPECT_EQ(Text(gm.saveStatusText), "Play the replay first");
    EXPECT_EQ(fs::file_size(goodTemp), tempSize);
}

TEST(PiRecap, TheScaleRecapPlaysTheModesNotesOnceEachInDigitOrder) {
    AudioSystem::Install(AudioOutput::Offline);
    StageRoom room("scale", false, Recap());
    GameManagerPI& gm = *room.gm;
    AudioSystem& audio = AudioSystem::Get();
    gm.piMode = 3;   // c d e g a
    gm.ReStart();
    gm.recapNoteInterval = 0.25f;
    std::vector<float> out;
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            room.loop.step();
            const std::vector<float> block = audio.Render(800);
            out.insert(out.end(), block.begin(), block.end());
        }
    };
    gm.RecapClicked();
    run(9);
    gm.RecapClicked();   // starts again from the first note; the first routine plays no more
    run(90);
    // Onsets on the left channel, and each note's level, which names its pitch class
    // (the level of pitch class pc is pc + 1 times that of c).
    std::vector<double> at;
    std::vector<float> level;
    for (std::size_t i = 0; i + 400 < out.size(); i += 2)
        if (out[i] > 1e-4f && (i == 0 || out[i - 2] <= 1e-4f)) {
            at.push_back(static_cast<double>(i / 2) / 48000.0);
            level.push_back(out[i + 200]);
        }
    ASSERT_EQ(at.size(), 6u);
    const std::vector<int> pcs = {0, 0, 2, 4, 7, 9};
    for (std::size_t k = 0; k < at.size(); ++k) EXPECT_NEAR(level[k] / level[0], pcs[k] + 1, 0.05) << k;
    EXPECT_NEAR(at[1] - at[0], 9.0 / 60, 0.01);
    for (std::size_t k = 2; k < at.size(); ++k) EXPECT_NEAR(at[k] - at[k - 1], 0.25, 0.02) << k;
}
