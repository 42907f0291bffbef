/*
 * Opens video and sound from files or over https through FFmpeg, and hands them out as RGBA
 * pictures and interleaved stereo float sound. An entry string is first resolved to a location;
 * open() builds the demuxer and decoders from it, and repeated step() calls then feed packets to
 * the decoders and take finished frames through receive(). The steps share one Impl, whose flags
 * record how far reading, flushing and decoding have got; setOutput() and seek() set those flags
 * back. Both need a successful open(), since they use the streams and sizes found there. The
 * one-shot functions at the end run this sequence for the stream details, a single picture or the
 * side files.
 */
#include "engine/video/media.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/base/files.hpp"
#include "engine/base/strings.hpp"
#include "engine/video/media_reader.hpp"

namespace engine {

namespace {

// FFmpeg's own log goes nowhere on the console; its last error line on each thread is
// kept so that a failure can be reported with what FFmpeg said about it.
thread_local std::string t_lastLogged;

// The text is kept per thread, so DescribeError() sees only what FFmpeg logged on the thread that
// asks.
void logCallback(void* avcl, int level, const char* fmt, va_list vl) {
    // FFmpeg's levels grow as messages get less severe, so this drops warnings and chatter and
    // keeps errors and worse.
    if (level > AV_LOG_ERROR) return;
    char line[1024];
    int printPrefix = 0;
    av_log_format_line2(avcl, level, fmt, vl, line, sizeof line, &printPrefix);
    std::string s(Str::Trim(line));
    // A blank line must not wipe out the message kept before it.
    if (!s.empty()) t_lastLogged = std::move(s);
}

// The log callback belongs to the whole process, so it is installed once, however many readers
// open and on whichever threads.
void initFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(logCallback);
    });
}

// FFmpeg polls this while it waits on input, and a non-zero answer makes the waiting call fail.
// `p` is the abort flag given to open(); with null nothing is ever interrupted. The format context
// keeps the pointer, so the flag must outlive the reader.
int interruptCallback(void* p) {
    auto* flag = static_cast<const std::atomic<bool>*>(p);
    return flag && flag->load(std::memory_order_relaxed) ? 1 : 0;
}

// Turns "a%20b" into "a b": the two digits are read as hexadecimal 20, which is 32, a space. A '%'
// without two hex digits after it is copied as it stands, so "100%" stays unchanged.
std::string percentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The scheme of an address ("concat" of "concat:a|b"); empty for a path. A single
// letter before the colon is a drive, not a scheme.
std::string schemeOf(std::string_view s) {
    std::size_t i = 0;
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return {};
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
        ++i;
    // For "C:/clip.mp4" the scan stops at i = 1, too short for a scheme. "clip.mp4" runs to the
    // end without a colon and "movies/a:b.mp4" stops at the slash, so both count as paths.
    if (i < 2 || i >= s.size() || s[i] != ':') return {};
    return std::string(s.substr(0, i));
}

// The tag packs four characters with the first in the lowest byte: 0x31637661 reads "avc1". A tag
// of 0 means the container gave none.
std::string fourcc(std::uint32_t tag) {
    if (tag == 0) return {};
    char buf[AV_FOURCC_MAX_STRING_SIZE] = {};
    av_fourcc_make_string(buf, tag);
    std::string s = buf;
    // Codes that are not printable come out as "[n]" pieces: no use to anybody.
    if (s.find('[') != std::string::npos) return {};
    return s;
}

}  // namespace

// ------------------------------------------------------------------ locations

