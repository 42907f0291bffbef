// Clips: made in code and converted to the output rate, loaded from files and from
// resources with their load states, and streamed from disk.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "audio_fixture.hpp"
#include "engine/audio/audio_decode.hpp"
#include "support/hostile_audio.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"

using namespace engine;
using namespace audiotest;
namespace fs = std::filesystem;

namespace {

fs::path TempDir() {
    fs::path d = fs::temp_directory_path() /
                 ("zelm-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

// Writes frames made by f(frame, channel) in the given format; returns the path.
fs::path WriteSound(const fs::path& path, int format, int frames, int channels, int rate,
                    const std::function<float(int, int)>& f) {
    fs::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    std::vector<float> data(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data[static_cast<std::size_t>(i) * channels + c] = f(i, c);
    sf_writef_float(sf, data.data(), frames);
    sf_close(sf);
    return path;
}

float Tone(int i, int rate, double hz) { return 0.5f * static_cast<float>(std::sin(2 * M_PI * hz * i / rate)); }

int ZeroCrossings(const std::vector<float>& out, long from, long to) {
    int n = 0;
    for (long i = from + 1; i < to; ++i)
        if ((L(out, i - 1) < 0) != (L(out, i) < 0)) ++n;
    return n;
}

class Clips : public AudioTest {};

TEST_F(Clips, AClipAtAnotherRateIsConvertedToTheOutputRate) {
    // The silent clip of the tiling rooms: 4,410 frames at 44.1 kHz last 4,800 frames here.
    auto silent = AudioClip::Create("gap", 4410, 1, 44100);
    EXPECT_EQ(silent->samples(), 4410);
    EXPECT_EQ(silent->frequency(), 44100);
    EXPECT_FLOAT_EQ(silent->length(), 0.1f);
    EXPECT_EQ(silent->loadState(), AudioDataLoadState::Loaded);
    auto* s = Source(silent);
    s->Play();
    audio->Advance(4799);
    EXPECT_TRUE(s->isPlaying());
    audio->Advance(1);
    EXPECT_FALSE(s->isPlaying());

    // A 1 kHz tone at 44.1 kHz keeps its pitch and its length.
    auto tone = MakeClip(44100, 1, [](int i, int) { return Tone(i, 44100, 1000); }, 44100);
    auto* t = Source(tone);
    t->Play();
    auto out = Heard(kRate + 100);
    EXPECT_NEAR(ZeroCrossings(out, 100, kRate - 100), 2 * 1000 * (kRate - 200) / kRate, 2);
    EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 2 * kRate, out.end())), -1);

    // Nothing is shifted: a click at 44.1 kHz frame 4,410 peaks at frame 4,800 here.
    auto click = MakeClip(8820, 1, [](int i, int) { return i == 4410 ? 0.5f : 0.0f; }, 44100);
    auto* c = Source(click);
    c->Play();
    out = Heard(9600);
    long peak = 0;
    for (long i = 0; i < 9600; ++i)
        if (L(out, i) > L(out, peak)) peak = i;
    EXPECT_EQ(peak, 4800);
}

TEST_F(Clips, FilesLoadWithTheirPropertiesAndLoadStates) {
    const fs::path dir = TempDir();
    struct Case {
        const char* file;
        int format, channels, rate, frames;
    };
    const Case cases[] = {
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 4800},
        {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, 22050},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto path = WriteSound(dir / c.file, c.format, c.frames, c.channels, c.rate,
                               [&](int i, int ch) { return Tone(i, c.rate, 440.0 * (ch + 1)); });
        auto clip = AudioClip::LoadFromFile(path.string());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), path.stem().string());
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / c.rate, 1e-6f);
        EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
        EXPECT_EQ(clip->loadType(), AudioClipLoadType::DecompressOnLoad);
    }
    // A float WAV at the output rate plays bit for bit.
    auto wav = AudioClip::LoadFromFile((dir / "float.wav").string());
    std::vector<float> data(4800 * 2);
    ASSERT_TRUE(wav->GetData(data.data(), data.size(), 0));
    auto* s = Source(wav);
    s->Play();
    auto out = Heard(4800);
    EXPECT_EQ(out, data);

    // Loading later, loading in the background.
    AudioClip::FileOptions later;
    later.preload = false;
    auto lazy = AudioClip::LoadFromFile((dir / "pcm16.flac").string(), later);
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(lazy->samples(), 22050);  // the header is read at once
    EXPECT_TRUE(lazy->LoadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Loaded);
    EXPECT_TRUE(lazy->UnloadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);
    fs::copy_file(dir / "pcm16.flac", dir / "gone.flac");
    auto gone = AudioClip::LoadFromFile((dir / "gone.flac").string(), later);
    fs::remove(dir / "gone.flac");
    EXPECT_FALSE(gone->LoadAudioData());
    EXPECT_EQ(gone->loadState(), AudioDataLoadState::Failed);
    AudioClip::FileOptions background;
    background.loadInBackground = true;
    auto bg = AudioClip::LoadFromFile((dir / "vorbis.ogg").string(), background);
    EXPECT_NE(bg->loadState(), AudioDataLoadState::Unloaded);
    for (int i = 0; i < 2500 && bg->loadState() == AudioDataLoadState::Loading; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(bg->loadState(), AudioDataLoadState::Loaded);

    // Failures: a missing file and one that is no sound are none, with a warning.
    LogCapture log;
    std::ofstream(dir / "junk.wav") << "not a sound";
    EXPECT_FALSE(AudioClip::LoadFromFile((dir / "missing.wav").string()));
    EXPECT_FALSE(AudioClip::LoadFromFile((dir / "junk.wav").string()));
    EXPECT_EQ(log.count("[AudioClip] cannot read"), 2);
}

