/*
 * Mixes voices into stereo buffers on the thread that owns the output, steered by commands another
 * thread queues. Each render pass applies the waiting commands, sums the sounding voices and the
 * fading remains of stopped ones, limits and filters the sum, then moves the clock on and
 * publishes voice states for snapshot to read. A voice moves from Scheduled to Playing to Ended,
 * or back to Idle on Stop, and drops out of the active list once that resting state is published.
 * Voices hold raw pointers to clips, streams and generators, so those must outlive the command
 * that replaces or stops them.
 */
#include "engine/audio/mix_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio_detail {

// Storage is sized here so that mixing and applying commands need not grow it: active_ holds a
// voice at most once, so maxVoices entries are enough. Both fade lengths are at least 1 because
// they are divisors later. At 48000 Hz a fade is 0.005 * 48000 = 240 frames.
MixEngine::MixEngine(int rate, int maxVoices, int rampFrames)
    : rate_(rate),
      rampFrames_(std::max(1, rampFrames)),
      voices_(static_cast<std::size_t>(maxVoices)),
      isActive_(static_cast<std::size_t>(maxVoices), 0),
      scratch_(8192 * 2),
      fadeFrames_(std::max(1, static_cast<int>(std::lround(kFadeSeconds * rate)))),
      tails_(static_cast<std::size_t>(fadeFrames_) * kChannels, 0.0f),
      tailScratch_(static_cast<std::size_t>(fadeFrames_) * kChannels, 0.0f),
      limiter_(rate),
      queue_(16384),
      shared_(new Shared[static_cast<std::size_t>(maxVoices)]) {
    active_.reserve(static_cast<std::size_t>(maxVoices));
    filters_.reserve(16);
}

MixEngine::~MixEngine() = default;

// The number is used up only when the queue takes the command, so a refused push leaves no gap and
// appliedSeq can still reach lastPushedSeq.
bool MixEngine::push(Command c) {
    c.seq = pushed_ + 1;
    if (!queue_.push(c)) return false;
    ++pushed_;
    return true;
}

void MixEngine::snapshot(std::vector<VoiceSnapshot>& out, std::int64_t& atFrame) const {
    out.resize(voices_.size());
    for (;;) {
        std::uint32_t v1 = version_.load(std::memory_order_acquire);
        // An odd version means publish is in the middle of writing. If the version goes from 4 to
        // 6 during the copy, the check at the end differs and the copy is taken again.
        if (v1 & 1u) continue;
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            out[i].state = static_cast<VoiceState>(shared_[i].state.load(std::memory_order_relaxed));
            out[i].seq = shared_[i].seq.load(std::memory_order_relaxed);
            out[i].pos = shared_[i].pos.load(std::memory_order_relaxed);
            out[i].underruns = shared_[i].underruns.load(std::memory_order_relaxed);
        }
        atFrame = sharedFrame_.load(std::memory_order_relaxed);
        // Keeps the relaxed reads above from moving past the second look at the version, which
        // would let a torn copy pass as whole.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (version_.load(std::memory_order_relaxed) == v1) return;
    }
}

void MixEngine::publish() {
    std::uint32_t v = version_.load(std::memory_order_relaxed);
    version_.store(v + 1, std::memory_order_relaxed);
    // Pairs with the reader's fence: whoever sees one of the new values below also sees the odd
    // version, and retries.
    std::atomic_thread_fence(std::memory_order_release);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!isActive_[i]) continue;
        const Voice& vc = voices_[i];
        shared_[i].state.store(static_cast<std::uint8_t>(vc.state), std::memory_order_relaxed);
        shared_[i].seq.store(vc.seq, std::memory_order_relaxed);
        shared_[i].pos.store(vc.pos, std::memory_order_relaxed);
        shared_[i].underruns.store(vc.underruns, std::memory_order_relaxed);
    }
    sharedFrame_.store(dsp_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    version_.store(v + 2, std::memory_order_release);
    // Voices that came to rest have been published; they need no more mixing.
    for (std::size_t k = 0; k < active_.size();) {
        std::uint32_t i = active_[k];
        VoiceState s = voices_[i].state;
        if (s == VoiceState::Idle || s == VoiceState::Ended) {
            isActive_[i] = 0;
            // The last entry takes this place, so k stays put and the moved voice is looked at
            // next. Paused and scheduled voices remain in the list.
            active_[k] = active_.back();
            active_.pop_back();
        } else {
            ++k;
        }
    }
}