VideoLocation ResolveVideoLocation(std::string_view entry) {
    VideoLocation loc;
    if (entry.empty()) {
        loc.error = "No video address or clip is set";
        return loc;
    }
    // The address later goes to FFmpeg as a C string, which would end at the NUL and name
    // something else than `path`.
    if (entry.find('\0') != std::string_view::npos) {
        loc.error = "The video address holds a NUL character";
        return loc;
    }
    if (Str::StartsWithIgnoreCase(entry, "file://")) {
        std::string path(entry.substr(7));
        if (path.empty()) {
            loc.error = "The file address names no file";
            return loc;
        }
        // "file://" + a path as written, or a proper file address with %-escapes.
        if (!File::Exists(path) && path.find('%') != std::string::npos) {
            // The decoded form is used only when the path as written does not exist and the
            // decoded one does, so a file really named "a%20b.mp4" is still found. If neither
            // exists, the path stays as written.
            std::string decoded = percentDecoded(path);
            if (File::Exists(decoded)) path = decoded;
        }
        loc.kind = VideoLocation::Kind::File;
        loc.path = path;
    } else if (Str::StartsWithIgnoreCase(entry, "https://")) {
        loc.kind = VideoLocation::Kind::Remote;
        loc.path = std::string(entry);
        loc.openUrl = loc.path;
        // https runs over tls, which runs over tcp, so the connection needs all three names in the
        // list.
        loc.whitelist = "https,tls,tcp";
        return loc;
    } else if (std::string scheme = schemeOf(entry); !scheme.empty()) {
        loc.error = "The protocol \"" + scheme + "\" is not allowed: videos open from files or over https";
        return loc;
    } else {
        loc.kind = VideoLocation::Kind::File;
        loc.path = std::string(entry);
    }
    // The "file:" prefix keeps FFmpeg from reading anything in the path as a protocol.
    loc.openUrl = "file:" + loc.path;
    loc.whitelist = "file";
    return loc;
}

// ------------------------------------------------------------------ info

std::string VideoInfo::resolutionText() const { return std::to_string(width) + "x" + std::to_string(height); }

std::string VideoInfo::durationText() const {
    // Rounding to whole seconds comes before the split, so that carries work out: 59.6 becomes 60
    // and prints "1:00", not "0:60". With hours, 3725 prints "1:02:05".
    auto total = static_cast<long long>(std::llround(std::max(0.0, duration)));
    long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    char buf[48];
    if (h > 0) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, s);
    else std::snprintf(buf, sizeof buf, "%lld:%02lld", m, s);
    return buf;
}

namespace video_detail {

// Joins FFmpeg's text for the code with the last line logged on this thread, unless both say the
// same.
std::string DescribeError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    std::string s = buf;
    if (!t_lastLogged.empty() && t_lastLogged != s) s += " (" + t_lastLogged + ")";
    return s;
}

// The kept line outlives the reader that caused it, so open() and seek() clear it first; otherwise
// a new failure could be reported with an old message.
void ClearLoggedError() { t_lastLogged.clear(); }

// ------------------------------------------------------------------ reader

