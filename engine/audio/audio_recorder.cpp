/*
 * Records the audio system's output tap into a temporary WAV file and gives it its real name only
 * on success. Opening starts the tap, a drain after each late update moves the waiting samples to
 * libsndfile, and finishing drains once more, closes and renames. The first failure is remembered
 * and decides the result at the end. A recorder destroyed before it is finished deletes its
 * temporary file.
 */
#include "engine/audio/audio_recorder.hpp"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/audio/audio_system.hpp"
#include "engine/base/files.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
// The tap counts single samples and libsndfile counts frames, so sizes are divided or multiplied
// by this.
constexpr int kChannels = 2;
SNDFILE* Sf(void* f) { return static_cast<SNDFILE*>(f); }
}  // namespace

std::unique_ptr<AudioRecorder> AudioRecorder::Open(const std::string& path, std::string& error) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) {
        error = "no audio system";
        return nullptr;
    }
    if (path.empty()) {
        error = "no file name";
        return nullptr;
    }
    std::error_code ec;
    // With an error code the query does not throw; a path that cannot be examined counts as no
    // folder.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
        return nullptr;
    }
    // A pipe or a device under that name is neither waited on nor replaced.
    if (std::filesystem::exists(path, ec) && !File::Exists(path)) {
        error = "it is not a regular file";
        return nullptr;
    }
    // What a run killed while recording to the same file left beside it.
    if (const int left = File::RemoveAbandonedTemporaries(path))
        Debug::Log("[AudioRecorder] removed " + std::to_string(left) + " unfinished recording(s) of " + path);
    std::unique_ptr<AudioRecorder> r(new AudioRecorder());
    r->path_ = path;
    std::string why;
    const int fd = File::CreateTemporary(path, &r->temp_, &why);
    if (fd < 0) {
        // Drops the text after the last ": "; without one, rfind gives npos and the whole reason
        // is kept.
        error = why.substr(0, why.rfind(": "));
        return nullptr;
    }
    SF_INFO info{};
    info.samplerate = audio->sampleRate();
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The descriptor stays open (and the temporary locked) until the file is closed.
    SNDFILE* f = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!f) {
        error = sf_strerror(nullptr);
        // file_ is still null, so the destructor would leave the temporary behind.
        std::remove(r->temp_.c_str());
        return nullptr;
    }
    // Louder than full scale is clipped rather than wrapped round.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    r->file_ = f;
    // A quarter of a second: 24000 samples, or 12000 frames, at 48000 Hz. A longer backlog takes
    // more turns of the loop in drain.
    r->buffer_.resize(static_cast<std::size_t>(audio->sampleRate()) * kChannels / 4);
    // Started last, so an Open that fails never leaves the tap running.
    audio->StartOutputTap(4.0);
    return r;
}

AudioRecorder::~AudioRecorder() {
    // file_ is only set here when Finish has not run, so a finished recording is not touched.
    if (file_) {
        sf_close(Sf(file_));
        file_ = nullptr;
        std::remove(temp_.c_str());
    }
}

void AudioRecorder::drain() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !file_) return;
    for (;;) {
        const std::size_t n = audio->ReadOutputTap(buffer_.data(), buffer_.size());
        if (n == 0) break;
        const sf_count_t frames = static_cast<sf_count_t>(n / kChannels);
        // After a failure nothing more is written, but the loop goes on emptying the tap.
        if (!failed_ && sf_writef_float(Sf(file_), buffer_.data(), frames) != frames) {
            failed_ = true;
            failure_ = sf_strerror(Sf(file_));
        }
        framesWritten_ += frames;
    }
}

void AudioRecorder::onAfterLateUpdate() { drain(); }

void AudioRecorder::onShutdown() {
    std::string error;
    // Left to the destructor, the recording would be deleted instead of moved into place.
    if (!finished_ && file_) Finish(error);
}

bool AudioRecorder::Finish(std::string& error) {
    if (finished_) return !failed_;
    // Fetches the sound mixed since the last frame; it has to come before the file is closed.
    drain();
    finished_ = true;
    if (AudioSystem* audio = AudioSystem::Current())
        if (const std::uint64_t dropped = audio->OutputTapDropped())
            Debug::LogWarning("[AudioRecorder] " + std::to_string(dropped / kChannels) +
                              " frames of sound came faster than they could be written and are missing from " + path_);
    // Closing completes the file, so it comes before the rename and its failure counts. An earlier
    // write error keeps its own reason.
    if (sf_close(Sf(file_)) != 0 && !failed_) {
        failed_ = true;
        failure_ = "the file could not be closed";
    }
    file_ = nullptr;
    if (!failed_ && std::rename(temp_.c_str(), path_.c_str()) != 0) {
        failed_ = true;
        failure_ = std::strerror(errno);
    }
    if (failed_) {
        std::remove(temp_.c_str());
        error = failure_;
        return false;
    }
    Debug::Log("[AudioRecorder] " + path_ + " (" + std::to_string(framesWritten_) + " frames)");
    return true;
}

}  // namespace engine