// The first switch handles commands for the whole mixer and returns; the second handles those for
// one voice. The applied number is stored on every way out, ahead of the snapshot that shows the
// result, which follows once the queue is empty.
void MixEngine::apply(const Command& c) {
    // Published once the command is done with: the main thread frees what a command let go
    // of (a stopped voice's clip) as soon as it reads this.
    struct Applied {
        std::atomic<std::uint64_t>& to;
        std::uint64_t seq;
        ~Applied() { to.store(seq, std::memory_order_release); }
    } applied{applied_, c.seq};
    switch (c.type) {
        case Command::ListenerPause: listenerPaused_ = c.flag; return;
        // Voices keep their start and end as absolute frames, so a jump of the clock changes how
        // far away these are.
        case Command::SetClock: dsp_.store(c.frame < 0 ? 0 : c.frame, std::memory_order_release); return;
        case Command::AddFilter:
            // Adding only within the reserved capacity keeps push_back from allocating on the
            // audio thread.
            if (c.filter && filters_.size() < filters_.capacity()) filters_.push_back(c.filter);
            return;
        case Command::RemoveFilter: std::erase(filters_, c.filter); return;
        case Command::SetTap: tap_ = c.tap; return;
        default: break;
    }
    if (c.voice >= voices_.size()) return;
    Voice& v = voices_[c.voice];
    v.seq = c.seq;
    // Even a command to a resting voice puts it on the list, so that the next publish reports its
    // new sequence number; if it is still at rest, the same publish takes it off again.
    if (!isActive_[c.voice]) {
        isActive_[c.voice] = 1;
        active_.push_back(c.voice);
    }
    std::int64_t now = dsp_.load(std::memory_order_relaxed);
    switch (c.type) {
        case Command::Start:
            // A restart cuts the clip the voice was playing: that fades out under the new start.
            // (A generator goes on from where it is, so it has no rest to fade.)
            if (v.pcm || v.stream) fadeOut(v);
            // The old clip has to be faded before this, since fadeOut reads it through these
            // pointers. What fadeOut changes in the position, gains and ramp is overwritten below.
            v.pcm = c.pcm;
            v.stream = c.stream;
            v.generator = c.generator;
            v.pos = c.pos;
            v.pitch = c.pitch;
            v.loop = c.flag;
            v.ignorePause = c.ignorePause;
            v.start = c.frame < 0 ? now : c.frame;
            // Drops the end of the previous run, so a SetEnd meant for this start has to be queued
            // after it.
            v.end = kNever;
            v.gl = v.tl = c.gainL;
            v.gr = v.tr = c.gainR;
            v.rampLeft = 0;
            // The ramp climbs from zero to the target gains: with a gain of 0.6 and 240 frames,
            // each frame adds 0.0025.
            if (c.fade) {
                v.gl = v.gr = 0;
                v.rampLeft = fadeFrames_;
                v.dl = v.tl / static_cast<float>(fadeFrames_);
                v.dr = v.tr / static_cast<float>(fadeFrames_);
            }
            v.underruns = 0;
            v.have = 0;
            v.frac = 0;
            v.streamDone = false;
            v.state = (v.pcm || v.stream || v.generator) ? VoiceState::Scheduled : VoiceState::Idle;
            break;
        case Command::Stop:
            // Must come before the state changes, because fadeOut ignores a voice that is not
            // Playing.
            fadeOut(v);
            v.state = VoiceState::Idle;
            v.pos = 0;
            v.end = kNever;
            break;
        case Command::Pause:
            if (v.state == VoiceState::Playing || v.state == VoiceState::Scheduled) {
                // Remembered so that Resume returns a voice still waiting for its start to
                // Scheduled, not to Playing. If its start frame passed meanwhile, it begins with
                // the next mix.
                v.pausedFrom = v.state;
                v.state = VoiceState::Paused;
            }
            break;
        case Command::Resume:
            if (v.state == VoiceState::Paused) v.state = v.pausedFrom;
            break;
        // An end at the current frame lets no further frame through, and the voice ends in the
        // next mix without a fade.
        case Command::SetEnd: v.end = c.frame < 0 ? now : c.frame; break;
        case Command::SetGains:
            v.tl = c.gainL;
            v.tr = c.gainR;
            // The ramp starts from the gain reached so far, not from the old target, so a change
            // in the middle of a ramp makes no jump. From 0.2 to 1.0 over 400 frames is 0.002 a
            // frame.
            if (c.flag) {
                v.rampLeft = rampFrames_;
                v.dl = (v.tl - v.gl) / static_cast<float>(rampFrames_);
                v.dr = (v.tr - v.gr) / static_cast<float>(rampFrames_);
            } else {
                v.gl = v.tl;
                v.gr = v.tr;
                v.rampLeft = 0;
            }
            break;
        case Command::SetPitch: v.pitch = c.pitch; break;
        case Command::SetLoop: v.loop = c.flag; break;
        case Command::Seek:
            v.pos = c.pos;
            // A stream is read strictly in order, so the position alone does not move its sound;
            // the fresh feed does. The window is emptied so that no frame of the old feed blends
            // into the new place.
            if (c.stream) {
                v.stream = c.stream;
                v.have = 0;
                v.frac = 0;
                v.streamDone = false;
            }
            break;
        default: break;
    }
}

