#pragma once
// Writes what the listener hears to a WAV file: the audio system's output tap, emptied
// every frame on the main thread into a 16-bit stereo file at the output's rate. The file
// is written next to its name, as a locked temporary file (".<name>.tmp-XXXXXX"), and moved
// into place when the recording ends, so a run cut short leaves no half file under that
// name; what a killed run left there is removed by the next recording of that name (and by
// the start-up clean-up of the data folder). In a headless run the mix is stepped by the
// frame, so a seeded run records the same file twice.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

class AudioRecorder final : public System {
public:
    // Opens the file for writing (the audio system must be installed); null, with the
    // reason in `error`, when it cannot be written.
    static std::unique_ptr<AudioRecorder> Open(const std::string& path, std::string& error);
    ~AudioRecorder() override;

    const char* systemName() const override { return "AudioRecorder"; }
    int order() const override { return 110; }   // after the audio system
    void onAfterLateUpdate() override;
    void onShutdown() override;

    // Ends the recording: the file is complete under its name. False, with the reason,
    // when it could not be finished.
    bool Finish(std::string& error);
    bool finished() const { return finished_; }
    std::int64_t framesWritten() const { return framesWritten_; }

private:
    AudioRecorder() = default;
    void drain();

    std::string path_, temp_;
    void* file_ = nullptr;   // SNDFILE
    std::vector<float> buffer_;
    std::int64_t framesWritten_ = 0;
    bool finished_ = false, failed_ = false;
    std::string failure_;
};

}  // namespace engine