struct MediaReader::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vdec = nullptr;
    AVCodecContext* adec = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    // Stream indexes in the container, compared with each packet's own; -1 means there is no such
    // stream in use.
    int vs = -1, as = -1;
    // Seconds per timestamp tick of the video and sound streams.
    double vtb = 0, atb = 0;
    double zero = 0;            // seconds taken off every timestamp
    VideoInfo info;
    // An outRate of 0 means that sound is not wanted, and its decoder then counts as finished.
    int outW = 0, outH = 0, outRate = 0;

    // A stream without a decoder counts as done, which is why vDone and aDone start true; step()
    // ends when both are.
    bool demuxEnd = false, flushSent = false, vDone = true, aDone = true;
    bool swrDrained = false;
    double seekTarget = -1;     // pictures that end before it are skipped
    double audioTarget = -1;    // sound before it is cut
    bool haveHeld = false;      // the last picture skipped, for a seek past the end
    Picture held;
    // Time of the last picture made, -1 before the first; it dates a picture that carries no
    // timestamp.
    double lastPts = -1;
    // Where the next sound chunk starts, in seconds; -1 until the first chunk sets it.
    double audioNext = -1;
    // Decoding failures since a packet was last accepted; step() gives up above 100.
    int badPackets = 0;
    std::int64_t indexedEnd = 0;  // the furthest byte the container's index names
    std::int64_t fileSize = 0;
    bool pktPending = false;    // read but not yet taken by its decoder

    // Also runs after an open() that failed halfway, when some of these are still null; FFmpeg's
    // free functions accept that.
    ~Impl() {
        sws_freeContext(sws);
        swr_free(&swr);
        avcodec_free_context(&vdec);
        avcodec_free_context(&adec);
        av_packet_free(&pkt);
        av_frame_free(&frame);
        if (fmt) avformat_close_input(&fmt);
    }

    // With no known frame rate, 0.04 s stands in, which is 25 pictures a second.
    double frameDuration() const { return info.frameRate > 0 ? 1.0 / info.frameRate : 0.04; }

    // On failure `ctx` is left null, which the rest of the reader takes to mean that the stream
    // has no decoder.
    bool openDecoder(int stream, AVCodecContext*& ctx, std::string& error) {
        AVStream* st = fmt->streams[stream];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) {
            error = std::string("No decoder for ") + avcodec_get_name(st->codecpar->codec_id);
            return false;
        }
        ctx = avcodec_alloc_context3(codec);
        if (!ctx) {
            error = "Out of memory";
            return false;
        }
        int ret = avcodec_parameters_to_context(ctx, st->codecpar);
        if (ret >= 0) {
            ctx->pkt_timebase = st->time_base;
            // hardware_concurrency() may return 0 when it cannot tell; the clamp makes that one
            // thread, and 16 cores give four.
            if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                ctx->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
            ret = avcodec_open2(ctx, codec, nullptr);
        }
        if (ret < 0) {
            error = DescribeError(ret);
            avcodec_free_context(&ctx);
            return false;
        }
        return true;
    }

    void fillInfo() {
        info.container = fmt->iformat ? fmt->iformat->name : "";
        info.seekable = fmt->pb && (fmt->pb->seekable & AVIO_SEEKABLE_NORMAL);
        // A container's clock need not start at 0. With a start_time of 1400000 microseconds,
        // `zero` is 1.4, and a picture stamped 1.4 s is reported at 0.
        zero = fmt->start_time != AV_NOPTS_VALUE ? static_cast<double>(fmt->start_time) / AV_TIME_BASE : 0.0;
        // The container's duration is only a first value: the video stream's own replaces it when
        // known, and the sound stream's does so only when there is no video.
        double duration = fmt->duration != AV_NOPTS_VALUE ? static_cast<double>(fmt->duration) / AV_TIME_BASE : 0.0;
        if (vs >= 0) {
            AVStream* st = fmt->streams[vs];
            info.hasVideo = true;
            info.codec = avcodec_get_name(st->codecpar->codec_id);
            info.codecTag = fourcc(st->codecpar->codec_tag);
            info.width = st->codecpar->width;
            info.height = st->codecpar->height;
            AVRational r = av_guess_frame_rate(fmt, st, nullptr);
            info.frameRate = r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0;
            vtb = av_q2d(st->time_base);
            if (st->duration != AV_NOPTS_VALUE && st->duration > 0) duration = static_cast<double>(st->duration) * vtb;
            // The container's own count wins. Without one it is estimated: 10 s at 29.97 pictures
            // a second gives 299.7, rounded to 300.
            if (st->nb_frames > 0) info.frameCount = st->nb_frames;
            else if (info.frameRate > 0) info.frameCount = std::llround(duration * info.frameRate);
        }
        if (as >= 0) {
            AVStream* st = fmt->streams[as];
            info.hasAudio = true;
            info.audioCodec = avcodec_get_name(st->codecpar->codec_id);
            info.audioChannels = st->codecpar->ch_layout.nb_channels;
            info.audioRate = st->codecpar->sample_rate;
            atb = av_q2d(st->time_base);
            if (vs < 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0)
                duration = static_cast<double>(st->duration) * atb;
        }
        info.duration = std::max(0.0, duration);
    }

    // Turns stream ticks into media seconds: 90000 ticks of 1/90000 s with a `zero` of 0.5 give
    // 0.5. The fallback is already in media seconds, so `zero` is not taken off it.
    double ptsOf(const AVFrame* f, double tb, double fallback) const {
        std::int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = f->pts;
        if (ts == AV_NOPTS_VALUE) return fallback;
        return static_cast<double>(ts) * tb - zero;
    }

    // Into `p`, in the room its picture already has when the size is the same.
    void makePicture(const AVFrame* f, Picture& p) {
        p.pts = ptsOf(f, vtb, lastPts < 0 ? 0.0 : lastPts + frameDuration());
        lastPts = p.pts;
        // Rounds to the nearest index because timestamps are seldom exact: 0.033 s at 30 pictures
        // a second is 0.99, which must be picture 1 and not 0.
        p.index = info.frameRate > 0 ? std::llround(p.pts * info.frameRate) : 0;
        int w = outW > 0 ? outW : f->width, h = outH > 0 ? outH : f->height;
        // The scaler is reused while sizes and pixel format stay the same, and rebuilt when the
        // stream changes them midway.
        sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // When no conversion exists the bitmap is empty, but the picture keeps its time and index.
        if (!sws) {
            p.image = Bitmap{};
            return;
        }
        p.image.width = w;
        p.image.height = h;
        std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
        p.image.rgba.reserve(bytes + 64);  // room for the scaler's wide stores
        if (p.image.rgba.size() != bytes) p.image.rgba.resize(bytes);
        std::uint8_t* dst[4] = {p.image.rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
    }

    // Converted sound of a frame (or what the converter holds back, for f == null).
    bool makeSound(const AVFrame* f, Sound& s) {
        // The converter is built from the first frame's layout, format and rate. Asked to drain
        // before any frame came, there is nothing held back.
        if (!swr) {
            if (!f) return false;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, outRate, const_cast<AVChannelLayout*>(&f->ch_layout),
                                    static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr) < 0) {
                swr_free(&swr);
                return false;
            }
        }
        int inFrames = f ? f->nb_samples : 0;
        // An upper bound that includes samples still inside the converter; the buffer is cut to
        // the real count after the conversion. The factor 2 is for the two interleaved channels.
        int maxOut = swr_get_out_samples(swr, inFrames);
        if (maxOut <= 0) return false;
        s.samples.resize(static_cast<std::size_t>(maxOut) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(s.samples.data());
        int n = swr_convert(swr, &out, maxOut, f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, inFrames);
        if (n <= 0) {
            s.samples.clear();
            return false;
        }
        s.samples.resize(static_cast<std::size_t>(n) * 2);
        if (f) {
            // Time runs on by counting samples, so jitter in the timestamps opens no gaps. With
            // audioNext at 2.0, a frame stamped 2.05 still starts at 2.0, while one stamped 2.5
            // moves the clock to 2.5. A timestamp that lies behind is ignored.
            double pts = ptsOf(f, atb, audioNext < 0 ? std::max(0.0, seekTarget) : audioNext);
            // Contiguous sound, unless the stream itself jumps ahead.
            if (audioNext < 0 || pts > audioNext + 0.1) audioNext = pts;
        } else if (audioNext < 0) {
            audioNext = 0;
        }
        s.start = audioNext;
        audioNext += static_cast<double>(n) / outRate;
        if (audioTarget >= 0) {
            // Trims the chunk that straddles a seek target. With a target of 5.0 and a chunk
            // starting at 4.99 at 48000 Hz, 480 sample frames (960 floats) go and the chunk starts
            // at 5.0. A chunk that starts after the target gives a negative cut, clamped to none.
            auto cut = static_cast<std::int64_t>(std::llround((audioTarget - s.start) * outRate));
            cut = std::clamp<std::int64_t>(cut, 0, n);
            // The whole chunk lies before the target, so it is dropped and audioTarget stays set
            // for the next one.
            if (cut >= n) {
                s.samples.clear();
                return false;
            }
            s.samples.erase(s.samples.begin(), s.samples.begin() + cut * 2);
            s.start += static_cast<double>(cut) / outRate;
            audioTarget = -1;
        }
        return true;
    }

    // A picture or sound from the decoders when one is ready; 0 none, 1 picture, 2 sound.
    int receive(Picture& picture, Sound& sound, std::string& error) {
        // Besides the results named above, -1 means that a frame was taken but dropped, and step()
        // then asks again without reading a packet.
        if (!vDone) {
            int ret = avcodec_receive_frame(vdec, frame);
            if (ret == 0) {
                // In the room of the caller's picture.
                Picture p = std::move(picture);
                makePicture(frame, p);
                av_frame_unref(frame);
                // At 25 pictures a second and a target of 1.0, the picture at 0.96 ends at 1.00
                // and is skipped, and the one at 1.00 is returned. The small margin absorbs
                // rounding in the sums.
                if (seekTarget >= 0 && p.pts + frameDuration() <= seekTarget + 1e-6) {
                    std::swap(held, p);
                    picture = std::move(p);  // the room of the picture held before
                    haveHeld = true;
                    return -1;  // skipped: try again
                }
                // The target is reached, so later pictures pass unchecked and the held one is no
                // longer needed.
                seekTarget = -1;
                haveHeld = false;
                picture = std::move(p);
                return 1;
            }
            // EAGAIN only asks for more packets and is no failure. EOF comes once the decoder has
            // been flushed and emptied.
            if (ret == AVERROR_EOF) vDone = true;
            else if (ret != AVERROR(EAGAIN)) badPackets++;
        }
        if (!aDone) {
            int ret = avcodec_receive_frame(adec, frame);
            if (ret == 0) {
                bool got = makeSound(frame, sound);
                av_frame_unref(frame);
                return got ? 2 : -1;
            }
            if (ret == AVERROR_EOF) {
                aDone = true;
                // The converter may hold back some samples; they are fetched once, after the sound
                // decoder has given its last frame.
                if (!swrDrained && swr) {
                    swrDrained = true;
                    if (makeSound(nullptr, sound)) return 2;
                }
            } else if (ret != AVERROR(EAGAIN)) {
                badPackets++;
            }
        }
        (void)error;
        return 0;
    }

    // Resets the reading state but neither the decoders' buffers nor the seek targets, which
    // seek() handles itself. The converter goes because it may hold old samples and is bound to
    // the previous output rate.
    void resetStreams() {
        demuxEnd = flushSent = false;
        vDone = vdec == nullptr;
        aDone = adec == nullptr || outRate <= 0;
        swrDrained = false;
        swr_free(&swr);
        audioNext = -1;
        badPackets = 0;
        // A packet waiting to be sent again belongs to the old position.
        if (pktPending && pkt) av_packet_unref(pkt);
        pktPending = false;
    }
};

