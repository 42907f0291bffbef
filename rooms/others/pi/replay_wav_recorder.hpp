#pragma once
// The pi room's audio capture: on the object of the scene's audio listener it sees the final
// mix, which the audio thread hands to its output filter buffer by buffer; while capturing it
// appends each buffer whole, under one lock shared with the main thread's start, stop and
// copy. The main thread swaps the appended samples out under the lock each frame and keeps
// them outside it, so the audio thread never waits on a long copy. The capture stops growing
// after six minutes of audio (one warning says so). `WriteWav` writes 16-bit PCM.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace museum {

class ReplayWavRecorder : public engine::Component {
public:
    static constexpr int kHeaderBytes = 44;
    double maxSeconds = 6 * 60;   // the longest capture

    ReplayWavRecorder();
    ReplayWavRecorder(const ReplayWavRecorder&) = delete;

    void StartCapture();
    void StopCapture();
    // A copy of everything captured since the last start, interleaved by channel.
    std::vector<float> GetSamples();
    int Channels();
    bool Capturing();

    // The audio callback (the audio thread): appends the buffer while capturing; the buffer
    // passes through unchanged.
    void OnAudioFilterRead(float* data, int frames, int channels);

    // Writes `interleaved` as a 16-bit PCM WAV (44-byte header, little-endian), replacing any
    // file at the path through a temporary file. Each sample is clamped to [-1, 1], times 32767,
    // rounded half to even. False, with the reason in `error`, when the sizes do not fit the
    // header's 32-bit fields or the file cannot be written.
    static bool WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate,
                         std::string* error = nullptr);
    // Whether a WAV of that many samples fits the header's 32-bit fields.
    static bool FitsWavHeader(std::uint64_t samples, int channels, int sampleRate);
    // The file's bytes, as WriteWav writes them; none when the sizes do not fit.
    static std::optional<std::vector<std::uint8_t>> EncodeWav(const std::vector<float>& interleaved, int channels,
                                                               int sampleRate, std::string* error = nullptr);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What the audio thread and the main thread share; the output filter holds it too, so it
    // outlives the component until the mixer has let the filter go.
    struct Shared {
        std::vector<float> _buffer;   // appended by the audio thread since the last swap
        std::mutex _lock;             // guards everything here
        bool _capturing = false;
        int _channels = 2;
        std::size_t captured = 0;     // samples appended since the start
        std::size_t limit = 0;        // samples at most: six minutes at the output's rate
        bool overflowed = false;
    };
    static void Append(Shared& s, const float* data, int frames, int channels);
    void Drain();   // main thread: swaps the appended samples out and keeps them

    std::shared_ptr<Shared> _shared;
    std::vector<float> _kept;    // main thread: the samples of the capture so far
    std::vector<float> _spare;   // main thread: the buffer handed to the audio thread next
    int _filterId = 0;
    bool _warnedFull = false;
};

}  // namespace museum
