#pragma once
// Decoding of sound files (libsndfile) and sample-rate conversion (libswresample),
// for clips held in memory and for clips streamed from disk.
//
// A sound file is outside input: its header may claim any rate, channel count or length.
// Files outside the limits below are refused with the reason; a length that the header
// cannot know (or that its size makes absurd) is never trusted for an allocation: such a
// file is read to its real end, at most kMaxInMemorySeconds long. Counts are 64-bit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mix_engine.hpp"

typedef struct sf_private_tag SNDFILE;
struct SwrContext;

namespace engine::audio_detail {

inline constexpr int kMinRate = 1000, kMaxRate = 384000;   // Hz
inline constexpr int kMaxChannels = 8;
// A clip held in memory: at most this long, and each of its buffers at most this large.
inline constexpr std::int64_t kMaxInMemorySeconds = 30 * 60;
inline constexpr std::int64_t kMaxInMemoryBytes = std::int64_t{1} << 30;

struct FileInfo {
    std::int64_t frames = 0;   // as the header says; 0 when the length is not known
    int channels = 0;          // of the file; clips keep at most two
    int rate = 0;
    bool lengthKnown = false;  // a header length that can be believed
};
// The header, checked against the limits ("the sample rate of 1 Hz is outside 1000 to 384000 Hz").
bool ReadFileInfo(const std::string& path, FileInfo& out, std::string* error = nullptr);

// Frames at the output rate for `frames` at the source rate.
std::int64_t ConvertedLength(std::int64_t frames, int fromRate, int toRate);

// Streaming sample-rate conversion of interleaved float frames.
class RateConverter {
public:
    RateConverter(int channels, int fromRate, int toRate);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;
    bool ok() const { return swr_ != nullptr; }
    // Appends the converted frames of `in` to out; with in == nullptr, what is held back.
    void convert(const float* in, int frames, std::vector<float>& out);
    void flush(std::vector<float>& out) { convert(nullptr, 0, out); }

private:
    SwrContext* swr_ = nullptr;
    int channels_, from_, to_;
};

// A whole clip converted to another rate, exactly ConvertedLength frames long; none when the
// converter cannot start or the result would be larger than kMaxInMemoryBytes.
std::shared_ptr<Pcm> Resample(const Pcm& in, int toRate, std::string* error = nullptr);

// Reads a file of known length at the output rate, from any output frame on, one chunk at a time.
class Decoder {
public:
    Decoder(std::string path, int outRate);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    bool open(std::string* error = nullptr);
    int channels() const { return channels_; }
    std::int64_t lengthFrames() const { return outLength_; }
    // Positions the decoder at output frame `frame`.
    bool seek(std::int64_t frame);
    // Up to `frames` frames into dst (interleaved); 0 at the end of the file.
    int read(float* dst, int frames);

private:
    void fill(int wantFrames);
    std::string path_;
    SNDFILE* sf_ = nullptr;
    int outRate_, srcRate_ = 0, fileChannels_ = 0, channels_ = 0;
    std::int64_t srcFrames_ = 0, outLength_ = 0;
    std::int64_t outPos_ = 0;      // output frame of the next frame handed out
    std::int64_t discard_ = 0;     // converted frames to drop after a seek
    bool srcEnd_ = false, flushed_ = false;
    std::unique_ptr<RateConverter> conv_;
    std::vector<float> fileBuf_, inBuf_, pending_;
    std::size_t pendingAt_ = 0;
};

// Decodes a whole file (at its own rate, at most two channels), to its real end; refused
// when longer than kMaxInMemorySeconds or larger than kMaxInMemoryBytes.
std::shared_ptr<Pcm> DecodeFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine::audio_detail