MediaReader::MediaReader() : d_(std::make_unique<Impl>()) {}
MediaReader::~MediaReader() = default;

const VideoInfo& MediaReader::info() const { return d_->info; }
int MediaReader::outputWidth() const { return d_->outW > 0 ? d_->outW : d_->info.width; }
int MediaReader::outputHeight() const { return d_->outH > 0 ? d_->outH : d_->info.height; }

// Expects a fresh reader. On failure `error` is set, and what was already opened stays in the Impl
// until the reader is destroyed.
bool MediaReader::open(const VideoLocation& location, const std::atomic<bool>* abort, std::string& error) {
    initFfmpeg();
    ClearLoggedError();
    auto& d = *d_;
    if (!location.ok()) {
        error = location.error;
        return false;
    }
    // FFmpeg's own open would wait on a named pipe for a writer.
    std::error_code ec;
    // A missing file passes this test, so that FFmpeg reports it. The error_code overload keeps
    // exists() from throwing.
    if (location.kind == VideoLocation::Kind::File && std::filesystem::exists(location.path, ec) &&
        !File::Exists(location.path)) {
        error = "Not a regular file: " + location.path;
        return false;
    }
    d.fmt = avformat_alloc_context();
    if (!d.fmt) {
        error = "Out of memory";
        return false;
    }
    // The context is allocated by hand so that the callback is in place before the open, which may
    // itself wait on the network.
    d.fmt->interrupt_callback.callback = interruptCallback;
    d.fmt->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(abort);
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", location.whitelist.c_str(), 0);
    // The value is in microseconds, so a stalled connection gives up after 15 seconds.
    if (location.kind == VideoLocation::Kind::Remote) av_dict_set(&opts, "rw_timeout", "15000000", 0);
    int ret = avformat_open_input(&d.fmt, location.openUrl.c_str(), nullptr, &opts);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether the open
    // worked or not.
    av_dict_free(&opts);
    if (ret < 0) {
        d.fmt = nullptr;  // freed by the failed open
        error = DescribeError(ret);
        return false;
    }
    ret = avformat_find_stream_info(d.fmt, nullptr);
    if (ret < 0) {
        error = DescribeError(ret);
        return false;
    }
    d.vs = av_find_best_stream(d.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d.vs >= 0 && (d.fmt->streams[d.vs]->disposition & AV_DISPOSITION_ATTACHED_PIC)) d.vs = -1;  // cover art
    // Passing the video stream makes FFmpeg prefer sound that belongs with it.
    d.as = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, d.vs, nullptr, 0);
    if (d.vs < 0 && d.as < 0) {
        error = "The file holds no video or audio stream";
        return false;
    }
    if (d.vs >= 0 && !d.openDecoder(d.vs, d.vdec, error)) return false;
    // A sound track that cannot be decoded leaves the picture playing on its own.
    if (d.as >= 0) {
        std::string audioError;
        if (!d.openDecoder(d.as, d.adec, audioError)) d.as = -1;
    }
    if (d.vs < 0 && d.as < 0) {
        error = "The file holds no stream that can be decoded";
        return false;
    }
    d.fillInfo();
    // A file cut short still opens when its index comes first; the index says how long
    // it should be.
    d.fileSize = d.fmt->pb ? avio_size(d.fmt->pb) : 0;
    // Finds the furthest byte the index refers to. An entry at 9000000 with 50000 bytes gives
    // 9050000; if the file has only 8000000, step() reports an error at the end instead of a
    // normal finish.
    for (int stream : {d.vs, d.as}) {
        if (stream < 0) continue;
        AVStream* st = d.fmt->streams[stream];
        int n = avformat_index_get_entries_count(st);
        for (int i = 0; i < n; ++i)
            if (const AVIndexEntry* e = avformat_index_get_entry(st, i))
                d.indexedEnd = std::max<std::int64_t>(d.indexedEnd, e->pos + e->size);
    }
    d.pkt = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.pkt || !d.frame) {
        error = "Out of memory";
        return false;
    }
    // Source size and no sound: a caller who wants sound must call setOutput() with a rate.
    setOutput(0, 0, 0);
    return true;
}

