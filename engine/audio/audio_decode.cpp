/*
 * Sound files are opened and checked in one place, openChecked, and then read in one of three
 * ways: the header alone, the whole file into memory, or piece by piece through Decoder. Rate
 * conversion goes through RateConverter, which may give slightly more or fewer frames than
 * calculated; Resample and Decoder both bring the result to the length that ConvertedLength gives.
 * A Decoder must be opened before it is read. Its seek resets the read state, and read takes
 * frames from a buffer that fill tops up. Failures come back as null or false, with the reason in
 * the error string if one was passed.
 */
#include "engine/audio/audio_decode.hpp"

#include <fcntl.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numeric>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "engine/base/files.hpp"

namespace engine::audio_detail {

namespace {
// Keeps the first two channels of a file's frames.
void keepTwo(const float* in, int frames, int fileCh, int outCh, float* out) {
    // With equal channel counts the layouts match, so the block is copied whole.
    if (fileCh == outCh) {
        std::memcpy(out, in, sizeof(float) * static_cast<std::size_t>(frames) * outCh);
        return;
    }
    // Frames are interleaved, so the two sides advance by different strides: from six channels to
    // two, frame 3 is read at 18 and 19 and written at 6 and 7.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < outCh; ++c) out[i * outCh + c] = in[i * fileCh + c];
}
}  // namespace

namespace {
std::string hz(std::int64_t v) { return std::to_string(v) + " Hz"; }

// Opens the file and checks its header; on success `sf` is open and `out` filled.
SNDFILE* openChecked(const std::string& path, SF_INFO& info, FileInfo& out, std::string* error) {
    // libsndfile wants the format field at zero when it opens a file for reading.
    info = SF_INFO{};
    // Opened here, so that a named pipe or a device is refused instead of waited on.
    const int fd = File::OpenRegular(path, O_RDONLY, error);
    if (fd < 0) return nullptr;
    SNDFILE* sf = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);   // closes it, also on failure
    if (!sf) {
        // There is no handle after a failed open; a null one asks libsndfile for the error of the
        // last open.
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    std::string problem;
    if (info.channels <= 0 || info.samplerate <= 0) problem = "no audio in the file";
    else if (info.samplerate < kMinRate || info.samplerate > kMaxRate)
        problem = "the sample rate of " + hz(info.samplerate) + " is outside " + std::to_string(kMinRate) + " to " +
                  hz(kMaxRate);
    else if (info.channels > kMaxChannels)
        problem = std::to_string(info.channels) + " channels is more than " + std::to_string(kMaxChannels);
    // A refused file is closed here, so a caller has a handle to close only when it gets one back.
    if (!problem.empty()) {
        sf_close(sf);
        if (error) *error = problem;
        return nullptr;
    }
    out.channels = info.channels;
    out.rate = info.samplerate;
    // libsndfile says SF_COUNT_MAX (or nothing) when it cannot know the length, and takes
    // some headers at their word. Even silence costs a few bytes per thousand frames, so a
    // length far beyond what the file's size could hold is not believed either.
    std::error_code ec;
    std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    // A file of 1000 bytes is believed up to 4,161,536 frames (1000 × 4096 + 65536). The size is
    // capped at 2^40 first, which keeps the product within 64 bits. If the size cannot be read,
    // only the limit of an int remains.
    const std::int64_t plausible =
        ec ? std::numeric_limits<int>::max() : static_cast<std::int64_t>(std::min<std::uintmax_t>(bytes, 1ull << 40)) * 4096 + 65536;
    out.lengthKnown = info.frames > 0 && info.frames <= std::numeric_limits<int>::max() && info.frames <= plausible;
    out.frames = out.lengthKnown ? info.frames : 0;
    return sf;
}
}  // namespace

bool ReadFileInfo(const std::string& path, FileInfo& out, std::string* error) {
    SF_INFO info;
    SNDFILE* sf = openChecked(path, info, out, error);
    if (!sf) return false;
    sf_close(sf);
    return true;
}

std::int64_t ConvertedLength(std::int64_t frames, int fromRate, int toRate) {
    if (fromRate == toRate) return frames;
    // Rounded to the nearest frame: 1000 frames from 44100 to 48000 come to 1088.4, so 1088.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * toRate / fromRate));
}

RateConverter::RateConverter(int channels, int fromRate, int toRate) : channels_(channels), from_(fromRate), to_(toRate) {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    // Layout and sample format are the same on both sides, so only the rate changes. The format is
    // interleaved float, which is why convert passes a single plane. After a failure swr_ is null
    // and convert does nothing.
    if (swr_alloc_set_opts2(&swr_, &layout, AV_SAMPLE_FMT_FLT, toRate, &layout, AV_SAMPLE_FMT_FLT, fromRate, 0,
                            nullptr) < 0 ||
        swr_init(swr_) < 0) {
        swr_free(&swr_);
        swr_ = nullptr;
    }
    av_channel_layout_uninit(&layout);
}

RateConverter::~RateConverter() { swr_free(&swr_); }

// Appends to `out` and leaves what is there. A null `in` feeds nothing and draws out the frames
// the converter still holds back.
void RateConverter::convert(const float* in, int frames, std::vector<float>& out) {
    if (!swr_ || frames < 0) return;
    // In pieces small enough that the converter's output count stays far from overflowing.
    constexpr int kPiece = 1 << 16;
    // The test comes last because a call with null input has no frames to count but still needs
    // one pass.
    do {
        const int n = std::min(frames, kPiece);
        // Room for the new frames, for those held back (asked for in output frames) and a margin:
        // 4096 frames from 44100 to 48000 need 4458, plus the delay, plus 64.
        const std::int64_t room = std::int64_t{n} * to_ / from_ + swr_get_delay(swr_, to_) + 64;
        if (room <= 0 || room > std::numeric_limits<int>::max()) return;
        std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(room) * channels_);
        auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const auto* src = reinterpret_cast<const std::uint8_t*>(in);
        int got = swr_convert(swr_, &dst, static_cast<int>(room), in ? &src : nullptr, in ? n : 0);
        if (got < 0) got = 0;
        // Cut back to what was really written, so that the next piece follows without a gap; an
        // error counts as nothing written.
        out.resize(at + static_cast<std::size_t>(got) * channels_);
        if (in) in += static_cast<std::size_t>(n) * channels_;
        frames -= n;
    } while (in && frames > 0);
}

