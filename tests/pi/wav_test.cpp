// The replay's audio capture and its WAV file: the samples of the mix while capturing, the
// bound of six minutes, and the 16-bit file as libsndfile reads it back.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "pi_fixture.hpp"
#include "rooms/others/pi/replay_wav_recorder.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::int16_t Sample(const std::vector<std::uint8_t>& b, std::size_t i) { return static_cast<std::int16_t>(U16(b, 44 + 2 * i)); }

}  // namespace

TEST(PiReplayWav, TheFileHasItsFortyFourByteHeaderAndClampedSamplesRoundedHalfToEven) {
    // Three stereo frames: out of range, the ends, halves and a value that is not a number.
    const std::vector<float> samples = {1.5f, -1.0f, 0.5f, -0.5f, 2.5f / 32767, std::numeric_limits<float>::quiet_NaN()};
    const auto bytes = ReplayWavRecorder::EncodeWav(samples, 2, 48000);
    ASSERT_TRUE(bytes.has_value());
    const std::size_t n = samples.size();
    ASSERT_EQ(bytes->size(), 44 + 2 * n);
    const auto& b = *bytes;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32(b, 4), 36 + 2 * n);                     // the rest of the file
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);                           // the format block's size
    EXPECT_EQ(U16(b, 20), 1u);                            // PCM
    EXPECT_EQ(U16(b, 22), 2u);                            // channels
    EXPECT_EQ(U32(b, 24), 48000u);                        // frames a second
    EXPECT_EQ(U32(b, 28), 48000u * 2 * 2);                // bytes a second
    EXPECT_EQ(U16(b, 32), 4u);                            // bytes a frame
    EXPECT_EQ(U16(b, 34), 16u);                           // bits a sample
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 2 * n);
    const std::vector<std::int16_t> want = {32767, -32767, 16384, -16384, 2, 0};
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(Sample(b, i), want[i]) << i;

    // Sizes whose fields would not fit 32 bits are refused, as are no channels and no rate.
    const std::uint64_t most = (std::uint64_t(std::numeric_limits<std::int32_t>::max()) - 36) / 2;
    EXPECT_TRUE(ReplayWavRecorder::FitsWavHeader(most, 2, 48000));
    EXPECT_FALSE(ReplayWavRecorder::FitsWavHeader(most + 1, 2, 48000));
    EXPECT_FALSE(ReplayWavRecorder::FitsWavHeader(10, 0, 48000));
    EXPECT_FALSE(ReplayWavRecorder::FitsWavHeader(10, 2, 0));
    EXPECT_FALSE(ReplayWavRecorder::FitsWavHeader(10, 30000, 48000));
    std::string error;
    EXPECT_FALSE(ReplayWavRecorder::EncodeWav(samples, 0, 48000, &error).has_value());
    EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
}

TEST(PiReplayWav, AWrittenFileReadsBackWithItsRateChannelsAndFramesAndAnUnwritableOneFails) {
    TempFolder dir;
    std::vector<float> samples;
    for (int i = 0; i < 2 * 4800; ++i) samples.push_back(0.25f * ((i / 2) % 48 < 24 ? 1 : -1));
    const std::string path = dir / "replay.wav";
    ASSERT_TRUE(ReplayWavRecorder::WriteWav(path, samples, 2, 44100));
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 4800);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::vector<float> back(samples.size());
    EXPECT_EQ(sf_read_float(f, back.data(), static_cast<sf_count_t>(back.size())), static_cast<sf_count_t>(back.size()));
    sf_close(f);
    for (std::size_t i = 0; i < back.size(); i += 97) EXPECT_NEAR(back[i], samples[i], 1e-4f) << i;
    // Written again, the file is replaced whole; into a missing folder nothing is written.
    ASSERT_TRUE(ReplayWavRecorder::WriteWav(path, {0.1f, 0.1f}, 2, 48000));
    EXPECT_EQ(std::filesystem::file_size(path), 48u);
    std::string error;
    EXPECT_FALSE(ReplayWavRecorder::WriteWav(dir / "missing/replay.wav", samples, 2, 48000, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PiReplayWav, TheRecorderKeepsTheMixOnlyWhileCapturingUpToItsBoundWithOneWarning) {
    pitest::DataFolder folder("recorder");
    TestLoop loop{1.0f / 60};
    ReplayWavRecorder* rec = nullptr;
    AudioSource* source = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* ears = GameObject::Create("Ears");
                     ears->AddComponent<AudioListener>();
                     rec = ears->AddComponent<ReplayWavRecorder>();
                     auto clip = AudioClip::Create("tone", 48000 * 4, 1, 48000);
                     std::vector<float> data(48000 * 4, 0.5f);
                     clip->SetData(data.data(), data.size(), 0);
                     source = GameObject::Create("Tone")->AddComponent<AudioSource>();
                     source->clip = clip;
                 }}});
    loop.step();
    source->Play();
    loop.step(10);
    EXPECT_TRUE(rec->GetSamples().empty()) << "nothing before the start";
    rec->StartCapture();
    loop.step(30);   // half a second of the mix
    const std::vector<float> a = rec->GetSamples();
    EXPECT_EQ(rec->Channels(), 2);
    EXPECT_NEAR(static_cast<double>(a.size()), 48000.0, 2 * 800.0);
    EXPECT_GT(a[a.size() / 2], 0.1f) << "the tone is in it";
    EXPECT_EQ(rec->GetSamples().size(), a.size()) << "a copy each time, the capture unchanged";
    rec->StopCapture();
    loop.step(30);
    EXPECT_EQ(rec->GetSamples().size(), a.size()) << "nothing after the stop";

    // A new capture starts empty; past its bound nothing more is kept and one warning says so.
    LogCapture log;
    rec->maxSeconds = 0.25;
    rec->StartCapture();
    loop.step(60);
    EXPECT_LE(rec->GetSamples().size(), 24000u);
    EXPECT_GT(rec->GetSamples().size(), 24000u - 2 * 800u);
    EXPECT_EQ(log.count("[ReplayWavRecorder] The replay is longer than six minutes"), 1);
    // The buffer passes through the filter unchanged.
    float buffer[4] = {0.1f, -0.2f, 0.3f, -0.4f};
    rec->OnAudioFilterRead(buffer, 2, 2);
    EXPECT_EQ(buffer[1], -0.2f);
}