// A width or height of 0 or less selects the source size. The 4096 limit applies only then; sizes
// given explicitly are used as they are.
void MediaReader::setOutput(int width, int height, int audioRate) {
    auto& d = *d_;
    if (width <= 0 || height <= 0) {
        width = d.info.width;
        height = d.info.height;
        // Pictures larger than 4096 a side are scaled down into that square.
        double k = std::min({1.0, 4096.0 / std::max(1, width), 4096.0 / std::max(1, height)});
        // 7680x3840 gives k = 0.533 and so 4096x2048. A side never falls below 1.
        width = std::max(1, static_cast<int>(std::lround(width * k)));
        height = std::max(1, static_cast<int>(std::lround(height * k)));
    }
    d.outW = width;
    d.outH = height;
    d.outRate = d.adec ? std::max(0, audioRate) : 0;
    d.resetStreams();
}

// Jumps to a point at or before the target, usually a keyframe, because decoding can only start
// there. The following step() calls decode from it and drop what lies before the target.
bool MediaReader::seek(double seconds, std::string& error) {
    auto& d = *d_;
    ClearLoggedError();
    seconds = std::max(0.0, seconds);
    int stream = d.vs >= 0 ? d.vs : d.as;
    double tb = d.vs >= 0 ? d.vtb : d.atb;
    // The reverse of ptsOf(): `zero` is added back before the division. 2.5 s with a `zero` of 0.5
    // and ticks of 1/1000 s gives 3000.
    auto ts = static_cast<std::int64_t>(std::floor((seconds + d.zero) / tb));
    int ret = av_seek_frame(d.fmt, stream, ts, AVSEEK_FLAG_BACKWARD);
    // A second try for containers that refuse the first call: any position up to the target will
    // do.
    if (ret < 0) ret = avformat_seek_file(d.fmt, stream, INT64_MIN, ts, ts, 0);
    if (ret < 0) {
        error = DescribeError(ret);
        return false;
    }
    // The decoders may still hold frames from the old position, and one that has been drained
    // takes no packets until it is flushed.
    if (d.vdec) avcodec_flush_buffers(d.vdec);
    if (d.adec) avcodec_flush_buffers(d.adec);
    d.resetStreams();
    // Set only after the jump succeeded, so a failed seek leaves no target behind.
    d.seekTarget = seconds;
    d.audioTarget = seconds;
    d.haveHeld = false;
    d.lastPts = -1;
    return true;
}