std::shared_ptr<Pcm> Resample(const Pcm& in, int toRate, std::string* error) {
    auto out = std::make_shared<Pcm>();
    out->channels = in.channels;
    out->rate = toRate;
    out->frames = ConvertedLength(in.frames, in.rate, toRate);
    if (in.rate == toRate) {
        out->data = in.data;
        return out;
    }
    // The limit is divided by the size of a frame instead of multiplying the frames up, so the
    // comparison itself cannot overflow.
    if (in.rate <= 0 || toRate <= 0 || out->frames < 0 ||
        out->frames > kMaxInMemoryBytes / static_cast<std::int64_t>(sizeof(float) * std::max(1, in.channels))) {
        if (error) *error = "too large to hold in memory at " + hz(toRate);
        return nullptr;
    }
    RateConverter conv(in.channels, in.rate, toRate);
    if (!conv.ok()) {
        if (error) *error = "cannot convert from " + hz(in.rate) + " to " + hz(toRate);
        return nullptr;
    }
    out->data.reserve(static_cast<std::size_t>(out->frames + 64) * in.channels);
    const int chunk = 65536;
    for (std::int64_t f = 0; f < in.frames; f += chunk) {
        int n = static_cast<int>(std::min<std::int64_t>(chunk, in.frames - f));
        conv.convert(in.data.data() + f * in.channels, n, out->data);
    }
    // The converter's filter holds back the last frames until it is flushed; without this the end
    // of the sound would be missing.
    conv.flush(out->data);
    // Trims surplus frames or pads with silence, so the data holds exactly out->frames frames.
    out->data.resize(static_cast<std::size_t>(out->frames) * in.channels, 0.0f);
    return out;
}