void MixEngine::drain() {
    Command c;
    while (queue_.pop(c)) apply(c);
    publish();
}

// The rest of a voice that stops while it sounds, faded to silence, into the tail ring: it is
// heard from the next frame the mixer mixes.
void MixEngine::fadeOut(Voice& v) {
    // A voice that is paused, waiting, or silenced by the listener's pause has no sound to fade.
    if (v.state != VoiceState::Playing || (listenerPaused_ && !v.ignorePause)) return;
    const std::int64_t now = dsp_.load(std::memory_order_relaxed);
    // The fade never outlasts a scheduled end: with 100 frames left to it, the fade takes 100
    // frames instead of the full length.
    const int n = static_cast<int>(std::clamp<std::int64_t>(v.end - now, 0, fadeFrames_));
    if (n == 0) return;
    std::fill(tailScratch_.begin(), tailScratch_.end(), 0.0f);
    v.tl = v.tr = 0;
    v.dl = -v.gl / static_cast<float>(n);
    v.dr = -v.gr / static_cast<float>(n);
    v.rampLeft = n;
    float* t = tailScratch_.data();
    // The ordinary mixers continue from the voice's read position, so the tail joins the last
    // mixed frame. They also move the position and may mark the voice Ended, which the callers
    // then overwrite.
    if (v.pcm) mixPcm(v, t, 0, n);
    else if (v.stream) mixStream(v, t, 0, n);
    else if (v.generator) mixGenerated(v, t, 0, n);
    // Adding lets the tails of several voices overlap. With a ring of 240 and tailAt_ at 200,
    // frame 39 goes to slot 239 and frame 40 to slot 0.
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < kChannels; ++ch)
            tails_[static_cast<std::size_t>(((tailAt_ + i) % fadeFrames_) * kChannels + ch)] += t[i * kChannels + ch];
}

// Voices, clock and queued commands are left as they are.
void MixEngine::clearOutput() {
    std::fill(tails_.begin(), tails_.end(), 0.0f);
    tailAt_ = 0;
    limiter_ = PeakLimiter(rate_);
}