TEST_F(Clips, ClipsLoadFromResourcesByPath) {
    const fs::path dir = TempDir();
    WriteSound(dir / "Audio/Help/Level4.1_En.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1000, 1, 8000,
               [](int, int) { return 0.5f; });
    Resources::setRoots({dir.string()});
    auto clip = Resources::Load<AudioClip>("Audio/Help/Level4.1_En");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Level4.1_En");
    EXPECT_EQ(AudioClip::LoadResource("Audio/Help/Level4.1_En"), clip);  // the same while held
    EXPECT_FALSE(AudioClip::LoadResource("Audio/Help/Level5.1_En"));
    Resources::resetRoots();
}

TEST_F(Clips, LongFilesAreStreamedFromDisk) {
    const fs::path dir = TempDir();
    const int frames = 3 * kRate;
    auto value = [](int i, int c) { return (c == 0 ? 0.5f : -0.5f) * static_cast<float>(i % 9973) / 9973.0f; };
    auto path = WriteSound(dir / "long.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, frames, 2, kRate, value);
    // Above the threshold a file streams without being asked to.
    AudioClip::streamingThresholdBytes = 1000;
    auto clip = AudioClip::LoadFromFile(path.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->loadType(), AudioClipLoadType::Streaming);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f);

    auto* s = Source(clip);
    s->Play();
    auto out = Heard(frames + 1000);
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(L(out, i), value(i, 0)) << "frame " << i;
        ASSERT_EQ(R(out, i), value(i, 1)) << "frame " << i;
    }
    EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 2 * frames, out.end())), -1);
    EXPECT_FALSE(s->isPlaying());

    // Seeking, then looping round the end.
    s->loop = true;
    s->Play();
    audio->Advance(1000);
    s->setTime(2.5f);
    out = Heard(kRate);
    EXPECT_EQ(L(out, 0), value(static_cast<int>(2.5 * kRate), 0));
    EXPECT_EQ(L(out, kRate / 2), value(0, 0));
    EXPECT_EQ(L(out, kRate / 2 + 123), value(123, 0));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f + static_cast<float>(kLatency) / kRate, 1e-4f);   // the clock is kLatency on

    // A file at another rate streams at the output rate.
    auto other = WriteSound(dir / "long44.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2 * 44100, 1, 44100,
                            [](int i, int) { return Tone(i, 44100, 500); });
    auto clip44 = AudioClip::LoadFromFile(other.string());
    ASSERT_EQ(clip44->loadType(), AudioClipLoadType::Streaming);
    s->Stop();
    auto* t = Source(clip44);
    t->Play();
    out = Heard(2 * kRate + 500);
    EXPECT_NEAR(ZeroCrossings(out, 100, 2 * kRate - 100), 2 * 500 * (2 * kRate - 200) / kRate, 2);
    EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 4 * kRate, out.end())), -1);
}

}  // namespace

