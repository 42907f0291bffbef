#pragma once
// The real-time mixer behind the audio system. It runs on whichever thread owns the
// output (the device's callback thread, or the main thread for the null and offline
// outputs). The main thread talks to it only through a lock-free command queue and
// reads back the frame counter and a per-voice snapshot; nothing here allocates or
// locks while mixing.
//
// The sum of the voices goes through a look-ahead peak limiter (peak_limiter.hpp) before
// the output filters, the tap and the output, so nothing a room plays can clip. The
// limiter holds every frame back by the same latency (75 frames, about 1.5 ms at 48 kHz),
// as an output device's buffer does: the frame counter (the DSP clock the rooms read and
// schedule against) still counts frames mixed, and every call, "at once" or scheduled on a
// frame, keeps its place against it and against every other call to the sample. Only the
// whole output comes that much later than the clock, so a start mixed at the first frame
// of a buffer is its latency-th frame of output.
// A start inside a clip fades in, and a stop or a restart while a clip sounds fades the cut
// sound out (both over kFadeSeconds); a start at a scene's load ramps in from silence
// (EnabledStart). None clicks. A scheduled end cuts on its frame: hand-overs stay gapless.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio_generator.hpp"
#include "engine/audio/peak_limiter.hpp"
#include "engine/audio/spsc_queue.hpp"

namespace engine::audio_detail {

// Sample data of a clip at the output rate: interleaved, one or two channels.
struct Pcm {
    int channels = 1;
    int rate = 48000;
    std::int64_t frames = 0;
    std::vector<float> data;
};

// The audio-thread side of a clip streamed from disk: decoded frames at the output rate.
class StreamFeed {
public:
    virtual ~StreamFeed() = default;
    virtual int channels() const = 0;
    virtual std::int64_t lengthFrames() const = 0;
    // Up to `frames` frames (interleaved) into dst; fewer when decoding lags behind.
    virtual int read(float* dst, int frames) = 0;
    // True once the last frame of a non-looping stream has been read.
    virtual bool finished() const = 0;
};

using OutputFilter = std::function<void(float* data, int frames, int channels)>;

enum class VoiceState : std::uint8_t { Idle, Scheduled, Playing, Paused, Ended };

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

struct Command {
    enum Type : std::uint8_t {
        Start,          // pcm, stream or generator, pos, frame (-1: at once), gains, pitch, loop, fade
        Stop,           // back to idle (a sounding voice fades out): cancels a scheduled start and end
        Pause,
        Resume,
        SetEnd,         // frame
        SetGains,       // gains, ramped
        SetPitch,
        SetLoop,
        Seek,           // pos (and a fresh stream for streamed clips)
        ListenerPause,  // flag
        SetClock,       // frame: the counter jumps there
        AddFilter,      // filter
        RemoveFilter,   // filter
        SetTap,         // tap (null: none)
    };
    Type type = Stop;
    bool flag = false;
    bool ignorePause = false;
    bool fade = false;   // Start: fades in from silence
    std::uint32_t voice = 0;
    std::uint64_t seq = 0;
    std::int64_t frame = -1;
    double pos = 0;
    const Pcm* pcm = nullptr;
    StreamFeed* stream = nullptr;
    AudioGenerator* generator = nullptr;
    const OutputFilter* filter = nullptr;
    SampleRing* tap = nullptr;
    float gainL = 1, gainR = 1, pitch = 1;
};

// Held by a source while it starts because it was enabled (mostly at its scene's load):
// that start begins silent and ramps to its gains once they are known, since the listener
// may be placed only later in the frame. Main thread only.
struct EnabledStart {
    EnabledStart() { active = true; }
    ~EnabledStart() { active = false; }
    EnabledStart(const EnabledStart&) = delete;
    EnabledStart& operator=(const EnabledStart&) = delete;
    static inline bool active = false;
};

struct VoiceSnapshot {
    VoiceState state = VoiceState::Idle;
    std::uint64_t seq = 0;      // last command applied to the voice
    double pos = 0;             // position in output-rate frames of its clip
    std::uint32_t underruns = 0;
};

class MixEngine {
public:
    static constexpr int kChannels = 2;
    static constexpr double kFadeSeconds = 0.005;