void MixEngine::render(float* out, int frames) {
    Command c;
    while (queue_.pop(c)) apply(c);
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kChannels);
    // Read after the commands, since SetClock may just have moved it.
    const std::int64_t t0 = dsp_.load(std::memory_order_relaxed);
    for (std::size_t k = 0; k < active_.size(); ++k) mixVoice(voices_[active_[k]], out, frames, t0);
    // One lap of the ring is all it can hold, and each slot is cleared once heard, ready for later
    // fades. A buffer of 512 frames with a ring of 240 plays the whole ring and leaves tailAt_
    // where it was.
    for (int i = 0, n = std::min(frames, fadeFrames_); i < n; ++i) {
        float* tail = tails_.data() + static_cast<std::ptrdiff_t>(tailAt_) * kChannels;
        for (int ch = 0; ch < kChannels; ++ch) {
            out[i * kChannels + ch] += tail[ch];
            tail[ch] = 0.0f;
        }
        tailAt_ = (tailAt_ + 1) % fadeFrames_;
    }
    limiter_.process(out, frames);
    // Filters are called through the pointers they were added with, so each must stay alive until
    // its RemoveFilter has been applied.
    for (const OutputFilter* f : filters_) (*f)(out, frames, kChannels);
    if (tap_) {
        const std::size_t n = static_cast<std::size_t>(frames) * kChannels;
        if (const std::size_t written = tap_->write(out, n); written < n)
            tapDropped_.fetch_add(n - written, std::memory_order_relaxed);
    }
    // The clock moves before publish, which copies it, so that the snapshot's frame matches the
    // positions at the end of this buffer.
    dsp_.store(t0 + frames, std::memory_order_release);
    publish();
}

void MixEngine::mixVoice(Voice& v, float* out, int n, std::int64_t t0) {
    if (v.state != VoiceState::Scheduled && v.state != VoiceState::Playing) return;
    if (listenerPaused_ && !v.ignorePause) return;
    int begin = 0;
    if (v.state == VoiceState::Scheduled) {
        // With t0 = 1000 and n = 512, a start at 1100 begins at frame 100 of the buffer, while one
        // at 1512 waits for the next buffer.
        if (v.start >= t0 + n) return;
        // A start already past begins at once, from the position it was given.
        begin = v.start > t0 ? static_cast<int>(v.start - t0) : 0;
        v.state = VoiceState::Playing;
    }
    int end = n;
    bool endsHere = v.end < t0 + n;
    // An end at 1300 with t0 = 1000 mixes up to frame 299. An end before the start gives an empty
    // range, and the voice ends unheard.
    if (endsHere) end = std::max(begin, static_cast<int>(std::max<std::int64_t>(v.end - t0, 0)));
    if (end > begin) {
        if (v.pcm) mixPcm(v, out, begin, end);
        else if (v.stream) mixStream(v, out, begin, end);
        else if (v.generator) mixGenerated(v, out, begin, end);
    }
    // The mixers above may already have ended the voice when its clip ran out.
    if (endsHere && v.state == VoiceState::Playing) {
        v.state = VoiceState::Ended;
        v.pos = 0;
    }
}

namespace {
// Refers to the voice's own gains and ramp counter, so a ramp goes on from buffer to buffer. The
// last step sets the exact target, which removes the rounding error of the repeated additions.
struct Gains {
    float& gl; float& gr; const float tl, tr, dl, dr; int& left;
    inline void step() {
        if (left > 0) {
            gl += dl;
            gr += dr;
            if (--left == 0) {
                gl = tl;
                gr = tr;
            }
        }
    }
    // Adds n interleaved stereo frames of s into o at these gains, ramping while a ramp runs.
    inline void addStereo(float* o, const float* s, int n) {
        if (left == 0) {
            const float l = gl, r = gr;
            for (int k = 0; k < n; ++k) {
                o[2 * k] += s[2 * k] * l;
                o[2 * k + 1] += s[2 * k + 1] * r;
            }
            return;
        }
        for (int k = 0; k < n; ++k) {
            step();
            o[2 * k] += s[2 * k] * gl;
            o[2 * k + 1] += s[2 * k + 1] * gr;
        }
    }
};
}  // namespace