std::shared_ptr<Pcm> DecodeFile(const std::string& path, std::string* error) {
    SF_INFO info;
    FileInfo head;
    SNDFILE* sf = openChecked(path, info, head, error);
    if (!sf) return nullptr;
    auto pcm = std::make_shared<Pcm>();
    pcm->channels = std::min(info.channels, 2);
    pcm->rate = info.samplerate;
    // Whichever is reached first, the limit in seconds or the one in bytes.
    const std::int64_t maxFrames =
        std::min<std::int64_t>(kMaxInMemorySeconds * info.samplerate,
                               kMaxInMemoryBytes / static_cast<std::int64_t>(sizeof(float) * pcm->channels));
    // Sized by the file's own channels, since libsndfile delivers whole frames; keepTwo drops the
    // extra ones afterwards.
    std::vector<float> buf(static_cast<std::size_t>(4096) * info.channels);
    // Room for what the header says only when it can be believed; otherwise the buffer
    // grows with what is really decoded.
    if (head.lengthKnown) pcm->data.reserve(static_cast<std::size_t>(std::min(head.frames, maxFrames)) * pcm->channels);
    std::int64_t frames = 0;
    bool tooLong = false;
    for (;;) {
        sf_count_t got = sf_readf_float(sf, buf.data(), 4096);
        if (got <= 0) break;
        // Tested before the block is added, so the data never grows past the limit. A file that is
        // too long is refused, not cut short.
        if (frames + got > maxFrames) {
            tooLong = true;
            break;
        }
        std::size_t at = pcm->data.size();
        pcm->data.resize(at + static_cast<std::size_t>(got) * pcm->channels);
        keepTwo(buf.data(), static_cast<int>(got), info.channels, pcm->channels, pcm->data.data() + at);
        frames += got;
    }
    // A read of nothing means either the end or an error, and only this tells them apart. It has
    // to be asked before the handle is closed.
    int err = sf_error(sf);
    sf_close(sf);
    if (tooLong) {
        if (error) *error = "longer than " + std::to_string(kMaxInMemorySeconds / 60) + " minutes, too long to hold in memory";
        return nullptr;
    }
    if (err != SF_ERR_NO_ERROR) {
        if (error) *error = sf_error_number(err);
        return nullptr;
    }
    if (frames == 0) {
        if (error) *error = "no audio in the file";
        return nullptr;
    }
    pcm->frames = frames;
    return pcm;
}

// ---------------------------------------------------------------- Decoder

Decoder::Decoder(std::string path, int outRate) : path_(std::move(path)), outRate_(outRate) {}

Decoder::~Decoder() {
    if (sf_) sf_close(sf_);
}

bool Decoder::open(std::string* error) {
    SF_INFO info;
    FileInfo head;
    sf_ = openChecked(path_, info, head, error);
    if (!sf_) return false;
    if (!head.lengthKnown) {
        // Streaming needs a length to seek in and to loop at.
        if (error) *error = "the length of the file is not known";
        sf_close(sf_);
        sf_ = nullptr;
        return false;
    }
    srcRate_ = info.samplerate;
    fileChannels_ = info.channels;
    channels_ = std::min(info.channels, 2);
    srcFrames_ = head.frames;
    outLength_ = ConvertedLength(srcFrames_, srcRate_, outRate_);
    // A throwaway converter tries the pair of rates, so that an impossible one fails here with a
    // reason; seek builds its converter without checking it.
    if (srcRate_ != outRate_ && !RateConverter(channels_, srcRate_, outRate_).ok()) {
        if (error) *error = "cannot convert from " + hz(srcRate_) + " to " + hz(outRate_);
        sf_close(sf_);
        sf_ = nullptr;
        return false;
    }
    // Comes last because seek relies on the rates, channels and length set above. It leaves the
    // decoder ready to read from frame 0.
    return seek(0);
}