// Returns one picture or sound for each call. Finished frames are taken before any new packet is
// read, since one packet may yield several frames and a full decoder refuses more input.
MediaReader::Step MediaReader::step(Picture& picture, Sound& sound, std::string& error) {
    auto& d = *d_;
    for (;;) {
        int got = d.receive(picture, sound, error);
        if (got == 1) return Step::Picture;
        if (got == 2) return Step::Sound;
        if (got < 0) continue;
        if (d.badPackets > 100) {
            error = "The stream cannot be decoded: " + DescribeError(AVERROR_INVALIDDATA);
            return Step::Error;
        }
        if (d.vDone && d.aDone) {
            if (d.haveHeld) {  // a seek past the last picture shows the last picture
                d.haveHeld = false;
                d.seekTarget = -1;
                picture = std::move(d.held);
                return Step::Picture;
            }
            if (d.fileSize > 0 && d.indexedEnd > d.fileSize) {
                // FFmpeg usually said so ("partial file"); when it did not, say it here.
                bool said = !t_lastLogged.empty();
                error = DescribeError(AVERROR_EOF);
                if (!said)
                    error += " (the file is truncated: it stops at byte " + std::to_string(d.fileSize) + " of " +
                             std::to_string(d.indexedEnd) + ")";
                return Step::Error;
            }
            return Step::End;
        }
        // A null packet tells a decoder that no more input comes; it then gives out the frames it
        // still holds and answers EOF. This is sent once, and the loop goes back to collect those
        // frames.
        if (d.demuxEnd) {
            if (!d.flushSent) {
                d.flushSent = true;
                if (d.vdec && !d.vDone) avcodec_send_packet(d.vdec, nullptr);
                if (d.adec && !d.aDone) avcodec_send_packet(d.adec, nullptr);
                continue;
            }
            // Drained decoders answer EOF; anything else would loop forever.
            if (!d.vDone && d.vdec) d.vDone = true;
            if (!d.aDone && d.adec) d.aDone = true;
            continue;
        }
        // A packet the decoder refused for now is sent again instead of reading the next one,
        // which would lose it.
        if (!d.pktPending) {
            int ret = av_read_frame(d.fmt, d.pkt);
            // Some inputs report their end as another error while the end-of-file mark is set;
            // that counts as the end too. Invalid data and an abort remain errors.
            if (ret == AVERROR_EOF || (ret < 0 && d.fmt->pb && avio_feof(d.fmt->pb) && ret != AVERROR_INVALIDDATA &&
                                       ret != AVERROR_EXIT)) {
                d.demuxEnd = true;
                continue;
            }
            if (ret < 0) {
                error = DescribeError(ret);
                return Step::Error;
            }
        }
        d.pktPending = false;
        // Packets of other streams, or of a stream already done, find no decoder and are just
        // released below.
        AVCodecContext* dec = nullptr;
        if (d.pkt->stream_index == d.vs && !d.vDone) dec = d.vdec;
        else if (d.pkt->stream_index == d.as && !d.aDone) dec = d.adec;
        if (dec) {
            int sent = avcodec_send_packet(dec, d.pkt);
            if (sent == AVERROR(EAGAIN)) {
                // The decoder wants its output taken first; the packet goes again after that.
                d.pktPending = true;
                continue;
            }
            // A damaged packet is skipped and playback goes on; only a long run of failures ends
            // it.
            if (sent < 0) d.badPackets++;
            else d.badPackets = 0;
        }
        av_packet_unref(d.pkt);
    }
}

}  // namespace video_detail