    MixEngine(int rate, int maxVoices, int rampFrames);
    ~MixEngine();
    MixEngine(const MixEngine&) = delete;
    MixEngine& operator=(const MixEngine&) = delete;

    int rate() const { return rate_; }
    int maxVoices() const { return static_cast<int>(voices_.size()); }

    // ---- main thread
    // Stamps the command with the next sequence number and queues it; false when full.
    bool push(Command c);
    std::uint64_t lastPushedSeq() const { return pushed_; }
    std::size_t queued() const { return queue_.size(); }
    // Frames mixed since the clock started (or was last set).
    std::int64_t frames() const { return dsp_.load(std::memory_order_acquire); }
    // How far behind the mix the output runs.
    int latencyFrames() const { return limiter_.latencyFrames(); }
    static int LatencyFrames(int rate) { return PeakLimiter(rate).latencyFrames(); }
    // Sequence number of the last command the owner thread has applied.
    std::uint64_t appliedSeq() const { return applied_.load(std::memory_order_acquire); }
    // A consistent copy of every voice's state and the frame counter it belongs to.
    void snapshot(std::vector<VoiceSnapshot>& out, std::int64_t& atFrame) const;

    // ---- owner thread
    // Applies the queued commands, mixes `frames` stereo frames into out (overwritten)
    // and advances the counter.
    void render(float* out, int frames);
    // Applies the queued commands without mixing (while no output runs).
    void drain();
    // Forgets the sound on its way out (fades of stopped voices, the limiter's delay and
    // gain), so that a new run starts from silence. Only while no output runs.
    void clearOutput();
    // Samples the output tap had no room for, since the mixer started.
    std::uint64_t tapDropped() const { return tapDropped_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        VoiceState state = VoiceState::Idle;
        VoiceState pausedFrom = VoiceState::Idle;
        const Pcm* pcm = nullptr;
        StreamFeed* stream = nullptr;
        AudioGenerator* generator = nullptr;
        double pos = 0;
        float pitch = 1;
        bool loop = false;
        bool ignorePause = false;
        std::int64_t start = 0, end = kNever;
        float gl = 0, gr = 0, tl = 0, tr = 0, dl = 0, dr = 0;
        int rampLeft = 0;
        std::uint64_t seq = 0;
        std::uint32_t underruns = 0;
        // streams: the two frames around the read position, and how far they were read
        float w0[2]{}, w1[2]{};
        int have = 0;
        double frac = 0;
        bool streamDone = false;
    };

    void apply(const Command& c);
    void fadeOut(Voice& v);
    void mixVoice(Voice& v, float* out, int n, std::int64_t t0);
    int mixPcm(Voice& v, float* out, int begin, int end);
    int mixStream(Voice& v, float* out, int begin, int end);
    int mixGenerated(Voice& v, float* out, int begin, int end);
    void publish();

    const int rate_;
    const int rampFrames_;
    std::vector<Voice> voices_;
    std::vector<std::uint32_t> active_;   // voices that may need mixing
    std::vector<std::uint8_t> isActive_;
    std::vector<const OutputFilter*> filters_;
    std::vector<float> scratch_;
    // Fade-outs of stopped voices, mixed ahead: frame k of the ring is heard k frames after
    // `tailAt_` (a ring of one fade's length).
    const int fadeFrames_;
    std::vector<float> tails_, tailScratch_;
    int tailAt_ = 0;
    PeakLimiter limiter_;
    bool listenerPaused_ = false;
    // The finished mix (after the filters) is also written here, for a recording; what does
    // not fit is dropped and counted.
    SampleRing* tap_ = nullptr;
    std::atomic<std::uint64_t> tapDropped_{0};

    SpscQueue<Command> queue_;
    std::uint64_t pushed_ = 0;
    std::atomic<std::int64_t> dsp_{0};
    std::atomic<std::uint64_t> applied_{0};

    // Snapshot under a sequence lock (writer: owner thread; reader: main thread).
    struct Shared {
        std::atomic<std::uint8_t> state{0};
        std::atomic<std::uint64_t> seq{0};
        std::atomic<double> pos{0};
        std::atomic<std::uint32_t> underruns{0};
    };
    std::unique_ptr<Shared[]> shared_;
    std::atomic<std::int64_t> sharedFrame_{0};
    std::atomic<std::uint32_t> version_{0};
};

}  // namespace engine::audio_detail