bool Decoder::seek(std::int64_t frame) {
    if (!sf_) return false;
    // Positions are in output frames. The length itself is allowed and means the end, where read
    // gives 0.
    frame = std::clamp<std::int64_t>(frame, 0, outLength_);
    outPos_ = frame;
    pending_.clear();
    pendingAt_ = 0;
    srcEnd_ = false;
    flushed_ = false;
    discard_ = 0;
    if (srcRate_ == outRate_) {
        conv_.reset();
        return sf_seek(sf_, frame, SEEK_SET) >= 0 || frame == 0;
    }
    // Start the converter a little early, on a source frame that falls on the output
    // grid, and drop what comes before the asked frame.
    std::int64_t g = std::gcd(srcRate_, outRate_);
    // The two rates meet once every srcStep source frames: from 44100 to 48000 the divisor is 300,
    // so 147 source frames last exactly as long as 160 output frames.
    std::int64_t srcStep = srcRate_ / g, outStep = outRate_ / g;
    std::int64_t srcPos = frame * srcRate_ / outRate_;
    std::int64_t s0 = std::max<std::int64_t>(0, srcPos - 256);
    // Rounded down to such a meeting point. For output frame 48000, srcPos is 44100 and s0 goes
    // from 43844 to 43806, which is output frame 47680 exactly, so 320 frames are dropped. The
    // early start also gives the converter's filter real sound to settle on.
    s0 = (s0 / srcStep) * srcStep;
    std::int64_t base = s0 / srcStep * outStep;
    discard_ = frame - base;
    // Built anew on each seek, since the old one may still hold frames from the previous position.
    conv_ = std::make_unique<RateConverter>(channels_, srcRate_, outRate_);
    return sf_seek(sf_, s0, SEEK_SET) >= 0 || s0 == 0;
}

void Decoder::fill(int wantFrames) {
    // Decodes until `wantFrames` converted frames are pending or the file is done.
    while (static_cast<std::int64_t>(pending_.size() - pendingAt_) / channels_ < wantFrames && !flushed_) {
        // Once all pending frames are used up, the buffer starts again from the front instead of
        // growing with the length of the file.
        if (pendingAt_ > 0 && pendingAt_ == pending_.size()) {
            pending_.clear();
            pendingAt_ = 0;
        }
        const int chunk = 4096;
        fileBuf_.resize(static_cast<std::size_t>(chunk) * fileChannels_);
        inBuf_.resize(static_cast<std::size_t>(chunk) * channels_);
        sf_count_t got = srcEnd_ ? 0 : sf_readf_float(sf_, fileBuf_.data(), chunk);
        if (got <= 0) {
            srcEnd_ = true;
            // Done once, at the end of the file; flushed_ then ends the loop even if fewer frames
            // than wanted are pending.
            if (conv_) conv_->flush(pending_);
            flushed_ = true;
        } else {
            keepTwo(fileBuf_.data(), static_cast<int>(got), fileChannels_, channels_, inBuf_.data());
            if (conv_) conv_->convert(inBuf_.data(), static_cast<int>(got), pending_);
            else pending_.insert(pending_.end(), inBuf_.begin(), inBuf_.begin() + got * channels_);
        }
        // Drop what precedes the asked frame after a seek.
        while (discard_ > 0 && pendingAt_ < pending_.size()) {
            std::int64_t avail = static_cast<std::int64_t>(pending_.size() - pendingAt_) / channels_;
            std::int64_t d = std::min(discard_, avail);
            // Dropped frames are skipped by moving the read position. What one block cannot cover
            // stays in discard_ for the next.
            pendingAt_ += static_cast<std::size_t>(d) * channels_;
            discard_ -= d;
        }
    }
}

int Decoder::read(float* dst, int frames) {
    if (!sf_ || outPos_ >= outLength_) return 0;
    // Limits the request to what is left, so surplus frames from the converter are never handed
    // out.
    frames = static_cast<int>(std::min<std::int64_t>(frames, outLength_ - outPos_));
    fill(frames);
    std::int64_t avail = static_cast<std::int64_t>(pending_.size() - pendingAt_) / channels_;
    int n = static_cast<int>(std::min<std::int64_t>(frames, avail));
    if (n > 0) std::memcpy(dst, pending_.data() + pendingAt_, sizeof(float) * static_cast<std::size_t>(n) * channels_);
    pendingAt_ += static_cast<std::size_t>(n) * channels_;
    // A converter may give a frame or two fewer than the exact length: pad with silence.
    if (n < frames && flushed_) {
        // With 100 frames asked for and 98 pending after the flush, the last 2 are zeros and 100
        // is returned.
        std::memset(dst + static_cast<std::size_t>(n) * channels_, 0, sizeof(float) * static_cast<std::size_t>(frames - n) * channels_);
        n = frames;
    }
    // Padded frames count as well, so the position still arrives at outLength_ and the next read
    // returns 0.
    outPos_ += n;
    return n;
}

}  // namespace engine::audio_detail
