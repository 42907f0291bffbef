/*
 * A clip gets its samples either from code, through Create and SetData, or from a file, whose
 * header LoadFromFile reads and whose samples decodeNow brings in, on the caller's thread or a
 * detached one. The state tells how far that has come: it is set to Loaded only after the data is
 * in place. The mutex covers the exchange of the sample pointers. Sample blocks are replaced
 * rather than changed once handed out, so whoever got one from pcmAt can go on reading it after
 * SetData or UnloadAudioData.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_decode.hpp"
#include "engine/audio/audio_stream.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace audio_detail {
int OutputRate();  // the audio system's rate (audio_system.cpp)
}

using audio_detail::Pcm;

// Out-of-range values are pulled into range here, while Create refuses them beforehand. A file of
// unknown length arrives with 0 frames and gets its count when it is decoded.
AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : Object(std::move(name)),
      samples_(std::max(0, lengthSamples)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(1, frequency)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || channels > 2 || frequency <= 0) {
        Debug::LogError("[AudioClip] Create: length, channels (1 or 2) and frequency must be positive: " + name);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
    auto pcm = std::make_shared<Pcm>();
    pcm->channels = channels;
    pcm->rate = frequency;
    pcm->frames = lengthSamples;
    // Widened before the product, since the sample count of a long stereo clip can exceed an int.
    pcm->data.assign(static_cast<std::size_t>(lengthSamples) * channels, 0.0f);
    clip->original_ = std::move(pcm);
    clip->state_.store(AudioDataLoadState::Loaded);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, FileOptions options) {
    audio_detail::FileInfo info;
    std::string err;
    if (!audio_detail::ReadFileInfo(path, info, &err)) {
        Debug::LogWarning("[AudioClip] cannot read " + path + ": " + err);
        return nullptr;
    }
    std::string name = std::filesystem::path(path).stem().string();
    // The header check has already limited the frames to what an int holds, or set them to 0.
    auto clip = std::make_shared<AudioClip>(name, static_cast<int>(info.frames), std::min(info.channels, 2), info.rate);
    clip->path_ = path;
    clip->loadInBackground_ = options.loadInBackground;
    // What the clip would hold at the output rate. A file whose length is not known is read
    // into memory to its real end (bounded), since a stream needs the length.
    const std::int64_t held = audio_detail::ConvertedLength(info.frames, info.rate, audio_detail::OutputRate()) *
                              std::min(info.channels, 2) * static_cast<std::int64_t>(sizeof(float));
    // forceStreaming wins when both force options are set. With the default threshold of
    // 67,108,864 bytes, stereo at an output rate of 48000 takes 384,000 bytes a second, so a file
    // streams from about 175 seconds on.
    bool stream = options.forceStreaming ||
                  (!options.forceInMemory && held > static_cast<std::int64_t>(streamingThresholdBytes));
    if (!info.lengthKnown) stream = false;
    clip->loadType_ = stream ? AudioClipLoadType::Streaming : AudioClipLoadType::DecompressOnLoad;
    // The result is not looked at: when decoding fails the caller still gets a clip, with its
    // state at Failed.
    if (options.preload) clip->LoadAudioData();
    return clip;
}

namespace {
// Clips load from resources by path: Resources::Load<AudioClip>("Audio/Help/Level4.1_En").
const bool g_registered = [] {
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg", ".flac"},
                                         [](const std::string& file) { return AudioClip::LoadFromFile(file); });
    return true;
}();
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    (void)g_registered;
    return Resources::Load<AudioClip>(resourcePath);
}

// The slow work, opening and decoding, happens without the lock, which is taken only to put the
// finished result in place. Each return leaves the state at Loaded or Failed, which is what ends
// the Loading set by LoadAudioData.
void AudioClip::decodeNow() {
    std::string err;
    if (loadType_ == AudioClipLoadType::Streaming) {
        auto src = std::make_shared<audio_detail::StreamSource>(path_, audio_detail::OutputRate());
        if (!src->prepare(&err)) {
            Debug::LogWarning("[AudioClip] cannot stream " + path_ + ": " + err);
            state_.store(AudioDataLoadState::Failed, std::memory_order_release);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            stream_ = std::move(src);
        }
        // The release order pairs with the acquire in loadState: a thread that sees Loaded also
        // sees the stream stored above.
        state_.store(AudioDataLoadState::Loaded, std::memory_order_release);
        return;
    }
    auto pcm = audio_detail::DecodeFile(path_, &err);
    if (!pcm) {
        Debug::LogWarning("[AudioClip] cannot decode " + path_ + ": " + err);
        state_.store(AudioDataLoadState::Failed, std::memory_order_release);
        return;
    }
    // Convert to the output rate at load, so that playing never has to.
    std::shared_ptr<const Pcm> conv;
    int rate = audio_detail::OutputRate();
    // At equal rates no converted copy is made, and pcmAt hands out the original.
    if (pcm->rate != rate) {
        conv = audio_detail::Resample(*pcm, rate, &err);
        if (!conv) {
            Debug::LogWarning("[AudioClip] cannot decode " + path_ + ": " + err);
            state_.store(AudioDataLoadState::Failed, std::memory_order_release);
            return;
        }
    }
    // The header's length may have been unknown or wrong: the clip is as long as what was read.
    samples_.store(static_cast<int>(pcm->frames), std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        original_ = std::move(pcm);
        converted_ = std::move(conv);
    }
    state_.store(AudioDataLoadState::Loaded, std::memory_order_release);
}

bool AudioClip::LoadAudioData() {
    AudioDataLoadState s = loadState();
    // Unloaded and Failed both go on from here, so calling again after a failure tries the file
    // once more.
    if (s == AudioDataLoadState::Loaded || s == AudioDataLoadState::Loading) return true;
    if (path_.empty()) return false;  // made in code: its data is its own
    // Set before the thread starts, so that a following call returns at once and UnloadAudioData
    // refuses until the load is over.
    state_.store(AudioDataLoadState::Loading, std::memory_order_release);
    if (loadInBackground_) {
        // The thread's own reference keeps the clip alive until decoding ends, even if everyone
        // else lets go of it. This needs a clip owned by a shared_ptr.
        auto self = shared_from_this();
        std::thread([self] { self->decodeNow(); }).detach();
        return true;
    }
    decodeNow();
    return loadState() == AudioDataLoadState::Loaded;
}

bool AudioClip::UnloadAudioData() {
    // A clip made in code has no file to load its samples from again, so it is not unloaded.
    if (path_.empty() || loadState() == AudioDataLoadState::Loading) return false;
    std::lock_guard lock(mutex_);
    original_.reset();
    converted_.reset();
    stream_.reset();
    state_.store(AudioDataLoadState::Unloaded, std::memory_order_release);
    return true;
}

bool AudioClip::SetData(const float* data, std::size_t count, int offsetSamples) {
    std::lock_guard lock(mutex_);
    if (!original_ || !data || offsetSamples < 0) return false;
    if (static_cast<std::int64_t>(offsetSamples) >= original_->frames) return false;
    // A clip in use keeps the data it was given; the change makes a fresh copy.
    auto copy = std::make_shared<Pcm>(*original_);
    std::size_t at = static_cast<std::size_t>(offsetSamples) * copy->channels;
    // Input past the clip's end is cut off: in a stereo clip of 100 frames, 50 samples at frame 90
    // start at sample 180, and only 20 are copied.
    std::size_t n = std::min(count, copy->data.size() - at);
    std::memcpy(copy->data.data() + at, data, n * sizeof(float));
    original_ = std::move(copy);
    // The converted copy was made from the old samples; pcmAt makes a new one when asked.
    converted_.reset();
    return true;
}

bool AudioClip::GetData(float* data, std::size_t count, int offsetSamples) const {
    std::lock_guard lock(mutex_);
    if (!original_ || !data || offsetSamples < 0) return false;
    if (original_->frames == 0) return false;
    std::size_t total = original_->data.size();
    // An offset past the end wraps too: frame 130 of a stereo clip of 100 frames becomes frame 30,
    // sample 60. The check for 0 frames above keeps this from dividing by zero.
    std::size_t at = (static_cast<std::size_t>(offsetSamples) % static_cast<std::size_t>(original_->frames)) * original_->channels;
    // Reads past the end wrap to the start, as for a looping clip.
    for (std::size_t i = 0; i < count; ++i) data[i] = original_->data[(at + i) % total];
    return true;
}

std::shared_ptr<const Pcm> AudioClip::pcmAt(int rate) {
    std::lock_guard lock(mutex_);
    if (!original_) return nullptr;
    if (original_->rate == rate) return original_;
    // One converted copy is kept, so a request for another rate replaces it. The conversion runs
    // under the lock.
    if (!converted_ || converted_->rate != rate) converted_ = audio_detail::Resample(*original_, rate);
    return converted_;  // none when it cannot be converted: the clip stays silent
}

}  // namespace engine
