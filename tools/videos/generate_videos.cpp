// Generates the built-in videos, H.264 (libx264) and AAC in MP4, written through FFmpeg's
// libraries: the test clips of numbered frames with a tone into <resources>/flat and
// <resources>/360, the Ent room's score sheet, a short silent loop, into <resources>/Video,
// and the cube-dance room's music video into <resources>/CubeDance (cube_dance_video.hpp).
//
// Test clips:
// Every frame shows its number in large digits over a colour that changes with it, and
// along its lower edge a strip of ten cells: a white cell at each end and, between them,
// the eight bits of the frame number (most significant first, white = 1), so that a
// test can read the frame number back from the picture. The tone is a sine of
// 440 Hz × (1 + second / 2): 440 Hz in the first second, 660 Hz in the next, and so on.
//
//   generate_videos <resources folder>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cube_dance_video.hpp"

namespace {

struct ClipSpec {
    std::string file;
    int width, height, fps;
    double seconds;
    bool score = false;   // a silent score sheet in place of numbered frames with a tone
};

// 5×7 digits, one row a byte (bit 4 is the left column).
const std::uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

void fill(std::vector<std::uint8_t>& rgb, int w, int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g,
          std::uint8_t b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
}

void drawFrame(std::vector<std::uint8_t>& rgb, int w, int h, int index) {
    // Background: a hue per frame, kept dark so that the white digits stand out.
    double hue = std::fmod(index * 0.07, 1.0) * 6.0;
    int sector = static_cast<int>(hue);
    double f = hue - sector;
    double c[3] = {0, 0, 0};
    const double lo = 0.15, hi = 0.55;
    double up = lo + (hi - lo) * f, down = hi - (hi - lo) * f;
    switch (sector % 6) {
        case 0: c[0] = hi, c[1] = up, c[2] = lo; break;
        case 1: c[0] = down, c[1] = hi, c[2] = lo; break;
        case 2: c[0] = lo, c[1] = hi, c[2] = up; break;
        case 3: c[0] = lo, c[1] = down, c[2] = hi; break;
        case 4: c[0] = up, c[1] = lo, c[2] = hi; break;
        default: c[0] = hi, c[1] = lo, c[2] = down; break;
    }
    fill(rgb, w, 0, 0, w, h, static_cast<std::uint8_t>(c[0] * 255), static_cast<std::uint8_t>(c[1] * 255),
         static_cast<std::uint8_t>(c[2] * 255));

    // The number, centred in the upper part.
    std::string digits = std::to_string(index);
    int scale = std::max(2, h / 16);
    int textW = static_cast<int>(digits.size()) * 6 * scale - scale;
    int x = (w - textW) / 2, y = h / 8;
    for (char d : digits) {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kDigits[d - '0'][row] & (0x10 >> col))
                    fill(rgb, w, x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, 255, 255,
                         255);
        x += 6 * scale;
    }

    // The strip: ten cells across the width, between 80 % and 95 % of the height.
    int y0 = h * 80 / 100, y1 = h * 95 / 100;
    for (int cell = 0; cell < 10; ++cell) {
        bool white = cell == 0 || cell == 9 || ((index >> (8 - cell)) & 1);
        std::uint8_t v = white ? 255 : 0;
        fill(rgb, w, cell * w / 10, y0, (cell + 1) * w / 10, y1, v, v, v);
    }
}

// A score sheet: two five-line staves on paper, with note heads, and a play line that crosses
// the sheet once per loop (so the last frame leads into the first).
void drawScore(std::vector<std::uint8_t>& rgb, int w, int h, int index, int frames) {
    fill(rgb, w, 0, 0, w, h, 244, 240, 226);
    const int gap = std::max(3, h / 24);
    for (int staff = 0; staff < 2; ++staff) {
        const int top = h / 6 + staff * (h / 2);
        for (int line = 0; line < 5; ++line) fill(rgb, w, w / 20, top + line * gap, w - w / 20, top + line * gap + 1, 40, 40, 48);
        for (int note = 0; note < 12; ++note) {
            const int x = w / 10 + note * (w * 8 / 10) / 12;
            const int step = (note * 5 + staff * 3) % 9;   // a fixed melody of positions on the staff
            const int y = top + 4 * gap - step * gap / 2;
            fill(rgb, w, x, y - gap / 2, x + gap + 1, y + gap / 2 + 1, 30, 30, 36);
            fill(rgb, w, x + gap, y - 3 * gap, x + gap + 1, y, 30, 30, 36);
        }
    }
    const int x = w / 20 + (w * 9 / 10) * index / std::max(1, frames);
    fill(rgb, w, x, 0, x + 2, h, 200, 60, 40);
}