// ------------------------------------------------------------------ one-shot uses

bool ReadVideoInfo(std::string_view entry, VideoInfo& out, std::string* error) {
    // On failure `out` is left untouched, and `error` may be null.
    video_detail::MediaReader reader;
    std::string err;
    if (!reader.open(ResolveVideoLocation(entry), nullptr, err)) {
        if (error) *error = err;
        return false;
    }
    out = reader.info();
    return true;
}

bool GrabVideoFrame(std::string_view entry, double seconds, int maxWidth, int maxHeight, Bitmap& out, std::string* error) {
    video_detail::MediaReader reader;
    std::string err;
    auto fail = [&](std::string e) {
        if (error) *error = std::move(e);
        return false;
    };
    if (!reader.open(ResolveVideoLocation(entry), nullptr, err)) return fail(err);
    const VideoInfo& info = reader.info();
    if (!info.hasVideo || info.width <= 0 || info.height <= 0) return fail("The file holds no pictures");
    // The picture is only ever scaled down, with its proportions kept: 1920x1080 into 480x270
    // gives k = 0.25. A maximum of 0 or less sets no limit on that side.
    double k = 1.0;
    if (maxWidth > 0) k = std::min(k, static_cast<double>(maxWidth) / info.width);
    if (maxHeight > 0) k = std::min(k, static_cast<double>(maxHeight) / info.height);
    // setOutput() does not limit explicit sizes, so the 4096 limit is applied here.
    k = std::min(k, 4096.0 / std::max(info.width, info.height));
    reader.setOutput(std::max(1, static_cast<int>(std::lround(info.width * k))),
                     std::max(1, static_cast<int>(std::lround(info.height * k))), 0);
    // At 0 or below the first picture is taken without a seek, so inputs that cannot seek still
    // work.
    if (seconds > 0 && !reader.seek(seconds, err)) return fail(err);
    video_detail::Picture picture;
    video_detail::Sound sound;
    for (;;) {
        switch (reader.step(picture, sound, err)) {
            case video_detail::MediaReader::Step::Picture: out = std::move(picture.image); return true;
            case video_detail::MediaReader::Step::Sound: continue;
            case video_detail::MediaReader::Step::End: return fail("No picture could be decoded");
            case video_detail::MediaReader::Step::Error: return fail(err);
        }
    }
}

bool WriteVideoSideFiles(const std::string& videoPath, bool is360, std::string* error) {
    VideoInfo info;
    if (!ReadVideoInfo(videoPath, info, error)) return false;
    Bitmap thumb;
    // Takes the picture a tenth of the way in, at 12 s of a 120 s video, scaled to fit 480x270.
    if (!GrabVideoFrame(videoPath, info.duration * 0.1, 480, 270, thumb, error)) return false;
    auto jpg = thumb.EncodeToJPG(85);
    if (jpg.empty()) {
        if (error) *error = "The thumbnail could not be encoded";
        return false;
    }
    // The thumbnail is written first, and if that fails no ".info" file is written. If the second
    // write fails, the thumbnail stays on disk.
    if (!File::WriteAllBytes(videoPath + ".thumbnail.jpg", jpg, error)) return false;
    std::string text = std::string("Type: ") + (is360 ? "360" : "flat") + "\n" + "Resolution: " + info.resolutionText() +
                       "\n" + "Duration: " + info.durationText() + "\n" + "Codec: " + info.codec + "\n";
    return File::WriteAllText(videoPath + ".info", text, error);
}

}  // namespace engine
