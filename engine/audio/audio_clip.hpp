#pragma once
// Audio clips: sample data with a name, length, channel count and rate, loaded from
// WAV, OGG or FLAC files (libsndfile) or made in code from PCM. Long files are
// streamed from disk instead of being held in memory.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

namespace audio_detail {
struct Pcm;
class StreamSource;
}  // namespace audio_detail

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };
enum class AudioClipLoadType { DecompressOnLoad, Streaming };

class AudioClip : public Object, public std::enable_shared_from_this<AudioClip> {
public:
    // A clip made in code: `lengthSamples` frames of silence until SetData fills them.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // A clip of a sound file. The header is read here (a missing or unreadable file
    // gives none); the samples load now when `preload` is set, else at LoadAudioData.
    // Without a load type, files whose samples would take more than
    // `streamingThresholdBytes` as floats at the output rate are streamed. A file outside
    // the decoder's limits (rate, channels, length) gives none, with one warning naming
    // the file and the reason.
    struct FileOptions {
        bool preload = true;
        bool loadInBackground = false;
        bool forceStreaming = false;
        bool forceInMemory = false;
    };
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, FileOptions options);
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path) { return LoadFromFile(path, FileOptions{}); }
    // A clip by resource path without extension ("Audio/Shepard/Shepard_00"), a .wav,
    // .ogg or .flac file on the resource path; none when there is none. The same as
    // Resources::Load<AudioClip>.
    static std::shared_ptr<AudioClip> LoadResource(const std::string& resourcePath);
    static inline std::size_t streamingThresholdBytes = 64u << 20;

    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    ~AudioClip() override;

    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f; }
    // Frames: the header's count, then (for a clip held in memory) what was really decoded.
    int samples() const { return samples_.load(std::memory_order_relaxed); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    AudioClipLoadType loadType() const { return loadType_; }
    bool loadInBackground() const { return loadInBackground_; }
    AudioDataLoadState loadState() const { return state_.load(std::memory_order_acquire); }
    const std::string& filePath() const { return path_; }

    // Loads the sample data (for a streamed clip: its opening second and the decoder);
    // synchronous unless the clip loads in the background. True when loaded or loading.
    bool LoadAudioData();
    bool UnloadAudioData();

    // Copies interleaved samples in or out, starting at frame `offsetSamples`; the
    // count is in samples (frames × channels). Not for streamed clips.
    bool SetData(const float* data, std::size_t count, int offsetSamples);
    bool GetData(float* data, std::size_t count, int offsetSamples) const;

    // ---- for the audio system
    // The samples converted to `rate` (made on first use, then kept); none unless loaded.
    std::shared_ptr<const audio_detail::Pcm> pcmAt(int rate);
    std::shared_ptr<audio_detail::StreamSource> streamSource() const { return stream_; }
    bool streamed() const { return loadType_ == AudioClipLoadType::Streaming; }

private:
    void decodeNow();
    std::string path_;
    std::atomic<int> samples_{0};
    int channels_ = 1, frequency_ = 44100;
    AudioClipLoadType loadType_ = AudioClipLoadType::DecompressOnLoad;
    bool loadInBackground_ = false;
    std::atomic<AudioDataLoadState> state_{AudioDataLoadState::Unloaded};
    mutable std::mutex mutex_;  // guards the sample data against a background load
    std::shared_ptr<audio_detail::Pcm> original_;
    std::shared_ptr<const audio_detail::Pcm> converted_;
    std::shared_ptr<audio_detail::StreamSource> stream_;
};

}  // namespace engine