int MixEngine::mixPcm(Voice& v, float* out, int begin, int end) {
    const Pcm& p = *v.pcm;
    const std::int64_t N = p.frames;
    const float* d = p.data.data();
    const bool stereo = p.channels == 2;
    // An empty clip ends even when looping; the wrap below would otherwise divide by zero.
    if (N <= 0) {
        v.state = VoiceState::Ended;
        v.pos = 0;
        return begin;
    }
    Gains g{v.gl, v.gr, v.tl, v.tr, v.dl, v.dr, v.rampLeft};
    int i = begin;
    // At normal pitch on a whole frame, samples are taken as they are, in runs up to the end of
    // the buffer or clip. A fractional position needs the interpolation further down even at pitch
    // 1.
    if (v.pitch == 1.0f && v.pos == std::floor(v.pos)) {
        std::int64_t pos = static_cast<std::int64_t>(v.pos);
        while (i < end) {
            if (pos >= N) {
                if (!v.loop) {
                    v.state = VoiceState::Ended;
                    v.pos = 0;
                    return i;
                }
                pos %= N;
            }
            // With N = 1000, pos = 900 and 512 frames to fill, the first run is 100 frames; a
            // looping clip then wraps to 0 and runs 412 more.
            int chunk = static_cast<int>(std::min<std::int64_t>(end - i, N - pos));
            float* o = out + 2 * i;
            if (stereo) {
                g.addStereo(o, d + 2 * pos, chunk);
            } else {
                const float* s = d + pos;
                if (g.left == 0) {
                    const float l = v.gl, r = v.gr;
                    for (int k = 0; k < chunk; ++k) {
                        o[2 * k] += s[k] * l;
                        o[2 * k + 1] += s[k] * r;
                    }
                } else {
                    for (int k = 0; k < chunk; ++k) {
                        g.step();
                        o[2 * k] += s[k] * v.gl;
                        o[2 * k + 1] += s[k] * v.gr;
                    }
                }
            }
            i += chunk;
            pos += chunk;
        }
        // A clip that finishes exactly at the buffer's edge ends or wraps now, so this buffer's
        // snapshot already shows it.
        if (pos >= N) {
            if (v.loop) pos %= N;
            else {
                v.state = VoiceState::Ended;
                v.pos = 0;
                return i;
            }
        }
        v.pos = static_cast<double>(pos);
        return i;
    }
    // Resampled: linear interpolation between neighbouring frames.
    double pos = v.pos;
    const double step = v.pitch;
    const double len = static_cast<double>(N);
    for (; i < end; ++i) {
        if (pos >= len) {
            if (!v.loop) {
                v.state = VoiceState::Ended;
                v.pos = 0;
                return i;
            }
            pos = std::fmod(pos, len);
        }
        std::int64_t a = static_cast<std::int64_t>(pos);
        std::int64_t b = a + 1;
        float f = static_cast<float>(pos - static_cast<double>(a));
        bool bIn = b < N;
        // The last frame blends into the first when looping, and into silence otherwise. At pos
        // 3.25 the result is three quarters of frame 3 and one quarter of frame 4.
        if (!bIn && v.loop) b = 0, bIn = true;
        float l, r;
        if (stereo) {
            float la = d[2 * a], ra = d[2 * a + 1];
            float lb = bIn ? d[2 * b] : 0.0f, rb = bIn ? d[2 * b + 1] : 0.0f;
            l = la + (lb - la) * f;
            r = ra + (rb - ra) * f;
        } else {
            float sa = d[a], sb = bIn ? d[b] : 0.0f;
            l = r = sa + (sb - sa) * f;
        }
        g.step();
        out[2 * i] += l * v.gl;
        out[2 * i + 1] += r * v.gr;
        pos += step;
    }
    if (pos >= len) {
        if (v.loop) pos = std::fmod(pos, len);
        else {
            v.state = VoiceState::Ended;
            v.pos = 0;
            return i;
        }
    }
    v.pos = pos;
    return i;
}

