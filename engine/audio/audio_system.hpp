#pragma once
// The audio system: owns the mixer and its output, keeps the DSP clock, and carries
// the sources' calls to the audio thread. Outputs: the sound card (SDL2), a null
// device advanced by the frame step (headless runs and tests), a null device advanced
// by real time (no sound card), and an offline render that only a caller advances.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"

namespace engine {

namespace audio_detail {
class MixEngine;
struct Command;
struct VoiceSnapshot;
class SampleRing;
}  // namespace audio_detail

enum class AudioOutput { Device, NullStepped, NullRealtime, Offline };
const char* AudioOutputName(AudioOutput o);

class AudioSystem final : public System {
public:
    struct Options {
        AudioOutput output = AudioOutput::NullStepped;
        int sampleRate = 48000;
        int bufferFrames = 512;     // of the sound card
        int maxVoices = 512;
        // Without a sound card: run on the null device instead of failing.
        bool fallBackToNull = true;
    };

    // Installs the audio system into the engine (once; later calls return it as is).
    static AudioSystem& Install(const Options& options);
    static AudioSystem& Install(AudioOutput output, int sampleRate = 48000) {
        Options o;
        o.output = output;
        o.sampleRate = sampleRate;
        return Install(o);
    }
    // The installed system, or a null device stepped by the frame at 48 kHz.
    static AudioSystem& Get();
    static AudioSystem* Current();

    ~AudioSystem() override;
    const char* systemName() const override { return "Audio"; }
    int order() const override { return 100; }
    void onFrameStart() override;
    void onAfterLateUpdate() override;
    void onShutdown() override;

    AudioOutput output() const { return output_; }
    int sampleRate() const { return rate_; }
    const std::string& outputName() const { return outputName_; }
    // Frames mixed since the clock started, and the same in seconds.
    std::int64_t dspFrames() const;
    double dspTime() const;
    // How far behind the mix the output runs (the limiter's look-ahead): what is mixed at a
    // frame of the clock comes out this many frames later.
    int latencyFrames() const;
    int voicesInUse() const;

    // ---- switches for tests (and for the engine's own recovery)
    // The output device goes away: nothing mixes and the clock stands still.
    void SimulateDeviceLoss();
    // It comes back: the clock goes on, or, when `restarted`, starts again from 0
    // with every source stopped, as after the engine reopened its audio.
    void SimulateDeviceReturn(bool restarted = false);
    bool deviceLost() const { return lost_ || simulatedLoss_; }
    // Null and offline outputs: the clock stops advancing (and nothing mixes).
    void FreezeClock(bool frozen);
    bool clockFrozen() const { return frozen_; }
    // Sets the clock to a frame (a jump back, as after a restart, when it is earlier).
    void SetClockFrames(std::int64_t frames);
    // Every source stops and the clock starts again from 0.
    void Restart();

    // Null and offline outputs: mixes `frames` frames now on this thread, advancing the
    // clock; returns them (interleaved stereo).
    std::vector<float> Render(int frames);
    void Advance(int frames);
    // Keeps everything the null or offline output mixes from now on.
    void StartCapture();
    std::vector<float> TakeCapture();

    int AddOutputFilter(std::function<void(float*, int, int)> filter);
    void RemoveOutputFilter(int id);

    // The finished output as heard (after every filter), in every output kind, for a
    // recording: from `StartOutputTap` on, the mixer copies each buffer into a ring of
    // `seconds` of sound, which the main thread empties with `ReadOutputTap` (interleaved
    // stereo samples; returns how many). Samples the ring had no room for are dropped.
    void StartOutputTap(double seconds = 4.0);
    std::size_t ReadOutputTap(float* dst, std::size_t maxSamples);
    std::uint64_t OutputTapDropped() const;

    // ---- used by the sources
    void registerSource(AudioSource* s);
    void unregisterSource(AudioSource* s);
    void registerListener(AudioListener* l);
    void unregisterListener(AudioListener* l);
    void startVoice(AudioSource* s, audio_detail::SourceRuntime::Voice& v, const std::shared_ptr<AudioClip>& clip,
                    double pos, std::int64_t frame, bool loop, float volumeScale);
    void startGeneratedVoice(AudioSource* s, audio_detail::SourceRuntime::Voice& v,
                             const std::shared_ptr<AudioGenerator>& generator, std::int64_t frame);
    void sendVoice(audio_detail::SourceRuntime::Voice& v, int type, std::int64_t frame = -1, double pos = 0);
    void seekVoice(AudioSource* s, audio_detail::SourceRuntime::Voice& v, double pos);
    void releaseVoice(audio_detail::SourceRuntime::Voice& v);

private:
    explicit AudioSystem(const Options& o);
    bool openDevice(std::string& error);
    void closeDevice();
    void mixOnThisThread(int frames, float* out);
    bool ownsMixer() const;   // true when no device thread mixes
    void send(audio_detail::Command c);
    bool prepareStart(AudioSource* s, audio_detail::SourceRuntime::Voice& v, std::int64_t frame, bool loop,
                      float volumeScale, audio_detail::Command& c);
    void sendStart(AudioSource* s, audio_detail::SourceRuntime::Voice& v, const audio_detail::Command& c);
    void retire(std::shared_ptr<const void> p);
    void sync();               // fields of sources and listener -> mixer
    void refresh();            // mixer state -> sources
    void computeGains(const AudioSource* s, float& l, float& r);
    void listenerPose(Vector3& pos, Quaternion& rot);
    void waitForStreams(int frames);
    int allocSlot();

    Options opts_;
    AudioOutput output_;
    int rate_;
    std::string outputName_;
    std::unique_ptr<audio_detail::MixEngine> mixer_;
    std::uint32_t device_ = 0;
    bool lost_ = false, simulatedLoss_ = false, frozen_ = false;
    double lastRealtime_ = -1, clockAccum_ = 0, lastRetry_ = 0;
    bool capturing_ = false;
    std::vector<float> capture_, scratch_;
    // Lives as long as the system, so the device thread never writes into a freed ring.
    std::unique_ptr<audio_detail::SampleRing> tap_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<int> freeSlots_;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const void>>> retired_;
    std::vector<std::pair<int, std::shared_ptr<std::function<void(float*, int, int)>>>> filters_;
    int nextFilterId_ = 1;
    bool sentListenerPause_ = false;
    bool warnedVoices_ = false, warnedQueue_ = false;
    std::vector<audio_detail::VoiceSnapshot> snaps_;
};

// The DSP clock and the output's rate, as the rooms read them.
namespace AudioSettings {
double dspTime();
int outputSampleRate();
}  // namespace AudioSettings

}  // namespace engine
