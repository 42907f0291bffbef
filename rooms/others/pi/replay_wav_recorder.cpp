/*
 * Captured audio takes two hops: `Append` runs on the audio thread and copies each mixed buffer
 * into a shared vector under the lock, and `Drain` on the main thread swaps that vector for an
 * empty one and adds its samples to the kept capture. `StartCapture` resets both ends and fixes
 * the sample limit, `Update` drains once a frame while capturing, and `StopCapture` and
 * `GetSamples` fetch what is left. The WAV functions are static and use none of this state, so the
 * caller passes the samples, channel count and rate.
 */
#include "rooms/others/pi/replay_wav_recorder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/core/log.hpp"

namespace museum {

using namespace engine;

namespace {

// About two seconds of stereo at 48 kHz: the audio thread appends into room reserved ahead.
constexpr std::size_t kReserve = 2 * 48000 * 2;

// Low byte first, whatever the machine's own byte order: 0x1234 is stored as 0x34, 0x12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

// Copies exactly four characters and no terminator, so a tag must be at least that long; "fmt "
// needs its trailing space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

ReplayWavRecorder::ReplayWavRecorder() : _shared(std::make_shared<Shared>()) {
    _shared->_buffer.reserve(kReserve);
    _spare.reserve(kReserve);
}

void ReplayWavRecorder::Awake() {
    _filterId = AudioListener::AddOutputFilter([s = _shared](float* data, int frames, int channels) {
        Append(*s, data, frames, channels);
    });
}

void ReplayWavRecorder::OnDestroy() {
    // An id of 0 means no filter is registered, so this does nothing if `Awake` never ran or the
    // filter is already removed.
    if (_filterId) AudioListener::RemoveOutputFilter(_filterId);
    _filterId = 0;
}

void ReplayWavRecorder::Append(Shared& s, const float* data, int frames, int channels) {
    std::lock_guard guard(s._lock);
    // Recorded even when not capturing, so that `StartCapture` can size its limit by the channel
    // count last seen.
    s._channels = channels;
    if (!s._capturing || frames <= 0 || channels <= 0) return;
    const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    // A buffer that would pass the limit is dropped whole, never split, so the capture always ends
    // on a complete frame.
    if (s.captured + n > s.limit) {
        s.overflowed = true;
        return;
    }
    s._buffer.insert(s._buffer.end(), data, data + n);
    s.captured += n;
}

void ReplayWavRecorder::OnAudioFilterRead(float* data, int frames, int channels) { Append(*_shared, data, frames, channels); }

void ReplayWavRecorder::Drain() {
    bool overflowed = false;
    {
        std::lock_guard guard(_shared->_lock);
        // Swapping exchanges only the vectors' internals, so the lock is held equally briefly
        // however many samples are waiting.
        std::swap(_shared->_buffer, _spare);
        overflowed = _shared->overflowed;
    }
    _kept.insert(_kept.end(), _spare.begin(), _spare.end());
    // Clearing keeps the capacity, so the next swap hands the audio thread an empty vector that
    // already has room.
    _spare.clear();
    if (overflowed && !_warnedFull) {
        _warnedFull = true;
        Debug::LogWarning("[ReplayWavRecorder] The replay is longer than six minutes: its WAV keeps the first six.", this);
    }
}

void ReplayWavRecorder::Update() {
    if (Capturing()) Drain();
}

void ReplayWavRecorder::StartCapture() {
    {
        std::lock_guard guard(_shared->_lock);
        _shared->_buffer.clear();
        _shared->_capturing = true;
        _shared->captured = 0;
        _shared->overflowed = false;
        // Counted in samples, not frames: 360 seconds at 48000 Hz in stereo give 34,560,000. At
        // least one channel is assumed, so the limit cannot become zero through the channel count.
        _shared->limit = static_cast<std::size_t>(maxSeconds * AudioSettings::outputSampleRate()) *
                         static_cast<std::size_t>(std::max(_shared->_channels, 1));
    }
    _kept.clear();
    _warnedFull = false;
}

void ReplayWavRecorder::StopCapture() {
    {
        std::lock_guard guard(_shared->_lock);
        // The flag goes down before the last drain; the other way round, a buffer could arrive in
        // between and be left behind.
        _shared->_capturing = false;
    }
    Drain();
}

std::vector<float> ReplayWavRecorder::GetSamples() {
    Drain();
    return _kept;
}

int ReplayWavRecorder::Channels() {
    std::lock_guard guard(_shared->_lock);
    return _shared->_channels;
}

bool ReplayWavRecorder::Capturing() {
    std::lock_guard guard(_shared->_lock);
    return _shared->_capturing;
}

bool ReplayWavRecorder::FitsWavHeader(std::uint64_t samples, int channels, int sampleRate) {
    // The bound is the signed 32-bit maximum, which allows (2147483647 - 36) / 2 = 1073741805
    // samples. The byte rate is held to it too, so the int product in `EncodeWav` cannot overflow.
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    return channels >= 1 && channels <= 32767 && sampleRate >= 1 && samples <= (kMax - 36) / 2 &&
           std::uint64_t(sampleRate) * std::uint64_t(channels) * 2 <= kMax;
}

std::optional<std::vector<std::uint8_t>> ReplayWavRecorder::EncodeWav(const std::vector<float>& samples, int channels,
                                                                       int sampleRate, std::string* error) {
    const std::uint64_t dataBytes = 2ull * samples.size();
    if (!FitsWavHeader(samples.size(), channels, sampleRate)) {
        if (error)
            *error = Format("a WAV of {0} samples in {1} channels at {2} Hz does not fit its header", samples.size(),
                            channels, sampleRate);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 samples make 8 data bytes, a size field of
    // 44 and a file of 52.
    Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(dataBytes));
    for (float f : samples) {
        // NaN passes through a clamp unchanged and has no integer value, so it becomes silence
        // first. An input of 0.5 gives 16383.5, stored as 16384, and -1 gives -32767.
        const double v = std::isnan(f) ? 0.0 : std::clamp(static_cast<double>(f), -1.0, 1.0);
        const auto q = static_cast<std::int16_t>(RoundHalfEven(v * 32767.0));
        Put16(out, static_cast<std::uint16_t>(q));
    }
    return out;
}

bool ReplayWavRecorder::WriteWav(const std::string& path, const std::vector<float>& samples, int channels,
                                 int sampleRate, std::string* error) {
    auto bytes = EncodeWav(samples, channels, sampleRate, error);
    return bytes && File::WriteAllBytes(path, *bytes, error);
}

}  // namespace museum