int MixEngine::mixStream(Voice& v, float* out, int begin, int end) {
    StreamFeed& s = *v.stream;
    const bool mono = s.channels() == 1;
    const double len = static_cast<double>(s.lengthFrames());
    Gains g{v.gl, v.gr, v.tl, v.tr, v.dl, v.dr, v.rampLeft};
    // The stream delivers frames in order from where the voice started; w0 and w1 are
    // the frames on either side of the read position.
    auto pull = [&](float* dst) -> int {  // 1: a frame, 0: none yet, -1: the stream is over
        if (s.read(dst, 1) == 1) {
            if (mono) dst[1] = dst[0];
            return 1;
        }
        return s.finished() ? -1 : 0;
    };
    auto over = [&]() {
        v.state = VoiceState::Ended;
        v.pos = 0;
    };
    // Interpolation needs two frames. The count is kept in the voice, so if only one has arrived,
    // the next buffer goes on with the second. A stream of a single frame gets silence as its
    // neighbour.
    while (v.have < 2) {
        float* dst = v.have == 0 ? v.w0 : v.w1;
        int r = pull(dst);
        if (r == 0) {
            ++v.underruns;
            return begin;
        }
        if (r < 0) {
            if (v.have == 0) {
                over();
                return begin;
            }
            v.w1[0] = v.w1[1] = 0;
            v.streamDone = true;
        }
        ++v.have;
    }
    for (int i = begin; i < end; ++i) {
        // Moves the window one frame for each whole step: at frac 2.75 it pulls two frames and
        // leaves 0.75. If a pull fails halfway, the steps already taken stay counted.
        while (v.frac >= 1.0) {
            if (v.streamDone) {
                over();
                return i;
            }
            float nx[2];
            int r = pull(nx);
            if (r == 0) {
                // Decoding fell behind: silence until frames arrive, the position held.
                ++v.underruns;
                return i;
            }
            v.w0[0] = v.w1[0];
            v.w0[1] = v.w1[1];
            if (r > 0) {
                v.w1[0] = nx[0];
                v.w1[1] = nx[1];
            } else {
                v.w1[0] = v.w1[1] = 0;
                v.streamDone = true;
            }
            v.frac -= 1.0;
        }
        float f = static_cast<float>(v.frac);
        float l = v.w0[0] + (v.w1[0] - v.w0[0]) * f;
        float r = v.w0[1] + (v.w1[1] - v.w0[1]) * f;
        g.step();
        out[2 * i] += l * v.gl;
        out[2 * i + 1] += r * v.gr;
        v.frac += v.pitch;
        v.pos += v.pitch;
        // Only the reported position wraps here; frac alone drives the reading. With a length of 0
        // it just counts on.
        if (len > 0 && v.pos >= len) v.pos = std::fmod(v.pos, len);
    }
    return end;
}

// A generator has no end of its own, and pitch and loop play no part. Long ranges go through the
// scratch buffer in pieces: 10000 frames become 8192 and 1808.
int MixEngine::mixGenerated(Voice& v, float* out, int begin, int end) {
    Gains g{v.gl, v.gr, v.tl, v.tr, v.dl, v.dr, v.rampLeft};
    const int room = static_cast<int>(scratch_.size() / kChannels);
    for (int i = begin; i < end;) {
        const int n = std::min(end - i, room);
        float* s = scratch_.data();
        std::memset(s, 0, sizeof(float) * static_cast<std::size_t>(n) * kChannels);
        v.generator->Generate(s, n);
        g.addStereo(out + 2 * i, s, n);
        i += n;
    }
    v.pos += end - begin;
    return end;
}

}  // namespace engine::audio_detail
