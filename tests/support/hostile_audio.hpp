#pragma once
// Sound files as bytes, for tests and fuzz seeds: WAV headers written field by field (so a
// test can make one lie), files encoded by libsndfile, and FLAC headers patched.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
inline void tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A 16-bit PCM WAV with `frames` frames of a quiet ramp; `claimedData` overrides the size
// its data chunk says it has.
inline Bytes Wav(std::uint32_t rate, unsigned channels, std::uint32_t frames, long long claimedData = -1) {
    const std::uint32_t data = frames * channels * 2;
    Bytes b;
    tag(b, "RIFF");
    put32(b, 36 + data);                // size of what follows
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);                       // fmt chunk size
    put16(b, 1);                        // PCM
    put16(b, channels);
    put32(b, rate);                     // frames per second
    put32(b, rate * channels * 2);      // bytes per second (wraps for absurd rates, as a bad file's would)
    put16(b, channels * 2);             // bytes per frame
    put16(b, 16);                       // bits per sample
    tag(b, "data");
    put32(b, claimedData >= 0 ? static_cast<std::uint32_t>(claimedData) : data);
    for (std::uint32_t i = 0; i < frames * channels; ++i) put16(b, (i * 37) & 0x0FFF);
    return b;
}

// A file written by libsndfile itself (FLAC, OGG), read back as bytes.
inline Bytes Encoded(int format, int rate, int channels, int frames) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/zelm-audio-" +
                             std::to_string(::getpid()) + "-" + std::to_string(format) + "-" + std::to_string(rate);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!sf) return {};
    std::vector<float> pcm(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
    sf_writef_float(sf, pcm.data(), frames);
    sf_close(sf);
    std::ifstream in(path, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return b;
}

// FLAC's STREAMINFO (after "fLaC" and its 4-byte block header) packs, from its byte 10,
// the rate (20 bits), channels - 1 (3), bits - 1 (5) and the total frames (36).
inline Bytes PatchFlac(Bytes b, std::uint32_t rate, std::uint64_t totalFrames) {
    if (b.size() < 8 + 18) return b;
    std::uint8_t* p = b.data() + 8 + 10;
    const unsigned channelsBits = ((p[2] >> 1) & 0x07), bitsBits = ((p[2] & 1) << 4) | (p[3] >> 4);
    p[0] = (rate >> 12) & 0xFF;
    p[1] = (rate >> 4) & 0xFF;
    p[2] = static_cast<std::uint8_t>(((rate & 0x0F) << 4) | (channelsBits << 1) | (bitsBits >> 4));
    p[3] = static_cast<std::uint8_t>(((bitsBits & 0x0F) << 4) | ((totalFrames >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i) p[4 + i] = (totalFrames >> (24 - 8 * i)) & 0xFF;
    return b;
}

}  // namespace testsupport