bool check(int ret, const char* what) {
    if (ret >= 0) return true;
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(ret, buf, sizeof buf);
    std::fprintf(stderr, "generate_videos: %s: %s\n", what, buf);
    return false;
}

bool writePackets(AVFormatContext* oc, AVCodecContext* enc, AVStream* st, AVFrame* frame) {
    if (!check(avcodec_send_frame(enc, frame), "encode")) return false;
    AVPacket* pkt = av_packet_alloc();
    for (;;) {
        int ret = avcodec_receive_packet(enc, pkt);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) break;
        if (!check(ret, "encode")) {
            av_packet_free(&pkt);
            return false;
        }
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        if (!check(av_interleaved_write_frame(oc, pkt), "write")) {
            av_packet_free(&pkt);
            return false;
        }
    }
    av_packet_free(&pkt);
    return true;
}

// A frame's picture: rgb of width × height, 3 bytes a pixel, rows from the top.
using Paint = std::function<void(std::vector<std::uint8_t>& rgb, int frame)>;

// The test clips' tone: 440 Hz × (1 + second / 2), interleaved stereo at 48 kHz.
std::vector<float> tone(double seconds) {
    const std::int64_t samples = std::llround(seconds * 48000);
    std::vector<float> out(static_cast<std::size_t>(samples) * 2);
    double phase = 0;
    for (std::int64_t k = 0; k < samples; ++k) {
        double t = static_cast<double>(k) / 48000.0;
        double freq = 440.0 * (1.0 + std::floor(t) / 2.0);
        phase += 2.0 * M_PI * freq / 48000.0;
        out[2 * k] = out[2 * k + 1] = static_cast<float>(0.3 * std::sin(phase));
    }
    return out;
}

