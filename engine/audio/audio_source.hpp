#pragma once
// Audio sources and the listener. A source plays a clip into a mixer group, now, after
// a delay or at an exact frame of the DSP clock; its sound is placed relative to the
// listener by its spatial blend. Field changes take effect at the end of the frame
// (or at the next offline render); the calls take effect at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_generator.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic, Linear };

namespace audio_detail {
struct Pcm;
class StreamFeedImpl;
// Playback state that belongs to one live source; a copied source starts without it.
struct SourceRuntime {
    SourceRuntime() = default;
    SourceRuntime(const SourceRuntime&) {}
    SourceRuntime& operator=(const SourceRuntime&) { return *this; }

    struct Voice {
        int slot = -1;
        std::uint64_t seq = 0;        // last command that changed its state
        std::shared_ptr<const Pcm> pcm;
        std::shared_ptr<StreamFeedImpl> stream;
        float volumeScale = 1.0f;
        float sentL = 0, sentR = 0;
        int state = 0;                // VoiceState as last known
        double pos = 0;               // frames at the output rate
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<AudioGenerator> generator;
    };
    Voice main;
    std::vector<Voice> oneShots;
    double pendingPos = 0;            // where the next Play starts (frames at the output rate)
    float sentPitch = 1.0f;
    bool sentLoop = false;
    bool registered = false;
};
}  // namespace audio_detail

class AudioSource : public Component {
public:
    // Fields, as a scene sets them.
    std::shared_ptr<AudioClip> clip;
    // When set, Play plays what it renders in place of the clip (pitch and loop do not
    // apply; time() counts the frames rendered). Copies of the source share it.
    std::shared_ptr<AudioGenerator> generator;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;             // playback rate; 1.0293 raises by a quarter tone
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float panStereo = 0.0f;         // -1 left .. 1 right
    float spatialBlend = 0.0f;      // 0: plain stereo, 1: placed in the world
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 0.0f;      // kept for scenes; no Doppler shift is applied
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    int priority = 128;

    AudioSource() = default;
    AudioSource(const AudioSource&) = default;

    void Play();
    void PlayDelayed(float delaySeconds);
    // Starts at the DSP clock's frame round(dspTime × rate); a time already past when it
    // reaches the mixer starts at once from the beginning (or the position set).
    void PlayScheduled(double dspTime);
    // Moves the start of a scheduled play (nothing once it has started).
    void SetScheduledStartTime(double dspTime);
    // Stops at that frame: the frame itself is silent.
    void SetScheduledEndTime(double dspTime);
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever the source plays; overlapping calls overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

    // True while playing or scheduled; false while paused or stopped.
    bool isPlaying() const;
    // Playback position in seconds of the clip; setting it seeks.
    float time() const;
    void setTime(float seconds);
    int timeSamples() const;
    void setTimeSamples(int samples);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    void startMain(std::int64_t frame);
    audio_detail::SourceRuntime rt_;
};

// The ears of the scene: the first enabled listener, else the main camera, else the
// world origin looking along +z.
class AudioListener : public Component {
public:
    static inline bool pause = false;    // pauses every source that does not ignore it
    static inline float volume = 1.0f;   // scales every source that does not ignore it
    // Called on the audio thread with the mixed output (interleaved stereo), before it
    // goes to the device; returns an id for RemoveOutputFilter.
    static int AddOutputFilter(std::function<void(float* data, int frames, int channels)> filter);
    static void RemoveOutputFilter(int id);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