namespace {
// Files whose headers lie or that are cut short. Each once crashed the loader, overflowed
// a count or reserved gigabytes; now each is refused with one warning naming the file and
// the reason, or read as far as it really goes.
struct HostileFile {
    std::string name;
    std::function<testsupport::Bytes()> bytes;
    std::string refusal;   // in the warning; empty: the clip loads
    int realFrames = 0;    // of a clip that loads (at the file's rate), at least this many ...
    int maxFrames = 0;     // ... and at most this many
};

testsupport::Bytes Flac8k() { return testsupport::Encoded(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 44000); }

const HostileFile kHostileFiles[] = {
    {"Wav1HzOverflowingTheConverter", [] { return testsupport::Wav(1, 1, 44740); },
     "the sample rate of 1 Hz is outside 1000 to 384000 Hz"},
    {"Wav1Hz44000Frames", [] { return testsupport::Wav(1, 1, 44000); }, "the sample rate of 1 Hz"},
    {"Flac1Hz44000Frames", [] { return testsupport::PatchFlac(Flac8k(), 1, 44000); }, "the sample rate of 1 Hz"},
    {"WavAtTheLargestRate", [] { return testsupport::Wav(2147483647u, 1, 64); }, "the sample rate of 2147483647 Hz"},
    {"Wav9Channels", [] { return testsupport::Wav(48000, 9, 480); }, "9 channels is more than 8"},
    {"OggMissingItsLastByte",
     [] {
         // ten seconds: all but the cut last page can be read
         auto b = testsupport::Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 441000);
         b.pop_back();
         return b;
     },
     "", 400000, 441000},
    {"FlacClaimingTwoToThe35Frames", [] { return testsupport::PatchFlac(Flac8k(), 8000, std::uint64_t{1} << 35); }, "",
     44000, 44000},
};

class HostileClips : public AudioTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileClips, AreRefusedWithOneClearWarningOrReadAsFarAsTheyGo) {
    const HostileFile& k = GetParam();
    const fs::path file = TempDir() / (k.name + ".snd");
    const testsupport::Bytes bytes = k.bytes();
    ASSERT_FALSE(bytes.empty());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (bool streaming : {false, true}) {
        LogCapture log;
        AudioClip::FileOptions options;
        options.forceStreaming = streaming;
        auto clip = AudioClip::LoadFromFile(file.string(), options);
        if (k.refusal.empty()) {
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
            // A length the file cannot vouch for is not streamed: it is read to its end.
            EXPECT_FALSE(clip->streamed());
            EXPECT_GE(clip->samples(), k.realFrames);
            EXPECT_LE(clip->samples(), k.maxFrames);
            EXPECT_TRUE(log.messages(LogType::Warning).empty());
        } else {
            EXPECT_FALSE(clip);
            ASSERT_EQ(log.messages(LogType::Warning).size(), 1u);
            const std::string w = log.messages(LogType::Warning)[0];
            EXPECT_NE(w.find(file.string()), std::string::npos) << w;
            EXPECT_NE(w.find(k.refusal), std::string::npos) << w;
        }
        // The streaming decoder refuses the same files on its own.
        audio_detail::Decoder dec(file.string(), kRate);
        std::string error;
        EXPECT_EQ(dec.open(&error), false) << k.name;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss / 1024, 200) << "peak resident memory in MB";
    fs::remove_all(file.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileClips, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return info.param.name; });

}  // namespace