// Encodes the clip: its pictures from `paint`, its sound (interleaved stereo at 48 kHz,
// the clip's length) from `sound`.
bool makeClip(const std::string& path, const ClipSpec& spec, const Paint& paint, const std::vector<float>& sound) {
    AVFormatContext* oc = nullptr;
    if (!check(avformat_alloc_output_context2(&oc, nullptr, "mp4", path.c_str()), "output")) return false;

    // Video: H.264 when the libraries have libx264, else MPEG-4 part 2 (decodes everywhere).
    const AVCodec* vcodec = avcodec_find_encoder_by_name("libx264");
    if (!vcodec) vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    const AVCodec* acodec = spec.score ? nullptr : avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!vcodec || (!acodec && !spec.score)) {
        std::fprintf(stderr, "generate_videos: no video or audio encoder\n");
        return false;
    }
    AVStream* vst = avformat_new_stream(oc, nullptr);
    AVCodecContext* venc = avcodec_alloc_context3(vcodec);
    venc->width = spec.width;
    venc->height = spec.height;
    venc->time_base = AVRational{1, spec.fps};
    venc->framerate = AVRational{spec.fps, 1};
    venc->pix_fmt = AV_PIX_FMT_YUV420P;
    venc->gop_size = spec.fps;  // a key frame every second
    venc->thread_count = 2;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* vopts = nullptr;
    if (std::string(vcodec->name) == "libx264") {
        av_dict_set(&vopts, "preset", "veryfast", 0);
        av_dict_set(&vopts, "crf", "20", 0);
    } else {
        venc->bit_rate = 800000;
    }
    bool ok = check(avcodec_open2(venc, vcodec, &vopts), "open video encoder");
    av_dict_free(&vopts);
    if (!ok) return false;
    avcodec_parameters_from_context(vst->codecpar, venc);
    vst->time_base = venc->time_base;
    vst->avg_frame_rate = venc->framerate;

    AVStream* ast = nullptr;
    AVCodecContext* aenc = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (acodec) {
        ast = avformat_new_stream(oc, nullptr);
        aenc = avcodec_alloc_context3(acodec);
        aenc->sample_rate = 48000;
        aenc->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_copy(&aenc->ch_layout, &stereo);
        aenc->bit_rate = 96000;
        aenc->time_base = AVRational{1, 48000};
        if (oc->oformat->flags & AVFMT_GLOBALHEADER) aenc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (!check(avcodec_open2(aenc, acodec, nullptr), "open audio encoder")) return false;
        avcodec_parameters_from_context(ast->codecpar, aenc);
        ast->time_base = aenc->time_base;
    }

    if (!check(avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE), "open file")) return false;
    AVDictionary* mux = nullptr;
    av_dict_set(&mux, "movflags", "+faststart", 0);  // the index first, as for streaming
    ok = check(avformat_write_header(oc, &mux), "header");
    av_dict_free(&mux);
    if (!ok) return false;

    SwsContext* sws = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVFrame* vf = av_frame_alloc();
    vf->format = AV_PIX_FMT_YUV420P;
    vf->width = spec.width;
    vf->height = spec.height;
    av_frame_get_buffer(vf, 0);
    AVFrame* af = av_frame_alloc();
    if (aenc) {
        af->format = AV_SAMPLE_FMT_FLTP;
        af->sample_rate = 48000;
        av_channel_layout_copy(&af->ch_layout, &stereo);
        af->nb_samples = aenc->frame_size;
        av_frame_get_buffer(af, 0);
    }

    const int frames = static_cast<int>(std::lround(spec.seconds * spec.fps));
    const std::int64_t samples =
        aenc ? std::min<std::int64_t>(std::llround(spec.seconds * 48000), static_cast<std::int64_t>(sound.size() / 2))
             : 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(spec.width) * spec.height * 3);
    std::int64_t written = 0;
    for (int i = 0; i < frames && ok; ++i) {
        paint(rgb, i);
        av_frame_make_writable(vf);
        const std::uint8_t* src[1] = {rgb.data()};
        int srcStride[1] = {spec.width * 3};
        sws_scale(sws, src, srcStride, 0, spec.height, vf->data, vf->linesize);
        vf->pts = i;
        ok = writePackets(oc, venc, vst, vf);
        // Sound up to the end of this frame, in whole encoder frames.
        std::int64_t until = std::min<std::int64_t>(samples, std::llround((i + 1) * 48000.0 / spec.fps));
        while (ok && written < until) {
            int n = static_cast<int>(std::min<std::int64_t>(aenc->frame_size, samples - written));
            av_frame_make_writable(af);
            af->nb_samples = n;
            auto* l = reinterpret_cast<float*>(af->data[0]);
            auto* r = reinterpret_cast<float*>(af->data[1]);
            for (int k = 0; k < n; ++k) {
                l[k] = sound[2 * (written + k)];
                r[k] = sound[2 * (written + k) + 1];
            }
            af->pts = written;
            written += n;
            ok = writePackets(oc, aenc, ast, af);
        }
    }
    ok = ok && writePackets(oc, venc, vst, nullptr) && (!aenc || writePackets(oc, aenc, ast, nullptr));
    ok = ok && check(av_write_trailer(oc), "trailer");

    sws_freeContext(sws);
    av_frame_free(&vf);
    av_frame_free(&af);
    avcodec_free_context(&venc);
    avcodec_free_context(&aenc);
    avio_closep(&oc->pb);
    avformat_free_context(oc);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: generate_videos <resources folder>\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    const std::string root = argv[1];
    auto write = [&](const ClipSpec& c, const Paint& paint, const std::vector<float>& sound) {
        std::filesystem::path out = std::filesystem::path(root) / c.file;
        std::filesystem::create_directories(out.parent_path());
        std::filesystem::path tmp = out;
        tmp += ".part";
        if (!makeClip(tmp.string(), c, paint, sound)) {
            std::filesystem::remove(tmp);
            return false;
        }
        std::filesystem::rename(tmp, out);
        return true;
    };
    const ClipSpec clips[] = {
        {"flat/NumberedFrames.mp4", 320, 240, 25, 2.0},
        {"360/NumberedFrames360.mp4", 640, 320, 25, 3.0},
        {"Video/EntScore.mp4", 320, 160, 10, 8.0, true},
    };
    for (const auto& c : clips) {
        const int frames = static_cast<int>(std::lround(c.seconds * c.fps));
        const Paint picture = c.score ? Paint([&c, frames](std::vector<std::uint8_t>& rgb, int i) {
            drawScore(rgb, c.width, c.height, i, frames);
        })
                                      : Paint([&c](std::vector<std::uint8_t>& rgb, int i) {
                                            drawFrame(rgb, c.width, c.height, i);
                                        });
        if (!write(c, picture, c.score ? std::vector<float>{} : tone(c.seconds))) return 1;
    }

    cubedancevideo::Painter painter;
    std::string error;
    if (!painter.Open(&error)) {
        std::fprintf(stderr, "generate_videos: %s\n", error.c_str());
        return 1;
    }
    const ClipSpec dance{"CubeDance/HamilMarnet.mp4", cubedancevideo::kWidth, cubedancevideo::kHeight, 25,
                         cubedancevideo::Seconds()};
    const Paint paint = [&painter](std::vector<std::uint8_t>& rgb, int i) { painter.Paint(rgb, i); };
    return write(dance, paint, cubedancevideo::Soundtrack()) ? 0 : 1;
}
